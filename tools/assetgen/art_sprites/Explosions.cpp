// exploision.png: the two hit-flash overlays of a brick (left strip) and the
// four explosion kinds, nine frames each: a fireball, a plasma burst, a laser
// spark and a brick shattering into pieces.
#include "Sheets.h"

#include "common/AssetIO.h"

#include <algorithm>
#include <cmath>

namespace sprites {

namespace {

const double ExpW = 45, ExpH = 41;

// A steel brick shrugging off a hit: a white flash and a ring of sparks.
void StrongFlash(cairo_t* cr, int frame)
{
  double fade = 1 - frame / 10.0;
  RoundRect(cr, 0.5, 0.5, 19, 29, 2.5);
  SetColour(cr, {0.9, 0.95, 1}, 0.75 * fade * fade);
  cairo_fill(cr);
  RoundRect(cr, 1, 1, 18, 28, 2);
  SetColour(cr, {1, 1, 1}, 0.9 * fade);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  assetgen::AssetRandom rnd(91);
  for (int i = 0; i < 8; ++i) {
    double a = rnd.Range(0, 2 * M_PI);
    double dist = 3 + frame * 0.7;
    double x = 10 + dist * std::cos(a), y = 15 + dist * 1.4 * std::sin(a);
    StarPath(cr, x, y, 2.2 * fade + 0.4, 0.5, 4, a);
    SetColour(cr, {1, 1, 0.8}, fade);
    cairo_fill(cr);
  }
}

// A brick stepping down a strength: a golden flash and cracks that fade.
void StepDownFlash(cairo_t* cr, int frame)
{
  double fade = 1 - frame / 10.0;
  RoundRect(cr, 0.5, 0.5, 19, 29, 2.5);
  cairo_pattern_t* p = cairo_pattern_create_radial(10, 15, 0, 10, 15, 18);
  AddStop(p, 0, {1, 1, 0.85}, 0.85 * fade);
  AddStop(p, 1, {1, 0.7, 0.2}, 0.35 * fade);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 1.1);
  SetColour(cr, {0.2, 0.1, 0}, 0.8 * fade);
  const double crack[] = {10, 2, 8, 9, 12, 14, 9, 21, 11, 28};
  const double branches[] = {12, 14, 17, 17, 8, 9, 3, 11};
  Polyline(cr, crack, 5);
  Segments(cr, branches, 2);
  cairo_stroke(cr);
  // chips flying off the sides
  for (int i = 0; i < 4; ++i) {
    double d = frame * 0.3;
    double x = (i % 2 ? 15 + d : 5 - d), y = 6 + i * 6 - d * 0.5;
    cairo_rectangle(cr, x - 1, y - 1, 2, 2);
    SetColour(cr, {1, 0.9, 0.6}, fade);
    cairo_fill(cr);
  }
}

// Every explosion runs the same course over its nine frames: it opens at
// nearly full size with a white-hot flash, swells a little more while the
// flash cools through its colours, and thins out to nothing by the last frame.
struct Burst {
  double p;     // 0 at the first frame, 1 at the last
  double spread; // how far pieces have flown: 0 .. 1, fast at first
  double grow;   // size of the blast: opens at 0.4, settles at 1
  double heat;  // brightness of the hot parts: 1 .. 0
  double flash; // the white flash of the first frames: 1 .. 0 by frame 3
};

Burst Course(int frame)
{
  Burst b;
  b.p = frame / 9.0;  // the last frame keeps a faint wisp
  b.spread = 1 - std::pow(1 - b.p, 2.5);
  b.grow = 0.4 + 0.6 * b.spread;
  b.heat = std::pow(1 - b.p, 1.35);
  b.flash = Clamp01(1 - frame / 3.0);
  b.flash *= b.flash;
  return b;
}

const double Cx = ExpW / 2, Cy = ExpH / 2;

// A closed blob whose rim wobbles by `ragged` of its radius.
void BlobPath(cairo_t* cr, double cx, double cy, double r, double ragged, double phase,
              int lobes)
{
  cairo_new_path(cr);
  for (int i = 0; i <= 60; ++i) {
    double a = 2 * M_PI * i / 60;
    double n = 0.6 * std::sin(lobes * a + phase) + 0.4 * std::sin((lobes + 4) * a - 1.7 * phase);
    double rr = r * (1 + ragged * n);
    double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

// Radial gradient fill of the current path, hot centre to cool rim.
void FillHot(cairo_t* cr, double cx, double cy, double r, Rgb core, Rgb mid, Rgb rim,
             double alpha)
{
  cairo_pattern_t* f = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  AddStop(f, 0, core, alpha);
  AddStop(f, 0.4, mid, alpha);
  AddStop(f, 0.85, rim, alpha * 0.85);
  AddStop(f, 1, rim, alpha * 0.4);
  cairo_set_source(cr, f);
  cairo_fill(cr);
  cairo_pattern_destroy(f);
}

void Ring(cairo_t* cr, double r, double width, Rgb c, double alpha)
{
  if (alpha <= 0) return;
  cairo_new_path(cr);
  cairo_arc(cr, Cx, Cy, r, 0, 2 * M_PI);
  SetColour(cr, c, alpha * 0.35);
  cairo_set_line_width(cr, width * 2.2);
  cairo_stroke_preserve(cr);
  SetColour(cr, c, alpha);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Sparks thrown outwards from the centre, each a short streak with a bright head.
void Sparks(cairo_t* cr, const Burst& b, unsigned seed, int count, double start, double reach,
            Rgb c, double trail)
{
  assetgen::AssetRandom rnd(seed);
  for (int i = 0; i < count; ++i) {
    double a = rnd.Range(0, 2 * M_PI);
    double speed = rnd.Range(0.7, 1.0);
    double d = (start + reach * b.spread) * speed;
    double life = Clamp01(b.heat * 1.25 - rnd.Range(0, 0.25));
    if (life <= 0) continue;
    double x = Cx + d * std::cos(a), y = Cy + d * 0.92 * std::sin(a);
    double len = trail * (0.4 + life);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - len * std::cos(a), y - len * 0.92 * std::sin(a));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, c, life * 0.8);
    cairo_set_line_width(cr, 0.6 + 1.0 * life);
    cairo_stroke(cr);
    cairo_arc(cr, x, y, 0.5 + 0.7 * life, 0, 2 * M_PI);
    SetColour(cr, Lighter(c, 0.7), life);
    cairo_fill(cr);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// The white-hot heart of the first frames.
void Flash(cairo_t* cr, const Burst& b, double r, Rgb tint)
{
  if (b.flash <= 0) return;
  Glow(cr, Cx, Cy, r, Mix(tint, {1, 1, 1}, 0.5), b.flash);
  cairo_new_path(cr);
  cairo_arc(cr, Cx, Cy, r * 0.38, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(Cx, Cy, 0, Cx, Cy, r * 0.38);
  AddStop(p, 0, {1, 1, 1}, b.flash);
  AddStop(p, 0.7, {1, 1, 0.95}, b.flash * 0.9);
  AddStop(p, 1, Lighter(tint, 0.6), 0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void Fireball(cairo_t* cr, int frame)
{
  Burst b = Course(frame);
  // heat glow around the whole blast
  Glow(cr, Cx, Cy, 16 + 3.5 * b.grow, {1, 0.55, 0.12}, 0.9 * b.heat);
  // jets of flame bursting out in the first frames
  double jets = Clamp01(1 - b.p * 2.2);
  if (jets > 0) {
    StarPath(cr, Cx, Cy, 16.5 + 2.5 * b.spread, 9.5 + 2 * b.spread, 9, frame * 0.12);
    FillHot(cr, Cx, Cy, 19, {1, 1, 0.85}, {1, 0.75, 0.25}, {0.95, 0.35, 0.05}, jets);
  }
  // billows of flame that roll outwards, cool through orange and red and end
  // as a thin grey-brown smoke
  double smoke = Clamp01((b.p - 0.25) / 0.55);
  double body = std::pow(1 - b.p, 0.85);
  assetgen::AssetRandom rnd(300);
  for (int i = 0; i < 10; ++i) {
    double a = rnd.Range(0, 2 * M_PI);
    double d = (5 + 6 * b.grow) * rnd.Range(0.5, 1.0) * (i == 9 ? 0 : 1);
    double r = (6.5 + 2 * b.grow) * rnd.Range(0.8, 1.1) * (1 - 0.25 * b.p * b.p);
    double x = Cx + d * std::cos(a), y = Cy + d * 0.9 * std::sin(a) - 1.5 * smoke;
    double inner = i / 9.0;  // later billows sit on top and burn hotter
    Rgb core = Mix(Mix({1, 0.8, 0.35}, {1, 0.97, 0.8}, inner), {0.42, 0.36, 0.38}, smoke);
    Rgb rim = Mix({0.85, 0.25, 0.05}, {0.25, 0.22, 0.27}, smoke);
    BlobPath(cr, x, y, r, 0.08, frame * 0.7 + i, 5);
    FillHot(cr, x - r * 0.2, y - r * 0.25, r * 1.15, core, Mix(core, rim, 0.35), rim,
            body * (0.75 + 0.25 * inner));
  }
  // a white-hot centre that burns down
  Glow(cr, Cx, Cy, 9 + 3 * b.grow, {1, 0.95, 0.7}, 0.9 * b.heat * b.heat);
  Flash(cr, b, 17, {1, 0.85, 0.4});
  Sparks(cr, b, 301, 14, 10, 8, {1, 0.8, 0.35}, 4);
}

// A jagged electric arc from the core outwards.
void Bolt(cairo_t* cr, assetgen::AssetRandom& rnd, double a, double r0, double r1)
{
  cairo_new_path(cr);
  const int steps = 5;
  for (int i = 0; i <= steps; ++i) {
    double t = i / double(steps);
    double r = r0 + (r1 - r0) * t;
    double aa = a + (i == 0 ? 0 : rnd.Range(-0.28, 0.28));
    double x = Cx + r * std::cos(aa), y = Cy + r * 0.92 * std::sin(aa);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
}

void PlasmaBurst(cairo_t* cr, int frame)
{
  Burst b = Course(frame);
  Glow(cr, Cx, Cy, 14 + 5.5 * b.grow, {0.15, 1, 0.6}, 0.9 * b.heat);
  // the plasma ball, thinning from a bright mint sphere to a faint green haze
  double br = 11 + 2 * b.grow - 6 * b.p;
  cairo_new_path(cr);
  cairo_arc(cr, Cx, Cy, br, 0, 2 * M_PI);
  FillHot(cr, Cx, Cy, br, Mix({0.9, 1, 0.95}, {0.3, 1, 0.7}, b.p), {0.35, 1, 0.7},
          {0.05, 0.65, 0.45}, 0.95 * b.heat);
  // two shock rings, the inner one trailing
  Ring(cr, 8 + 10 * b.spread, 2.2 * b.heat + 0.5, {0.35, 1, 0.75}, std::pow(1 - b.p, 1.8));
  Ring(cr, 5 + 9 * b.spread, 1.4 * b.heat + 0.3, {0.85, 1, 0.95}, Clamp01(1 - b.p * 1.6));
  // crackling arcs, new ones every frame
  assetgen::AssetRandom rnd(600 + frame);
  double arcs = Clamp01(1.1 - b.p * 1.5);
  for (int i = 0; i < 6; ++i) {
    double a = rnd.Range(0, 2 * M_PI);
    Bolt(cr, rnd, a, 3, 7 + 11 * b.grow * rnd.Range(0.75, 1.0));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, {0.3, 1, 0.7}, 0.45 * arcs);
    cairo_set_line_width(cr, 2.6);
    cairo_stroke_preserve(cr);
    SetColour(cr, {0.92, 1, 0.96}, arcs);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  Flash(cr, b, 17, {0.6, 1, 0.85});
  Sparks(cr, b, 601, 10, 6, 12, {0.6, 1, 0.85}, 3);
}

// A four-armed lens flare: arms that fade towards their tips.
void Flare(cairo_t* cr, double len, double width, double turn, Rgb c, double alpha)
{
  if (alpha <= 0 || len <= 0) return;
  for (int i = 0; i < 4; ++i) {
    double a = turn + i * M_PI / 2;
    double ex = Cx + len * std::cos(a), ey = Cy + len * 0.92 * std::sin(a);
    double nx = -std::sin(a) * width, ny = std::cos(a) * width;
    cairo_move_to(cr, Cx + nx, Cy + ny);
    cairo_line_to(cr, ex, ey);
    cairo_line_to(cr, Cx - nx, Cy - ny);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(Cx, Cy, ex, ey);
    AddStop(p, 0, c, alpha);
    AddStop(p, 0.6, c, alpha * 0.6);
    AddStop(p, 1, c, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
}

void LaserSpark(cairo_t* cr, int frame)
{
  Burst b = Course(frame);
  Glow(cr, Cx, Cy, 12 + 6 * b.grow, {1, 0.22, 0.3}, 0.9 * b.heat);
  // a ring of red light spreading from the hit
  Ring(cr, 7 + 11 * b.spread, 1.5 * b.heat + 0.3, {1, 0.45, 0.5}, 0.85 * Clamp01(1 - b.p * 1.4));
  // the flare: long straight arms, a shorter diagonal cross, a white point
  Flare(cr, 20 - 9 * b.p, 1.8 * b.heat + 0.5, 0, {1, 0.75, 0.78}, b.heat);
  Flare(cr, 11 - 5 * b.p, 1.3 * b.heat + 0.4, M_PI / 4, {1, 0.5, 0.55}, 0.85 * b.heat);
  double core = 2 + 4 * b.heat;
  Glow(cr, Cx, Cy, core * 2, {1, 0.9, 0.9}, b.heat);
  cairo_new_path(cr);
  cairo_arc(cr, Cx, Cy, core * 0.6, 0, 2 * M_PI);
  SetColour(cr, {1, 1, 1}, b.heat);
  cairo_fill(cr);
  Flash(cr, b, 16, {1, 0.5, 0.55});
  Sparks(cr, b, 502, 12, 5, 13, {1, 0.8, 0.55}, 3.5);
}

// The brick sits at (12, 5) in the frame; it flashes, cracks and its pieces
// fly apart and tumble, leaving a puff of dust.
void BrickBurst(cairo_t* cr, int frame)
{
  Burst b = Course(frame);
  Glow(cr, Cx, Cy, 16 + 3.5 * b.grow, {1, 0.88, 0.65}, 0.85 * b.heat);
  // the brick itself lights up and cracks in the first frames
  if (b.flash > 0) {
    RoundRect(cr, 12.5, 5.5, 19, 29, 2.5);
    cairo_pattern_t* g = cairo_pattern_create_radial(Cx, Cy, 2, Cx, Cy, 17);
    AddStop(g, 0, {1, 1, 1}, b.flash);
    AddStop(g, 1, {1, 0.85, 0.55}, 0.7 * b.flash);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  // dust rolling out behind the pieces
  assetgen::AssetRandom dust(405);
  double puff = Clamp01(b.p * 4) * std::pow(1 - b.p, 0.9) * 0.55;
  for (int i = 0; i < 7; ++i) {
    double a = dust.Range(0, 2 * M_PI), d = (2 + 9 * b.spread) * dust.Range(0.5, 1.0);
    Glow(cr, Cx + d * std::cos(a), Cy + d * 0.9 * std::sin(a), 5 + 3 * b.spread,
         {0.62, 0.6, 0.66}, puff);
  }
  // the pieces: a 3 x 4 grid of shards cut from the brick, flying apart with a
  // slight fall, hot-rimmed at first
  assetgen::AssetRandom rnd(404);
  for (int i = 0; i < 12; ++i) {
    double sx = 15.5 + 6.5 * (i % 3) + rnd.Range(-1, 1);
    double sy = 9 + 7.3 * (i / 3) + rnd.Range(-1, 1);
    double dx = sx - Cx, dy = sy - Cy;
    double speed = rnd.Range(0.7, 1.1);
    double x = sx + dx * b.spread * speed * 1.05;
    double y = sy + dy * b.spread * speed * 0.35 + 3 * b.p * b.p;
    double size = rnd.Range(6, 8) * (1 - 0.3 * b.p);
    x = std::min(std::max(x, 2 + size / 2), ExpW - 2 - size / 2);
    y = std::min(std::max(y, 2 + size / 2), ExpH - 2 - size / 2);
    double spin = rnd.Range(-3, 3) * b.spread;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, spin);
    cairo_new_path(cr);
    int corners = 4 + (i % 2);
    for (int c = 0; c < corners; ++c) {
      double a = c * 2 * M_PI / corners + rnd.Range(-0.35, 0.35) + M_PI / 4;
      double r = size * rnd.Range(0.42, 0.58);
      if (c == 0)
        cairo_move_to(cr, r * std::cos(a), r * 0.8 * std::sin(a));
      else
        cairo_line_to(cr, r * std::cos(a), r * 0.8 * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_restore(cr);
    double alpha = std::pow(1 - b.p, 0.7);
    cairo_pattern_t* g = cairo_pattern_create_linear(x - size / 2, y - size / 2, x + size / 2,
                                                     y + size / 2);
    AddStop(g, 0, Mix({1, 1, 0.95}, {0.8, 0.8, 0.86}, b.p), alpha);
    AddStop(g, 1, Mix({0.85, 0.8, 0.75}, {0.36, 0.36, 0.42}, b.p), alpha);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Mix({1, 0.75, 0.3}, {0.2, 0.2, 0.25}, Clamp01(b.p * 2)), alpha);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
  Flash(cr, b, 12, {1, 0.9, 0.7});
  Sparks(cr, b, 406, 10, 6, 12, {1, 0.9, 0.6}, 3);
}

}  // namespace

void DrawExplosionSheet(const std::string& pakDir)
{
  CCanvas sheet(220, 369);
  cairo_t* cr = sheet.Cr();
  for (int f = 0; f < 10; ++f) {
    {
      CCell cell(cr, 0, 30 * f, 20, 30);
      StrongFlash(cr, f);
    }
    {
      CCell cell(cr, 20, 30 * f, 20, 30);
      StepDownFlash(cr, f);
    }
  }
  for (int k = 0; k < 4; ++k)
    for (int f = 0; f < 9; ++f) {
      CCell cell(cr, 40 + ExpW * k, ExpH * f, ExpW, ExpH);
      if (k == 0) Fireball(cr, f);
      if (k == 1) PlasmaBurst(cr, f);
      if (k == 2) LaserSpark(cr, f);
      if (k == 3) BrickBurst(cr, f);
    }
  SaveSheet(sheet, pakDir + "exploision.png");
}

}  // namespace sprites
