/*
 * Draws pattern records as small playing fields, six to a row, on one image and writes it as a
 * PNG. Each cell's kind picks a 20 x 30 sprite from the brick sheet, which is painted through a
 * clip at the cell's place. Bytes after the last whole record are not drawn.
 */
#include "LevelSheet.h"

#include "LevelGrid.h"

#include "common/AssetIO.h"

#include <cairo.h>

#include <cstdio>

namespace datagen {

bool RenderLevelSheet(const std::vector<uint8_t>& patterns, const std::string& bricksPng,
                      const std::string& outPng, bool composed, std::string& error)
{
  cairo_surface_t* bricks = cairo_image_surface_create_from_png(bricksPng.c_str());
  // Cairo returns a surface object even on failure, so the status tells the outcome and the object
  // still has to be destroyed.
  if (cairo_surface_status(bricks) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(bricks);
    return error = bricksPng + ": cannot be read", false;
  }
  const int count = int(patterns.size() / GridBytes);
  const int across = 6;
  // Rounds up: 13 records need 3 rows.
  const int down = (count + across - 1) / across;
  const int cellW = 300, cellH = 370;  // field 260 x 330 with a margin and a label
  cairo_surface_t* sheet =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, across * cellW, down * cellH);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.08, 0.08, 0.14);
  cairo_paint(cr);
  for (int n = 0; n < count; ++n) {
    // Record 7 goes to column 1, row 1, with its field starting at (320, 400).
    const double ox = (n % across) * cellW + 20, oy = (n / across) * cellH + 30;
    // The far wall on the left, the top and bottom walls, as on the game screen.
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.35);
    // The wall shows 10 pixels at the left, top and bottom; the black field reaches past it on the
    // right, leaving the paddle side open.
    cairo_rectangle(cr, ox - 10, oy - 10, 280, 350);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    cairo_rectangle(cr, ox, oy, 280, 330);
    cairo_fill(cr);
    for (int c = 0; c < GridColumns; ++c) {
      for (int r = 0; r < GridRows; ++r) {
        const int kind = patterns[size_t(n) * GridBytes + size_t(c * GridRows + r)];
        if (kind < 1 || kind > 90)
          continue;
        const int sx = ((kind - 1) % 10) * 20;
        // Kinds from 51 on sit 120 pixels further down the sheet: kind 65 is taken from x 80, y
        // 180 + 120 = 300.
        const int sy = kind <= 50 ? ((kind - 1) / 10) * 30 : ((kind - 1) / 10) * 30 + 120;
        cairo_save(cr);
        cairo_rectangle(cr, ox + 20 * c, oy + 30 * r, 20, 30);
        cairo_clip(cr);
        // Shifts the whole sheet so that the wanted sprite falls on the cell; the clip hides the
        // rest. Without the restore below, successive clips would intersect and later cells would
        // stay blank.
        cairo_set_source_surface(cr, bricks, ox + 20 * c - sx, oy + 30 * r - sy);
        cairo_paint(cr);
        cairo_restore(cr);
      }
    }
    char label[32];
    if (composed)
      std::snprintf(label, sizeof label, "composed %d", n + 1);
    else
      std::snprintf(label, sizeof label, "record %d%s", n, n == 4 || n == 9 ? " (bonus slot)" : "");
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 14);
    cairo_move_to(cr, ox, oy - 14);
    cairo_show_text(cr, label);
  }
  // Only the drawing context goes here; the sheet must live until it has been written.
  cairo_destroy(cr);
  assetgen::WritePng(outPng, sheet);
  cairo_surface_destroy(sheet);
  cairo_surface_destroy(bricks);
  return true;
}

}  // namespace datagen
