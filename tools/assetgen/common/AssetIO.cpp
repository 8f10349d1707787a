/*
 * Saves finished images and sound samples to disk as PNG, JPEG, BMP and WAV. The image writers
 * first pass their cairo surface through ToRgba, which undoes premultiplied alpha, and then hand
 * the pixels to libpng or libjpeg or, for BMP, lay out the bytes themselves. BMP and WAV are built
 * whole in memory with Put16 and Put32 and go out through WriteFileBytes. Parent folders are made
 * before a file is opened, and a failed open, write or close ends the process through Fail.
 */
#include "AssetIO.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace assetgen {

namespace {

[[noreturn]] void Fail(const std::string& what)
{
  std::fprintf(stderr, "assetgen: %s\n", what.c_str());
  std::exit(1);
}

// The error code is dropped here on purpose of control flow: if the folder could not be made, the
// caller's fopen fails and reports the path.
void MakeParent(const std::string& path)
{
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
  }
}

// Straight-alpha RGBA rows from a premultiplied cairo ARGB32 surface.
std::vector<uint8_t> ToRgba(cairo_surface_t* surface, int& w, int& h)
{
  // Pending drawing must reach the pixel memory before it is read directly.
  cairo_surface_flush(surface);
  w = cairo_image_surface_get_width(surface);
  h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  // In other 32-bit formats such as RGB24 the top byte is undefined, so those pixels are taken as
  // opaque.
  bool hasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];
      uint32_t a = hasAlpha ? (p >> 24) & 0xFF : 255;
      uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (a != 0 && a != 255) {
        // Adding a / 2 rounds to nearest. A stored red of 64 at alpha 128 gives (16320 + 64) / 128
        // = 128. The caps below catch a channel that was larger than its alpha.
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
        if (r > 255) r = 255;
        if (g > 255) g = 255;
        if (b > 255) b = 255;
      } else if (a == 0) {
        r = g = b = 0;
      }
      uint8_t* o = &out[(static_cast<size_t>(y) * w + x) * 4];
      o[0] = static_cast<uint8_t>(r);
      o[1] = static_cast<uint8_t>(g);
      o[2] = static_cast<uint8_t>(b);
      o[3] = static_cast<uint8_t>(a);
    }
  }
  return out;
}

}  // namespace

void WriteFileBytes(const std::string& path, const void* data, size_t size)
{
  MakeParent(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) Fail("cannot create " + path);
  // With size 0 the write is skipped and an empty file is left, so data is not read in that case.
  if (size && std::fwrite(data, 1, size, f) != size) Fail("cannot write " + path);
  // Buffered bytes may reach the disk only at close, so a full disk can first show up here.
  if (std::fclose(f) != 0) Fail("cannot close " + path);
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
  WriteFileBytes(path, bytes.data(), bytes.size());
}

void WritePng(const std::string& path, cairo_surface_t* surface)
{
  int w = 0, h = 0;
  std::vector<uint8_t> rgba = ToRgba(surface, w, h);
  MakeParent(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) Fail("cannot create " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to this point, so it must be set before the calls that
  // follow.
  if (setjmp(png_jmpbuf(png))) Fail("libpng failed on " + path);
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Rows stored as they are (no filter) and deflated hard: for these
  // pictures that gives both the smallest files and the quickest decoding,
  // about half the time of the adaptive filters, whose reversal per byte
  // the game would pay for at every start.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, &rgba[static_cast<size_t>(y) * w * 4]);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(f) != 0) Fail("cannot close " + path);
}

void WriteJpeg(const std::string& path, cairo_surface_t* surface, int quality)
{
  int w = 0, h = 0;
  std::vector<uint8_t> rgba = ToRgba(surface, w, h);
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
    // Transparent areas become black; backgrounds are drawn opaque anyway.
    uint32_t a = rgba[i * 4 + 3];
    // Weighting by alpha is the same as laying the picture over black: 200 at alpha 128 becomes
    // 100.
    for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = static_cast<uint8_t>(rgba[i * 4 + c] * a / 255);
  }
  MakeParent(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) Fail("cannot create " + path);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  // The error handler must be in place before jpeg_create_compress, which can already report
  // errors. The standard one prints a message and exits.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // jpeg_write_scanlines advances next_scanline itself, which is what ends this loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &rgb[static_cast<size_t>(cinfo.next_scanline) * w * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  if (std::fclose(f) != 0) Fail("cannot close " + path);
}

namespace {
// Low byte first, as BMP and WAV both require whatever the machine's own byte order; bits above
// the sixteenth are dropped.
void Put16(std::vector<uint8_t>& b, uint32_t v)
{
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v)
{
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
}  // namespace

void WriteBmp24(const std::string& path, cairo_surface_t* surface)
{
  int w = 0, h = 0;
  std::vector<uint8_t> rgba = ToRgba(surface, w, h);
  // BMP rows fill whole groups of four bytes: a width of 5 needs 15 bytes and is rounded up to 16.
  uint32_t rowSize = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
  uint32_t imageSize = rowSize * static_cast<uint32_t>(h);
  std::vector<uint8_t> b;
  b.push_back('B');
  b.push_back('M');
  // The pixels start after 54 bytes of headers, 14 for the file and 40 for the picture; the same
  // 54 is written again below as their offset.
  Put32(b, 54 + imageSize);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(w));
  Put32(b, static_cast<uint32_t>(h));
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);
  Put32(b, imageSize);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  // A positive height in the header means the bottom row comes first. Each pixel goes out as blue,
  // green, red, laid over black.
  for (int y = h - 1; y >= 0; --y) {
    size_t start = b.size();
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      uint32_t a = p[3];
      b.push_back(static_cast<uint8_t>(p[2] * a / 255));
      b.push_back(static_cast<uint8_t>(p[1] * a / 255));
      b.push_back(static_cast<uint8_t>(p[0] * a / 255));
    }
    while (b.size() - start < rowSize) b.push_back(0);
  }
  WriteFileBytes(path, b);
}

void WriteWav16(const std::string& path, const std::vector<int16_t>& samples, int channels,
                int sampleRate)
{
  uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + dataSize);
  for (char c : std::string("RIFF")) b.push_back(static_cast<uint8_t>(c));
  // Counts the bytes after this field: the 44 header bytes less the 8 written up to here, plus the
  // samples.
  Put32(b, 36 + dataSize);
  for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<uint8_t>(c));
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(channels));
  Put32(b, static_cast<uint32_t>(sampleRate));
  // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400. It must agree with the
  // block size on the next line.
  Put32(b, static_cast<uint32_t>(sampleRate * channels * 2));
  Put16(b, static_cast<uint32_t>(channels * 2));
  Put16(b, 16);
  for (char c : std::string("data")) b.push_back(static_cast<uint8_t>(c));
  Put32(b, dataSize);
  for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
  WriteFileBytes(path, b);
}

}  // namespace assetgen
