// The loudness meter that balances the effects and judges the music, held
// to the reference figures of the broadcast loudness method.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../tools/assetgen/audio/Loudness.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// A stereo signal built from stretches of a 997 Hz tone on both channels
// (or on the left one only); a level of -200 is silence.
struct Stretch {
  double seconds, levelDb;
};

audio::LoudnessMeter Measure(const std::vector<Stretch>& stretches, int rate, bool leftOnly = false)
{
  audio::LoudnessMeter meter(rate, 2);
  long i = 0;
  for (const Stretch& s : stretches) {
    const double amp = s.levelDb <= -200.0 ? 0.0 : std::pow(10.0, s.levelDb / 20.0);
    const long n = std::lround(s.seconds * rate);
    for (long k = 0; k < n; ++k, ++i) {
      double v = amp * std::sin(2.0 * Pi * 997.0 * i / rate);
      double frame[2] = {v, leftOnly ? 0.0 : v};
      meter.Push(frame);
    }
  }
  return meter;
}

TEST(LoudnessMeter, KWeightingAt48kHzIsThePublishedFilter)
{
  audio::KWeighting k(48000.0);
  EXPECT_NEAR(k.shelf.b0, 1.53512485958697, 1e-9);
  EXPECT_NEAR(k.shelf.b1, -2.69169618940638, 1e-9);
  EXPECT_NEAR(k.shelf.b2, 1.19839281085285, 1e-9);
  EXPECT_NEAR(k.shelf.a1, -1.69065929318241, 1e-9);
  EXPECT_NEAR(k.shelf.a2, 0.73248077421585, 1e-9);
  EXPECT_NEAR(k.highPass.a1, -1.99004745483398, 1e-9);
  EXPECT_NEAR(k.highPass.a2, 0.99007225036621, 1e-9);
}

// A full-scale 997 Hz tone on one channel reads -3.01 at either rate.
TEST(LoudnessMeter, FullScaleToneOnOneChannelReadsMinusThree)
{
  for (int rate : {44100, 48000}) {
    SCOPED_TRACE(rate);
    EXPECT_NEAR(Measure({{10.0, 0.0}}, rate, true).Integrated(), -3.01, 0.05);
  }
}

TEST(LoudnessMeter, GatesLeaveOutSilenceAndQuietStretches)
{
  const int rate = 44100;
  // The tone at -20 dBFS on both channels reads -20.
  const double tone = Measure({{10.0, -20.0}}, rate).Integrated();
  EXPECT_NEAR(tone, -20.0, 0.05);
  const double twoLevels = 10.0 * std::log10((std::pow(10.0, -2.0) + std::pow(10.0, -2.6)) / 2.0);
  const struct {
    const char* what;
    std::vector<Stretch> signal;
    double expected;
  } cases[] = {
      {"silence below the absolute gate", {{10.0, -20.0}, {10.0, -200.0}}, tone},
      {"a stretch 20 LU down, below the relative gate", {{10.0, -20.0}, {10.0, -40.0}}, tone},
      {"a stretch 6 LU down counts", {{10.0, -20.0}, {10.0, -26.0}}, twoLevels},
  };
  for (const auto& c : cases) EXPECT_NEAR(Measure(c.signal, rate).Integrated(), c.expected, 0.1) << c.what;
}

TEST(LoudnessMeter, ShortSoundReadsItsMeanLoudness)
{
  // Too short for a 400 ms block: the mean over the sound.
  audio::LoudnessMeter meter = Measure({{0.2, -20.0}}, 44100);
  EXPECT_NEAR(meter.Integrated(), -20.0, 0.2);
  EXPECT_NEAR(meter.Integrated(), meter.Mean(), 1e-9);
  EXPECT_EQ(Measure({{0.5, -200.0}}, 44100).Integrated(), audio::SilentLufs);
}

// The range between soft and loud passages, from the reference cases of the
// method: two stretches of tone some way apart.
TEST(LoudnessMeter, RangeSpansTheSoftAndLoudPassages)
{
  const struct {
    std::vector<Stretch> signal;
    double range;
  } cases[] = {
      {{{20.0, -20.0}, {20.0, -30.0}}, 10.0},
      {{{20.0, -20.0}, {20.0, -15.0}}, 5.0},
      {{{10.0, -50.0}, {60.0, -20.0}, {10.0, -50.0}}, 0.0},  // the soft ends lie below the gate
      {{{40.0, -23.0}}, 0.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(Measure(c.signal, 44100).Range(), c.range, 1.0);
}

}  // namespace
