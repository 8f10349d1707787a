#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace audio {

int Frames(double seconds) { return static_cast<int>(std::lround(seconds * SampleRate)); }

double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

namespace {

// Polynomial correction around a waveform step; removes most of the aliasing
// a naive saw or pulse would fold back into the audible range.
double PolyBlep(double t, double dt)
{
  if (dt <= 0.0) return 0.0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Phases only ever step forward by less than a cycle.
double Wrap(double p) { return p >= 1.0 ? p - 1.0 : p; }

}  // namespace

// Sine from a table with linear interpolation: far cheaper than std::sin and
// well below 16-bit noise.
double FastSine(double cycles)
{
  constexpr int size = 4096;
  static const std::vector<double> table = [] {
    std::vector<double> t(size + 1);
    for (int i = 0; i <= size; ++i) t[i] = std::sin(TwoPi * i / size);
    return t;
  }();
  long whole = static_cast<long>(cycles);
  if (cycles < whole) --whole;
  double p = (cycles - whole) * size;
  int i = std::min(static_cast<int>(p), size - 1);
  double k = p - i;
  return table[i] + k * (table[i + 1] - table[i]);
}

double Oscillator::Sine(double inc)
{
  double v = FastSine(phase);
  phase = Wrap(phase + inc);
  return v;
}

double Oscillator::Saw(double inc)
{
  double v = 2.0 * phase - 1.0 - PolyBlep(phase, inc);
  phase = Wrap(phase + inc);
  return v;
}

double Oscillator::Pulse(double inc, double width)
{
  double v = phase < width ? 1.0 : -1.0;
  v += PolyBlep(phase, inc);
  v -= PolyBlep(Wrap(phase + 1.0 - width), inc);
  phase = Wrap(phase + inc);
  // A narrow pulse sits off centre by 2 * width - 1; centred, it pushes no
  // offset into the filters and out to the speaker.
  return v - (2.0 * width - 1.0);
}

double Oscillator::Triangle(double inc)
{
  double v = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
  phase = Wrap(phase + inc);
  return v;
}

void StateFilter::Set(double cutoff, double resonance)
{
  cutoff = std::clamp(cutoff, 20.0, SampleRate * 0.45);
  f = 2.0 * std::sin(Pi * cutoff / (2.0 * SampleRate));
  q = 2.0 * (1.0 - std::clamp(resonance, 0.0, 0.97));
}

double OnePole::Low(double in, double cutoff)
{
  if (cutoff != lastCutoff) {
    lastCutoff = cutoff;
    coefficient = 1.0 - std::exp(-TwoPi * cutoff / SampleRate);
  }
  state += coefficient * (in - state);
  return state;
}

double OnePole::High(double in, double cutoff) { return in - Low(in, cutoff); }

double Adsr::At(double t, double gateTime) const
{
  auto held = [this](double u) {
    if (u < attack) return u / attack;
    u -= attack;
    if (u < decay) return 1.0 - (1.0 - sustain) * (u / decay);
    return sustain;
  };
  if (t < 0.0) return 0.0;
  if (t < gateTime) return held(t);
  double level = held(gateTime);
  double r = t - gateTime;
  if (r >= release) return 0.0;
  return level * (1.0 - r / release) * (1.0 - r / release);
}

double Decay(double t, double tau) { return t < 0.0 ? 0.0 : std::exp(-t / tau); }

double Curve(const std::vector<std::pair<double, double>>& points, double t)
{
  if (points.empty()) return 0.0;
  if (t <= points.front().first) return points.front().second;
  for (size_t i = 1; i < points.size(); ++i) {
    if (t <= points[i].first) {
      double span = points[i].first - points[i - 1].first;
      double k = span > 0.0 ? (t - points[i - 1].first) / span : 1.0;
      return points[i - 1].second + k * (points[i].second - points[i - 1].second);
    }
  }
  return points.back().second;
}

void MixInto(Buffer& dst, const Buffer& src, int at, double gain)
{
  if (at < 0) at = 0;
  if (dst.size() < src.size() + static_cast<size_t>(at)) dst.resize(src.size() + at, 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += static_cast<float>(src[i] * gain);
}

void FadeEdges(Buffer& b, double fadeIn, double fadeOut)
{
  int n = static_cast<int>(b.size());
  int in = std::min(Frames(fadeIn), n);
  int out = std::min(Frames(fadeOut), n);
  for (int i = 0; i < in; ++i) b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(Pi * i / in));
  for (int i = 0; i < out; ++i)
    b[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(Pi * i / out));
}

double PeakDb(const Buffer& b)
{
  float peak = 0.0f;
  for (float v : b) peak = std::max(peak, std::fabs(v));
  return peak > 0.0f ? 20.0 * std::log10(peak) : -200.0;
}

void NormalizePeak(Buffer& b, double peakDb)
{
  float peak = 0.0f;
  for (float v : b) peak = std::max(peak, std::fabs(v));
  if (peak <= 0.0f) return;
  float g = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
  for (float& v : b) v *= g;
}

void RemoveDc(Buffer& b)
{
  if (b.empty()) return;
  // Offsets settle out through a gentle high-pass...
  OnePole lowPart;
  for (float& v : b) v = static_cast<float>(lowPart.High(v, 20.0));
  // ...which leaves the end off zero; the fade brings it back.
  FadeEdges(b, 0.0, std::min(0.004, 0.25 * b.size() / SampleRate));
  // What mean is left goes out in one smooth bump that is zero at both ends,
  // so the edges stay silent.
  double sum = 0.0, weight = 0.0;
  const size_t n = b.size();
  std::vector<double> bump(n);
  for (size_t i = 0; i < n; ++i) {
    bump[i] = 0.5 - 0.5 * std::cos(TwoPi * (i + 0.5) / n);
    sum += b[i];
    weight += bump[i];
  }
  double k = sum / weight;
  for (size_t i = 0; i < n; ++i) b[i] -= static_cast<float>(k * bump[i]);
}

void RemoveLoopDc(Buffer& b)
{
  if (b.empty()) return;
  double sum = 0.0;
  for (float v : b) sum += v;
  float mean = static_cast<float>(sum / b.size());
  for (float& v : b) v -= mean;
}

void Scale(Buffer& b, double gain)
{
  for (float& v : b) v = static_cast<float>(v * gain);
}

void LimitPeaks(Buffer& b, double ceilingDb)
{
  const double ceiling = std::pow(10.0, ceilingDb / 20.0);
  const int n = static_cast<int>(b.size());
  // The gain each sample needs on its own, then held over a short window on
  // either side and smoothed, so the gain moves well before a peak arrives
  // and never within a single cycle of a tone.
  std::vector<double> need(n, 1.0);
  for (int i = 0; i < n; ++i)
    if (std::fabs(b[i]) > ceiling) need[i] = ceiling / std::fabs(b[i]);
  const int hold = Frames(0.002);
  std::vector<double> held(n, 1.0);
  std::vector<int> window;  // indices with rising need, a sliding minimum
  size_t head = 0;
  for (int i = 0; i < n + hold; ++i) {
    if (i < n) {
      while (window.size() > head && need[window.back()] >= need[i]) window.pop_back();
      window.push_back(i);
    }
    int centre = i - hold;
    while (head < window.size() && window[head] < centre - hold) ++head;
    if (centre >= 0 && head < window.size()) held[centre] = need[window[head]];
  }
  // Two passes of smoothing, forward and back, keep the gain symmetric; the
  // minimum with the held gain keeps every peak under the ceiling.
  const double k = 1.0 - std::exp(-1.0 / Frames(0.0015));
  double g = 1.0;
  std::vector<double> smooth(n);
  for (int i = 0; i < n; ++i) smooth[i] = g += k * (held[i] - g);
  g = 1.0;
  for (int i = n - 1; i >= 0; --i) {
    g += k * (smooth[i] - g);
    double gain = std::min({g, smooth[i], need[i]});
    b[i] = static_cast<float>(b[i] * gain);
  }
}

std::vector<int16_t> ToPcm16(const Buffer& b)
{
  std::vector<int16_t> out(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    long v = std::lround(b[i] * 32767.0);
    out[i] = static_cast<int16_t>(std::clamp(v, -32768L, 32767L));
  }
  return out;
}

}  // namespace audio
