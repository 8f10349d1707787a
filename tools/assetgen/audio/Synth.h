// Building blocks of every synthesised sound: oscillators, noise, envelopes,
// filters and the final level and edge treatment. All work on mono float
// buffers at SampleRate; nothing here keeps global state.
#pragma once

#include <cstdint>
#include <vector>

#include "common/AssetIO.h"

namespace audio {

constexpr int SampleRate = 44100;
constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;

using Buffer = std::vector<float>;

int Frames(double seconds);
double MidiToHz(double midi);

// Band-limited oscillators driven by a phase in cycles [0, 1); the caller
// advances the phase by frequency / SampleRate each sample.
struct Oscillator {
  double phase = 0.0;
  double Sine(double inc);
  double Saw(double inc);
  double Pulse(double inc, double width);
  double Triangle(double inc);
};

// White noise in [-1, 1] from the asset generator's own random source.
class Noise {
public:
  explicit Noise(uint32_t seed) : random(seed) {}
  double White() { return random.Range(-1.0, 1.0); }

private:
  assetgen::AssetRandom random;
};

// State-variable filter (Chamberlin form, run twice per sample so high
// cutoffs stay stable). Gives low-, band- and high-pass at once.
struct StateFilter {
  double low = 0.0, band = 0.0, high = 0.0;
  double f = 0.1, q = 1.0;
  // cutoff in Hz, resonance 0 (none) .. about 0.95 (ringing).
  void Set(double cutoff, double resonance);
  void Process(double in)
  {
    for (int pass = 0; pass < 2; ++pass) {
      low += f * band;
      high = in - low - q * band;
      band += f * high;
    }
  }
  void Run(double in, double cutoff, double resonance)
  {
    Set(cutoff, resonance);
    Process(in);
  }
};

// One-pole smoothing low-pass and the matching high-pass.
struct OnePole {
  double state = 0.0;
  double lastCutoff = -1.0, coefficient = 0.0;
  double Low(double in, double cutoff);
  double High(double in, double cutoff);
};

// Attack-decay-sustain-release envelope in seconds; gate closes at gateTime.
struct Adsr {
  double attack = 0.005, decay = 0.1, sustain = 1.0, release = 0.05;
  double At(double t, double gateTime) const;
};

// Exponential decay with the given time constant (seconds to fall to 1/e).
double Decay(double t, double tau);
double FastSine(double cycles);
// Linear interpolation of a breakpoint curve: pairs of (time, value).
double Curve(const std::vector<std::pair<double, double>>& points, double t);

// Mixes src into dst starting at frame `at`, scaled by gain; grows dst.
void MixInto(Buffer& dst, const Buffer& src, int at, double gain);
// Raised-cosine fades over the given lengths so the sound starts and ends at zero.
void FadeEdges(Buffer& b, double fadeIn, double fadeOut);
// Scales so the highest absolute sample is at `peakDb` dBFS.
void NormalizePeak(Buffer& b, double peakDb);
double PeakDb(const Buffer& b);
// Takes out any offset from the zero line: a high-pass, then the mean that is
// left in a smooth bump, so the sound still starts and ends at zero.
void RemoveDc(Buffer& b);
// For a loop: subtracts the plain mean, which keeps the seam intact.
void RemoveLoopDc(Buffer& b);
void Scale(Buffer& b, double gain);
// Lowers the level around every sample above the ceiling, smoothly enough
// not to be heard as a click; a rare peak costs no loudness elsewhere.
void LimitPeaks(Buffer& b, double ceilingDb);
// Rounds to 16-bit with saturation.
std::vector<int16_t> ToPcm16(const Buffer& b);

}  // namespace audio
