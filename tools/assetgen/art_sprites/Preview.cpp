// Review aids for the sprite sheets: the contact sheet of every sheet saved
// and a mock playfield built from them.
#include "Sheets.h"

#include "common/AssetIO.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace sprites {

namespace {

// Keeps the finished sheets in memory and composes two pictures from them. SaveSheet writes each
// PNG and, once EnablePreview has been called, also adds the sheet to a shared list.
// WriteScenePreview looks sheets up there by file name and copies single sprites out of them,
// while WritePreview lays out all of them and then releases them and empties the list. The order
// is therefore EnablePreview, the drawing of the sheets, WriteScenePreview, WritePreview; a scene
// written after the list is emptied shows only its backdrop and walls.
struct PreviewItem {
  std::string name;
  // The list entry owns one reference, which WritePreview gives up. Copying the struct does not
  // add another.
  cairo_surface_t* surface;
};

bool previewOn = false;
std::vector<PreviewItem> previewItems;

}  // namespace

void SaveSheet(const CCanvas& sheet, const std::string& path)
{
  sheet.SavePng(path);
  if (previewOn) {
    // Either kind of slash ends the folder part. Without one, find_last_of gives npos, and adding
    // 1 wraps to 0, so the whole path is the name.
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    // The extra reference keeps the pixels alive after the caller's canvas is gone. They are
    // shared, not copied.
    previewItems.push_back({name, cairo_surface_reference(sheet.Image())});
  }
}

void EnablePreview() { previewOn = true; }

namespace {

// Returns a borrowed surface, valid until WritePreview runs, or null if no sheet has that name.
// The first match wins.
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
  // A sheet that was not kept is skipped, so the scene can be built from a partial set.
  if (!s) return;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  // The offset puts sheet pixel (sx, sy) at (x, y), and the clip hides the rest of the sheet. The
  // engine at (0, 280) drawn to (560, 350) gives an offset of (560, 70).
  cairo_set_source_surface(cr, s, x - sx, y - sy);
  cairo_paint(cr);
  // Restoring also removes the clip; clips only ever shrink, so later sprites would otherwise
  // vanish.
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
      if (kind > 90) kind = 1 + (c + r) % 40;
      // Leaves diagonal gaps through which the backdrop shows.
      if ((c + r) % 7 == 6) continue;
      int col = (kind - 1) % 10;
      // Maps a kind to its sheet row, ten kinds to a row. Kinds 41 to 50 have five rows, 4 to 8,
      // chosen here by column, which pushes later kinds down by four: kind 45 at c = 5 uses row 4,
      // and kind 61 uses row 10.
      int row = kind <= 40 ? (kind - 1) / 10 : kind <= 50 ? 4 + (c % 5) : (kind - 1) / 10 + 4;
      Blit(cr, "bricks.png", col * 20, row * 30, 20, 30, 50 + 20 * c, 100 + 30 * r);
    }
  Blit(cr, "exploision.png", 20, 60, 20, 30, 50 + 20 * 3, 100 + 30 * 5);
  // Shifting by 12 and 5 centres the 45 x 41 burst on a 20 x 30 brick.
  Blit(cr, "exploision.png", 40 + 45 * 3, 41 * 3, 45, 41, 50 + 20 * 6 - 12, 100 + 30 * 6 - 5);
  // paddle with its laser gun, a second paddle showing the other attachments
  Blit(cr, "paddle.png", 12, 0, 12, 80, 584, 220);
  // The gun is shifted left by 15 so that its clamps surround the paddle, and down by 15 to centre
  // 50 pixels on 80.
  Blit(cr, "paddle.png", 0, 380, 32, 50, 584 - 15, 235);
  Blit(cr, "bullets.png", 0, 40, 584 - 320, 20, 320, 246);
  Blit(cr, "paddle.png", 0, 140, 12, 50, 584, 110);
  // The ice is translucent and must follow the paddle it covers.
  Blit(cr, "paddle.png", 0, 430, 36, 50, 584 - 12, 110);
  Blit(cr, "paddle.png", 24, 0, 12, 110, 560, 320);
  Blit(cr, "paddle.png", 0, 280, 21, 50, 560, 350);
  Blit(cr, "paddle.png", 48, 30, 30, 30, 572, 360);
  // balls of each mode and size, with trails
  const int d[5] = {12, 20, 24, 32, 40};
  // Each offset is the sum of the smaller diameters. All five add up to 128, the step between
  // modes.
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
    // The aura is 24 pixels larger than the capsule, hence the shift by 12.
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
  scene.SavePng(path);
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
    // Starts a new shelf when the sheet would cross the limit. The second test lets an overwide
    // sheet stay on an empty shelf and widen the canvas instead. Two 540-pixel sheets do not fit
    // side by side: 1112 + 1080 + 16 is 2208.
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
  // With no sheets kept this still gives a valid 64 x 32 canvas.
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
    // The label comes before the scaling, so its text is not doubled.
    cairo_translate(cr, spots[i].first, spots[i].second + 14);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, item.surface, 0, 0);
    // The filter belongs to the current source, so it is set after it. Nearest keeps the enlarged
    // pixels sharp.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(item.surface);
  }
  // The surfaces have been released, so the pointers must not stay in the list.
  previewItems.clear();
  sheet.SavePng(path);
}

}  // namespace sprites
