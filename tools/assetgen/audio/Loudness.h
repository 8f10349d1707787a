// A loudness meter in the broadcast manner: K-weighting (a high shelf for the
// head's presence boost and a high-pass against rumble), mean square summed
// over the channels, 400 ms blocks gated at -70 LUFS and 10 LU below their
// mean, and the loudness range of 3 s windows. The generator balances the
// effects with it and the tests check the results with the same scale.
//
// Header only, so the tests can measure with it without the generator's
// libraries.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace audio {

// One second-order section, direct form I.
struct Biquad {
  double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
  double Run(double x)
  {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The two stages of the K-weighting, designed for any sample rate from their
// analogue prototypes (at 48 kHz they give the usual published coefficients).
struct KWeighting {
  Biquad shelf, highPass;
  explicit KWeighting(double rate)
  {
    const double pi = 3.14159265358979323846;
    {
      const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
      double k = std::tan(pi * f0 / rate);
      double vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
      double a0 = 1.0 + k / q + k * k;
      shelf.b0 = (vh + vb * k / q + k * k) / a0;
      shelf.b1 = 2.0 * (k * k - vh) / a0;
      shelf.b2 = (vh - vb * k / q + k * k) / a0;
      shelf.a1 = 2.0 * (k * k - 1.0) / a0;
      shelf.a2 = (1.0 - k / q + k * k) / a0;
    }
    {
      const double f0 = 38.13547087602444, q = 0.5003270373238773;
      double k = std::tan(pi * f0 / rate);
      double a0 = 1.0 + k / q + k * k;
      highPass.b0 = 1.0;
      highPass.b1 = -2.0;
      highPass.b2 = 1.0;
      highPass.a1 = 2.0 * (k * k - 1.0) / a0;
      highPass.a2 = (1.0 - k / q + k * k) / a0;
    }
  }
  double Run(double x) { return highPass.Run(shelf.Run(x)); }
};

constexpr double SilentLufs = -200.0;

inline double MeanSquareToLufs(double meanSquare)
{
  return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10(meanSquare) : SilentLufs;
}

class LoudnessMeter {
public:
  LoudnessMeter(int rate, int channels)
      : rate(rate), segmentFrames(std::max(1, rate / 10)), filters(channels, KWeighting(rate))
  {
  }

  // One frame: a sample (-1..1) for each channel.
  void Push(const double* frame)
  {
    double sum = 0.0;
    for (size_t c = 0; c < filters.size(); ++c) {
      double y = filters[c].Run(frame[c]);
      sum += y * y;
    }
    total += sum;
    segment += sum;
    ++frames;
    if (++inSegment == segmentFrames) {
      segments.push_back(segment / segmentFrames);
      segment = 0.0;
      inSegment = 0;
    }
  }

  double Seconds() const { return static_cast<double>(frames) / rate; }

  // Loudness of the whole signal, ungated.
  double Mean() const { return frames ? MeanSquareToLufs(total / frames) : SilentLufs; }

  // Gated loudness over 400 ms blocks in steps of 100 ms. A sound too short
  // for one block is taken as its mean loudness.
  double Integrated() const
  {
    std::vector<double> blocks = Windows(4);
    if (blocks.empty()) return Mean();
    return MeanSquareToLufs(GatedMean(blocks, 10.0));
  }

  // Loudness range: the spread between the 10th and 95th percentile of the
  // 3 s loudness, after gating at -70 LUFS and 20 LU below their mean.
  double Range() const
  {
    std::vector<double> windows = Windows(30);
    double mean = GatedMean(windows, -1.0);
    if (mean <= 0.0) return 0.0;
    double relative = MeanSquareToLufs(mean) - 20.0;
    std::vector<double> kept;
    for (double w : windows) {
      double l = MeanSquareToLufs(w);
      if (l > AbsoluteGate && l > relative) kept.push_back(l);
    }
    if (kept.empty()) return 0.0;
    std::sort(kept.begin(), kept.end());
    auto at = [&](double p) { return kept[static_cast<size_t>(std::lround(p * (kept.size() - 1)))]; };
    return at(0.95) - at(0.10);
  }

  // Loudness of every 3 s window, a tenth of a second apart.
  std::vector<double> ShortTerm() const
  {
    std::vector<double> out;
    for (double w : Windows(30)) out.push_back(MeanSquareToLufs(w));
    return out;
  }

private:
  static constexpr double AbsoluteGate = -70.0;

  // Mean squares of windows of n segments, stepped by one segment.
  std::vector<double> Windows(size_t n) const
  {
    std::vector<double> out;
    double sum = 0.0;
    for (size_t i = 0; i < segments.size(); ++i) {
      sum += segments[i];
      if (i >= n) sum -= segments[i - n];
      if (i + 1 >= n) out.push_back(std::max(0.0, sum / n));
    }
    return out;
  }

  // Mean of the windows above the absolute gate and then above the mean of
  // those less `relativeLu` (none when relativeLu is negative).
  static double GatedMean(const std::vector<double>& windows, double relativeLu)
  {
    double sum = 0.0;
    size_t count = 0;
    for (double w : windows)
      if (MeanSquareToLufs(w) > AbsoluteGate) sum += w, ++count;
    if (!count) return 0.0;
    if (relativeLu < 0.0) return sum / count;
    double gate = MeanSquareToLufs(sum / count) - relativeLu;
    double kept = 0.0;
    size_t keptCount = 0;
    for (double w : windows)
      if (MeanSquareToLufs(w) > gate) kept += w, ++keptCount;
    return keptCount ? kept / keptCount : 0.0;
  }

  int rate;
  int segmentFrames;
  std::vector<KWeighting> filters;
  std::vector<double> segments;  // mean square of every full 100 ms
  double total = 0.0, segment = 0.0;
  long frames = 0;
  int inSegment = 0;
};

// How loud a mono effect is as the mixer plays it: the same signal on both
// channels of the stereo output.
template <class Sample>
double EffectLoudness(const std::vector<Sample>& mono, int rate)
{
  LoudnessMeter meter(rate, 2);
  for (Sample s : mono) {
    double frame[2] = {static_cast<double>(s), static_cast<double>(s)};
    meter.Push(frame);
  }
  return meter.Integrated();
}

}  // namespace audio
