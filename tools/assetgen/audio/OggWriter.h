// Ogg Vorbis files of the game music, encoded with libvorbisenc.
#pragma once

#include <cstdint>
#include <string>

#include "Sequencer.h"

namespace audio {

// Variable bit rate at the given quality (-0.1..1). The stream serial number
// is fixed by the caller, so the same music always gives the same bytes.
void WriteOgg(const std::string& path, const StereoBuffer& music, float quality, int serial,
              const std::string& title);

}  // namespace audio
