// The sixteen sound effects as the build wrote them into the pack folder.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../tools/assetgen/audio/Loudness.h"
#include "MixerFixture.h"
#include "TestSupport.h"

namespace {

const std::string PakDir = BRIXAR_BINARY_DIR "/assets/pak/";

struct Wav {
  bool ok = false;
  std::string error;
  int channels = 0, rate = 0, bits = 0, format = 0;
  std::vector<double> samples;  // first channel, -1..1
  double Seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0.0; }
};

uint32_t Le(const std::string& b, size_t at, int bytes)
{
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return v;
}

// Our own reader: walks the RIFF chunks, so it does not depend on the writer's layout.
Wav ReadWav(const std::string& path)
{
  Wav w;
  std::string b = ReadWholeFile(path);
  if (b.size() < 12 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE")) {
    w.error = "not a RIFF WAVE file";
    return w;
  }
  size_t at = 12;
  bool haveFormat = false;
  while (at + 8 <= b.size()) {
    std::string id = b.substr(at, 4);
    size_t size = Le(b, at + 4, 4);
    if (at + 8 + size > b.size()) {
      w.error = "chunk " + id + " runs past the end";
      return w;
    }
    if (id == "fmt " && size >= 16) {
      w.format = static_cast<int>(Le(b, at + 8, 2));
      w.channels = static_cast<int>(Le(b, at + 10, 2));
      w.rate = static_cast<int>(Le(b, at + 12, 4));
      w.bits = static_cast<int>(Le(b, at + 22, 2));
      haveFormat = true;
    } else if (id == "data" && haveFormat && w.bits == 16 && w.channels > 0) {
      size_t frames = size / (2 * w.channels);
      for (size_t i = 0; i < frames; ++i)
        w.samples.push_back(static_cast<int16_t>(Le(b, at + 8 + i * 2 * w.channels, 2)) / 32768.0);
      w.ok = true;
    }
    at += 8 + size + (size & 1);
  }
  if (!w.ok && w.error.empty()) w.error = "no 16-bit data chunk after a format chunk";
  return w;
}

double PeakDb(const std::vector<double>& s)
{
  double peak = 0.0;
  for (double v : s) peak = std::max(peak, std::fabs(v));
  return peak > 0.0 ? 20.0 * std::log10(peak) : -200.0;
}

// Loudness as the ear takes it for short sounds: RMS of the loudest 50 ms.
double LoudestRmsDb(const std::vector<double>& s, int rate)
{
  size_t window = static_cast<size_t>(rate / 20);
  double best = 0.0, sum = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    sum += s[i] * s[i];
    if (i >= window) sum -= s[i - window] * s[i - window];
    best = std::max(best, sum / static_cast<double>(std::min(window, i + 1)));
  }
  return best > 0.0 ? 10.0 * std::log10(best) : -200.0;
}

struct EffectRow {
  const char* member;
  double minSeconds, maxSeconds;
  bool loops;
  double maxPeakDb = -1.0;
};

// What each event needs: the hum loops, the kamikaze alarm covers the craft's
// flight of up to 1.8 s, everything played in numbers stays short. Several
// explosions in one frame play as one up to 6 dB louder, so a single one
// keeps 6 dB of headroom.
const EffectRow Effects[] = {
    {"snd_electric.wav", 1.0, 2.0, true},  {"snd_applause.wav", 0.5, 2.5, false},
    {"snd_patrol.wav", 1.8, 2.5, false},   {"snd_turbine.wav", 0.5, 3.0, false},
    {"snd_click.wav", 0.01, 0.2, false},   {"snd_over.wav", 0.01, 0.15, false},
    {"snd_impact1.wav", 0.1, 1.0, false},  {"snd_impact2.wav", 0.03, 0.25, false},
    {"snd_laser.wav", 0.05, 0.5, false},   {"snd_bonusup.wav", 0.2, 1.0, false},
    {"snd_bonusnew.wav", 0.1, 0.6, false}, {"snd_paddle.wav", 0.05, 0.3, false},
    {"snd_missile.wav", 0.3, 1.5, false},  {"snd_plasma.wav", 0.1, 0.6, false},
    {"snd_lostball.wav", 0.5, 2.0, false}, {"snd_explode.wav", 0.2, 0.35, false, -6.0},
};

Wav ReadEffect(const char* member) { return ReadWav(PakDir + member); }

class SoundTest : public MixerFixture {};

TEST_F(SoundTest, EveryEffectDecodesWithTheMixer)
{
  ASSERT_TRUE(mixerOpen) << Mix_GetError();
  for (const EffectRow& row : Effects) {
    SCOPED_TRACE(row.member);
    Mix_Chunk* chunk = Mix_LoadWAV((PakDir + row.member).c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    Wav w = ReadWav(PakDir + row.member);
    // The mixer holds 44.1 kHz stereo 16-bit: four bytes a frame.
    EXPECT_EQ(chunk->alen, w.samples.size() * 4);
    Mix_FreeChunk(chunk);
  }
}

TEST_F(SoundTest, EveryEffectHasItsLengthAndHeadroom)
{
  for (const EffectRow& row : Effects) {
    SCOPED_TRACE(row.member);
    Wav w = ReadWav(PakDir + row.member);
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_EQ(w.bits, 16);
    EXPECT_GE(w.Seconds(), row.minSeconds);
    EXPECT_LE(w.Seconds(), row.maxSeconds);
    // Several effects play at once and the mixer sums them: no sample at
    // full scale. (How loud each one is, is the loudness test's business.)
    EXPECT_LE(PeakDb(w.samples), row.maxPeakDb);
    if (!row.loops) {
      // Faded in and out: a sound that starts or stops on a large sample clicks.
      EXPECT_LT(std::fabs(w.samples.front()), 0.01);
      EXPECT_LT(std::fabs(w.samples.back()), 0.01);
    }
  }
}

TEST_F(SoundTest, EffectsAreBalancedAndDistinct)
{
  std::vector<double> loudness;
  std::vector<std::vector<double>> all;
  for (const EffectRow& row : Effects) {
    Wav w = ReadWav(PakDir + row.member);
    ASSERT_TRUE(w.ok) << row.member << ": " << w.error;
    loudness.push_back(LoudestRmsDb(w.samples, w.rate));
    all.push_back(w.samples);
  }
  std::vector<double> sorted = loudness;
  std::sort(sorted.begin(), sorted.end());
  double median = sorted[sorted.size() / 2];
  for (size_t i = 0; i < loudness.size(); ++i) {
    EXPECT_NEAR(loudness[i], median, 8.0) << Effects[i].member << " is out of balance";
    for (size_t j = i + 1; j < all.size(); ++j)
      EXPECT_NE(all[i], all[j]) << Effects[i].member << " and " << Effects[j].member << " are the same";
  }
}

double RmsDb(const std::vector<double>& s, size_t from, size_t to)
{
  double sum = 0.0;
  to = std::min(to, s.size());
  for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
  return to > from && sum > 0.0 ? 10.0 * std::log10(sum / (to - from)) : -200.0;
}

// How the wave crosses from the last sample back to the first, against how
// it moves everywhere else: the step and the bend there, as multiples of
// their RMS over the whole sound.
struct Seam {
  double step, bend;
};

Seam MeasureSeam(const std::vector<double>& s)
{
  size_t n = s.size();
  double stepSq = 0.0, bendSq = 0.0;
  for (size_t i = 2; i < n; ++i) {
    double step = s[i] - s[i - 1], bend = s[i] - 2.0 * s[i - 1] + s[i - 2];
    stepSq += step * step;
    bendSq += bend * bend;
  }
  double stepRms = std::sqrt(stepSq / (n - 2)), bendRms = std::sqrt(bendSq / (n - 2));
  return {std::fabs(s[0] - s[n - 1]) / stepRms, std::fabs(s[0] - 2.0 * s[n - 1] + s[n - 2]) / bendRms};
}

// The force field's hum repeats endlessly, so its end must run into its start
// like any two neighbouring samples.
TEST_F(SoundTest, ForceFieldHumLoopsWithoutAJump)
{
  Wav w = ReadWav(PakDir + "snd_electric.wav");
  ASSERT_TRUE(w.ok) << w.error;
  ASSERT_GT(w.samples.size(), 1000u);
  Seam seam = MeasureSeam(w.samples);
  // An ordinary step is 1 RMS; a whole-cycle loop joins far more smoothly.
  EXPECT_LE(seam.step, 1.0);
  EXPECT_LE(seam.bend, 1.0);
  EXPECT_GT(LoudestRmsDb(w.samples, w.rate), -30.0) << "a hum, not silence with a good seam";
  // The field switches on at the loop's start: near zero, and no crackle there.
  EXPECT_LT(std::fabs(w.samples.front()), 0.01);
  EXPECT_LT(RmsDb(w.samples, 0, w.rate * 3 / 100), RmsDb(w.samples, 0, w.samples.size()));
  // The same hum cut off at other places than its period must be caught.
  for (size_t cut : {37u, 101u, 211u, 307u}) {
    std::vector<double> shorter(w.samples.begin(), w.samples.end() - cut);
    Seam bad = MeasureSeam(shorter);
    EXPECT_TRUE(bad.step > 1.0 || bad.bend > 1.0) << "cut " << cut << " passed as a seam";
  }
}

// Every effect at one loudness as the mixer plays it, so the brick, paddle
// and explosion sounds heard all the time are as present as the jingles.
TEST_F(SoundTest, EveryEffectSitsOnTheLoudnessTarget)
{
  for (const EffectRow& row : Effects) {
    Wav w = ReadEffect(row.member);
    ASSERT_TRUE(w.ok) << row.member << ": " << w.error;
    EXPECT_NEAR(audio::EffectLoudness(w.samples, w.rate), -18.0, 2.0) << row.member;
  }
}

// A sound off the zero line pushes the speaker out and back with a thump
// when it starts and ends, and eats headroom while it plays.
TEST_F(SoundTest, NoEffectSitsOffTheZeroLine)
{
  for (const EffectRow& row : Effects) {
    Wav w = ReadEffect(row.member);
    ASSERT_TRUE(w.ok) << row.member << ": " << w.error;
    double sum = 0.0, start = 0.0;
    const size_t startFrames = std::min<size_t>(w.samples.size(), w.rate / 50);
    for (size_t i = 0; i < w.samples.size(); ++i) (i < startFrames ? start : sum) += w.samples[i];
    sum += start;
    EXPECT_LT(std::fabs(sum / w.samples.size()), 0.001) << row.member;
    EXPECT_LT(std::fabs(start / startFrames), 0.05) << row.member << ": its first 20 ms";
  }
}

// The kamikaze reaches the paddle in about 1.4 s: its alarm is there at once
// and climbs toward the strike.
TEST_F(SoundTest, KamikazeAlarmComesInAtOnceAndClimbs)
{
  Wav w = ReadEffect("snd_patrol.wav");
  ASSERT_TRUE(w.ok) << w.error;
  auto at = [&](double from, double to) {
    return RmsDb(w.samples, static_cast<size_t>(from * w.rate), static_cast<size_t>(to * w.rate));
  };
  double loudest = -200.0;
  for (double t = 0.0; t < 1.8; t += 0.05) loudest = std::max(loudest, at(t, t + 0.05));
  EXPECT_GT(at(0.02, 0.1), loudest - 10.0) << "the alarm fades in too slowly";
  EXPECT_GT(at(1.1, 1.5), at(0.1, 0.5) + 3.0) << "the alarm does not rise toward the strike";
}

// A rocket roars: its weight sits low, unlike plain noise, whose energy is
// mostly high (white noise puts about nine tenths above 2 kHz).
TEST_F(SoundTest, MissileRoarsRatherThanHisses)
{
  Wav w = ReadEffect("snd_missile.wav");
  ASSERT_TRUE(w.ok) << w.error;
  // Two one-pole low-passes at 2 kHz; what they take out is the top.
  const double k = 1.0 - std::exp(-2.0 * 3.14159265358979 * 2000.0 / w.rate);
  double low1 = 0.0, low2 = 0.0, all = 0.0, high = 0.0;
  for (double v : w.samples) {
    low1 += k * (v - low1);
    low2 += k * (low1 - low2);
    all += v * v;
    high += (v - low2) * (v - low2);
  }
  ASSERT_GT(all, 0.0);
  EXPECT_LT(high / all, 0.3);
}

}  // namespace
