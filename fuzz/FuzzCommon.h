// What every fuzz target shares: a private folder for the files a reader
// takes from the player's directory, a quiet standard output, and a check
// that stops the run (as a crash the fuzzer keeps) when a reader let
// something impossible through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Globals.h"
#include "app/PlayerFiles.h"

#define FUZZ_CHECK(condition)                                                          \
  do {                                                                                 \
    if (!(condition)) {                                                                \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (0)

// A folder of this run's own (in memory where the machine has /dev/shm),
// made the player's folder. The game prints a line for most files it reads:
// that goes nowhere, the fuzzer's own report stays on standard error.
inline const std::string& FuzzFolder()
{
  static const std::string folder = [] {
    std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/brixar-fuzz-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    std::string made = ::mkdtemp(name.data()) ? std::string(name.data()) : std::string("/tmp");
    std::freopen("/dev/null", "w", stdout);
    return made + "/";
  }();
  UserDir = folder;
  return folder;
}

inline void WriteFuzzFile(const std::string& path, const uint8_t* data, size_t size)
{
  std::FILE* file = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(file != nullptr);
  if (size > 0) FUZZ_CHECK(std::fwrite(data, 1, size, file) == size);
  std::fclose(file);
}

// Ten layouts of a few plain bricks each, enough for the generator to build
// any level when a target has no pattern file of its own.
inline std::vector<uint8_t> TenPlainPatterns()
{
  constexpr int Cells = 13 * 11;
  std::vector<uint8_t> data(10 * Cells, 0);
  for (int n = 0; n < 10; ++n)
    for (int c = 0; c < 6; ++c) data[n * Cells + c * 11 + n % 11] = static_cast<uint8_t>(1 + n);
  return data;
}

// A saved game scrambles its header, each brick record and each stack entry
// on its own. The fuzzer finds its way through plain fields far better, so
// the saved-game target also takes plain files (starting with the magic)
// and scrambles them block by block as the writer does; the same call turns
// a written file back into its plain form.
inline void ScrambleSaveBlocks(std::vector<uint8_t>& bytes, bool toPlain)
{
  if (bytes.size() < SaveHeaderSize) return;
  if (toPlain) ScrambleBytes(bytes.data(), SaveHeaderSize);
  int32_t bricks = 0;
  std::memcpy(&bricks, bytes.data() + 36, 4);
  if (!toPlain) ScrambleBytes(bytes.data(), SaveHeaderSize);
  size_t at = SaveHeaderSize;
  for (int32_t i = 0; i < bricks && at + SaveBrickRecordSize <= bytes.size(); ++i, at += SaveBrickRecordSize)
    ScrambleBytes(bytes.data() + at, SaveBrickRecordSize);
  for (; at + SaveStackEntrySize <= bytes.size(); at += SaveStackEntrySize)
    ScrambleBytes(bytes.data() + at, SaveStackEntrySize);
}
