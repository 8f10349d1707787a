// The four glyph sheets. Each glyph is rendered with FreeType (through cairo),
// given a one-pixel dark outline so it reads over any backdrop, and placed left
// to right; row 0 marks the glyph columns, opaque magenta between glyphs.
#include "ArtUi.h"

#include "common/AssetIO.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace artui {

const char* const kCharSetA =
    "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "abcdefghijklmnopqrstuvwxyz{|}~";
const char* const kCharSetBig = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!?-%,._:";
const char* const kCharSetB =
    "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
    "abcdefghijklmnopqrstuvwxyz{|}~";

namespace {

struct FontStyle {
  const char* member;
  const char* charSet;
  Face face;
  double pixelSize;
  Rgb top, bottom;  // fill gradient from cap height to baseline
  Rgb outline;
  double outlineAlpha;
  bool crisp;
  double embolden;  // extra stroke width around each outline, 0 for none
  // Balanced glyphs: each one is drawn at the sub-pixel offset that packs its
  // ink into the fewest, firmest columns, and edge columns holding less than
  // `trimInk` pixels' worth of ink are dropped, so round and open sides carry
  // no near-blank column and every glyph sits as tight as its neighbours.
  bool balanced;
  double trimInk;
};

struct GlyphMask {
  int w = 0;                  // ink columns
  int left = 0;               // first ink column in the render canvas
  std::vector<float> alpha;   // canvas rows x w
};

const int kCanvasW = 96, kCanvasH = 96, kBaseline = 64, kPenX = 24;

// Renders one character into an A8 canvas with its pen at (kPenX + dx, kBaseline).
Surface RenderCanvas(const FontStyle& style, char ch, double dx)
{
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_A8, kCanvasW, kCanvasH));
  cairo_t* cr = cairo_create(s.get());
  UseFace(cr, style.face, style.pixelSize, style.crisp);
  char text[2] = {ch, 0};
  cairo_move_to(cr, kPenX + dx, kBaseline);
  if (style.embolden > 0 || style.balanced) {
    // The outline path can sit at any sub-pixel offset; glyph bitmaps cannot.
    cairo_text_path(cr, text);
    if (style.embolden > 0) {
      cairo_set_line_width(cr, style.embolden);
      cairo_fill_preserve(cr);
      cairo_stroke(cr);
    } else {
      cairo_fill(cr);
    }
  } else {
    cairo_show_text(cr, text);
  }
  cairo_destroy(cr);
  cairo_surface_flush(s.get());
  return s;
}

// Copies columns minX..maxX of the canvas into a mask and widens the ink rows.
GlyphMask CutMask(const Surface& s, int minX, int maxX, int& inkTop, int& inkBottom)
{
  const unsigned char* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  GlyphMask m;
  if (maxX < minX) return m;
  m.left = minX;
  m.w = maxX - minX + 1;
  m.alpha.assign(static_cast<size_t>(kCanvasH) * m.w, 0.f);
  for (int y = 0; y < kCanvasH; ++y)
    for (int x = 0; x < m.w; ++x) {
      const unsigned char v = data[y * stride + minX + x];
      m.alpha[y * m.w + x] = v / 255.f;
      if (v > 24) {
        inkTop = std::min(inkTop, y);
        inkBottom = std::max(inkBottom, y);
      }
    }
  return m;
}

GlyphMask RenderPlain(const FontStyle& style, char ch, int& inkTop, int& inkBottom)
{
  Surface s = RenderCanvas(style, ch, 0.0);
  const unsigned char* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  int minX = kCanvasW, maxX = -1;
  for (int y = 0; y < kCanvasH; ++y)
    for (int x = 0; x < kCanvasW; ++x)
      if (data[y * stride + x] > 24) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
  return CutMask(s, minX, maxX, inkTop, inkBottom);
}

GlyphMask RenderBalanced(const FontStyle& style, char ch, int& inkTop, int& inkBottom)
{
  const int kSteps = 8;
  Surface best;
  int bestMin = 0, bestMax = -1;
  double bestScore = 1e9;
  for (int step = 0; step < kSteps; ++step) {
    Surface s = RenderCanvas(style, ch, step / double(kSteps));
    const unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    std::vector<double> column(kCanvasW, 0.0);
    for (int y = 0; y < kCanvasH; ++y)
      for (int x = 0; x < kCanvasW; ++x) column[x] += data[y * stride + x] / 255.0;
    int minX = 0, maxX = kCanvasW - 1;
    double lost = 0.0;
    while (minX <= maxX && column[minX] < style.trimInk) lost += column[minX++];
    while (maxX >= minX && column[maxX] < style.trimInk) lost += column[maxX--];
    if (maxX < minX) continue;
    const double peak = *std::max_element(column.begin() + minX, column.begin() + maxX + 1);
    // Fewest columns first; then the least ink cut away and the firmest edges.
    const double edges = (column[minX] + column[maxX]) / (2.0 * peak);
    const double score = (maxX - minX + 1) + 0.5 * lost / style.trimInk - 0.4 * edges;
    if (score < bestScore) {
      bestScore = score;
      best = std::move(s);
      bestMin = minX;
      bestMax = maxX;
    }
  }
  if (!best) return GlyphMask();
  return CutMask(best, bestMin, bestMax, inkTop, inkBottom);
}

GlyphMask RenderGlyph(const FontStyle& style, char ch, int& inkTop, int& inkBottom)
{
  return style.balanced ? RenderBalanced(style, ch, inkTop, inkBottom)
                        : RenderPlain(style, ch, inkTop, inkBottom);
}

void PutPixel(unsigned char* data, int stride, int x, int y, double r, double g, double b,
              double a)
{
  // cairo keeps premultiplied ARGB in native order (little-endian BGRA).
  uint32_t* p = reinterpret_cast<uint32_t*>(data + y * stride) + x;
  auto c = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
  *p = (c(a) << 24) | (c(r * a) << 16) | (c(g * a) << 8) | c(b * a);
}

void MakeSheet(const std::string& pakDir, const FontStyle& style)
{
  const int count = static_cast<int>(std::strlen(style.charSet));
  std::vector<GlyphMask> glyphs;
  int inkTop = kCanvasH, inkBottom = -1;
  for (int i = 0; i < count; ++i) glyphs.push_back(RenderGlyph(style, style.charSet[i], inkTop, inkBottom));

  // The cap height: the ink of "H", for the fill gradient.
  int capTop = kCanvasH, capBottom = -1;
  RenderGlyph(style, 'H', capTop, capBottom);

  // Rows 1.. hold the glyph band: one outline row above the tallest ink and
  // one below the deepest descender.
  const int firstRow = inkTop - 1;
  const int bandH = inkBottom - inkTop + 3;
  const int height = bandH + 1;
  int width = 0;
  for (const GlyphMask& g : glyphs) width += g.w + 2 + 1;  // outline both sides, marker gap
  Surface sheet = NewSurface(width, height);
  cairo_surface_flush(sheet.get());
  unsigned char* data = cairo_image_surface_get_data(sheet.get());
  const int stride = cairo_image_surface_get_stride(sheet.get());

  int x0 = 0;
  for (const GlyphMask& g : glyphs) {
    const int cellW = g.w + 2;
    auto ink = [&](int cx, int cy) -> double {  // cell coords, cy = canvas row
      int gx = cx - 1;
      if (gx < 0 || gx >= g.w || cy < 0 || cy >= kCanvasH) return 0.0;
      return g.alpha[cy * g.w + gx];
    };
    for (int cx = 0; cx < cellW; ++cx) {
      PutPixel(data, stride, x0 + cx, 0, 0.12, 0.12, 0.12, 1.0);  // glyph column marker
      for (int row = 1; row < height; ++row) {
        const int cy = firstRow + row - 1;
        double a = ink(cx, cy);
        double o = 0.0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            double w = (dx && dy) ? 0.6 : 1.0;
            o = std::max(o, w * ink(cx + dx, cy + dy));
          }
        o = std::min(1.0, o * 1.6) * style.outlineAlpha;
        if (a <= 0.0 && o <= 0.0) continue;
        double t = capBottom > capTop ? (cy - capTop) / double(capBottom - capTop) : 0.5;
        t = std::clamp(t, 0.0, 1.0);
        double fr = style.top.r + (style.bottom.r - style.top.r) * t;
        double fg = style.top.g + (style.bottom.g - style.top.g) * t;
        double fb = style.top.b + (style.bottom.b - style.top.b) * t;
        // Glyph over its outline.
        double outA = a + o * (1 - a);
        double r = (fr * a + style.outline.r * o * (1 - a)) / outA;
        double gg = (fg * a + style.outline.g * o * (1 - a)) / outA;
        double b = (fb * a + style.outline.b * o * (1 - a)) / outA;
        PutPixel(data, stride, x0 + cx, row, r, gg, b, outA);
      }
    }
    PutPixel(data, stride, x0 + cellW, 0, 1.0, 0.0, 1.0, 1.0);  // marker between glyphs
    x0 += cellW + 1;
  }
  cairo_surface_mark_dirty(sheet.get());
  assetgen::WritePng(pakDir + style.member, sheet.get());
}

}  // namespace

void MakeFonts(const std::string& pakDir)
{
  const FontStyle styles[] = {
      {"font_small.png", kCharSetA, Face::SansBold, 10.0, {1.0, 1.0, 1.0}, {0.70, 0.80, 0.96},
       {0.02, 0.03, 0.08}, 0.9, true, 0, false, 0},
      {"font_small2.png", kCharSetA, Face::SansBold, 10.0, {1.0, 0.93, 0.55}, {1.0, 0.62, 0.16},
       {0.06, 0.03, 0.0}, 0.9, true, 0, false, 0},
      {"font_big.png", kCharSetBig, Face::JuraBold, 24.0, {0.92, 1.0, 1.0}, {0.25, 0.78, 1.0},
       {0.0, 0.04, 0.14}, 1.0, true, 0.9, true, 1.0},
      {"font_tutorial.png", kCharSetB, Face::SansBold, 11.0, {1.0, 1.0, 1.0}, {0.86, 0.9, 0.98},
       {0.02, 0.03, 0.1}, 0.9, true, 0, true, 0.6},
  };
  for (const FontStyle& s : styles) MakeSheet(pakDir, s);
}

}  // namespace artui
