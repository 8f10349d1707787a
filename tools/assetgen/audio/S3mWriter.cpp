#include "S3mWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Sequencer.h"

namespace audio {

namespace {

constexpr int CycleFrames = 128;  // samples in one cycle of a looped tone

// Harmonic amplitudes of one cycle of the instrument's wave after its filter.
double Harmonic(const Instrument& ins, int h, double baseHz)
{
  const std::string& type = ins.type;
  double a = 0.0;
  if (type == "saw") a = 1.0 / h;
  else if (type == "pulse") a = std::sin(Pi * h * ins.Get("width", 0.5)) / h;
  else if (type == "tri") a = (h % 2) ? 1.0 / (h * h) : 0.0;
  else a = h == 1 ? 1.0 : 0.0;
  if (type != "sine" && type != "fm") {
    double fc = ins.Get("cutoff", 3000.0) + ins.Get("track", 0.0) * baseHz;
    double r = h * baseHz / fc;
    a /= std::sqrt(1.0 + r * r * r * r);
  }
  return a;
}

// A held tone: an attack that leads into a loop in which every partial, the
// detuned second oscillator and the sub octave all complete whole cycles.
ModuleSample HeldTone(const Instrument& ins, int base)
{
  ModuleSample m;
  m.base = base;
  double baseHz = MidiToHz(base);
  m.c2spd = static_cast<uint32_t>(std::lround(baseHz * CycleFrames));
  double cents = ins.Get("detune", 0.0);
  // The second oscillator runs cycles + 1 times while the first runs `cycles`.
  int cycles = 2;
  if (cents > 0.0) cycles = 2 * std::max(1, static_cast<int>(std::lround(0.5 / (std::pow(2.0, cents / 1200.0) - 1.0))));
  int loopLen = cycles * CycleFrames;
  int attack = static_cast<int>(ins.Get("attack", 0.005) * m.c2spd);
  attack = std::min(std::max(attack, 16), static_cast<int>(m.c2spd));
  int highest = std::min(CycleFrames / 2 - 1, std::max(1, static_cast<int>(5000.0 / baseHz)));
  double sub = ins.Get("sub", 0.0);
  std::vector<double> amps(highest + 1, 0.0);
  for (int h = 1; h <= highest; ++h) amps[h] = Harmonic(ins, h, baseHz);
  int total = attack + loopLen;
  std::vector<double> s(total, 0.0);
  double peak = 0.0;
  for (int i = 0; i < total; ++i) {
    double v = 0.0;
    for (int h = 1; h <= highest; ++h) {
      if (amps[h] == 0.0) continue;
      v += amps[h] * std::sin(TwoPi * h * i / CycleFrames);
      if (cents > 0.0)
        v += amps[h] * std::sin(TwoPi * h * i * (cycles + 1.0) / (cycles * CycleFrames) + 0.37 * TwoPi * h);
    }
    if (sub > 0.0) v += sub * 1.5 * std::sin(TwoPi * i / (2.0 * CycleFrames));
    if (i < attack) v *= static_cast<double>(i) / attack;
    s[i] = v;
    peak = std::max(peak, std::fabs(v));
  }
  m.data.resize(total);
  for (int i = 0; i < total; ++i) m.data[i] = static_cast<int16_t>(std::lround(s[i] / peak * 30000.0));
  m.looped = true;
  m.loopStart = attack;
  m.loopEnd = total;
  return m;
}

// Drums and decaying tones are rendered once, as they would sound in full.
ModuleSample OneShot(const Instrument& ins, int base)
{
  ModuleSample m;
  m.base = base;
  m.c2spd = SampleRate / 2;
  double hold = ins.Get("attack", 0.005) + ins.Get("decay", 0.2);
  Buffer full = RenderVoice(ins, {MidiToHz(base)}, 0.0, std::min(hold, 3.0), 0xD2u);
  // Half the rate is plenty for these; average pairs on the way down.
  Buffer half(full.size() / 2);
  for (size_t i = 0; i < half.size(); ++i) half[i] = 0.5f * (full[2 * i] + full[2 * i + 1]);
  RemoveDc(half);
  NormalizePeak(half, -0.1);
  m.data = ToPcm16(half);
  return m;
}

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

void PutText(std::vector<uint8_t>& b, size_t at, const std::string& s, size_t max)
{
  for (size_t i = 0; i < s.size() && i + 1 < max; ++i) b[at + i] = static_cast<uint8_t>(s[i]);
}

// Grows the file to the next 16-byte boundary and returns that offset / 16.
uint32_t Align(std::vector<uint8_t>& b)
{
  while (b.size() % 16) b.push_back(0);
  return static_cast<uint32_t>(b.size() / 16);
}

uint8_t ModuleNote(int midi, int base)
{
  int n = std::clamp(48 + midi - base, 0, 119);
  return static_cast<uint8_t>(((n / 12) << 4) | (n % 12));
}

constexpr uint8_t CommandVolumeSlide = 4;  // D
constexpr uint8_t CommandArpeggio = 10;  // J

}  // namespace

ModuleSample MakeModuleSample(const Instrument& ins)
{
  int base = static_cast<int>(ins.Get("base", 60));
  if (IsDrum(ins) || ins.Get("sustain", 0.7) <= 0.0 || ins.type == "fm") return OneShot(ins, base);
  return HeldTone(ins, base);
}

std::vector<uint8_t> BuildS3m(const Song& song)
{
  std::vector<ModuleSample> samples;
  for (const Instrument& ins : song.instruments) samples.push_back(MakeModuleSample(ins));

  // Each song channel takes one module channel per voice.
  std::vector<int> firstVoice;
  int moduleChannels = 0;
  for (const Channel& c : song.channels) {
    firstVoice.push_back(moduleChannels);
    moduleChannels += c.voices;
  }
  moduleChannels = std::min(moduleChannels, 16);

  // Loudness lives in the volume column: the loudest instrument on its channel gets 64.
  double loudest = 0.0;
  for (const Channel& c : song.channels)
    for (const Pattern& p : song.patterns)
      for (int r = 0; r < PatternRows; ++r) {
        const Cell& cell = p.cells[&c - &song.channels[0]][r];
        if (!cell.HasNote()) continue;
        int ins = cell.instrument >= 0 ? cell.instrument : c.instrument;
        loudest = std::max(loudest, song.instruments[ins].Get("vol", 0.5) * c.gain);
      }
  if (loudest <= 0.0) loudest = 1.0;

  const size_t orders = (song.order.size() + 2) & ~static_cast<size_t>(1);  // even, ends in 255
  const size_t insCount = samples.size(), patCount = song.patterns.size();
  std::vector<uint8_t> b(0x60, 0);
  PutText(b, 0, song.title, 28);
  b[0x1C] = 0x1A;
  b[0x1D] = 16;
  Put16(b, 0x20, static_cast<uint32_t>(orders));
  Put16(b, 0x22, static_cast<uint32_t>(insCount));
  Put16(b, 0x24, static_cast<uint32_t>(patCount));
  Put16(b, 0x26, 0);
  Put16(b, 0x28, 0x1320);
  Put16(b, 0x2A, 2);  // samples stored unsigned
  std::memcpy(&b[0x2C], "SCRM", 4);
  b[0x30] = 64;                                              // global volume
  b[0x31] = 6;                                               // ticks a row
  b[0x32] = static_cast<uint8_t>(std::lround(song.bpm));     // at 6 ticks a row, four rows a beat
  b[0x33] = 0x80 | 0x30;                                     // stereo, master volume
  b[0x35] = 252;                                             // channel pans follow
  for (int ch = 0; ch < 32; ++ch) b[0x40 + ch] = 255;
  // Channels in use: alternately a left and a right one, each used once.
  for (int mc = 0; mc < moduleChannels && mc < 16; ++mc)
    b[0x40 + mc] = static_cast<uint8_t>(mc % 2 ? 8 + mc / 2 : mc / 2);
  for (size_t i = 0; i < orders; ++i) b.push_back(i < song.order.size() ? static_cast<uint8_t>(song.order[i]) : 255);
  size_t insPointers = b.size();
  b.resize(b.size() + 2 * insCount, 0);
  size_t patPointers = b.size();
  b.resize(b.size() + 2 * patCount, 0);
  std::vector<uint8_t> pans(32, 0);
  for (size_t c = 0; c < song.channels.size(); ++c) {
    int pan = std::clamp(static_cast<int>(std::lround((song.channels[c].pan + 1.0) * 7.5)), 0, 15);
    for (int v = 0; v < song.channels[c].voices && firstVoice[c] + v < 32; ++v)
      pans[firstVoice[c] + v] = static_cast<uint8_t>(0x20 | pan);
  }
  b.insert(b.end(), pans.begin(), pans.end());

  // Instrument headers; their sample pointers are filled in once the data is placed.
  std::vector<size_t> insAt;
  for (size_t i = 0; i < insCount; ++i) {
    Put16(b, insPointers + 2 * i, Align(b));
    insAt.push_back(b.size());
    b.resize(b.size() + 0x50, 0);
    size_t h = insAt.back();
    const ModuleSample& s = samples[i];
    b[h] = 1;
    PutText(b, h + 1, song.instruments[i].name.substr(0, 8) + ".smp", 13);
    Put32(b, h + 0x10, static_cast<uint32_t>(s.data.size()));
    Put32(b, h + 0x14, s.looped ? s.loopStart : 0);
    Put32(b, h + 0x18, s.looped ? s.loopEnd : 0);
    b[h + 0x1C] = 64;
    b[h + 0x1F] = static_cast<uint8_t>((s.looped ? 1 : 0) | 4);  // 16-bit
    Put32(b, h + 0x20, s.c2spd);
    PutText(b, h + 0x30, song.instruments[i].name, 28);
    std::memcpy(&b[h + 0x4C], "SCRS", 4);
  }

  for (size_t p = 0; p < patCount; ++p) {
    Put16(b, patPointers + 2 * p, Align(b));
    size_t start = b.size();
    b.push_back(0);
    b.push_back(0);
    const Pattern& pat = song.patterns[p];
    // Voices taken in turn by single notes, counted from the pattern's start
    // exactly as the sequencer counts them.
    std::vector<int> nextVoice(song.channels.size(), 0);
    for (int r = 0; r < PatternRows; ++r) {
      for (size_t c = 0; c < song.channels.size(); ++c) {
        const Channel& chan = song.channels[c];
        const Cell& cell = pat.cells[c][r];
        if (!cell.HasNote() && !cell.release && !cell.volumeOnly) continue;
        int ins = cell.instrument >= 0 ? cell.instrument : chan.instrument;
        int base = samples[ins].base;
        uint8_t vol = static_cast<uint8_t>(std::clamp<long>(std::lround(
            64.0 * song.instruments[ins].Get("vol", 0.5) * chan.gain / loudest * cell.volume / 64.0), 0, 64));
        int voices = std::min(chan.voices, moduleChannels - firstVoice[c]);
        auto note = [&](int v, int midi, bool arpeggio) {
          int mc = firstVoice[c] + v;
          b.push_back(static_cast<uint8_t>(mc | 32 | 64 | (arpeggio ? 128 : 0)));
          b.push_back(ModuleNote(midi, base));
          b.push_back(static_cast<uint8_t>(ins + 1));
          b.push_back(vol);
          if (arpeggio) {
            b.push_back(CommandArpeggio);
            b.push_back(static_cast<uint8_t>((std::min(cell.chord[1], 15) << 4) |
                                             std::min(cell.chord[2 % cell.chord.size()], 15)));
          }
        };
        // Released: slide the volume to nothing within the row rather than
        // cutting the sample off with a click.
        auto release = [&](int v) {
          b.push_back(static_cast<uint8_t>((firstVoice[c] + v) | 128));
          b.push_back(CommandVolumeSlide);
          b.push_back(0x0F);
        };
        if (cell.volumeOnly) {
          for (int v = 0; v < voices; ++v) {
            b.push_back(static_cast<uint8_t>((firstVoice[c] + v) | 64));
            b.push_back(vol);
          }
        } else if (cell.release) {
          for (int v = 0; v < voices; ++v) release(v);
        } else if (chan.voices == 1) {
          note(0, cell.note, cell.chord.size() > 1);
        } else if (cell.chord.size() == 1) {
          int v = nextVoice[c];
          nextVoice[c] = (v + 1) % chan.voices;
          if (v < voices) note(v, cell.note, false);
        } else {
          for (int v = 0; v < voices; ++v) {
            if (v < static_cast<int>(cell.chord.size())) note(v, cell.note + cell.chord[v], false);
            else release(v);
          }
          nextVoice[c] = 0;
        }
      }
      b.push_back(0);  // end of row
    }
    Put16(b, start, static_cast<uint32_t>(b.size() - start));
  }

  for (size_t i = 0; i < insCount; ++i) {
    uint32_t para = Align(b);
    b[insAt[i] + 0x0D] = static_cast<uint8_t>(para >> 16);
    Put16(b, insAt[i] + 0x0E, para & 0xFFFF);
    for (int16_t v : samples[i].data) {
      uint16_t u = static_cast<uint16_t>(static_cast<int32_t>(v) + 32768);
      b.push_back(u & 0xFF);
      b.push_back(u >> 8);
    }
  }
  return b;
}

}  // namespace audio
