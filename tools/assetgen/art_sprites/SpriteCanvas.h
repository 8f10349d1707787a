// Drawing helpers for the playfield sprite sheets: an owned cairo surface,
// colours, and the small shapes (bevels, glows, arrows) every sheet uses.
#pragma once

#include <cairo.h>

#include <string>

namespace sprites {

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double t);  // towards white
Rgb Darker(Rgb c, double t);   // towards black

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

// A transparent ARGB32 sheet with its drawing context; both freed on scope exit.
class CCanvas {
public:
  CCanvas(int width, int height);
  virtual ~CCanvas();
  CCanvas(const CCanvas&) = delete;
  CCanvas& operator=(const CCanvas&) = delete;

  cairo_t* Cr() const { return cr; }
  cairo_surface_t* Surface() const { return surface; }
  int Width() const { return width; }
  int Height() const { return height; }
  void Save(const std::string& path) const;

private:
  int width, height;
  cairo_surface_t* surface;
  cairo_t* cr;
};

// Restricts drawing to one cell and moves the origin to its corner.
class CCell {
public:
  CCell(cairo_t* cr, double x, double y, double w, double h);
  virtual ~CCell();

private:
  cairo_t* cr;
};

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Polygon(cairo_t* cr, const double* xy, int points);
// Star with n points between the two radii, first point straight up after `turn` radians.
void StarPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int n,
              double turn);
// Open spiral from the centre outwards, `turns` full turns.
void SpiralPath(cairo_t* cr, double cx, double cy, double r, double turn, double turns);
void HexagonPath(cairo_t* cr, double cx, double cy, double r, double turn);
// Soft radial light that fades to nothing at radius r.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);
// Glossy sphere lit from the top left.
void Sphere(cairo_t* cr, double cx, double cy, double r, Rgb base, double alpha = 1.0);
// Arrow from (x0, y0) to (x1, y1) with a filled head.
void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1, double head,
           double width);
// Brushed-metal fill of the current path (horizontal streaks from a fixed seed).
void BrushedMetal(cairo_t* cr, double x, double y, double w, double h, Rgb base,
                  unsigned seed);

double Clamp01(double v);

// Review aid: when enabled, every saved sheet is also kept for a contact sheet
// (scaled 2x on a dark backdrop) written by WritePreview.
void EnablePreview();
void WritePreview(const std::string& path);
// A mock 640 x 480 playfield built from the kept sheets, to judge them at 1:1.
void WriteScenePreview(const std::string& path);

}  // namespace sprites
