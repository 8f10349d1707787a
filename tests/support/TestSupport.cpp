/*
 * Gives tests a scratch folder and whole-file reading and writing, in binary mode so that bytes
 * pass through unchanged.
 */
#include "TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

std::string MakeTempDir(const std::string& tag)
{
  std::string pattern = "/tmp/brixar-test-" + tag + "-XXXXXX";
  // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer.
  char* made = mkdtemp(pattern.data());
  if (!made) throw std::runtime_error("mkdtemp failed");
  return std::string(made) + "/";
}

std::string ReadWholeFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
