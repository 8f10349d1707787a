#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "Loudness.h"
#include "Synth.h"

namespace audio {

namespace {

// The force field hum. Every component repeats a whole number of times in
// the 1.5 s loop (harmonics of 100 Hz, wobble at multiples of 2/3 Hz), and
// the crackles are mixed in circularly, so the end runs straight into the start.
Buffer Electric()
{
  const int n = Frames(1.5);
  Buffer b(n, 0.0f);
  const double base = 100.0;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / SampleRate;
    double v = 0.0;
    // Mains-like buzz: strong odd harmonics, a little of the even ones.
    for (int h = 1; h <= 24; ++h) {
      double amp = (h % 2 ? 1.0 : 0.35) / std::pow(h, 0.9);
      v += amp * std::sin(TwoPi * base * h * t + 0.7 * h);
    }
    // Slow surging: 4 Hz and 2/3 Hz, both whole cycles in 1.5 s.
    double surge = 0.75 + 0.15 * std::sin(TwoPi * 4.0 * t) + 0.1 * std::sin(TwoPi * t / 1.5);
    b[i] = static_cast<float>(v * surge);
  }
  // Arcing crackles: short bursts of noise at fixed places, wrapped round the seam.
  Noise noise(0xE1EC7u);
  const int burstCount = 14;
  std::vector<bool> crackle(n, false);
  for (int k = 0; k < burstCount; ++k) {
    int start = static_cast<int>(noise.White() * 0.5 * n + 0.5 * n);
    int len = Frames(0.004 + 0.01 * (0.5 + 0.5 * noise.White()));
    double amp = 1.2 + 0.8 * noise.White();
    OnePole hp;
    for (int j = 0; j < len; ++j) {
      double env = std::sin(Pi * j / len);
      double s = hp.High(noise.White(), 2500.0) * amp * env;
      b[(start + j) % n] += static_cast<float>(s);
      crackle[(start + j) % n] = true;
    }
  }
  // The field switches on where the loop is played from: start it where the
  // hum rises through zero, with no crackle in its first 30 ms, so it comes
  // in without a click.
  const int clear = Frames(0.03);
  int best = 0;
  double bestStep = 1e9;
  for (int i = 0; i < n; ++i) {
    float before = b[(i + n - 1) % n], at = b[i];
    if (!(before < 0.0f && at >= 0.0f)) continue;
    bool quiet = true;
    for (int j = -clear / 6; j < clear && quiet; ++j) quiet = !crackle[(i + j + n) % n];
    double step = std::fabs(at) + std::fabs(before);
    if (quiet && step < bestStep) bestStep = step, best = i;
  }
  std::rotate(b.begin(), b.begin() + best, b.end());
  return b;
}

// A brass-like fanfare: three quick pickup notes and a held major chord.
Buffer Applause()
{
  Buffer b;
  struct Note {
    double start, length, midi;
  };
  const Note notes[] = {{0.00, 0.12, 67}, {0.12, 0.12, 72}, {0.24, 0.12, 76},
                        {0.36, 0.95, 79}, {0.36, 0.95, 72}, {0.36, 0.95, 76}, {0.36, 0.95, 60}};
  for (const Note& note : notes) {
    Buffer v(Frames(note.length + 0.25), 0.0f);
    Oscillator a, c;
    StateFilter f;
    Adsr env{0.01, 0.15, 0.7, 0.22};
    double hz = MidiToHz(note.midi);
    for (size_t i = 0; i < v.size(); ++i) {
      double t = static_cast<double>(i) / SampleRate;
      double vib = 1.0 + 0.004 * std::sin(TwoPi * 5.5 * t) * std::min(1.0, t / 0.3);
      double s = a.Saw(hz * vib / SampleRate) + c.Saw(hz * 1.004 * vib / SampleRate);
      // The brass "blat": the filter opens on the attack and settles.
      double cutoff = hz * (2.0 + 6.0 * Decay(t, 0.08)) + 900.0;
      f.Run(s, cutoff, 0.2);
      v[i] = static_cast<float>(f.low * env.At(t, note.length));
    }
    MixInto(b, v, Frames(note.start), note.midi == 60 ? 0.8 : 0.5);
  }
  FadeEdges(b, 0.002, 0.05);
  return b;
}

// The kamikaze craft's alarm. It lives about 1.4 s before it strikes the
// paddle or 1.8 s before it leaves, so the alarm is there at once and climbs
// all the way to the strike: a siren whose pitch, level, brightness and
// warble all rise, holding at the top for a slower craft.
Buffer Patrol()
{
  const double len = 2.2, top = 1.6;
  Buffer b(Frames(len), 0.0f);
  Oscillator a, c, sub, lfo;
  StateFilter f;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / SampleRate;
    double rise = std::min(1.0, t / top);
    double climb = std::pow(rise, 1.4);
    // The warble speeds up from 4 to 11 a second as the craft closes in.
    double warble = 1.0 + (0.035 + 0.02 * climb) * lfo.Sine((4.0 + 7.0 * climb) / SampleRate);
    double hz = 190.0 * std::pow(2.0, 1.5 * climb) * warble;
    double s = 0.5 * a.Saw(hz / SampleRate) + 0.5 * c.Saw(hz * 1.008 / SampleRate) +
               0.45 * sub.Sine(hz * 0.5 / SampleRate);
    f.Run(s, 700.0 + 2600.0 * climb, 0.4);
    double attack = std::min(1.0, t / 0.025);
    double level = 0.55 + 0.45 * climb;
    b[i] = static_cast<float>(f.low * attack * level);
  }
  FadeEdges(b, 0.002, 0.3);
  return b;
}

// A turbine spinning up: a whine with its harmonics over a rush of air.
Buffer Turbine()
{
  const double len = 2.0;
  Buffer b(Frames(len), 0.0f);
  Oscillator w1, w2, w3;
  StateFilter rush;
  Noise noise(0x7BB1u);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / SampleRate;
    double spin = 700.0 + 1500.0 * (1.0 - std::exp(-t / 0.6));
    double whine = 0.5 * w1.Sine(spin / SampleRate) + 0.25 * w2.Sine(spin * 2.01 / SampleRate) +
                   0.12 * w3.Sine(spin * 3.0 / SampleRate);
    rush.Run(noise.White(), spin * 0.8, 0.5);
    double env = std::min(1.0, t / 0.3);
    b[i] = static_cast<float>((whine + 0.6 * rush.band) * env);
  }
  FadeEdges(b, 0.005, 0.4);
  return b;
}

// A short mechanical click: a noise snap and a tiny high blip.
Buffer Click()
{
  Buffer b(Frames(0.045), 0.0f);
  Noise noise(0xC11Cu);
  StateFilter f;
  Oscillator o;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / SampleRate;
    f.Run(noise.White(), 3500.0, 0.6);
    double s = f.band * Decay(t, 0.004) + 0.5 * o.Sine(2200.0 / SampleRate) * Decay(t, 0.008);
    b[i] = static_cast<float>(s);
  }
  FadeEdges(b, 0.0005, 0.01);
  return b;
}

// The soft tick of the pointer moving onto a button.
Buffer Over()
{
  Buffer b(Frames(0.05), 0.0f);
  Oscillator o, h;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / SampleRate;
    double s = (o.Sine(1760.0 / SampleRate) + 0.3 * h.Sine(3520.0 / SampleRate)) * Decay(t, 0.009);
    b[i] = static_cast<float>(s);
  }
  FadeEdges(b, 0.001, 0.01);
  return b;
}

// A heavy, low impact: a falling thump with a crunch on top.
Buffer Impact1()
{
  Buffer b(Frames(0.7), 0.0f);
  Oscillator o;
  Noise noise(0x1A9Cu);
  StateFilter f;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / SampleRate;
    double hz = 40.0 + 110.0 * Decay(t, 0.05);
    double thump = o.Sine(hz / SampleRate) * Decay(t, 0.2);
    f.Run(noise.White(), 200.0 + 2500.0 * Decay(t, 0.05), 0.3);
    double crunch = f.low * Decay(t, 0.08);
    // Inharmonic ringing of a heavy metal plate, so it is no mere explosion.
    double ring = 0.0;
    const double partials[] = {173.0, 291.0, 437.0, 611.0};
    for (int k = 0; k < 4; ++k) ring += std::sin(TwoPi * partials[k] * t) * Decay(t, 0.25 / (1 + k));
    b[i] = static_cast<float>(thump + 0.8 * crunch + 0.25 * ring);
  }
  FadeEdges(b, 0.001, 0.15);
  return b;
}

// The ball striking a brick: a short glassy "tink" with a soft attack
// transient; no harsh top end, since it plays hundreds of times a level.
Buffer Impact2()
{
  Buffer b(Frames(0.14), 0.0f);
  Oscillator p1, p2, p3;
  Noise noise(0xB81Cu);
  StateFilter f;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / SampleRate;
    double tone = p1.Sine(1245.0 / SampleRate) * Decay(t, 0.035) +
                  0.45 * p2.Sine(1245.0 * 2.76 / SampleRate) * Decay(t, 0.015) +
                  0.3 * p3.Sine(1245.0 * 0.5 / SampleRate) * Decay(t, 0.03);
    f.Run(noise.White(), 4000.0, 0.2);
    double tick = f.band * Decay(t, 0.002);
    b[i] = static_cast<float>(tone + 0.6 * tick);
  }
  FadeEdges(b, 0.0005, 0.03);
  return b;
}

// A laser shot: the classic falling "pew" of a square wave.
Buffer Laser()
{
  Buffer b(Frames(0.22), 0.0f);
  Oscillator o, o2;
  StateFilter f;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / SampleRate;
    double hz = 280.0 + 2200.0 * Decay(t, 0.045);
    double s = o.Pulse(hz / SampleRate, 0.3) + 0.5 * o2.Saw(hz * 1.5 / SampleRate);
    f.Run(s, 5000.0 * Decay(t, 0.15) + 600.0, 0.3);
    b[i] = static_cast<float>(f.low * Decay(t, 0.09));
  }
  FadeEdges(b, 0.001, 0.04);
  return b;
}

// Bell voice for the bonus sounds: two-operator FM with a bright strike.
Buffer Bell(double hz, double length, double brightness)
{
  Buffer b(Frames(length), 0.0f);
  double pc = 0.0, pm = 0.0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / SampleRate;
    double index = brightness * Decay(t, 0.12);
    double m = std::sin(TwoPi * pm) * index;
    double s = std::sin(TwoPi * pc + m) * Decay(t, length * 0.35);
    pc += hz / SampleRate;
    pm += hz * 3.5 / SampleRate;
    b[i] = static_cast<float>(s);
  }
  FadeEdges(b, 0.001, 0.03);
  return b;
}

// A power-up taken: a bright rising major arpeggio with a sparkle at the top.
Buffer BonusUp()
{
  Buffer b;
  const double notes[] = {72, 76, 79, 84, 88};
  for (int k = 0; k < 5; ++k) {
    Buffer bell = Bell(MidiToHz(notes[k]), k == 4 ? 0.45 : 0.3, 1.6);
    MixInto(b, bell, Frames(0.055 * k), 0.45);
  }
  FadeEdges(b, 0.001, 0.05);
  return b;
}

// A capsule released: a rising bubbly "bloop".
Buffer BonusNew()
{
  Buffer b(Frames(0.2), 0.0f);
  Oscillator o, o2;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / SampleRate;
    double hz = 380.0 * std::pow(2.0, t / 0.12) * (1.0 + 0.05 * std::sin(TwoPi * 28.0 * t));
    double s = o.Triangle(hz / SampleRate) + 0.3 * o2.Sine(hz * 2.0 / SampleRate);
    double env = std::min(1.0, t / 0.01) * Decay(t, 0.07);
    b[i] = static_cast<float>(s * env);
  }
  FadeEdges(b, 0.001, 0.04);
  return b;
}

// The ball on the paddle: a deeper, round "boing" with a slight pitch drop.
Buffer Paddle()
{
  Buffer b(Frames(0.18), 0.0f);
  Oscillator o, o2;
  Noise noise(0x9AD1u);
  StateFilter f;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / SampleRate;
    double hz = 300.0 + 120.0 * Decay(t, 0.02);
    double tone = o.Sine(hz / SampleRate) + 0.15 * o2.Sine(hz * 2.0 / SampleRate);
    f.Run(noise.White(), 1200.0, 0.3);
    double s = tone * Decay(t, 0.05) + 0.4 * f.band * Decay(t, 0.003);
    b[i] = static_cast<float>(s);
  }
  FadeEdges(b, 0.0005, 0.04);
  return b;
}

// A missile launch: an ignition thud, then the roar of the motor, a low
// fluttering rumble with the crackle of burning fuel, fading and darkening
// as it flies off with a falling whistle.
Buffer Missile()
{
  const double len = 0.85;
  Buffer b(Frames(len), 0.0f);
  Noise noise(0x3155u), flutterNoise(0xF1A7u), sparks(0x5BA4u);
  StateFilter roar, body, whistle, crack;
  OnePole flutter, rumbleHp;
  Oscillator thud;
  double crackEnv = 0.0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / SampleRate;
    double away = t / len;
    double n = noise.White();
    // The flame flutters: noise smoothed down to a few tens of cycles a second.
    double wobble = 0.7 + 0.6 * flutter.Low(flutterNoise.White(), 30.0) * 3.0;
    roar.Run(n, 800.0 - 450.0 * away, 0.3);
    body.Run(n, 220.0, 0.55);
    double motor = (roar.low + 1.4 * body.band) * wobble;
    // Sparse crackles, each a brief snap.
    if (sparks.White() < -1.0 + 360.0 / SampleRate) crackEnv = 0.8 + 0.2 * sparks.White();
    crackEnv *= 0.996;
    crack.Run(n, 1800.0, 0.3);
    double crackle = crack.band * crackEnv * (1.0 - away);
    // A faint whistle that drops as the missile pulls away.
    whistle.Run(n, 1500.0 - 500.0 * away, 0.95);
    double whine = 0.1 * whistle.band;
    double ignite = thud.Sine((70.0 + 160.0 * Decay(t, 0.012)) / SampleRate) * Decay(t, 0.04);
    double env = std::min(1.0, t / 0.02) * (t < 0.3 ? 1.0 : Decay(t - 0.3, 0.22));
    double s = (motor + 0.35 * crackle + whine) * env + 0.6 * ignite;
    b[i] = static_cast<float>(rumbleHp.High(s, 35.0));
  }
  FadeEdges(b, 0.001, 0.12);
  return b;
}

// A plasma shot: a resonant sweep with a fast throb, wetter than the laser.
Buffer Plasma()
{
  Buffer b(Frames(0.35), 0.0f);
  Oscillator a, c;
  StateFilter f;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / SampleRate;
    double hz = 160.0 + 260.0 * Decay(t, 0.1);
    double s = a.Saw(hz / SampleRate) + c.Saw(hz * 1.01 / SampleRate);
    f.Run(s, 300.0 + 3500.0 * Decay(t, 0.07), 0.85);
    double throb = 0.65 + 0.35 * std::sin(TwoPi * 32.0 * t);
    double env = std::min(1.0, t / 0.004) * Decay(t, 0.12);
    b[i] = static_cast<float>(f.low * throb * env);
  }
  FadeEdges(b, 0.001, 0.05);
  return b;
}

// A ball lost: three falling notes, the last one sagging away ("wah wah wahhh").
Buffer LostBall()
{
  Buffer b;
  struct Note {
    double start, length, midi, sag;
  };
  const Note notes[] = {{0.0, 0.22, 67, 0.0}, {0.25, 0.22, 66, 0.0}, {0.5, 0.7, 65, -5.0}};
  for (const Note& note : notes) {
    Buffer v(Frames(note.length + 0.1), 0.0f);
    Oscillator o;
    StateFilter f;
    Adsr env{0.02, 0.1, 0.8, 0.1};
    for (size_t i = 0; i < v.size(); ++i) {
      double t = static_cast<double>(i) / SampleRate;
      double bend = note.sag * std::min(1.0, t / note.length);
      double vib = 0.15 * std::sin(TwoPi * 5.0 * t) * std::min(1.0, t / 0.2);
      double hz = MidiToHz(note.midi - 12 + bend + vib);
      double s = o.Pulse(hz / SampleRate, 0.5);
      // A "wah": the filter opens and closes within each note.
      double open = std::sin(Pi * std::min(1.0, t / note.length));
      f.Run(s, 300.0 + 1400.0 * open, 0.5);
      v[i] = static_cast<float>(f.low * env.At(t, note.length));
    }
    MixInto(b, v, Frames(note.start), 0.6);
  }
  FadeEdges(b, 0.002, 0.1);
  return b;
}

// An explosion: a sharp crack, a dense burst of darkening noise and a short
// low punch, driven into saturation so it is full rather than peaky. Kept
// short, since several often go off together.
Buffer Explode()
{
  const double len = 0.33;
  Buffer b(Frames(len), 0.0f);
  Noise noise(0xB00Au);
  StateFilter f, g;
  OnePole crackHp;
  Oscillator sub;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / SampleRate;
    double n = noise.White();
    f.Run(n, 250.0 + 3200.0 * Decay(t, 0.04), 0.2);
    g.Run(n, 420.0 + 500.0 * Decay(t, 0.08), 0.6);
    double crack = crackHp.High(n, 2500.0) * Decay(t, 0.005);
    double burst = (f.low + 1.2 * g.band) * (t < 0.025 ? 1.0 : Decay(t - 0.025, 0.075));
    double punch = sub.Sine((55.0 + 90.0 * Decay(t, 0.03)) / SampleRate) * Decay(t, 0.07);
    double x = 2.5 * (burst + 0.6 * crack + 0.6 * punch);
    b[i] = static_cast<float>(std::tanh(x));
  }
  // A few milliseconds of onset leave the brick's own hit, started in the
  // same frame, room on top of the blast.
  FadeEdges(b, 0.004, 0.08);
  return b;
}

struct EffectDef {
  const char* member;
  std::function<Buffer()> make;
  double peakCeilingDb;  // the highest a sample may reach
  bool loops;
};

// Every effect is balanced to the same loudness as the mixer plays it (the
// mono sound on both channels), so the sounds played all the time sit as
// high as the rare jingles.
constexpr double EffectLufs = -18.0;
constexpr double PeakCeilingDb = -1.0;
// Several blasts in one frame play as one, up to 6 dB louder.
constexpr double ExplosionCeilingDb = -6.5;
// The brick's hit comes with every blast: its strike is held a little lower.
constexpr double BrickCeilingDb = -9.0;

Buffer Balanced(const EffectDef& e)
{
  Buffer b = e.make();
  if (e.loops)
    RemoveLoopDc(b);
  else
    RemoveDc(b);
  for (int pass = 0; pass < 6; ++pass) {
    Scale(b, std::pow(10.0, (EffectLufs - EffectLoudness(b, SampleRate)) / 20.0));
    if (PeakDb(b) <= e.peakCeilingDb) break;
    LimitPeaks(b, e.peakCeilingDb - 0.1);
  }
  // Should the limiter not have settled, the ceiling still holds.
  if (PeakDb(b) > e.peakCeilingDb) NormalizePeak(b, e.peakCeilingDb);
  return b;
}

}  // namespace

void WriteEffects(const std::string& pakDir)
{
  const EffectDef effects[] = {
      {"snd_electric.wav", Electric, PeakCeilingDb, true},
      {"snd_applause.wav", Applause, PeakCeilingDb, false},
      {"snd_patrol.wav", Patrol, PeakCeilingDb, false},
      {"snd_turbine.wav", Turbine, PeakCeilingDb, false},
      {"snd_click.wav", Click, PeakCeilingDb, false},
      {"snd_over.wav", Over, PeakCeilingDb, false},
      {"snd_impact1.wav", Impact1, PeakCeilingDb, false},
      {"snd_impact2.wav", Impact2, BrickCeilingDb, false},
      {"snd_laser.wav", Laser, PeakCeilingDb, false},
      {"snd_bonusup.wav", BonusUp, PeakCeilingDb, false},
      {"snd_bonusnew.wav", BonusNew, PeakCeilingDb, false},
      {"snd_paddle.wav", Paddle, PeakCeilingDb, false},
      {"snd_missile.wav", Missile, PeakCeilingDb, false},
      {"snd_plasma.wav", Plasma, PeakCeilingDb, false},
      {"snd_lostball.wav", LostBall, PeakCeilingDb, false},
      {"snd_explode.wav", Explode, ExplosionCeilingDb, false},
  };
  for (const EffectDef& e : effects) {
    std::vector<int16_t> pcm = ToPcm16(Balanced(e));
    std::vector<double> written(pcm.begin(), pcm.end());
    for (double& v : written) v /= 32768.0;
    double peak = 0.0;
    for (double v : written) peak = std::max(peak, std::fabs(v));
    std::printf("%-18s %6.1f LUFS  peak %5.1f dBFS  %.2f s\n", e.member, EffectLoudness(written, SampleRate),
                20.0 * std::log10(std::max(peak, 1e-9)), static_cast<double>(written.size()) / SampleRate);
    assetgen::WriteWav16(pakDir + "/" + e.member, pcm, 1, SampleRate);
  }
}

}  // namespace audio
