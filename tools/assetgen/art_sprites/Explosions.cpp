// exploision.png: the two hit-flash overlays of a brick (left strip) and the
// four explosion kinds, nine frames each: a fireball, a plasma burst, a laser
// spark and a brick shattering into pieces.
#include "Sheets.h"
#include "SpriteCanvas.h"

#include "common/AssetIO.h"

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
  cairo_move_to(cr, 10, 2);
  cairo_line_to(cr, 8, 9);
  cairo_line_to(cr, 12, 14);
  cairo_line_to(cr, 9, 21);
  cairo_line_to(cr, 11, 28);
  cairo_move_to(cr, 12, 14);
  cairo_line_to(cr, 17, 17);
  cairo_move_to(cr, 8, 9);
  cairo_line_to(cr, 3, 11);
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

void Fireball(cairo_t* cr, int frame)
{
  double p = frame / 8.0;
  double cx = ExpW / 2, cy = ExpH / 2;
  double r = 9 + 10 * std::sqrt(p);
  double heat = 1 - p;
  assetgen::AssetRandom rnd(300);
  // smoke billows that darken as the fire dies
  for (int i = 0; i < 7; ++i) {
    double a = rnd.Range(0, 2 * M_PI), d = rnd.Range(0.2, 0.45) * r;
    Glow(cr, cx + d * std::cos(a), cy + d * std::sin(a) - p * 2, r * 0.5,
         Mix({0.7, 0.35, 0.1}, {0.3, 0.27, 0.33}, p), 0.8 * (1 - p * 0.7));
  }
  // ragged flame ball
  cairo_new_path(cr);
  double fr = r * (0.95 - 0.45 * p);
  for (int i = 0; i <= 48; ++i) {
    double a = 2 * M_PI * i / 48;
    double n = 0.6 * std::sin(7 * a + frame) + 0.4 * std::sin(11 * a - 2 * frame);
    double rr = fr * (0.8 + 0.2 * n);
    double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  cairo_pattern_t* f = cairo_pattern_create_radial(cx, cy, 0, cx, cy, fr);
  AddStop(f, 0, {1, 1, 0.85}, heat);
  AddStop(f, 0.45, {1, 0.75, 0.2}, heat);
  AddStop(f, 1, {0.9, 0.25, 0.05}, heat * 0.8);
  cairo_set_source(cr, f);
  cairo_fill(cr);
  cairo_pattern_destroy(f);
  Glow(cr, cx, cy, r, {1, 0.5, 0.1}, 0.6 * heat);
  // sparks thrown outwards
  for (int i = 0; i < 10; ++i) {
    double a = rnd.Range(0, 2 * M_PI);
    double d = (6 + 14 * p) * rnd.Range(0.75, 1.05);
    double x = cx + d * std::cos(a), y = cy + d * std::sin(a);
    cairo_arc(cr, x, y, 1.3 * heat + 0.3, 0, 2 * M_PI);
    SetColour(cr, {1, 0.9, 0.5}, heat);
    cairo_fill(cr);
  }
}

void PlasmaBurst(cairo_t* cr, int frame)
{
  double p = frame / 8.0;
  double cx = ExpW / 2, cy = ExpH / 2;
  double fade = 1 - p;
  Glow(cr, cx, cy, 8 + 10 * p, {0.2, 1, 0.6}, 0.9 * fade);
  for (int ring = 0; ring < 2; ++ring) {
    double r = (4 + 17 * p) * (1 - ring * 0.35);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    SetColour(cr, ring ? Rgb{0.9, 1, 0.95} : Rgb{0.3, 1, 0.7}, fade);
    cairo_set_line_width(cr, 2.5 * fade + 0.5);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 8; ++i) {
    double a = i * M_PI / 4 + p;
    double d0 = 3 + 12 * p, d1 = d0 + 5 * fade;
    cairo_move_to(cr, cx + d0 * std::cos(a), cy + d0 * std::sin(a));
    cairo_line_to(cr, cx + d1 * std::cos(a), cy + d1 * std::sin(a));
  }
  SetColour(cr, {0.8, 1, 0.85}, fade);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

void LaserSpark(cairo_t* cr, int frame)
{
  double p = frame / 8.0;
  double cx = ExpW / 2, cy = ExpH / 2;
  double fade = 1 - p;
  Glow(cr, cx, cy, 10 * fade + 2, {1, 0.3, 0.35}, fade);
  StarPath(cr, cx, cy, 4 + 9 * std::sin(M_PI * std::min(1.0, p * 1.5 + 0.2)), 1.2, 4,
           p * 0.8);
  SetColour(cr, {1, 0.85, 0.85}, fade);
  cairo_fill(cr);
  assetgen::AssetRandom rnd(502);
  for (int i = 0; i < 9; ++i) {
    double a = rnd.Range(0, 2 * M_PI);
    double d = (2 + 15 * p) * rnd.Range(0.6, 1.0);
    double x = cx + d * std::cos(a), y = cy + d * std::sin(a);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - 3 * std::cos(a) * fade, y - 3 * std::sin(a) * fade);
    SetColour(cr, {1, 0.9, 0.6}, fade);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

// The brick sits at (12, 5) in the frame; its pieces fly apart and tumble.
void BrickBurst(cairo_t* cr, int frame)
{
  double p = frame / 8.0;
  double fade = 1 - p;
  double cx = 22, cy = 20;
  Glow(cr, cx, cy, 14 + 6 * p, {1, 0.9, 0.7}, 0.7 * fade * fade);
  assetgen::AssetRandom rnd(404);
  for (int i = 0; i < 12; ++i) {
    double sx = 12 + rnd.Range(2, 18), sy = 5 + rnd.Range(3, 27);
    double dx = sx - cx, dy = sy - cy;
    double speed = rnd.Range(0.5, 0.9);
    double x = sx + dx * p * speed * 1.2, y = sy + dy * p * speed * 0.45 + 2.5 * p * p;
    double size = rnd.Range(2, 4.5) * (1 - 0.4 * p);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rnd.Range(-3, 3) * p);
    cairo_rectangle(cr, -size / 2, -size * 0.35, size, size * 0.7);
    cairo_restore(cr);
    SetColour(cr, Mix({0.95, 0.92, 0.85}, {0.5, 0.5, 0.55}, p), 0.95 * fade + 0.05);
    cairo_fill(cr);
  }
  // dust
  for (int i = 0; i < 5; ++i) {
    double a = rnd.Range(0, 2 * M_PI);
    Glow(cr, cx + 8 * p * std::cos(a), cy + 6 * p * std::sin(a), 6 + 4 * p,
         {0.6, 0.58, 0.62}, 0.35 * fade);
  }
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
  sheet.Save(pakDir + "exploision.png");
}

}  // namespace sprites
