// The three music files beside the pack: two Ogg Vorbis game tracks and the
// menu's S3M module, checked as files and as the mixer plays them.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../../tools/assetgen/audio/Loudness.h"
#include "MixerFixture.h"
#include "TestSupport.h"

namespace {

const std::string ResDir = BRIXAR_BINARY_DIR "/res/";
const char* const MusicFiles[] = {"module01.ogg", "module02.ogg", "module03.s3m"};

uint32_t Le(const std::string& b, size_t at, int bytes)
{
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return v;
}

// Seconds of an Ogg Vorbis stream: the granule position of its last page.
double OggSeconds(const std::string& b, int rate)
{
  size_t last = b.rfind("OggS");
  if (last == std::string::npos || last + 14 > b.size()) return 0.0;
  uint64_t granule = Le(b, last + 6, 4) | static_cast<uint64_t>(Le(b, last + 10, 4)) << 32;
  return static_cast<double>(granule) / rate;
}

// What a module player needs to find in an S3M file; fills `problems` with
// everything wrong and returns the playing time in seconds.
struct S3mCheck {
  std::vector<std::string> problems;
  int orders = 0, instruments = 0, patterns = 0, channels = 0;
  double seconds = 0.0;
  // The samples as the player reads them, -1..1.
  struct Sample {
    std::string name;
    std::vector<double> data;
    bool looped = false;
    uint32_t loopStart = 0, loopEnd = 0;
  };
  std::vector<Sample> samples;

  void Fail(const std::string& what) { problems.push_back(what); }

  void Run(const std::string& b)
  {
    if (b.size() < 0x60) return Fail("shorter than the header");
    if (static_cast<uint8_t>(b[0x1C]) != 0x1A || b[0x1D] != 16) Fail("not marked as a module");
    if (b.compare(0x2C, 4, "SCRM")) return Fail("no SCRM signature");
    orders = static_cast<int>(Le(b, 0x20, 2));
    instruments = static_cast<int>(Le(b, 0x22, 2));
    patterns = static_cast<int>(Le(b, 0x24, 2));
    if (orders > 255 || instruments > 255 || patterns > 255) return Fail("counts above 255");
    int speed = static_cast<uint8_t>(b[0x31]), tempo = static_cast<uint8_t>(b[0x32]);
    if (speed < 1 || tempo < 32) Fail("no usable speed and tempo");
    std::vector<bool> enabled(32);
    for (int ch = 0; ch < 32; ++ch) {
      enabled[ch] = static_cast<uint8_t>(b[0x40 + ch]) < 32;
      channels += enabled[ch];
    }
    if (channels == 0) Fail("no channel enabled");
    size_t pointers = 0x60 + orders;
    if (pointers + 2 * (instruments + patterns) > b.size()) return Fail("pointer tables past the end");

    std::vector<int> order;
    for (int i = 0; i < orders; ++i) order.push_back(static_cast<uint8_t>(b[0x60 + i]));
    auto end = std::find(order.begin(), order.end(), 255);
    if (end == order.end()) Fail("order list does not end in 255");
    if (end == order.begin()) Fail("order list plays nothing");
    for (auto it = order.begin(); it != end; ++it)
      if (*it != 254 && *it >= patterns) Fail("order names a missing pattern");

    for (int i = 0; i < instruments; ++i) CheckInstrument(b, Le(b, pointers + 2 * i, 2) * 16, i);
    std::vector<std::vector<std::vector<uint8_t>>> rows(patterns);  // commands by row
    for (int p = 0; p < patterns; ++p)
      rows[p] = UnpackPattern(b, Le(b, pointers + 2 * instruments + 2 * p, 2) * 16, p, enabled);

    // Playing time, following speed (A) and tempo (T) commands row by row.
    for (auto it = order.begin(); it != end; ++it) {
      if (*it == 254 || *it >= patterns || rows[*it].size() != 64) continue;
      for (const std::vector<uint8_t>& row : rows[*it]) {
        for (size_t k = 0; k + 1 < row.size(); k += 2) {
          if (row[k] == 1 && row[k + 1]) speed = row[k + 1];
          if (row[k] == 20 && row[k + 1] >= 32) tempo = row[k + 1];
        }
        seconds += 2.5 * speed / tempo;
      }
    }
  }

  void CheckInstrument(const std::string& b, size_t at, int i)
  {
    std::string who = "instrument " + std::to_string(i + 1) + ": ";
    if (at < 0x60 || at + 0x50 > b.size()) return Fail(who + "header outside the file");
    if (b[at] != 1) Fail(who + "not a sample");
    if (b.compare(at + 0x4C, 4, "SCRS")) Fail(who + "no SCRS signature");
    size_t data = (static_cast<size_t>(static_cast<uint8_t>(b[at + 0x0D])) << 16 | Le(b, at + 0x0E, 2)) * 16;
    uint32_t length = Le(b, at + 0x10, 4), loopStart = Le(b, at + 0x14, 4), loopEnd = Le(b, at + 0x18, 4);
    int flags = static_cast<uint8_t>(b[at + 0x1F]);
    size_t bytes = static_cast<size_t>(length) * (flags & 4 ? 2 : 1) * (flags & 2 ? 2 : 1);
    if (length == 0) Fail(who + "empty sample");
    if (data < 0x60 || data + bytes > b.size()) Fail(who + "sample data outside the file");
    if ((flags & 1) && (loopStart >= loopEnd || loopEnd > length)) Fail(who + "loop outside the sample");
    if (static_cast<uint8_t>(b[at + 0x1C]) > 64) Fail(who + "volume above 64");
    if (Le(b, at + 0x20, 4) == 0) Fail(who + "no playback rate");
    if (length == 0 || data < 0x60 || data + bytes > b.size() || (flags & 2)) return;
    // Sample values are unsigned when the header's format word says 2.
    const bool isUnsigned = Le(b, 0x2A, 2) == 2, wide = flags & 4;
    Sample s{b.substr(at + 0x30, 28).c_str(), {}, (flags & 1) != 0, loopStart, loopEnd};
    for (uint32_t k = 0; k < length; ++k) {
      int v = wide ? static_cast<int>(Le(b, data + 2 * k, 2)) : static_cast<uint8_t>(b[data + k]);
      if (wide) {
        v = isUnsigned ? v - 32768 : static_cast<int16_t>(v);
      } else {
        v = (isUnsigned ? v - 128 : static_cast<int8_t>(v)) * 256;
      }
      s.data.push_back(v / 32768.0);
    }
    samples.push_back(s);
  }

  std::vector<std::vector<uint8_t>> UnpackPattern(const std::string& b, size_t at, int p,
                                                  const std::vector<bool>& enabled)
  {
    std::string who = "pattern " + std::to_string(p) + ": ";
    std::vector<std::vector<uint8_t>> rows;
    if (at < 0x60 || at + 2 > b.size()) {
      Fail(who + "outside the file");
      return rows;
    }
    size_t packed = Le(b, at, 2), pos = at + 2, stop = at + packed;
    if (packed < 2 || stop > b.size()) {
      Fail(who + "packed length past the end");
      return rows;
    }
    rows.emplace_back();
    while (pos < stop && rows.size() <= 64) {
      uint8_t what = static_cast<uint8_t>(b[pos++]);
      if (what == 0) {
        rows.emplace_back();
        continue;
      }
      size_t need = (what & 32 ? 2 : 0) + (what & 64 ? 1 : 0) + (what & 128 ? 2 : 0);
      if (pos + need > stop) {
        Fail(who + "event cut off");
        break;
      }
      if (!enabled[what & 31]) Fail(who + "event on a disabled channel");
      if (what & 32) {
        uint8_t note = static_cast<uint8_t>(b[pos]), ins = static_cast<uint8_t>(b[pos + 1]);
        if (note < 254 && ((note & 15) > 11 || (note >> 4) > 9)) Fail(who + "bad note");
        if (ins > instruments) Fail(who + "missing instrument");
        pos += 2;
      }
      if (what & 64 && static_cast<uint8_t>(b[pos++]) > 64) Fail(who + "volume above 64");
      if (what & 128) {
        rows.back().push_back(static_cast<uint8_t>(b[pos]));
        rows.back().push_back(static_cast<uint8_t>(b[pos + 1]));
        pos += 2;
      }
    }
    // Every row ends in a zero byte, so 64 rows leave one empty list behind.
    if (rows.size() != 65 || !rows.back().empty()) Fail(who + std::to_string(rows.size() - 1) + " rows, not 64");
    else rows.pop_back();
    if (pos != stop) Fail(who + "packed length does not match its rows");
    return rows;
  }
};

TEST(S3mModule, MenuModuleIsAValidModuleOfOneToTwoMinutes)
{
  std::string b = ReadWholeFile(ResDir + "module03.s3m");
  ASSERT_FALSE(b.empty());
  S3mCheck check;
  check.Run(b);
  for (const std::string& p : check.problems) ADD_FAILURE() << p;
  EXPECT_GE(check.instruments, 4);
  EXPECT_GE(check.patterns, 4);
  EXPECT_GE(check.seconds, 60.0);
  EXPECT_LE(check.seconds, 120.0);
}

// An offset in a sample is an offset in every note the module plays with it.
TEST(S3mModule, NoSampleSitsOffTheZeroLine)
{
  S3mCheck check;
  check.Run(ReadWholeFile(ResDir + "module03.s3m"));
  ASSERT_EQ(check.samples.size(), static_cast<size_t>(check.instruments));
  auto mean = [](const std::vector<double>& d, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += d[i];
    return to > from ? sum / (to - from) : 0.0;
  };
  for (const S3mCheck::Sample& s : check.samples) {
    // A held tone's loop plays on for as long as the note: its mean is the
    // offset heard. A one-shot plays once, whole.
    if (s.looped) {
      EXPECT_LT(std::fabs(mean(s.data, s.loopStart, s.loopEnd)), 0.002) << s.name << " loop";
    } else {
      EXPECT_LT(std::fabs(mean(s.data, 0, s.data.size())), 0.002) << s.name;
    }
  }
}

TEST(S3mModule, CheckerFindsBrokenModules)
{
  const std::string good = ReadWholeFile(ResDir + "module03.s3m");
  ASSERT_GT(good.size(), 0x200u);
  const size_t orders = Le(good, 0x20, 2), insPointers = 0x60 + orders;
  const size_t ins = Le(good, insPointers, 2) * 16;
  const size_t pat = Le(good, insPointers + 2 * Le(good, 0x22, 2), 2) * 16;
  // Faults a careless writer makes; each must be caught.
  const struct {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"sample without its signature", [&](std::string& b) { b[ins + 0x4C] = 'X'; }},
      {"sample data past the end", [&](std::string& b) { b[ins + 0x0D] = 0x7F; }},
      {"order list without its end", [&](std::string& b) { std::fill_n(b.begin() + 0x60, orders, 0); }},
      {"pattern one row short", [&](std::string& b) {
         uint32_t len = Le(b, pat, 2) - 1;  // drops the last row's end marker
         b[pat] = static_cast<char>(len & 0xFF);
         b[pat + 1] = static_cast<char>(len >> 8);
       }},
      {"no channel enabled", [&](std::string& b) { std::fill_n(b.begin() + 0x40, 32, '\xFF'); }},
  };
  for (const auto& c : cases) {
    std::string bad = good;
    c.damage(bad);
    S3mCheck check;
    check.Run(bad);
    EXPECT_FALSE(check.problems.empty()) << c.what;
  }
}

TEST(OggTracks, GameTracksAreTwoToThreeMinutesOfVorbis)
{
  for (const char* name : {"module01.ogg", "module02.ogg"}) {
    SCOPED_TRACE(name);
    std::string b = ReadWholeFile(ResDir + name);
    ASSERT_GT(b.size(), 100000u);
    EXPECT_EQ(b.compare(0, 4, "OggS"), 0);
    EXPECT_NE(b.find("vorbis"), std::string::npos);
    double seconds = OggSeconds(b, 44100);
    EXPECT_GE(seconds, 120.0);
    EXPECT_LE(seconds, 180.0);
  }
  EXPECT_NE(ReadWholeFile(ResDir + "module01.ogg"), ReadWholeFile(ResDir + "module02.ogg"));
}

class MusicLoadTest : public MixerFixture {};

TEST_F(MusicLoadTest, AllThreeModulesLoad)
{
  ASSERT_TRUE(mixerOpen) << Mix_GetError();
  for (const char* name : MusicFiles) {
    Mix_Music* m = Mix_LoadMUS((ResDir + name).c_str());
    EXPECT_NE(m, nullptr) << name << ": " << Mix_GetError();
    if (m) Mix_FreeMusic(m);
  }
}

// Both channels of what the mixer played, -1..1.
struct Heard {
  std::vector<float> left, right;
  double Seconds() const { return left.size() / 44100.0; }
};

// Plays a file through the mixer into a raw file as fast as the machine
// goes, and returns what was heard.
Heard PlayToDisk(const std::string& music, const std::string& rawPath)
{
  Heard heard;
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", rawPath.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  if (SDL_Init(SDL_INIT_AUDIO) != 0) return heard;
  if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048) == 0) {
    Mix_Music* m = Mix_LoadMUS(music.c_str());
    if (m) {
      Mix_VolumeMusic(MIX_MAX_VOLUME);
      Mix_PlayMusic(m, 0);
      for (int waited = 0; Mix_PlayingMusic() && waited < 60000; waited += 10) SDL_Delay(10);
      Mix_HaltMusic();
      Mix_FreeMusic(m);
    }
    Mix_CloseAudio();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Later tests in this process expect the silent driver again.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("SDL_DISKAUDIOFILE");
  std::string raw = ReadWholeFile(rawPath);
  std::remove(rawPath.c_str());
  // Running free, the device writes exact silence while the module loads and
  // after it ends; only what lies between was played.
  const size_t frames = raw.size() / 4;
  auto sound = [&](size_t f) { return Le(raw, 4 * f, 4) != 0; };
  size_t first = 0, last = frames;
  while (first < frames && !sound(first)) ++first;
  while (last > first && !sound(last - 1)) --last;
  for (size_t f = first; f < last; ++f) {
    heard.left.push_back(static_cast<int16_t>(Le(raw, 4 * f, 2)) / 32768.0f);
    heard.right.push_back(static_cast<int16_t>(Le(raw, 4 * f + 2, 2)) / 32768.0f);
  }
  return heard;
}

double RmsDb(const std::vector<float>& s, size_t from, size_t to)
{
  double sum = 0.0;
  to = std::min(to, s.size());
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from && sum > 0.0 ? 10.0 * std::log10(sum / (to - from)) : -200.0;
}

// A module can load and still play silence; this listens to every track
// through the mixer: audible from the start, the right length, and ending
// quietly so that the next track can follow.
TEST(MusicPlayback, EveryTrackSoundsAndEndsCleanly)
{
  std::string dir = MakeTempDir("music");
  const struct {
    const char* name;
    double minSeconds, maxSeconds;
  } tracks[] = {{"module03.s3m", 60, 121}, {"module01.ogg", 120, 181}, {"module02.ogg", 120, 181}};
  for (const auto& t : tracks) {
    SCOPED_TRACE(t.name);
    const std::vector<float> s = PlayToDisk(ResDir + t.name, dir + t.name + ".raw").left;
    double seconds = s.size() / 44100.0;
    ASSERT_GE(seconds, t.minSeconds);
    EXPECT_LE(seconds, t.maxSeconds);
    EXPECT_GT(RmsDb(s, 0, 44100 * 10), -35.0) << "the first ten seconds are too quiet";
    double loudest = -200.0;
    for (size_t at = 0; at + 44100 <= s.size(); at += 44100) loudest = std::max(loudest, RmsDb(s, at, at + 44100));
    EXPECT_LT(loudest, -6.0) << "no headroom left";
    size_t tail = s.size() - 4410;
    EXPECT_LT(RmsDb(s, tail, s.size()), loudest - 25.0) << "the track stops while still loud";
  }
  std::remove(dir.c_str());
}

// In a game the two tracks follow each other: each starts at once and ends
// on a short tail, or the music stops for a moment every two minutes and
// more. And each has soft passages as well as loud ones.
TEST(MusicPlayback, GameTracksHandOverWithoutAGapAndRiseAndFall)
{
  std::string dir = MakeTempDir("handover");
  for (const char* name : {"module01.ogg", "module02.ogg"}) {
    SCOPED_TRACE(name);
    const double length = OggSeconds(ReadWholeFile(ResDir + name), 44100);
    const Heard h = PlayToDisk(ResDir + name, dir + "track.raw");
    ASSERT_GT(h.Seconds(), 60.0);
    // Heard or not, in steps of 10 ms: above -50 dBFS on either channel.
    const size_t step = 441, steps = h.left.size() / step;
    auto heard = [&](size_t k) {
      return std::max(RmsDb(h.left, k * step, (k + 1) * step), RmsDb(h.right, k * step, (k + 1) * step)) > -50.0;
    };
    size_t first = 0, last = steps;
    while (first < steps && !heard(first)) ++first;
    while (last > first && !heard(last - 1)) --last;
    EXPECT_LE(first * 0.01, 0.05) << "the track comes in late";
    EXPECT_LE(length - last * 0.01, 0.3) << "silence before the next track";

    audio::LoudnessMeter meter(44100, 2);
    for (size_t i = 0; i < h.left.size(); ++i) {
      double frame[2] = {h.left[i], h.right[i]};
      meter.Push(frame);
    }
    EXPECT_GE(meter.Range(), 4.0) << "one loudness all the way through";
  }
  std::remove(dir.c_str());
}

TEST(AudioGenerator, SameSourceGivesTheSameBytes)
{
  const std::string tool = BRIXAR_BINARY_DIR "/tools/assetgen/brixar-gen-audio";
  const std::string src = BRIXAR_SOURCE_DIR "/tools/assetgen/audio";
  std::string a = MakeTempDir("audio-a"), b = MakeTempDir("audio-b");
  struct Cleanup {
    std::string dirs;
    ~Cleanup() { std::system(("rm -rf " + dirs).c_str()); }
  } cleanup{a + " " + b};
  for (const std::string& dir : {a, b})
    ASSERT_EQ(std::system((tool + " " + dir + " " + dir + " " + src + " --skip-ogg").c_str()), 0);
  std::vector<std::string> files = {"module03.s3m"};
  for (const char* n : {"electric", "applause", "patrol", "turbine", "click", "over", "impact1", "impact2",
                        "laser", "bonusup", "bonusnew", "paddle", "missile", "plasma", "lostball", "explode"})
    files.push_back(std::string("snd_") + n + ".wav");
  for (const std::string& f : files) {
    std::string first = ReadWholeFile(a + f);
    EXPECT_FALSE(first.empty()) << f;
    EXPECT_EQ(first, ReadWholeFile(b + f)) << f << " differs between two runs";
    std::string built = ReadWholeFile((f.back() == 'm' ? ResDir : BRIXAR_BINARY_DIR "/assets/pak/") + f);
    EXPECT_EQ(first, built) << f << " differs from the build's copy";
  }
}

}  // namespace
