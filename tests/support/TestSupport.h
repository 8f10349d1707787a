// Helpers shared by the test programs.
#pragma once

#include <string>

// A fresh empty folder below the system's temporary folder; removed by the caller if wanted.
std::string MakeTempDir(const std::string& tag);
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
