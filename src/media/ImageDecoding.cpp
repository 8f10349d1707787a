// PNG pictures of 8-bit RGB or RGBA are decoded by libpng straight into the
// display's alpha format (its byte order, alpha 255 where the file has
// none); everything else goes through SDL_image and the display conversion.
// Either way a picture comes out exactly as SDL_DisplayFormatAlpha would
// have made it.
#include "media/ImageDecoding.h"

#include <SDL_image.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "media/SpriteBlend.h"

namespace {

SDL_Surface* NewSpriteSurface(int w, int h)
{
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
  if (s) SDL_SetAlpha(s, SDL_SRCALPHA, 255);
  return s;
}

// Whether the display's alpha format is the one the direct decoding makes.
// Asked once per video mode, on the main thread.
bool directDecoding = false;

bool DisplayAlphaIsSpriteFormat()
{
  if (OpenGlActive()) return true;  // its conversion is to this format
  if (!ScreenSurface) return false;
  SurfacePtr one(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0));
  if (!one) return false;
  SurfacePtr converted(SDL_DisplayFormatAlpha(one.get()));
  return converted && IsSpriteFormat(converted->format);
}

Uint32 BigEndian32(const uint8_t* p)
{
  return (static_cast<Uint32>(p[0]) << 24) | (static_cast<Uint32>(p[1]) << 16) | (static_cast<Uint32>(p[2]) << 8) | p[3];
}

// Colour type 6 (RGBA) or 2 (RGB without a transparent colour), 8 bits.
bool PlainTrueColourPng(const std::vector<uint8_t>& bytes, int& w, int& h, bool& hasAlpha)
{
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (bytes.size() < 33 || std::memcmp(bytes.data(), signature, 8) != 0) return false;
  if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
  const Uint32 width = BigEndian32(&bytes[16]), height = BigEndian32(&bytes[20]);
  const int depth = bytes[24], colour = bytes[25];
  if (width == 0 || height == 0 || width > 16384 || height > 16384 || depth != 8) return false;
  if (colour != 6 && colour != 2) return false;
  if (colour == 2) {
    // A transparent colour makes SDL_image key it out; leave that file to it.
    size_t at = 8;
    while (at + 8 <= bytes.size()) {
      const Uint32 length = BigEndian32(&bytes[at]);
      const uint8_t* type = &bytes[at + 4];
      if (std::memcmp(type, "tRNS", 4) == 0) return false;
      if (std::memcmp(type, "IDAT", 4) == 0) break;
      if (length > bytes.size() - at - 8) return false;
      at += 12 + static_cast<size_t>(length);
    }
  }
  w = static_cast<int>(width);
  h = static_cast<int>(height);
  hasAlpha = colour == 6;
  return true;
}

struct PngReader {
  const std::vector<uint8_t>* bytes;
  size_t at;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t count)
{
  PngReader* r = static_cast<PngReader*>(png_get_io_ptr(png));
  if (r->bytes->size() - r->at < count) png_error(png, "truncated");
  std::memcpy(out, r->bytes->data() + r->at, count);
  r->at += count;
}

void PngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarned(png_structp, png_const_charp) {}

// libpng's part on its own, so that no C++ object lives across its jump.
bool ReadPngRows(const std::vector<uint8_t>* bytes, png_bytep* rows, png_uint_32 w, png_uint_32 h, bool hasAlpha)
{
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFailed, PngWarned);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngReader reader = {bytes, 0};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, ReadPngBytes);
  png_read_info(png, info);
  if (png_get_image_width(png, info) != w || png_get_image_height(png, info) != h) png_error(png, "size");
  // Blue, green, red, alpha in memory: the display's 32-bit alpha format.
  png_set_bgr(png);
  if (!hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "row");
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Decodes a plain PNG into a new surface; nullptr when this could not (the
// caller then leaves the file to SDL_image, which says why).
SDL_Surface* DecodePngDirectly(const std::vector<uint8_t>& bytes)
{
  int w = 0, h = 0;
  bool hasAlpha = false;
  if (!PlainTrueColourPng(bytes, w, h, hasAlpha)) return nullptr;
  SurfacePtr surface(NewSpriteSurface(w, h));
  if (!surface || SDL_MUSTLOCK(surface.get())) return nullptr;
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) rows[y] = static_cast<png_bytep>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
  if (!ReadPngRows(&bytes, rows.data(), static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), hasAlpha)) return nullptr;
  return surface.release();
}

// A 24-bit RGB or 32-bit RGBA picture (the byte orders SDL_image gives)
// turned into the display's alpha format; nullptr for any other layout.
SDL_Surface* RepackDecoded(SDL_Surface* decoded)
{
  const SDL_PixelFormat* f = decoded->format;
  const bool rgb = f->BytesPerPixel == 3 && f->Rmask == 0x0000FF && f->Gmask == 0x00FF00 && f->Bmask == 0xFF0000;
  const bool rgba = f->BytesPerPixel == 4 && f->Rmask == 0x000000FF && f->Gmask == 0x0000FF00 &&
                    f->Bmask == 0x00FF0000 && f->Amask == 0xFF000000;
  if ((!rgb && !rgba) || (decoded->flags & SDL_SRCCOLORKEY) || SDL_MUSTLOCK(decoded)) return nullptr;
  SurfacePtr out(NewSpriteSurface(decoded->w, decoded->h));
  if (!out || SDL_MUSTLOCK(out.get())) return nullptr;
  for (int y = 0; y < decoded->h; ++y) {
    const Uint8* in = static_cast<const Uint8*>(decoded->pixels) + static_cast<size_t>(y) * decoded->pitch;
    Uint32* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + static_cast<size_t>(y) * out->pitch);
    for (int x = 0; x < decoded->w; ++x, in += f->BytesPerPixel) {
      const Uint32 a = rgba ? in[3] : 0xFFu;
      to[x] = (a << 24) | (static_cast<Uint32>(in[0]) << 16) | (static_cast<Uint32>(in[1]) << 8) | in[2];
    }
  }
  return out.release();
}

}  // namespace

void ChooseImageDecoding() { directDecoding = DisplayAlphaIsSpriteFormat(); }

void DecodeMember(const char* name, DecodedImage& out)
{
  std::vector<uint8_t> bytes;
  out.read = ResourcePack.ReadMemberQuietly(name, bytes);
  if (out.read != CResourcePack::MemberRead::Ok) return;
  if (directDecoding) {
    out.image.reset(DecodePngDirectly(bytes));
    if (out.image) {
      out.opaque = AllOpaque(out.image.get());
      return;
    }
  }
  SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  SurfacePtr decoded(rw ? IMG_Load_RW(rw, 1) : nullptr);
  if (!decoded) {
    out.error = IMG_GetError();
    return;
  }
  if (directDecoding) out.image.reset(RepackDecoded(decoded.get()));
  if (out.image) out.opaque = AllOpaque(out.image.get());
  else out.decoded = std::move(decoded);
}

SurfacePtr FinishImage(const char* name, DecodedImage& d)
{
  CResourcePack::PrintMemberRead(name, d.read);
  if (d.read != CResourcePack::MemberRead::Ok) return nullptr;
  if (!d.image && d.decoded) {
    d.image = ConvertToDisplayAlpha(d.decoded.get());
    d.decoded.reset();
    if (!d.image) d.error = SDL_GetError();
    d.opaque = d.image && AllOpaque(d.image.get());
  }
  if (!d.image) {
    printf("  --%s\n", d.error.c_str());
    return nullptr;
  }
  if (d.opaque) NoteOpaque(d.image.get());
  printf(" done.\n");
  return std::move(d.image);
}
