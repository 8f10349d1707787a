// The monster sheets: one row of frames each. Monsters fly in every direction,
// so only the kamikaze (which always flies right) has a facing; everything else
// is drawn to read from any side. Loops are smooth: each animation returns to
// its first frame.
#include "Sheets.h"

#include "common/AssetIO.h"

#include <cmath>
#include <functional>
#include <vector>

namespace sprites {

namespace {

using FrameFn = std::function<void(cairo_t*, int frame, double t)>;

void Strip(const std::string& path, int w, int h, int frames, const FrameFn& draw)
{
  CCanvas sheet(w * frames, h);
  cairo_t* cr = sheet.Cr();
  for (int f = 0; f < frames; ++f) {
    CCell cell(cr, w * f, 0, w, h);
    draw(cr, f, static_cast<double>(f) / frames);
  }
  SaveSheet(sheet, path);
}

void Stroke(cairo_t* cr, Rgb c, double width, double alpha = 1)
{
  SetColour(cr, c, alpha);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void FillOutlined(cairo_t* cr, cairo_pattern_t* fill, double width = 1)
{
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  Stroke(cr, {0.03, 0.03, 0.06}, width);
  cairo_pattern_destroy(fill);
}

cairo_pattern_t* Vertical(double y0, double y1, Rgb top, Rgb bottom)
{
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  AddStop(p, 0, top);
  AddStop(p, 1, bottom);
  return p;
}

// Kamikaze: a red dart with a spiked nose, always flying right.
void Kamikaze(cairo_t* cr, int frame, double t)
{
  double flick = 0.5 + 0.5 * std::sin(2 * M_PI * t * 3);
  double len = 7 + 4 * flick;
  Glow(cr, 13, 24, 11, {1, 0.45, 0.1}, 0.6);
  double flame[] = {14, 18, 14 - len * 0.6, 20, 14 - len, 24, 14 - len * 0.6, 28, 14, 30};
  Polygon(cr, flame, 5);
  SetColour(cr, {1, 0.5, 0.1}, 0.9);
  cairo_fill(cr);
  double core[] = {14, 21, 14 - len * 0.5, 24, 14, 27};
  Polygon(cr, core, 3);
  SetColour(cr, {1, 1, 0.7});
  cairo_fill(cr);
  // swept fins
  double finTop[] = {18, 18, 24, 6, 32, 6, 34, 18};
  double finBottom[] = {18, 30, 24, 42, 32, 42, 34, 30};
  for (const double* fin : {finTop, finBottom}) {
    Polygon(cr, fin, 4);
    FillOutlined(cr, Vertical(6, 42, {0.55, 0.08, 0.08}, {0.25, 0.02, 0.04}));
  }
  // hull
  cairo_move_to(cr, 14, 17);
  cairo_line_to(cr, 44, 16);
  cairo_curve_to(cr, 52, 17, 58, 21, 62, 24);
  cairo_curve_to(cr, 58, 27, 52, 31, 44, 32);
  cairo_line_to(cr, 14, 31);
  cairo_close_path(cr);
  FillOutlined(cr, Vertical(16, 32, {0.95, 0.35, 0.3}, {0.4, 0.04, 0.06}));
  // hazard stripes on the warhead
  cairo_save(cr);
  cairo_move_to(cr, 44, 16);
  cairo_curve_to(cr, 52, 17, 58, 21, 62, 24);
  cairo_curve_to(cr, 58, 27, 52, 31, 44, 32);
  cairo_close_path(cr);
  cairo_clip(cr);
  SetColour(cr, {0.1, 0.1, 0.1});
  cairo_paint(cr);
  SetColour(cr, {1, 0.8, 0.1});
  for (int i = 0; i < 6; ++i) {
    double x = 40 + i * 5;
    double s[] = {x, 14, x + 2.5, 14, x - 2.5, 34, x - 5, 34};
    Polygon(cr, s, 4);
  }
  cairo_fill(cr);
  cairo_restore(cr);
  // canopy and a blinking warning light
  cairo_save(cr);
  cairo_translate(cr, 34, 21);
  cairo_scale(cr, 6, 3);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  FillOutlined(cr, Vertical(18, 24, {0.9, 1, 1}, {0.1, 0.3, 0.5}), 0.8);
  double blink = frame % 5 < 2 ? 1 : 0.25;
  Glow(cr, 24, 24, 5, {1, 0.2, 0.1}, blink);
  cairo_arc(cr, 24, 24, 1.6, 0, 2 * M_PI);
  SetColour(cr, {1, 0.8, 0.7}, blink);
  cairo_fill(cr);
}

// Helicopter: a gunship seen from the side with a spinning two-blade rotor.
void Helicopter(cairo_t* cr, int frame, double)
{
  // tail boom and tail rotor
  double boom[] = {4, 19, 30, 22, 30, 28, 6, 24};
  Polygon(cr, boom, 4);
  FillOutlined(cr, Vertical(19, 28, {0.45, 0.6, 0.5}, {0.15, 0.25, 0.2}));
  double ta = frame * M_PI / 5;
  cairo_arc(cr, 6, 20, 5, 0, 2 * M_PI);
  SetColour(cr, {0.8, 0.9, 1}, 0.18);
  cairo_fill(cr);
  cairo_move_to(cr, 6 - 5 * std::cos(ta), 20 - 5 * std::sin(ta));
  cairo_line_to(cr, 6 + 5 * std::cos(ta), 20 + 5 * std::sin(ta));
  Stroke(cr, {0.85, 0.9, 0.95}, 1.3);
  // body
  cairo_move_to(cr, 26, 20);
  cairo_curve_to(cr, 34, 14, 50, 14, 57, 22);
  cairo_curve_to(cr, 61, 27, 58, 34, 50, 35);
  cairo_line_to(cr, 30, 35);
  cairo_curve_to(cr, 25, 33, 23, 25, 26, 20);
  cairo_close_path(cr);
  FillOutlined(cr, Vertical(14, 35, {0.55, 0.75, 0.6}, {0.15, 0.3, 0.22}));
  // cockpit glass
  cairo_move_to(cr, 45, 18);
  cairo_curve_to(cr, 52, 18, 57, 22, 58, 27);
  cairo_line_to(cr, 46, 27);
  cairo_close_path(cr);
  FillOutlined(cr, Vertical(18, 27, {0.85, 1, 1}, {0.1, 0.35, 0.55}), 0.8);
  // skids
  const double skids[] = {28, 42, 54, 42, 34, 35, 32, 42, 48, 35, 50, 42};
  Segments(cr, skids, 3);
  Stroke(cr, {0.15, 0.15, 0.18}, 1.6);
  // gun pod and a red eye
  cairo_rectangle(cr, 50, 31, 12, 2.5);
  SetColour(cr, {0.2, 0.2, 0.25});
  cairo_fill(cr);
  Glow(cr, 38, 27, 3.5, {1, 0.2, 0.1}, 0.9);
  // mast and rotor: the blades turn half a circle over the loop
  cairo_rectangle(cr, 39, 9, 3, 6);
  SetColour(cr, {0.2, 0.22, 0.25});
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 40.5, 8);
  cairo_scale(cr, 1, 0.16);
  cairo_arc(cr, 0, 0, 22, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColour(cr, {0.8, 0.9, 1}, 0.22);
  cairo_fill(cr);
  double a = frame * M_PI / 5;
  double bx = 22 * std::cos(a), by = 3.5 * std::sin(a);
  cairo_move_to(cr, 40.5 - bx, 8 - by);
  cairo_line_to(cr, 40.5 + bx, 8 + by);
  Stroke(cr, {0.1, 0.1, 0.12}, 2.4);
  cairo_move_to(cr, 40.5 - bx, 8 - by);
  cairo_line_to(cr, 40.5 + bx, 8 + by);
  Stroke(cr, {0.7, 0.75, 0.8}, 1);
}

// Robotic eye: a chrome eyeball whose red iris looks round in a circle and
// blinks once per loop.
void RoboticEye(cairo_t* cr, int frame, double t)
{
  double cx = 16, cy = 16;
  cairo_arc(cr, cx, cy, 14.9, 0, 2 * M_PI);
  SetColour(cr, {0.03, 0.03, 0.06});
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 14.2, 0, 2 * M_PI);
  cairo_pattern_t* ring = cairo_pattern_create_linear(2, 2, 30, 30);
  AddStop(ring, 0, {0.95, 0.97, 1});
  AddStop(ring, 0.5, {0.45, 0.48, 0.56});
  AddStop(ring, 1, {0.15, 0.16, 0.22});
  cairo_set_source(cr, ring);
  cairo_fill(cr);
  cairo_pattern_destroy(ring);
  for (int i = 0; i < 8; ++i) {
    double a = i * M_PI / 4;
    cairo_arc(cr, cx + 12.7 * std::cos(a), cy + 12.7 * std::sin(a), 0.9, 0, 2 * M_PI);
    SetColour(cr, {0.1, 0.1, 0.14});
    cairo_fill(cr);
  }
  cairo_arc(cr, cx, cy, 10.5, 0, 2 * M_PI);
  cairo_pattern_t* white = cairo_pattern_create_radial(cx - 3, cy - 3, 1, cx, cy, 10.5);
  AddStop(white, 0, {1, 1, 1});
  AddStop(white, 1, {0.6, 0.65, 0.75});
  cairo_set_source(cr, white);
  cairo_fill(cr);
  cairo_pattern_destroy(white);
  double a = 2 * M_PI * t;
  double ix = cx + 3.6 * std::cos(a), iy = cy + 3.6 * std::sin(a);
  cairo_save(cr);
  cairo_arc(cr, cx, cy, 10.5, 0, 2 * M_PI);
  cairo_clip(cr);
  Glow(cr, ix, iy, 7.5, {1, 0.2, 0.1}, 0.6);
  cairo_arc(cr, ix, iy, 5.2, 0, 2 * M_PI);
  cairo_pattern_t* iris = cairo_pattern_create_radial(ix, iy, 0.5, ix, iy, 5.2);
  AddStop(iris, 0, {1, 0.85, 0.3});
  AddStop(iris, 0.5, {0.95, 0.15, 0.1});
  AddStop(iris, 1, {0.35, 0, 0.02});
  cairo_set_source(cr, iris);
  cairo_fill(cr);
  cairo_pattern_destroy(iris);
  cairo_arc(cr, ix, iy, 2.1, 0, 2 * M_PI);
  SetColour(cr, {0.02, 0, 0});
  cairo_fill(cr);
  cairo_arc(cr, ix - 1.5, iy - 1.6, 1, 0, 2 * M_PI);
  SetColour(cr, {1, 1, 1}, 0.9);
  cairo_fill(cr);
  // eyelids: frames 13..17 blink
  double lid = 0;
  if (frame >= 13 && frame <= 17) lid = 1 - std::fabs(frame - 15) / 3.0;
  if (lid > 0) {
    double h = 10.5 * lid;
    cairo_rectangle(cr, 0, cy - 10.5, 32, h);
    cairo_rectangle(cr, 0, cy + 10.5 - h, 32, h);
    cairo_pattern_t* lidShade =
        Vertical(cy - 10.5, cy + 10.5, {0.7, 0.72, 0.8}, {0.25, 0.27, 0.33});
    cairo_set_source(cr, lidShade);
    cairo_fill(cr);
    cairo_pattern_destroy(lidShade);
  }
  cairo_restore(cr);
}

// Supernova: a star collapsing and flaring, its rays turning.
void Supernova(cairo_t* cr, int frame, double t)
{
  double cx = 32, cy = 24;
  double pulse = 0.5 - 0.5 * std::cos(2 * M_PI * t);
  Glow(cr, cx, cy, 23, {0.6, 0.2, 0.9}, 0.55 + 0.2 * pulse);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int arm = 0; arm < 4; ++arm) {
    double base = arm * M_PI / 2 + frame * (M_PI / 2) / 5;
    cairo_new_path(cr);
    for (int i = 0; i <= 20; ++i) {
      double s = i / 20.0;
      double a = base + s * 2.2;
      double r = 4 + s * 18;
      double x = cx + r * std::cos(a), y = cy + r * std::sin(a) * 0.9;
      if (i == 0)
        cairo_move_to(cr, x, y);
      else
        cairo_line_to(cr, x, y);
    }
    Stroke(cr, {0.85, 0.55, 1}, 2.4, 0.6);
  }
  StarPath(cr, cx, cy, 13 + 5 * pulse, 4, 8, frame * (M_PI / 4) / 5);
  SetColour(cr, {1, 0.85, 0.4}, 0.85);
  cairo_fill(cr);
  Glow(cr, cx, cy, 11 + 2 * pulse, {1, 0.95, 0.7}, 1);
  cairo_arc(cr, cx, cy, 4.5, 0, 2 * M_PI);
  SetColour(cr, {1, 1, 1});
  cairo_fill(cr);
}

// Spaceship: a twin-hulled fighter seen from above, engines glowing.
void Spaceship(cairo_t* cr, int frame, double t)
{
  double flick = 0.6 + 0.4 * std::sin(2 * M_PI * t * 2);
  for (double y : {13.0, 35.0}) {
    Glow(cr, 10, y, 6 * flick + 3, {0.3, 0.7, 1}, 0.8);
    double f[] = {12, y - 3, 12 - 8 * flick, y, 12, y + 3};
    Polygon(cr, f, 3);
    SetColour(cr, {0.85, 1, 1});
    cairo_fill(cr);
  }
  // wings
  double wing[] = {14, 4, 34, 10, 46, 24, 34, 38, 14, 44, 22, 24};
  Polygon(cr, wing, 6);
  FillOutlined(cr, Vertical(4, 44, {0.55, 0.6, 0.75}, {0.18, 0.2, 0.3}));
  // engine pods
  for (double y : {13.0, 35.0}) {
    RoundRect(cr, 11, y - 4, 18, 8, 3);
    FillOutlined(cr, Vertical(y - 4, y + 4, {0.85, 0.88, 0.95}, {0.3, 0.32, 0.4}), 0.8);
  }
  // fuselage
  cairo_move_to(cr, 16, 20);
  cairo_line_to(cr, 44, 19);
  cairo_curve_to(cr, 54, 20, 59, 22, 61.5, 24);
  cairo_curve_to(cr, 59, 26, 54, 28, 44, 29);
  cairo_line_to(cr, 16, 28);
  cairo_close_path(cr);
  FillOutlined(cr, Vertical(19, 29, {0.95, 0.95, 1}, {0.35, 0.38, 0.5}));
  cairo_save(cr);
  cairo_translate(cr, 42, 24);
  cairo_scale(cr, 7, 2.6);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  FillOutlined(cr, Vertical(21, 27, {0.6, 1, 1}, {0.05, 0.3, 0.6}), 0.7);
  // stripes and wing-tip lights that blink in turn
  cairo_rectangle(cr, 24, 19.5, 3, 9);
  SetColour(cr, {0.9, 0.2, 0.6});
  cairo_fill(cr);
  bool left = frame % 10 < 5;
  Glow(cr, 16, 5, 3.5, {1, 0.25, 0.2}, left ? 1 : 0.2);
  Glow(cr, 16, 43, 3.5, {0.3, 1, 0.4}, left ? 0.2 : 1);
}

// Robotic hand: an arm from the upper right with three claws. They open and
// close over the loop and are closed on frame 4, the frame a hand carrying a
// ball keeps; the ball's centre then sits at (26, 33) inside the grip.
void RoboticHand(cairo_t* cr, int frame, double)
{
  double open = 0.5 - 0.5 * std::cos(2 * M_PI * (frame - 4) / 30.0);
  const double gx = 26, gy = 33;  // grip centre
  // arm
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Glow(cr, 60, 5, 4, {0.3, 0.7, 1}, 0.4 + 0.5 * (frame % 2));
  cairo_move_to(cr, 55, 6);
  cairo_line_to(cr, 35, 12);
  Stroke(cr, {0.05, 0.05, 0.08}, 8);
  cairo_move_to(cr, 55, 6);
  cairo_line_to(cr, 35, 12);
  Stroke(cr, {0.55, 0.58, 0.66}, 6);
  cairo_move_to(cr, 55, 4.5);
  cairo_line_to(cr, 35, 10.5);
  Stroke(cr, {0.95, 0.95, 1}, 1.2, 0.8);
  // the drive hub that flies the hand
  cairo_arc(cr, 56, 6.5, 5.6, 0, 2 * M_PI);
  SetColour(cr, {0.04, 0.04, 0.07});
  cairo_fill(cr);
  Sphere(cr, 56, 6.5, 4.8, {0.5, 0.55, 0.65});
  cairo_arc(cr, 56, 6.5, 1.8, 0, 2 * M_PI);
  SetColour(cr, {0.4, 0.85, 1});
  cairo_fill(cr);
  // claws: two big fingers closing round the grip, drawn behind the palm
  const double deg = M_PI / 180;
  for (int side = 0; side < 2; ++side) {
    double mA = (205 + 22 * open) * deg, tA = (150 + 55 * open) * deg;
    if (side == 1) {
      mA = M_PI - mA;
      tA = M_PI - tA;
    }
    double r = 12 + 5 * open, tr = r - 1;
    double kx = side ? 31 : 21, ky = 21;
    double mx = gx + r * std::cos(mA), my = gy + r * std::sin(mA);
    double tx = gx + tr * std::cos(tA), ty = gy + tr * std::sin(tA);
    for (int layer = 0; layer < 3; ++layer) {
      cairo_move_to(cr, kx, ky);
      cairo_line_to(cr, mx, my);
      cairo_line_to(cr, tx, ty);
      if (layer == 0) Stroke(cr, {0.04, 0.04, 0.07}, 5.6);
      if (layer == 1) Stroke(cr, {0.62, 0.65, 0.74}, 3.8);
      if (layer == 2) {
        cairo_translate(cr, -0.6, -0.6);
        Stroke(cr, {1, 1, 1}, 1, 0.6);
        cairo_translate(cr, 0.6, 0.6);
      }
    }
    Sphere(cr, mx, my, 2.3, {0.75, 0.75, 0.82});
    cairo_arc(cr, tx, ty, 1.7, 0, 2 * M_PI);
    SetColour(cr, {1, 0.45, 0.2});
    cairo_fill(cr);
  }
  // palm and wrist
  double palm[] = {17, 15, 33, 12, 36, 21, 27, 26, 16, 23};
  Polygon(cr, palm, 5);
  FillOutlined(cr, Vertical(12, 26, {0.85, 0.87, 0.95}, {0.3, 0.32, 0.4}));
  cairo_move_to(cr, 20, 19);
  cairo_line_to(cr, 32, 17);
  Stroke(cr, {0.15, 0.16, 0.2}, 0.8, 0.7);
  Sphere(cr, 35, 12, 4.5, {0.6, 0.62, 0.7});
  // sensor eye on the back of the hand
  Glow(cr, 25, 20, 3.5, {1, 0.3, 0.2}, 0.9);
  cairo_arc(cr, 25, 20, 1.4, 0, 2 * M_PI);
  SetColour(cr, {1, 0.85, 0.8});
  cairo_fill(cr);
}

// A lumpy rock outline from a fixed seed, turned by `turn`.
void RockPath(cairo_t* cr, double cx, double cy, double rx, double ry, double turn, unsigned seed)
{
  assetgen::AssetRandom rnd(seed);
  const int n = 11;
  double radius[n];
  for (double& r : radius) r = rnd.Range(0.7, 1.0);
  cairo_new_path(cr);
  for (int i = 0; i <= n; ++i) {
    double a = 2 * M_PI * i / n;
    double r = radius[i % n];
    double x = r * std::cos(a + turn), y = r * std::sin(a + turn);
    if (i == 0)
      cairo_move_to(cr, cx + rx * x, cy + ry * y);
    else
      cairo_line_to(cr, cx + rx * x, cy + ry * y);
  }
  cairo_close_path(cr);
}

void Meteorite(cairo_t* cr, int frame, double t, bool ice)
{
  double cx = 16, cy = 12;
  double turn = 2 * M_PI * t;
  if (!ice) {
    // a burning corona that licks round the rock
    Glow(cr, cx, cy, 12, {1, 0.4, 0.05}, 0.8);
    for (int layer = 0; layer < 2; ++layer) {
      cairo_new_path(cr);
      double base = layer ? 8.2 : 10.6;
      for (int i = 0; i <= 48; ++i) {
        double a = 2 * M_PI * i / 48;
        double n = 0.6 * std::sin(6 * a + turn * 3 + layer) + 0.4 * std::sin(9 * a - turn * 6);
        double r = base + 1.4 * n;
        double x = cx + r * 1.25 * std::cos(a), y = cy + std::min(r, 10.8) * std::sin(a);
        if (i == 0)
          cairo_move_to(cr, x, y);
        else
          cairo_line_to(cr, x, y);
      }
      cairo_close_path(cr);
      SetColour(cr, layer ? Rgb{1, 0.85, 0.3} : Rgb{1, 0.45, 0.08}, layer ? 0.9 : 0.75);
      cairo_fill(cr);
    }
  } else {
    // a cold mist with glinting ice splinters
    Glow(cr, cx, cy, 12, {0.5, 0.85, 1}, 0.8);
    for (int i = 0; i < 6; ++i) {
      double a = turn + i * M_PI / 3;
      double x = cx + 10.5 * std::cos(a), y = cy + 9.5 * std::sin(a);
      StarPath(cr, x, y, 2 + (i + frame) % 3 * 0.5, 0.5, 4, a);
      SetColour(cr, {0.9, 1, 1}, 0.85);
      cairo_fill(cr);
    }
  }
  if (ice) {
    // a faceted crystal lump
    double pts[12];
    for (int i = 0; i < 6; ++i) {
      double a = turn + i * M_PI / 3;
      double r = (i % 2) ? 6.5 : 8.5;
      pts[2 * i] = cx + r * std::cos(a);
      pts[2 * i + 1] = cy + r * 0.9 * std::sin(a);
    }
    Polygon(cr, pts, 6);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - 8, cy - 8, cx + 8, cy + 8);
    AddStop(p, 0, {0.95, 1, 1});
    AddStop(p, 0.5, {0.55, 0.8, 0.95});
    AddStop(p, 1, {0.2, 0.45, 0.7});
    FillOutlined(cr, p, 0.8);
    cairo_set_line_width(cr, 0.7);
    for (int i = 0; i < 6; i += 2) {
      cairo_move_to(cr, cx, cy);
      cairo_line_to(cr, pts[2 * i], pts[2 * i + 1]);
    }
    SetColour(cr, {1, 1, 1}, 0.8);
    cairo_stroke(cr);
    Glow(cr, cx - 2, cy - 2, 3, {1, 1, 1}, 0.9);
    return;
  }
  RockPath(cr, cx, cy, 7.5, 7, turn, 55);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - 3, cy - 3, 1, cx, cy, 9);
  AddStop(p, 0, {0.55, 0.38, 0.28});
  AddStop(p, 0.6, {0.3, 0.18, 0.12});
  AddStop(p, 1, {0.12, 0.06, 0.04});
  FillOutlined(cr, p, 0.8);
  // glowing lava cracks turn with the rock
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, turn);
  cairo_move_to(cr, -5, -1);
  cairo_line_to(cr, -2, 1);
  cairo_line_to(cr, 1, -3);
  cairo_line_to(cr, 4.5, 0);
  cairo_move_to(cr, -2, 1);
  cairo_line_to(cr, 0, 4.5);
  Stroke(cr, {1, 0.75, 0.2}, 1.2);
  cairo_restore(cr);
}

// Turbine: a shrouded fan whose six blades spin.
void Turbine(cairo_t* cr, int, double t)
{
  double cx = 16, cy = 16;
  cairo_arc(cr, cx, cy, 14.9, 0, 2 * M_PI);
  SetColour(cr, {0.03, 0.03, 0.06});
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 14.2, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx, cy, 11.5, 2 * M_PI, 0);
  cairo_pattern_t* ring = cairo_pattern_create_linear(2, 2, 30, 30);
  AddStop(ring, 0, {1, 0.85, 0.5});
  AddStop(ring, 0.5, {0.7, 0.45, 0.15});
  AddStop(ring, 1, {0.3, 0.15, 0.05});
  cairo_set_source(cr, ring);
  cairo_fill(cr);
  cairo_pattern_destroy(ring);
  cairo_arc(cr, cx, cy, 11.5, 0, 2 * M_PI);
  SetColour(cr, {0.05, 0.06, 0.1});
  cairo_fill(cr);
  Glow(cr, cx, cy, 11, {1, 0.5, 0.1}, 0.5);
  double turn = t * 2 * M_PI / 3;  // a third of a turn per loop: two blade steps
  for (int i = 0; i < 6; ++i) {
    double a = turn + i * M_PI / 3;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, a);
    cairo_move_to(cr, 2, -1.5);
    cairo_curve_to(cr, 6, -4, 9, -3.5, 11, -1);
    cairo_line_to(cr, 11, 2);
    cairo_curve_to(cr, 8, 1, 5, 2, 2, 1.5);
    cairo_close_path(cr);
    cairo_restore(cr);
    FillOutlined(cr, Vertical(4, 28, {0.9, 0.92, 1}, {0.35, 0.38, 0.48}), 0.6);
  }
  Sphere(cr, cx, cy, 3.5, {0.9, 0.3, 0.2});
}

// Ufo: a saucer with a glowing dome and a ring of lights that chase round.
void Ufo(cairo_t* cr, int frame, double)
{
  double cx = 32, cy = 26;
  Glow(cr, cx, cy + 10, 16, {0.4, 1, 0.6}, 0.35);
  cairo_save(cr);
  cairo_translate(cr, cx, cy - 5);
  cairo_scale(cr, 12, 10);
  cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
  cairo_pattern_t* dome = cairo_pattern_create_radial(cx - 4, cy - 12, 1, cx, cy - 5, 12);
  AddStop(dome, 0, {0.9, 1, 0.95}, 0.95);
  AddStop(dome, 1, {0.2, 0.7, 0.5}, 0.8);
  FillOutlined(cr, dome, 0.8);
  // a little green pilot
  cairo_arc(cr, cx, cy - 9, 3, 0, 2 * M_PI);
  SetColour(cr, {0.2, 0.55, 0.25}, 0.85);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 30, 8);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  FillOutlined(cr, Vertical(cy - 8, cy + 8, {0.95, 0.95, 1}, {0.3, 0.32, 0.42}));
  cairo_save(cr);
  cairo_translate(cr, cx, cy + 1);
  cairo_scale(cr, 30, 3);
  cairo_arc(cr, 0, 0, 1, 0, M_PI);
  cairo_restore(cr);
  Stroke(cr, {0.1, 0.1, 0.2}, 1, 0.6);
  for (int i = 0; i < 10; ++i) {
    double a = M_PI * (i + 0.5) / 10;
    double x = cx - 26 * std::cos(a), y = cy + 1 + 4.5 * std::sin(a);
    bool lit = (i + 10 - frame) % 5 == 0;
    Glow(cr, x, y, lit ? 3.5 : 2, lit ? Rgb{1, 0.9, 0.3} : Rgb{1, 0.3, 0.2}, lit ? 1 : 0.7);
  }
  cairo_save(cr);
  cairo_translate(cr, cx, cy + 7);
  cairo_scale(cr, 10, 3);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColour(cr, {0.5, 1, 0.7}, 0.7);
  cairo_fill(cr);
}

// Wreckage tumbles end over end: it turns once round per loop and, as it
// rolls out of the screen plane, looks flatter and catches less light.
struct Tumble {
  double turn;    // in-plane angle
  double squash;  // 1 face-on, down to 0.6 edge-on
  double shade;   // extra darkness of a face turned away, 0 .. 0.3
};

Tumble TumbleAt(double t, double phase)
{
  Tumble m;
  m.turn = 2 * M_PI * t + phase;
  double roll = std::cos(2 * (2 * M_PI * t));
  m.squash = 0.8 + 0.2 * roll;
  m.shade = 0.15 * (1 - roll);
  return m;
}

void Enter(cairo_t* cr, const Tumble& m)
{
  cairo_save(cr);
  cairo_translate(cr, 32, 24);
  cairo_rotate(cr, m.turn);
  cairo_scale(cr, 1, m.squash);
}

// Light from the upper left of the screen, whatever way the piece is turned,
// over the path kept in `shape` (device space).
void LightFromAbove(cairo_t* cr, cairo_path_t* shape, const Tumble& m)
{
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, shape);
  cairo_clip(cr);
  SetGradient(cr, cairo_pattern_create_linear(14, 6, 50, 42),
              {{0, {1, 1, 1}, 0.28}, {0.5, {1, 1, 1}, 0}, {1, {0, 0, 0}, 0.35}});
  cairo_paint(cr);
  SetColour(cr, {0, 0, 0.02}, m.shade);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, shape);
  Stroke(cr, {0.03, 0.03, 0.05}, 1.1);
}

// A torn section of a ship's hull: painted skin with portholes and rivets on
// one side, ripped open on the other to show ribs, cables and glowing edges.
void HullWreck(cairo_t* cr, int frame, double t)
{
  Tumble m = TumbleAt(t, 0.3);
  // the outline: smooth skin round the left, a torn edge down the right
  const std::vector<double> hull = {-19, -5,  -14, -9,  -4, -10.5, 5,  -10, 8,  -8,
                                    12,  -9.5, 11, -5,  16, -4,    14, 0,   18, 2,
                                    13,  4,   15, 8,   9,  7.5,   6,  10,  -3, 10.5,
                                    -13, 9.5, -19, 6,  -20.5, 0};
  const size_t tornFrom = 4, tornTo = 13;  // points along the tear
  Enter(cr, m);
  cairo_new_path(cr);
  Polygon(cr, hull.data(), static_cast<int>(hull.size() / 2));
  cairo_restore(cr);
  cairo_path_t* shape = cairo_copy_path(cr);  // in the cell's own coordinates
  cairo_new_path(cr);

  Enter(cr, m);
  cairo_new_path(cr);
  Polygon(cr, hull.data(), static_cast<int>(hull.size() / 2));
  BrushedMetal(cr, -21, -11, 42, 22, PlateMetal({0.62, 0.6, 0.58}), 901);
  cairo_save(cr);
  Polygon(cr, hull.data(), static_cast<int>(hull.size() / 2));
  cairo_clip(cr);
  // a painted band with a white edge, and the ship's number stripes
  cairo_rectangle(cr, -16, -11, 5, 22);
  SetColour(cr, {0.78, 0.16, 0.12});
  cairo_fill(cr);
  cairo_rectangle(cr, -11, -11, 0.9, 22);
  SetColour(cr, {0.95, 0.95, 0.9}, 0.9);
  cairo_fill(cr);
  for (double y : {-3.0, 0.0, 3.0}) {
    cairo_rectangle(cr, -15, y - 0.6, 3, 1.2);
    SetColour(cr, {1, 0.9, 0.8}, 0.85);
    cairo_fill(cr);
  }
  // panel seams and rivet rows
  cairo_set_line_width(cr, 0.7);
  cairo_move_to(cr, -21, -6.8);
  cairo_line_to(cr, 14, -6.8);
  cairo_move_to(cr, -21, 6.8);
  cairo_line_to(cr, 14, 6.8);
  cairo_move_to(cr, -5, -11);
  cairo_line_to(cr, -5, 11);
  SetColour(cr, {0.1, 0.1, 0.12}, 0.6);
  cairo_stroke(cr);
  for (double x = -9; x <= 7; x += 3.2)
    for (double y : {-8.6, 8.6}) {
      cairo_arc(cr, x, y, 0.7, 0, 2 * M_PI);
      SetColour(cr, {0.95, 0.95, 1}, 0.85);
      cairo_fill(cr);
    }
  // portholes; the last one cracked by the blast
  for (int i = 0; i < 3; ++i) {
    double x = -8 + 5 * i;
    cairo_arc(cr, x, -1, 2.1, 0, 2 * M_PI);
    SetColour(cr, {0.15, 0.15, 0.18});
    cairo_fill(cr);
    cairo_arc(cr, x, -1, 1.5, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(x - 0.5, -1.6, 0.2, x, -1, 1.6);
    AddStop(g, 0, {0.7, 0.9, 1});
    AddStop(g, 1, i == 2 ? Rgb{0.05, 0.06, 0.1} : Rgb{0.1, 0.3, 0.6});
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  cairo_set_line_width(cr, 0.5);
  cairo_move_to(cr, 1.2, -2.4);
  cairo_line_to(cr, 2.3, -0.8);
  cairo_line_to(cr, 3.3, -1.6);
  SetColour(cr, {1, 1, 1}, 0.8);
  cairo_stroke(cr);
  // the ripped-open side: dark insides crossed by ribs and stringers
  const std::vector<double> hole = {6, -8.5, 10, -8, 9.5, -4.5, 13.5, -3.5, 12, 0.5,
                                    15, 2,   11, 3.5, 12.5, 7,   8.5, 6.5,  6, 8.5,
                                    4, 4,    5.5, 0,  3.5, -4};
  Polygon(cr, hole.data(), static_cast<int>(hole.size() / 2));
  SetColour(cr, {0.12, 0.1, 0.11});
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  for (double x : {7.0, 11.0}) {
    cairo_rectangle(cr, x, -11, 1.6, 22);
    SetColour(cr, {0.55, 0.52, 0.5});
    cairo_fill(cr);
    cairo_rectangle(cr, x + 1.1, -11, 0.5, 22);
    SetColour(cr, {0.2, 0.18, 0.18});
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 2, 1.8, 16, 1.1);
  SetColour(cr, {0.45, 0.42, 0.4});
  cairo_fill(cr);
  Glow(cr, 9, 0, 8, {1, 0.45, 0.08}, 0.55 + 0.2 * std::sin(2 * M_PI * t * 3));
  cairo_restore(cr);
  // soot on the skin next to the tear
  Glow(cr, 3, 0, 8, {0.05, 0.03, 0.02}, 0.45);
  cairo_restore(cr);
  // glowing, still-hot torn edge
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_new_path(cr);
  Polyline(cr, &hull[2 * tornFrom], static_cast<int>(tornTo - tornFrom + 1));
  SetColour(cr, {1, 0.45, 0.08}, 0.5);
  cairo_set_line_width(cr, 2.8);
  cairo_stroke_preserve(cr);
  SetColour(cr, {1, 0.85, 0.4});
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // torn cables hanging out of the hole
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  double sway = std::sin(2 * M_PI * t * 2);
  cairo_move_to(cr, 12, -2);
  cairo_curve_to(cr, 16, -2, 17 + sway, 1, 17.5, 4 + sway);
  SetColour(cr, {0.85, 0.15, 0.1});
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  cairo_move_to(cr, 10, 5);
  cairo_curve_to(cr, 12, 8, 14 - sway, 8, 15.5 - sway, 9.5);
  SetColour(cr, {0.95, 0.8, 0.15});
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_restore(cr);

  LightFromAbove(cr, shape, m);
  cairo_path_destroy(shape);
  // a spark jumping off a cable end on some frames
  if (frame % 3 == 0) {
    Enter(cr, m);
    double x = frame % 2 ? 17.5 : 15.5, y = frame % 2 ? 4 : 9.5;
    cairo_user_to_device(cr, &x, &y);
    cairo_restore(cr);
    Glow(cr, x, y, 3.5, {1, 0.9, 0.5}, 0.9);
  }
}

// A broken-off satellite: a cracked solar wing on a bent truss, a foil-wrapped
// body with a blinking beacon, a dish and a snapped arm that still sparks.
void SatelliteWreck(cairo_t* cr, int frame, double t)
{
  Tumble m = TumbleAt(t, -0.4);
  const std::vector<double> wing = {-20, -8.5, -5, -8.5, -5, 8.5, -12, 8.5, -14, 5,
                                    -16.5, 7.5, -18, 4,  -20, 5};
  Enter(cr, m);
  // outline of the whole piece for light and edge: wing, truss, body, dish
  cairo_new_path(cr);
  Polygon(cr, wing.data(), static_cast<int>(wing.size() / 2));
  cairo_rectangle(cr, -5.5, -1.8, 9, 3.6);
  RoundRect(cr, 3, -7, 11, 14, 1.5);
  cairo_restore(cr);
  cairo_path_t* shape = cairo_copy_path(cr);
  cairo_new_path(cr);

  Enter(cr, m);
  // solar wing: a dark frame of blue cells, each a slightly different shade
  Polygon(cr, wing.data(), static_cast<int>(wing.size() / 2));
  SetColour(cr, {0.55, 0.58, 0.64});
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  assetgen::AssetRandom rnd(902);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) {
      double x = -19.2 + col * 4.7, y = -7.7 + row * 4.1;
      cairo_rectangle(cr, x, y, 4.1, 3.5);
      double v = rnd.Range(-0.08, 0.08);
      cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + 4, y + 3.5);
      AddStop(g, 0, {0.25 + v, 0.45 + v, 0.9});
      AddStop(g, 1, {0.06, 0.14 + v, 0.42});
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    }
  // cracks spreading from the broken corner, and a sweep of reflected light
  cairo_set_line_width(cr, 0.5);
  cairo_move_to(cr, -16.5, 7.5);
  cairo_line_to(cr, -14, 2);
  cairo_line_to(cr, -10, 0);
  cairo_move_to(cr, -14, 2);
  cairo_line_to(cr, -17, -1);
  SetColour(cr, {0.9, 0.95, 1}, 0.85);
  cairo_stroke(cr);
  double sx = -26 + 30 * std::fmod(t * 2, 1.0);
  double band[] = {sx, -9, sx + 4, -9, sx - 1, 9, sx - 5, 9};
  Polygon(cr, band, 4);
  SetColour(cr, {0.8, 0.9, 1}, 0.3);
  cairo_fill(cr);
  cairo_restore(cr);
  // the bent truss that held the wing
  cairo_rectangle(cr, -5.5, -1.8, 9, 3.6);
  SetColour(cr, {0.2, 0.2, 0.24});
  cairo_fill(cr);
  cairo_set_line_width(cr, 0.7);
  SetColour(cr, {0.75, 0.76, 0.8});
  cairo_move_to(cr, -5.5, -1.4);
  cairo_line_to(cr, 3.5, -1.4);
  cairo_move_to(cr, -5.5, 1.4);
  cairo_line_to(cr, 3.5, 1.4);
  for (double x = -5; x < 3; x += 2.2) {
    cairo_move_to(cr, x, -1.4);
    cairo_line_to(cr, x + 1.1, 1.4);
    cairo_line_to(cr, x + 2.2, -1.4);
  }
  cairo_stroke(cr);
  // body wrapped in crinkled gold foil, with a white radiator panel
  RoundRect(cr, 3, -7, 11, 14, 1.5);
  cairo_pattern_t* gold = cairo_pattern_create_linear(3, -7, 14, 7);
  AddStop(gold, 0, {1, 0.88, 0.45});
  AddStop(gold, 0.5, {0.85, 0.6, 0.15});
  AddStop(gold, 1, {0.5, 0.32, 0.08});
  cairo_set_source(cr, gold);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(gold);
  cairo_save(cr);
  cairo_clip(cr);
  assetgen::AssetRandom foil(903);
  cairo_set_line_width(cr, 0.5);
  for (int i = 0; i < 14; ++i) {
    double x = foil.Range(3, 14), y = foil.Range(-7, 7), a = foil.Range(0, M_PI);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 3 * std::cos(a), y + 3 * std::sin(a));
    SetColour(cr, i % 2 ? Rgb{1, 0.95, 0.7} : Rgb{0.35, 0.2, 0.05}, 0.6);
    cairo_stroke(cr);
  }
  cairo_rectangle(cr, 6, -7, 3.2, 14);
  SetColour(cr, {0.9, 0.92, 0.95});
  cairo_fill(cr);
  cairo_set_line_width(cr, 0.5);
  SetColour(cr, {0.5, 0.52, 0.58});
  for (double y = -5.5; y < 7; y += 2) {
    cairo_move_to(cr, 6, y);
    cairo_line_to(cr, 9.2, y);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  // the dish on its boom
  cairo_move_to(cr, 14, -3);
  cairo_line_to(cr, 17, -4.5);
  SetColour(cr, {0.7, 0.72, 0.78});
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, 18, -4.8);
  cairo_scale(cr, 1.6, 4);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_pattern_t* dish = cairo_pattern_create_linear(16, -9, 20, -1);
  AddStop(dish, 0, {1, 1, 1});
  AddStop(dish, 1, {0.55, 0.58, 0.66});
  FillOutlined(cr, dish, 0.6);
  // the snapped arm on the other side
  cairo_move_to(cr, 14, 3.5);
  cairo_line_to(cr, 17, 4.5);
  cairo_line_to(cr, 19, 7);
  SetColour(cr, {0.7, 0.72, 0.78});
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_restore(cr);

  LightFromAbove(cr, shape, m);
  cairo_path_destroy(shape);

  // beacon and sparks, placed where they sit on the turned piece
  Enter(cr, m);
  double bx = 11.5, by = -5.5, ax = 19, ay = 7;
  cairo_user_to_device(cr, &bx, &by);
  cairo_user_to_device(cr, &ax, &ay);
  cairo_restore(cr);
  bool beacon = frame % 10 < 3;
  Glow(cr, bx, by, beacon ? 4 : 1.8, beacon ? Rgb{1, 0.25, 0.2} : Rgb{0.5, 0.1, 0.1},
       beacon ? 1 : 0.8);
  if (frame % 4 == 1) {
    Glow(cr, ax, ay, 3.5, {0.7, 0.9, 1}, 0.9);
    assetgen::AssetRandom spark(910 + frame);
    cairo_set_line_width(cr, 0.6);
    for (int i = 0; i < 3; ++i) {
      double a = spark.Range(0, 2 * M_PI);
      cairo_move_to(cr, ax, ay);
      cairo_line_to(cr, ax + 3 * std::cos(a), ay + 3 * std::sin(a));
    }
    SetColour(cr, {0.9, 0.95, 1});
    cairo_stroke(cr);
  }
}

}  // namespace

void DrawMonsterSheets(const std::string& pakDir)
{
  Strip(pakDir + "monster_patrol.png", 64, 48, 10, Kamikaze);
  Strip(pakDir + "monster_copter.png", 64, 48, 5, Helicopter);
  Strip(pakDir + "monster_eye.png", 32, 32, 30, RoboticEye);
  Strip(pakDir + "monster_blackhole.png", 64, 48, 5, Supernova);
  Strip(pakDir + "monster_fighter.png", 64, 48, 10, Spaceship);
  Strip(pakDir + "monster_hand.png", 64, 48, 30, RoboticHand);
  Strip(pakDir + "monster_stone1.png", 32, 24, 30,
        [](cairo_t* cr, int f, double t) { Meteorite(cr, f, t, false); });
  Strip(pakDir + "monster_stone2.png", 32, 24, 30,
        [](cairo_t* cr, int f, double t) { Meteorite(cr, f, t, true); });
  Strip(pakDir + "monster_turbine.png", 32, 32, 20, Turbine);
  Strip(pakDir + "monster_ufo.png", 64, 48, 10, Ufo);
  Strip(pakDir + "monster_wreckage1.png", 64, 48, 10, HullWreck);
  Strip(pakDir + "monster_wreckage2.png", 64, 48, 30, SatelliteWreck);
}

}  // namespace sprites
