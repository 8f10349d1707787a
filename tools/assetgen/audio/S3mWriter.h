// Our own Scream Tracker 3 module writer for the menu music: the song's
// instruments become synthesised 16-bit samples, its patterns packed S3M
// patterns of 64 rows, its order list the module's order list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Song.h"

namespace audio {

// A sample as the module stores it. The pitch of base (a MIDI note) plays
// when the sample is read at c2spd samples a second.
struct ModuleSample {
  std::vector<int16_t> data;
  bool looped = false;
  uint32_t loopStart = 0, loopEnd = 0;
  uint32_t c2spd = 8363;
  int base = 60;
};

ModuleSample MakeModuleSample(const Instrument& ins);

std::vector<uint8_t> BuildS3m(const Song& song);

}  // namespace audio
