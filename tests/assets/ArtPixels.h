// Reading the built pack's images in the asset tests: decoded with SDL_image
// and converted to one known 32-bit RGBA layout.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <memory>
#include <string>

namespace arttest {

const std::string PakDir = BRIXAR_BINARY_DIR "/assets/pak/";

struct Rgba {
  uint8_t r, g, b, a;
};

struct SdlSurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Image = std::unique_ptr<SDL_Surface, SdlSurfaceFree>;

// The member decoded as SDL_image decodes it for the game.
inline Image Decode(const std::string& member) { return Image(IMG_Load((PakDir + member).c_str())); }

// The member converted to 32-bit RGBA (R in the lowest byte); null when it does not decode.
inline Image DecodeRgba(const std::string& member)
{
  Image raw = Decode(member);
  if (!raw) return nullptr;
  Image probe(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x000000FF, 0x0000FF00, 0x00FF0000,
                                   0xFF000000));
  return Image(SDL_ConvertSurface(raw.get(), probe->format, SDL_SWSURFACE));
}

inline Rgba PixelAt(const SDL_Surface* s, int x, int y)
{
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace arttest
