// The replay files kept beside the high scores (UserDir/replays/): the file
// checks, the start state and the frame records of the input. The checksum
// would stop nearly every mutation at the door, so each input is tried as it
// is and once more with its size and checksum made to fit.
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "replay/GameRecording.h"

namespace {

constexpr size_t MagicSize = 8;
constexpr size_t Prefix = 16;

void Exercise(const std::vector<uint8_t>& bytes)
{
  ReplayFile replay;
  std::string why;
  if (!DecodeReplay(bytes.data(), bytes.size(), replay, why)) {
    FUZZ_CHECK(!why.empty());
    return;
  }
  FUZZ_CHECK(replay.name.size() < 100);
  // The input reads record by record to its end or to the first damaged one.
  ReplayInputReader reader;
  reader.Start(replay.body, replay.start.mouseX, replay.start.mouseY);
  ReplayInput record;
  uint32_t lastFrame = 0;
  size_t records = 0;
  while (reader.Next(record)) {
    FUZZ_CHECK(record.frame >= lastFrame);
    lastFrame = record.frame;
    FUZZ_CHECK(++records <= replay.body.size());
  }
  CheckReplayInput(replay);
  // Written again it reads back, and writes the same bytes once more.
  const std::vector<uint8_t> again = EncodeReplay(replay);
  ReplayFile reread;
  FUZZ_CHECK(DecodeReplay(again.data(), again.size(), reread, why));
  FUZZ_CHECK(EncodeReplay(reread) == again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string path = FuzzFolder() + "score-01.replay";
  WriteFuzzFile(path, data, size);
  ReplayFile fromFile;
  std::string why;
  ReadReplayFile(path, fromFile, why);

  std::vector<uint8_t> bytes(data, data + size);
  Exercise(bytes);
  if (bytes.size() >= Prefix) {
    const uint32_t total = static_cast<uint32_t>(bytes.size());
    const uint32_t crc = Crc32(bytes.data() + Prefix, bytes.size() - Prefix);
    for (int i = 0; i < 4; ++i) {
      bytes[MagicSize + i] = static_cast<uint8_t>(total >> (8 * i));
      bytes[MagicSize + 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
    }
    Exercise(bytes);
  }
  return 0;
}
