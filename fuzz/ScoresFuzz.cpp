// The high-score file: read at start-up, shown, added to and written back.
#include <cstring>

#include "FuzzCommon.h"
#include "app/PlayerFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  FuzzFolder();
  for (HighScoreEntry& entry : HighScoreTable) entry = HighScoreEntry{};
  WriteFuzzFile(ScoresFilePath(), data, size);
  LoadPlayerFiles();
  // Every name ends inside its field, whatever the file held.
  for (const HighScoreEntry& entry : HighScoreTable)
    FUZZ_CHECK(std::memchr(entry.name, 0, sizeof entry.name) != nullptr);

  // A new score goes in below every entry that is not lower, or nowhere.
  int32_t score = 0;
  if (size >= 4) std::memcpy(&score, data, 4);
  HighScoreEntry before[HighScoreCount];
  std::memcpy(before, HighScoreTable, sizeof before);
  const int at = InsertHighScoreEntry(score, 7);
  if (at < 0) {
    FUZZ_CHECK(std::memcmp(before, HighScoreTable, sizeof before) == 0);
  } else {
    FUZZ_CHECK(at < HighScoreCount && HighScoreTable[at].score == score);
    for (int i = 0; i < at; ++i) FUZZ_CHECK(HighScoreTable[i].score >= score);
  }

  // What the game writes it reads back the same.
  HighScoreEntry written[HighScoreCount];
  std::memcpy(written, HighScoreTable, sizeof written);
  SavePlayerFiles();
  LoadPlayerFiles();
  FUZZ_CHECK(std::memcmp(written, HighScoreTable, sizeof written) == 0);
  return 0;
}
