// Plays a Song's note data through the synthesised instruments into a stereo
// buffer, the way a tracker would: each channel holds one note (or one chord)
// at a time, a new note or a release ends the one before.
#pragma once

#include <cstdint>
#include <vector>

#include "Song.h"
#include "Synth.h"

namespace audio {

struct StereoBuffer {
  Buffer left, right;
};

// One note of an instrument. hzSteps holds one pitch, or the notes of a chord
// that the voice cycles through every stepSeconds (a tracker arpeggio). The
// gate is how long the note is held; the result includes the release.
Buffer RenderVoice(const Instrument& ins, const std::vector<double>& hzSteps, double stepSeconds,
                   double gate, uint32_t seed);

bool IsDrum(const Instrument& ins);

StereoBuffer RenderSong(const Song& song);

}  // namespace audio
