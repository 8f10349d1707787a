/*
 * Wraps an ARGB32 cairo surface and its context, and supplies colour helpers, path builders and
 * ready-made fills for sprite sheets. The path builders leave filling or stroking to the caller,
 * while the glow, sphere and metal helpers paint at once. Saving writes a PNG and, once preview is
 * switched on, also keeps a reference to the surface in a file-wide list. Both preview writers
 * read that list, but the contact sheet empties it, so the scene preview has to be written first.
 */
#include "SpriteCanvas.h"

#include "common/AssetIO.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sprites {

// A NaN comes out as 0, because std::max keeps its first argument when the comparison fails.
double Clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }

// t is not clamped, so values outside 0..1 overshoot the end colours; SetColour and AddStop clamp
// the channels later.
Rgb Mix(Rgb a, Rgb b, double t)
{
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Lighter(Rgb c, double t) { return Mix(c, {1, 1, 1}, t); }
Rgb Darker(Rgb c, double t) { return Mix(c, {0, 0, 0}, t); }

void SetColour(cairo_t* cr, Rgb c, double alpha)
{
  cairo_set_source_rgba(cr, Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(alpha));
}

void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha)
{
  cairo_pattern_add_color_stop_rgba(p, offset, Clamp01(c.r), Clamp01(c.g), Clamp01(c.b),
                                    Clamp01(alpha));
}

CCanvas::CCanvas(int w, int h)
    : width(w), height(h), surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
      cr(cairo_create(surface))
{
  // CLEAR makes every pixel transparent. OVER must be set again, or all later drawing would erase
  // instead of paint.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

CCanvas::~CCanvas()
{
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

namespace {

struct PreviewItem {
  std::string name;
  cairo_surface_t* surface;
};

bool previewOn = false;
std::vector<PreviewItem> previewItems;

}  // namespace

void CCanvas::Save(const std::string& path) const
{
  assetgen::WritePng(path, surface);
  if (previewOn) {
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // the name.
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    // The extra reference keeps the pixels alive after the canvas is destroyed; WritePreview
    // releases it.
    previewItems.push_back({name, cairo_surface_reference(surface)});
  }
}

void EnablePreview() { previewOn = true; }

namespace {

// Returns a borrowed pointer that stays owned by the list. If a name was saved twice, the first
// sheet wins.
cairo_surface_t* Kept(const std::string& name)
{
  for (const PreviewItem& item : previewItems)
    if (item.name == name) return item.surface;
  return nullptr;
}

void Blit(cairo_t* cr, const std::string& name, double sx, double sy, double w, double h,
          double x, double y)
{
  cairo_surface_t* s = Kept(name);
  // A sheet that was not kept is left out of the scene rather than stopping it.
  if (!s) return;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  // Shifts the whole sheet so that its point (sx, sy) lands on (x, y); the clip hides the
  // neighbouring cells.
  cairo_set_source_surface(cr, s, x - sx, y - sy);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

void WriteScenePreview(const std::string& path)
{
  CCanvas scene(640, 480);
  cairo_t* cr = scene.Cr();
  cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 640, 480);
  cairo_pattern_add_color_stop_rgb(bg, 0, 0.05, 0.04, 0.14);
  cairo_pattern_add_color_stop_rgb(bg, 1, 0.02, 0.03, 0.08);
  cairo_set_source(cr, bg);
  cairo_paint(cr);
  cairo_pattern_destroy(bg);
  assetgen::AssetRandom rnd(5);
  for (int i = 0; i < 150; ++i) {
    cairo_arc(cr, rnd.Range(0, 640), rnd.Range(0, 480), rnd.Range(0.3, 1.1), 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.8, 0.85, 1, rnd.Range(0.2, 0.7));
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, 0.4, 0.45, 0.55);
  cairo_rectangle(cr, 36, 86, 604, 4);
  cairo_rectangle(cr, 36, 440, 604, 4);
  cairo_rectangle(cr, 36, 86, 4, 358);
  cairo_fill(cr);
  // a level: every kind once, then a few rows of plain bricks
  for (int c = 0; c < 13; ++c)
    for (int r = 0; r < 11; ++r) {
      int kind = r * 13 + c + 1;
      // Numbers past 90 fold back into the first 40 kinds: r = 7, c = 0 gives 92, which becomes 1
      // + 7 = 8.
      if (kind > 90) kind = 1 + (c + r) % 40;
      if ((c + r) % 7 == 6) continue;
      int col = (kind - 1) % 10;
      // Kinds 1-40 lie ten to a row in rows 0-3, 41-50 take one of rows 4-8 by column, and 51-90
      // fill rows 9-12. Kind 57 (r = 4, c = 4) gets col 6 and row 5 + 4 = 9, so it is cut from
      // (120, 270).
      int row = kind <= 40 ? (kind - 1) / 10 : kind <= 50 ? 4 + (c % 5) : (kind - 1) / 10 + 4;
      Blit(cr, "bricks.png", col * 20, row * 30, 20, 30, 50 + 20 * c, 100 + 30 * r);
    }
  Blit(cr, "exploision.png", 20, 60, 20, 30, 50 + 20 * 3, 100 + 30 * 5);
  // The 45 x 41 frame is centred on a 20 x 30 brick by moving it back about half the excess, 12
  // and 5.
  Blit(cr, "exploision.png", 40 + 45 * 3, 41 * 3, 45, 41, 50 + 20 * 6 - 12, 100 + 30 * 6 - 5);
  // paddle with its laser gun, a second paddle showing the other attachments
  Blit(cr, "paddle.png", 12, 0, 12, 80, 584, 220);
  Blit(cr, "paddle.png", 0, 380, 32, 50, 584 - 15, 235);
  Blit(cr, "bullets.png", 0, 40, 584 - 320, 20, 320, 246);
  Blit(cr, "paddle.png", 0, 140, 12, 50, 584, 110);
  Blit(cr, "paddle.png", 0, 430, 36, 50, 584 - 12, 110);
  Blit(cr, "paddle.png", 24, 0, 12, 110, 560, 320);
  Blit(cr, "paddle.png", 0, 280, 21, 50, 560, 350);
  Blit(cr, "paddle.png", 48, 30, 30, 30, 572, 360);
  // balls of each mode and size, with trails
  const int d[5] = {12, 20, 24, 32, 40};
  // Running sums of d: 12, 32, 56, 88. Adding the last 40 gives 128, the height of one mode's
  // block, so the two arrays must change together.
  const int rows[5] = {0, 12, 32, 56, 88};
  for (int m = 0; m < 3; ++m)
    for (int s = 0; s < 5; ++s) {
      double x = 340 + s * 45, y = 110 + m * 60;
      for (int k = 0; k < 4; ++k)
        Blit(cr, "fb.png", 12 * m, 12 * (k + 1), 12, 12, x + d[s] / 2 + 6 + k * 7, y + d[s] / 2 - 6);
      Blit(cr, "balls.png", d[s] * s, 128 * m + rows[s], d[s], d[s], x, y);
    }
  for (int k = 0; k < 8; ++k) Blit(cr, "vector.png", 4 * (k % 5), 0, 4, 4, 420 - k * 15, 300 - k * 6);
  // capsules with their auras
  for (int k = 0; k < 15; ++k) {
    double x = 330 + (k % 5) * 48, y = 300 + (k / 5) * 46;
    Blit(cr, "bonuses.png", 36 * (k % 15), 36 * k, 36, 36, x, y);
    bool bad = k == 2 || k == 4 || k == 11;
    // The 60 px aura surrounds the 36 px capsule evenly, hence the offset of (60 - 36) / 2 = 12.
    Blit(cr, "bonuses_aura.png", bad ? 0 : 60, 0, 60, 60, x - 12, y - 12);
  }
  for (int k = 0; k < 3; ++k) Blit(cr, "bonuses_small.png", 0, 24 * (k + 5), 24, 24, 532 + 24 * k, 448);
  Blit(cr, "bullets.png", 54 * 3, 0, 54, 20, 500, 160);
  Blit(cr, "bullets.png", 54 * 5, 20, 54, 20, 500, 190);
  Blit(cr, "bricksmovbullets.png", 0, 0, 20, 20, 330, 420);
  Blit(cr, "bricksmovbullets.png", 20, 20, 20, 20, 360, 420);
  Blit(cr, "monster_ufo.png", 0, 0, 64, 48, 250, 40);
  Blit(cr, "monster_eye.png", 0, 0, 32, 32, 330, 50);
  Blit(cr, "monster_copter.png", 0, 0, 64, 48, 380, 40);
  Blit(cr, "monster_fighter.png", 0, 0, 64, 48, 450, 40);
  Blit(cr, "monster_patrol.png", 0, 0, 64, 48, 40, 40);
  Blit(cr, "monster_hand.png", 64 * 4, 0, 64, 48, 120, 40);
  Blit(cr, "monster_stone1.png", 0, 0, 32, 24, 190, 50);
  Blit(cr, "monster_stone2.png", 0, 0, 32, 24, 220, 50);
  Blit(cr, "monster_turbine.png", 0, 0, 32, 32, 520, 50);
  Blit(cr, "monster_blackhole.png", 0, 0, 64, 48, 560, 40);
  Blit(cr, "monster_wreckage2.png", 64 * 3, 0, 64, 48, 0, 0);
  Blit(cr, "exploision.png", 40, 41 * 2, 45, 41, 600, 0);
  // Written directly instead of through Save, which would add the scene to the kept sheets.
  assetgen::WritePng(path, scene.Surface());
}

void WritePreview(const std::string& path)
{
  // Shelf packing of the sheets at twice their size, in the order they were drawn.
  const int scale = 2, pad = 16, maxWidth = 2200;
  int x = pad, y = pad, shelf = 0, width = 0;
  std::vector<std::pair<int, int>> spots;
  for (const PreviewItem& item : previewItems) {
    int w = cairo_image_surface_get_width(item.surface) * scale;
    int h = cairo_image_surface_get_height(item.surface) * scale + 14;
    // Starts a new shelf when the right margin would be crossed. With sheets 600 wide after
    // scaling, x runs 16, 632, 1248, and at 1864 the fourth wraps. The x > pad test lets an
    // overwide sheet stay on an empty shelf, and width then grows to fit it.
    if (x + w + pad > maxWidth && x > pad) {
      x = pad;
      y += shelf + pad;
      shelf = 0;
    }
    spots.push_back({x, y});
    x += w + pad;
    width = std::max(width, x);
    shelf = std::max(shelf, h);
  }
  // With no kept sheets this still gives a valid 64 x 32 canvas.
  CCanvas sheet(std::max(width, 64), y + shelf + pad);
  cairo_t* cr = sheet.Cr();
  cairo_set_source_rgb(cr, 0.05, 0.05, 0.10);
  cairo_paint(cr);
  for (size_t i = 0; i < previewItems.size(); ++i) {
    const PreviewItem& item = previewItems[i];
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0.8, 0.8, 0.9);
    cairo_move_to(cr, spots[i].first, spots[i].second + 10);
    cairo_set_font_size(cr, 11);
    cairo_show_text(cr, item.name.c_str());
    // The 14 px skipped here hold the name and were already added to h during packing.
    cairo_translate(cr, spots[i].first, spots[i].second + 14);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, item.surface, 0, 0);
    // The filter belongs to the source pattern, so it has to be set after each
    // cairo_set_source_surface. Nearest keeps the doubled pixels sharp.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    // Drops the reference taken in Save. The pointers in the list may not be used after this loop,
    // which is why it is cleared next.
    cairo_surface_destroy(item.surface);
  }
  previewItems.clear();
  sheet.Save(path);
}

// The clip takes in whatever path is pending, so the current path should be empty here. The
// context must outlive the cell.
CCell::CCell(cairo_t* c, double x, double y, double w, double h) : cr(c)
{
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
}

// cairo_restore undoes the latest save, so nested cells must end in reverse order and saves made
// inside a cell must be balanced.
CCell::~CCell() { cairo_restore(cr); }

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
  // Keeps opposite corners from overlapping: a 40 x 10 box asked for radius 8 gets 5.
  r = std::min(r, std::min(w, h) / 2);
  // Without a new sub-path, the first arc would be joined by a line to any earlier current point.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// Reads 2 * points doubles from xy and needs at least one point.
void Polygon(cairo_t* cr, const double* xy, int points)
{
  cairo_move_to(cr, xy[0], xy[1]);
  for (int i = 1; i < points; ++i) cairo_line_to(cr, xy[2 * i], xy[2 * i + 1]);
  cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int n,
              double turn)
{
  for (int i = 0; i < 2 * n; ++i) {
    // Vertices are half a point apart, alternating outer and inner: n = 5 gives ten of them, 36
    // degrees apart.
    double a = turn + i * M_PI / n - M_PI / 2;
    double r = (i % 2) ? rInner : rOuter;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void SpiralPath(cairo_t* cr, double cx, double cy, double r, double turn, double turns)
{
  // Discards any pending path, unlike the other shape builders, which add to it.
  cairo_new_path(cr);
  for (int i = 0; i <= 40; ++i) {
    double s = i / 40.0;
    double a = turn + s * turns * 2 * M_PI;
    // The radius grows evenly from 0.12 r to r, reaching 0.56 r halfway, so the centre stays open.
    double rr = r * (0.12 + 0.88 * s);
    double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
}

void HexagonPath(cairo_t* cr, double cx, double cy, double r, double turn)
{
  for (int i = 0; i < 6; ++i) {
    double a = turn + i * M_PI / 3;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha)
{
  if (r <= 0) return;
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  // All stops share one colour and only alpha drops, so the edge fades without darkening. An alpha
  // of 0.8 is down to 0.44 at 35% of the radius.
  AddStop(p, 0, c, alpha);
  AddStop(p, 0.35, c, alpha * 0.55);
  AddStop(p, 1, c, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void Sphere(cairo_t* cr, double cx, double cy, double r, Rgb base, double alpha)
{
  // The small highlight circle reaches about 0.58 r from the centre, so it stays inside the outer
  // one and the gradient covers the whole disc.
  cairo_pattern_t* p =
      cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r);
  AddStop(p, 0, Lighter(base, 0.85), alpha);
  AddStop(p, 0.35, base, alpha);
  AddStop(p, 0.85, Darker(base, 0.55), alpha);
  AddStop(p, 1, Darker(base, 0.75), alpha);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Adds a seven-point outline to the path; the caller fills it. From (0, 0) to (10, 0) with head 4
// and width 2, the shaft runs at y = 1 and -1 up to x = 6, where the head flares to 3 and -3.
void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1, double head,
           double width)
{
  double dx = x1 - x0, dy = y1 - y0;
  double len = std::sqrt(dx * dx + dy * dy);
  // Coinciding ends have no direction, and the division below would be by zero.
  if (len <= 0) return;
  dx /= len;
  dy /= len;
  double nx = -dy, ny = dx;
  double bx = x1 - dx * head, by = y1 - dy * head;
  double hw = width / 2, hh = head * 0.75;
  double pts[] = {x0 + nx * hw, y0 + ny * hw, bx + nx * hw, by + ny * hw,
                  bx + nx * hh, by + ny * hh, x1,           y1,
                  bx - nx * hh, by - ny * hh, bx - nx * hw, by - ny * hw,
                  x0 - nx * hw, y0 - ny * hw};
  Polygon(cr, pts, 7);
}

void BrushedMetal(cairo_t* cr, double x, double y, double w, double h, Rgb base,
                  unsigned seed)
{
  assetgen::AssetRandom rnd(seed);
  cairo_save(cr);
  // The caller's path becomes the clip for the streaks and is kept for the gradient fill, which
  // then consumes it. The box arguments only place the gradient and streaks.
  cairo_clip_preserve(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w * 0.4, y + h);
  AddStop(p, 0, Lighter(base, 0.45));
  AddStop(p, 0.45, base);
  AddStop(p, 0.55, Darker(base, 0.15));
  AddStop(p, 1, Darker(base, 0.45));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 0.6);
  for (double yy = y + 0.5; yy < y + h; yy += 1.0) {
    double v = rnd.Range(-1, 1);
    // The sign picks a light or dark streak and the size its strength: -0.5 gives black at alpha
    // 0.06.
    SetColour(cr, v > 0 ? Rgb{1, 1, 1} : Rgb{0, 0, 0}, std::fabs(v) * 0.12);
    cairo_move_to(cr, x + rnd.Range(0, w * 0.3), yy);
    cairo_line_to(cr, x + w - rnd.Range(0, w * 0.3), yy);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

}  // namespace sprites
