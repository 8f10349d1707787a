/*
 * Turns a song into a finished stereo mix in two passes. The first walks the order list row by row
 * and collects note events, whose lengths become known when a later note, a release or the end of
 * the song closes them. The second renders each event to a mono voice, pans it into the mix and
 * feeds mono echo and reverb sends, which are added before the master stage sets the level. Voices
 * are synthesised either as drums with a length of their own or as pitched tones shaped by a gate
 * and an envelope.
 */
#include "Sequencer.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

enum class Kind { Saw, Pulse, Tri, Sine, Fm, Kick, Snare, Hat, Clap, Crash, Tom, Unknown };

Kind KindOf(const std::string& type)
{
  static const std::pair<const char*, Kind> names[] = {
      {"saw", Kind::Saw},     {"pulse", Kind::Pulse}, {"tri", Kind::Tri},     {"sine", Kind::Sine},
      {"fm", Kind::Fm},       {"kick", Kind::Kick},   {"snare", Kind::Snare}, {"hat", Kind::Hat},
      {"clap", Kind::Clap},   {"crash", Kind::Crash}, {"tom", Kind::Tom}};
  for (const auto& n : names)
    if (type == n.first) return n.second;
  // A type that matches no name still sounds: RenderVoice plays it as a sine through the filter.
  return Kind::Unknown;
}

// Envelopes and filter settings move slowly; they are worked out every
// ControlFrames samples rather than every sample.
constexpr int ControlFrames = 16;

// Drum voices ignore pitch and gate; each has its own natural length.
Buffer Drum(const Instrument& ins, Kind kind, uint32_t seed)
{
  // The buffer lasts four decay times, with a floor for very short settings: a decay of 0.2 gives
  // 0.8 s, while a crash gets at least 0.5 s.
  double decay = ins.Get("decay", 0.2);
  double length = kind == Kind::Crash ? std::max(decay * 4.0, 0.5) : std::max(decay * 4.0, 0.05);
  Buffer b(Frames(length), 0.0f);
  Noise noise(seed);
  Oscillator o;
  StateFilter f;
  OnePole hp;
  double hi = ins.Get("hi", kind == Kind::Tom ? 200.0 : 160.0), lo = ins.Get("lo", 48.0);
  double sweep = ins.Get("sweep", 0.035), click = ins.Get("click", 0.3);
  double tone = ins.Get("tone", 190.0);
  double color = ins.Get("color", kind == Kind::Snare ? 3500.0 : kind == Kind::Hat ? 7000.0
                                   : kind == Kind::Clap ? 1400.0 : 5000.0);
  if (kind == Kind::Snare) f.Set(color, 0.2);
  if (kind == Kind::Hat) f.Set(10000.0, 0.3);
  if (kind == Kind::Clap) f.Set(color, 0.5);
  double env = 0.0, hz = hi;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / SampleRate;
    // Sample 0 passes this test, so env and hz are set before their first use.
    if (i % ControlFrames == 0) {
      env = Decay(t, decay);
      // While Decay goes from 1 to 0 the kick slides from hi to lo, 160 to 48 Hz by default, and
      // the tom from one and a half times hi down to hi, 300 to 200 Hz.
      hz = kind == Kind::Tom ? hi * (1.0 + 0.5 * Decay(t, 0.03)) : lo + (hi - lo) * Decay(t, sweep);
    }
    double s = 0.0;
    switch (kind) {
      case Kind::Kick:
        {
        // Soft-clipped sine: rounder, punchier body than a pure one.
        double x = 1.6 * o.Sine(hz / SampleRate);
        // A rational approximation of tanh: the sine's peak of 1.6 comes out near 0.945, so the
        // crest is flattened without a hard corner.
        s = x * (27.0 + x * x) / (27.0 + 9.0 * x * x) * env;
        }
        if (t < 0.02) s += click * noise.White() * Decay(t, 0.002);
        break;
      case Kind::Snare:
        f.Process(noise.White());
        s = 0.6 * o.Sine(tone / SampleRate) * Decay(t, 0.05) + (f.band + 0.5 * f.high) * env;
        break;
      case Kind::Hat: {
        double n = hp.High(noise.White(), color);
        f.Process(n);
        s = (n + 0.5 * f.band) * env;
        break;
      }
      case Kind::Clap: {
        f.Process(noise.White());
        double e = 0.0;
        // Three short bursts at 0, 11 and 22 ms, then a longer tail from 33 ms at 0.8. The
        // comparisons multiply by zero before a burst's start time, where Decay would be given a
        // negative time.
        for (int k = 0; k < 3; ++k) e += Decay(t - 0.011 * k, 0.006) * (t >= 0.011 * k);
        e += 0.8 * Decay(t - 0.033, decay) * (t >= 0.033);
        s = f.band * e;
        break;
      }
      case Kind::Crash:
        // A linear ramp over the first 3 ms softens the onset of the noise.
        s = hp.High(noise.White(), color) * env * std::min(1.0, t / 0.003);
        break;
      case Kind::Tom:
        s = o.Sine(hz / SampleRate) * env;
        break;
      default:
        break;
    }
    b[i] = static_cast<float>(s);
  }
  // The closing fade takes 30 percent of the length, because the decay need not have reached zero
  // where the buffer stops.
  FadeEdges(b, 0.0005, length * 0.3);
  return b;
}

}  // namespace

// The module writer relies on this too, to choose a one-shot sample over a looped one.
bool IsDrum(const Instrument& ins)
{
  Kind k = KindOf(ins.type);
  return k == Kind::Kick || k == Kind::Snare || k == Kind::Hat || k == Kind::Clap ||
         k == Kind::Crash || k == Kind::Tom;
}

// Instrument parameters (defaults in brackets):
//  all tonal: attack [0.005] decay [0.2] sustain [0.7] release [0.1] vol [0.5]
//             vib (semitones) [0] vibrate [5.5]
//  saw/pulse/tri/sine: detune (cents, second oscillator) [0] width [0.5]
//             sub (sine an octave down) [0] cutoff [3000] envamt [0]
//             fdecay [0.2] res [0.2] track (cutoff follows pitch) [0]
//  fm:        ratio [1] index [2] idecay [0.3] isustain [0.2]
//  drums:     decay; kick hi lo sweep click; snare tone color; hat, clap, crash color
Buffer RenderVoice(const Instrument& ins, const std::vector<double>& hzSteps, double stepSeconds,
                   double gate, uint32_t seed)
{
  Kind kind = KindOf(ins.type);
  // Drums leave here, so hzSteps, stepSeconds and gate have no effect on them. For the tonal kinds
  // hzSteps must hold at least one pitch.
  if (IsDrum(ins)) return Drum(ins, kind, seed);
  Adsr env{ins.Get("attack", 0.005), ins.Get("decay", 0.2), ins.Get("sustain", 0.7),
           ins.Get("release", 0.1)};
  double length = gate + env.release;
  Buffer b(Frames(length), 0.0f);
  // Cents to a frequency ratio: 12 cents give 2^0.01, about 1.007, so beside a 440 Hz oscillator
  // the second runs at about 443 Hz.
  double detune = std::pow(2.0, ins.Get("detune", 0.0) / 1200.0);
  bool twoOsc = ins.Get("detune", 0.0) != 0.0;
  double width = ins.Get("width", 0.5), sub = ins.Get("sub", 0.0);
  double cutoff = ins.Get("cutoff", 3000.0), envAmt = ins.Get("envamt", 0.0);
  double fdecay = ins.Get("fdecay", 0.2), res = ins.Get("res", 0.2), track = ins.Get("track", 0.0);
  double vib = ins.Get("vib", 0.0), vibRate = ins.Get("vibrate", 5.5);
  double ratio = ins.Get("ratio", 1.0), index = ins.Get("index", 2.0);
  double idecay = ins.Get("idecay", 0.3), isustain = ins.Get("isustain", 0.2);
  Oscillator o1, o2, os;
  // Start the second oscillator off phase so unison does not begin as one wave.
  o2.phase = 0.37;
  StateFilter f;
  double pc = 0.0, pm = 0.0;
  double amp = 0.0, inc = 0.0, idx = 0.0;
  auto wave = [&](Oscillator& o, double in) {
    switch (kind) {
      case Kind::Saw: return o.Saw(in);
      case Kind::Pulse: return o.Pulse(in, width);
      case Kind::Tri: return o.Triangle(in);
      default: return o.Sine(in);
    }
  };
  for (size_t i = 0; i < b.size(); ++i) {
    if (i % ControlFrames == 0) {
      double t = static_cast<double>(i) / SampleRate;
      // Arpeggio position: with steps of 0.02 s and three pitches, t = 0.07 gives step 3, which
      // wraps to the first pitch. A step time of zero holds the first pitch throughout.
      size_t step = stepSeconds > 0.0 ? static_cast<size_t>(t / stepSeconds) % hzSteps.size() : 0;
      double hz = hzSteps[step];
      // Vibrato is measured in semitones and comes in late: its depth is zero up to 0.1 s and
      // grows to full at 0.35 s.
      if (vib > 0.0)
        hz *= std::pow(2.0, vib / 12.0 * std::sin(TwoPi * vibRate * t) * Clamp01(t / 0.25 - 0.4));
      inc = hz / SampleRate;
      amp = env.At(t, gate);
      // The FM index glides from index towards index * isustain, by default from 2 to 0.4, so the
      // tone starts bright and mellows. A plain sine gets no filter settings because it bypasses
      // the filter below.
      if (kind == Kind::Fm) idx = index * (isustain + (1.0 - isustain) * Decay(t, idecay));
      else if (kind != Kind::Sine) f.Set(cutoff + track * hz + envAmt * Decay(t, fdecay), res);
    }
    double s = 0.0;
    if (kind == Kind::Fm) {
      // Phases are counted in cycles, while the index is in radians, hence the division by TwoPi.
      s = FastSine(pc + idx * FastSine(pm) / TwoPi);
      pc += inc;
      pm += inc * ratio;
      // Keeping only the fraction holds both phases within one cycle, so long notes lose no
      // precision.
      pc -= std::floor(pc);
      pm -= std::floor(pm);
    } else {
      s = wave(o1, inc);
      // The factor 0.6 keeps two oscillators in step at 1.2 times the level of one instead of
      // twice.
      if (twoOsc) s = 0.6 * (s + wave(o2, inc * detune));
      if (sub > 0.0) s += sub * os.Sine(inc * 0.5);
      if (kind != Kind::Sine) {
        f.Process(s);
        s = f.low;
      }
    }
    b[i] = static_cast<float>(s * amp);
  }
  FadeEdges(b, 0.0005, 0.002);
  return b;
}

namespace {

// Feedback comb and all-pass delays for a small room reverb.
struct Comb {
  std::vector<float> line;
  size_t pos = 0;
  float store = 0.0f;
  // Reading before writing makes the delay exactly the line's length, so the line must not be
  // empty. The low-pass in store sits inside the feedback path, so high frequencies die away
  // sooner on each pass.
  float Run(float in, float feedback, float damp)
  {
    float out = line[pos];
    store = out * (1.0f - damp) + store * damp;
    line[pos] = in + store * feedback;
    if (++pos == line.size()) pos = 0;
    return out;
  }
};

struct AllPass {
  std::vector<float> line;
  size_t pos = 0;
  // Smears the echoes in time while leaving the frequency balance largely alone; like the comb, it
  // needs a line that is not empty.
  float Run(float in)
  {
    float buffered = line[pos];
    line[pos] = in + buffered * 0.5f;
    if (++pos == line.size()) pos = 0;
    return buffered - in;
  }
};

// Adds to the outputs rather than replacing them. Four combs run in parallel on the mono input and
// their sum passes through two all-passes in series.
void Reverb(const Buffer& in, Buffer& outL, Buffer& outR)
{
  const int combLengths[] = {1116, 1188, 1277, 1356};
  const int allLengths[] = {556, 441};
  for (int side = 0; side < 2; ++side) {
    // The right side's lines are 23 samples longer, so the two sides differ and a mono send comes
    // back wide.
    int spread = side ? 23 : 0;
    std::vector<Comb> combs;
    for (int len : combLengths) combs.push_back(Comb{std::vector<float>(len + spread, 0.0f)});
    std::vector<AllPass> alls;
    for (int len : allLengths) alls.push_back(AllPass{std::vector<float>(len + spread, 0.0f)});
    Buffer& out = side ? outR : outL;
    for (size_t i = 0; i < in.size(); ++i) {
      float acc = 0.0f;
      for (Comb& c : combs) acc += c.Run(in[i], 0.8f, 0.3f);
      for (AllPass& a : alls) acc = a.Run(acc);
      out[i] += acc * 0.25f;
    }
  }
}

// The gate stays 0 until the note is closed. The volume list starts with one point at time 0, so
// reading its first or last entry is valid.
struct NoteEvent {
  int channel, instrument;
  double start, gate;
  std::vector<double> hz;
  double stepSeconds;
  // Volume over the note's life (seconds from its start, 0..1); changes
  // from the volume column glide over one row instead of stepping.
  std::vector<std::pair<double, double>> volume;
};

}  // namespace

StereoBuffer RenderSong(const Song& song)
{
  const double rowSec = song.RowSeconds();
  const double tick = rowSec / 6.0;  // arpeggio step: a tracker tick at speed 6
  std::vector<NoteEvent> events;
  // The note sounding in each voice of each channel, or -1.
  std::vector<std::vector<long>> open;
  for (const Channel& c : song.channels) open.emplace_back(c.voices, -1);
  std::vector<int> nextVoice(song.channels.size(), 0);
  size_t row = 0;
  auto close = [&](size_t ch, int voice, double now) {
    // An idle voice holds -1 and is left alone, so closing twice does no harm.
    long& e = open[ch][voice];
    if (e >= 0) events[e].gate = now - events[e].start;
    e = -1;
  };
  auto closeAll = [&](size_t ch, double now) {
    for (int v = 0; v < song.channels[ch].voices; ++v) close(ch, v, now);
  };
  for (int p : song.order) {
    const Pattern& pat = song.patterns[p];
    // Single notes on a channel of several voices take the voices in turn,
    // counted from each pattern's start, so that earlier notes ring on.
    std::fill(nextVoice.begin(), nextVoice.end(), 0);
    for (int r = 0; r < PatternRows; ++r, ++row) {
      // Time is computed from the running row count, which continues across patterns, so rounding
      // errors do not add up over the song.
      double now = row * rowSec;
      for (size_t ch = 0; ch < song.channels.size(); ++ch) {
        const Cell& cell = pat.cells[ch][r];
        const Channel& chan = song.channels[ch];
        if (cell.volumeOnly) {
          for (long e : open[ch]) {
            if (e < 0) continue;
            auto& points = events[e].volume;
            // The first point repeats the last volume at this row, so the curve stays level until
            // now and then glides. A note begun 0.48 s ago at full volume, set to 32 with rows of
            // 0.12 s, gets (0.48, 1.0) and (0.60, 0.5).
            points.push_back({now - events[e].start, points.back().second});
            points.push_back({now - events[e].start + rowSec, cell.volume / 64.0});
          }
          continue;
        }
        // The release comes before the note test so that a cell with a release and no note still
        // ends what is sounding.
        if (cell.release) closeAll(ch, now);
        if (!cell.HasNote()) continue;
        int ins = cell.instrument >= 0 ? cell.instrument : chan.instrument;
        double vel = cell.volume / 64.0;
        auto start = [&](int voice, std::vector<double> hz, double step) {
          close(ch, voice, now);
          events.push_back({static_cast<int>(ch), ins, now, 0.0, std::move(hz), step, {{0.0, vel}}});
          // An index is kept rather than a pointer, since events may move its storage as it grows.
          open[ch][voice] = static_cast<long>(events.size() - 1);
        };
        if (chan.voices == 1) {
          // One voice: a chord becomes an arpeggio.
          std::vector<double> hz;
          for (int step : cell.chord) hz.push_back(MidiToHz(cell.note + step));
          start(0, hz, tick);
        } else if (cell.chord.size() == 1) {
          int voice = nextVoice[ch];
          nextVoice[ch] = (voice + 1) % chan.voices;
          start(voice, {MidiToHz(cell.note)}, 0.0);
        } else {
          // Ends every voice of the channel, including those a smaller chord will not refill.
          // Chord notes beyond the number of voices are dropped.
          closeAll(ch, now);
          for (size_t k = 0; k < cell.chord.size() && k < static_cast<size_t>(chan.voices); ++k)
            start(static_cast<int>(k), {MidiToHz(cell.note + cell.chord[k])}, 0.0);
          nextVoice[ch] = 0;
        }
      }
    }
  }
  // Notes still held stop at the end of the last row; song.tail leaves room after it for releases,
  // echoes and reverb.
  double end = row * rowSec;
  for (size_t ch = 0; ch < song.channels.size(); ++ch) closeAll(ch, end);

  size_t frames = static_cast<size_t>(Frames(end + song.tail));
  StereoBuffer out{Buffer(frames, 0.0f), Buffer(frames, 0.0f)};
  Buffer delaySend(frames, 0.0f), reverbSend(frames, 0.0f);
  uint32_t seed = 0x5EED0001u;
  for (const NoteEvent& e : events) {
    const Instrument& ins = song.instruments[e.instrument];
    const Channel& chan = song.channels[e.channel];
    // The seed moves on for each event, so repeated drum hits get different noise, yet the same
    // song gives the same result on every run.
    Buffer v = RenderVoice(ins, e.hz, e.hz.size() > 1 ? e.stepSeconds : 0.0, e.gate, seed += 7919);
    if (e.volume.size() > 1)
      for (size_t i = 0; i < v.size(); ++i)
        v[i] *= static_cast<float>(Curve(e.volume, static_cast<double>(i) / SampleRate));
    // A volume curve already contains the starting velocity, so gain takes 1.0 in that case to
    // avoid applying it twice.
    double gain = ins.Get("vol", 0.5) * chan.gain * (e.volume.size() > 1 ? 1.0 : e.volume[0].second);
    double pan = std::clamp(chan.pan + ins.Get("pan", 0.0), -1.0, 1.0);
    // Equal-power panning: the centre gives each side about 0.707, full left gives 1 and 0, and
    // the summed power stays the same in between.
    double gl = gain * std::cos((pan + 1.0) * Pi / 4.0), gr = gain * std::sin((pan + 1.0) * Pi / 4.0);
    double ds = ins.Get("delay", 0.0) * gain, rs = ins.Get("reverb", 0.0) * gain;
    size_t at = static_cast<size_t>(Frames(e.start));
    // The inner min keeps the unsigned subtraction from wrapping when a start lies past the end; a
    // voice that runs over is cut at the last frame.
    size_t n = std::min(v.size(), frames - std::min(at, frames));
    for (size_t i = 0; i < n; ++i) {
      out.left[at + i] += static_cast<float>(v[i] * gl);
      out.right[at + i] += static_cast<float>(v[i] * gr);
    }
    if (ds > 0.0)
      for (size_t i = 0; i < n; ++i) delaySend[at + i] += static_cast<float>(v[i] * ds);
    if (rs > 0.0)
      for (size_t i = 0; i < n; ++i) reverbSend[at + i] += static_cast<float>(v[i] * rs);
  }
  // Ping-pong echo three rows (a dotted eighth) apart.
  size_t d = static_cast<size_t>(Frames(3 * rowSec));
  Buffer echoL(frames, 0.0f), echoR(frames, 0.0f);
  for (size_t i = d; i < frames; ++i) {
    // Each side reads the other from d frames back. A unit impulse returns at 1.0 on the left
    // after d, 0.7 on the right after 2d and 0.35 on the left after 3d, so the loop dies away.
    echoL[i] = delaySend[i - d] + 0.5f * echoR[i - d];
    echoR[i] = 0.7f * echoL[i - d];
  }
  for (size_t i = 0; i < frames; ++i) {
    out.left[i] += echoL[i];
    out.right[i] += echoR[i];
  }
  Reverb(reverbSend, out.left, out.right);

  // Master: take out any DC, set the peak with headroom for the encoder, and
  // fade the short tail to nothing, where the next track comes in.
  OnePole dcL, dcR;
  float peak = 0.0f;
  for (size_t i = 0; i < frames; ++i) {
    out.left[i] = static_cast<float>(dcL.High(out.left[i], 15.0));
    out.right[i] = static_cast<float>(dcR.High(out.right[i], 15.0));
    // The peak is taken after the filter, which can change it, and covers both sides so that one
    // gain preserves the stereo balance.
    peak = std::max({peak, std::fabs(out.left[i]), std::fabs(out.right[i])});
  }
  // Brings the peak to -2 dBFS, about 0.794: a measured peak of 1.6 gives a gain near 0.496. A
  // silent mix keeps a gain of 1 instead of dividing by zero.
  float g = peak > 0.0f ? static_cast<float>(std::pow(10.0, -2.0 / 20.0) / peak) : 1.0f;
  for (size_t i = 0; i < frames; ++i) {
    out.left[i] *= g;
    out.right[i] *= g;
  }
  FadeEdges(out.left, 0.005, std::min(1.0, song.tail));
  FadeEdges(out.right, 0.005, std::min(1.0, song.tail));
  return out;
}

}  // namespace audio
