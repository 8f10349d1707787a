// brixar-art-preview PAKDIR OUT.png: a contact sheet of every PNG and JPEG
// pack member, each scaled to fit its cell over a checkerboard (so
// transparency shows) and labelled with its name and size.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>  // needs size_t and FILE first

namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// libjpeg hands back only a pointer to mgr, and OnJpegError casts it to the whole struct to reach
// jump. That cast holds only while mgr is the first member.
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default handler ends the process.
// Jumping back into LoadJpeg turns a damaged JPEG into one unreadable cell instead.
void OnJpegError(j_common_ptr info)
{
  longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Decodes a JPEG into an opaque ARGB32 surface; null on failure.
cairo_surface_t* LoadJpeg(const std::string& path)
{
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  // Volatile because it is assigned after setjmp and read after the longjmp; an ordinary local
  // would have an indeterminate value there.
  cairo_surface_t* volatile out = nullptr;
  // The first call returns 0 and falls through. A decoding error lands here again with 1, and this
  // branch releases whatever had been set up by then.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    if (out) cairo_surface_destroy(out);
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, f);
  jpeg_read_header(&info, TRUE);
  // Has to sit between jpeg_read_header, which picks a default, and jpeg_start_decompress, which
  // acts on it. The three bytes per pixel in row depend on it.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const int w = info.output_width, h = info.output_height;
  out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  unsigned char* data = cairo_image_surface_get_data(out);
  const int stride = cairo_image_surface_get_stride(out);
  std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
  while (info.output_scanline < info.output_height) {
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    const int y = info.output_scanline;
    unsigned char* rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    // The stride counts bytes, so the row address is worked out before the cast. Each pixel is one
    // native-endian word with alpha on top: bytes 12 34 56 (hex) become FF123456.
    uint32_t* dst = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x)
      dst[x] = 0xFF000000u | (row[x * 3] << 16) | (row[x * 3 + 1] << 8) | row[x * 3 + 2];
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(f);
  // Cairo has to be told that the pixels were changed behind its back.
  cairo_surface_mark_dirty(out);
  return out;
}

bool EndsWith(const std::string& s, const char* tail)
{
  // The length test comes first so that the subtraction cannot wrap on a name shorter than the
  // tail. The match is case-sensitive.
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PAKDIR OUT.png\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(argv[1], ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && (EndsWith(name, ".png") || EndsWith(name, ".jpg")))
      names.push_back(name);
  }
  if (ec) {
    std::fprintf(stderr, "art-preview: cannot read %s\n", argv[1]);
    return 1;
  }
  std::sort(names.begin(), names.end());

  const int columns = 4, cellW = 340, cellH = 280, pad = 10, labelH = 18;
  // Rounds up: 9 names give (9 + 3) / 4 = 3 rows. An empty folder still gets one row.
  const int rows = std::max<int>(1, (static_cast<int>(names.size()) + columns - 1) / columns);
  SurfacePtr sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * cellW, rows * cellH),
                   cairo_surface_destroy);
  cairo_t* cr = cairo_create(sheet.get());
  cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 12);

  int failed = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string path = std::string(argv[1]) + "/" + names[i];
    // The two loaders fail differently: cairo returns a surface in an error state, LoadJpeg
    // returns null. Both are tested below.
    cairo_surface_t* raw = EndsWith(names[i], ".png") ? cairo_image_surface_create_from_png(path.c_str())
                                                      : LoadJpeg(path);
    SurfacePtr img(raw, cairo_surface_destroy);
    const double x0 = (i % columns) * cellW + pad, y0 = (i / columns) * cellH + pad;
    const double boxW = cellW - 2 * pad, boxH = cellH - 2 * pad - labelH;
    char label[256];
    if (!raw || cairo_surface_status(raw) != CAIRO_STATUS_SUCCESS) {
      std::snprintf(label, sizeof label, "%s  (unreadable)", names[i].c_str());
      ++failed;
    } else {
      const int w = cairo_image_surface_get_width(raw), h = cairo_image_surface_get_height(raw);
      std::snprintf(label, sizeof label, "%s  %dx%d", names[i].c_str(), w, h);
      // Long strips (font sheets, monster frames) are cut into segments
      // stacked in the cell: pick the count that shows them largest.
      int bestN = 1;
      double scale = 0;
      const double gap = 4;
      // Example: a 1024 x 32 strip fits at 0.31 in one piece, but cut into 4 pieces of 256 it
      // reaches 1.25, floored to 1. Later counts gain nothing, so 4 stays.
      for (int n = 1; n <= 24; ++n) {
        const double segW = std::ceil(double(w) / n);
        double sc = std::min(boxW / segW, (boxH - gap * (n - 1)) / (double(h) * n));
        if (sc >= 1.0) sc = std::min(4.0, std::floor(sc));
        // Another cut must gain over 5 percent, so near ties keep fewer segments.
        if (sc > scale * 1.05) {
          scale = sc;
          bestN = n;
        }
      }
      // Rounded up, so the last segment may be narrower: 1000 pixels in 3 give 334, 334 and 332.
      const int segW = (w + bestN - 1) / bestN;
      const double dw = segW * scale, dh = h * scale * bestN + gap * (bestN - 1);
      const double dx = std::floor(x0 + (boxW - dw) / 2), dy = std::floor(y0 + (boxH - dh) / 2);
      for (int k = 0; k < bestN; ++k) {
        const double sy = dy + k * (h * scale + gap);
        const int sx = k * segW, sw = std::min(segW, w - sx);
        for (int cy = 0; cy < h * scale; cy += 8)
          for (int cx = 0; cx < sw * scale; cx += 8) {
            const bool odd = ((cx / 8) + (cy / 8)) % 2;
            cairo_set_source_rgb(cr, odd ? 0.3 : 0.22, odd ? 0.3 : 0.22, odd ? 0.34 : 0.26);
            cairo_rectangle(cr, dx + cx, sy + cy, std::min(8.0, sw * scale - cx),
                            std::min(8.0, h * scale - cy));
            cairo_fill(cr);
          }
        // The whole image is shifted left by the segment's start and the clip hides the rest. Save
        // and restore keep clip and scale from piling up over segments.
        cairo_save(cr);
        cairo_rectangle(cr, dx, sy, sw * scale, h * scale);
        cairo_clip(cr);
        cairo_translate(cr, dx - sx * scale, sy);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, raw, 0, 0);
        // The filter belongs to the source pattern, so it must follow cairo_set_source_surface.
        cairo_pattern_set_filter(cairo_get_source(cr),
                                 scale >= 1.0 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
      }
    }
    cairo_set_source_rgb(cr, 0.9, 0.92, 1.0);
    cairo_move_to(cr, x0, y0 + boxH + 14);
    cairo_show_text(cr, label);
  }
  cairo_destroy(cr);
  if (cairo_surface_write_to_png(sheet.get(), argv[2]) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "art-preview: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("art-preview: %zu images, %d unreadable -> %s\n", names.size(), failed, argv[2]);
  // Unreadable images do not stop the sheet from being written, but they do make the exit status
  // 1.
  return failed ? 1 : 0;
}
