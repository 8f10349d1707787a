// Writers shared by every asset generator. Everything they write is a pure
// function of the generator's source: no timestamps, no outside randomness.
#pragma once

#include <cairo.h>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Creates parent folders as needed; exits with a message on failure.
void WriteFileBytes(const std::string& path, const void* data, size_t size);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// ARGB32 cairo surface to PNG (8-bit RGBA, straight alpha; unfiltered rows,
// deflate level 9: chosen for decoding speed).
void WritePng(const std::string& path, cairo_surface_t* surface);
// ARGB32 cairo surface to baseline JPEG (alpha dropped), quality 0..100.
void WriteJpeg(const std::string& path, cairo_surface_t* surface, int quality = 92);
// Opaque 24-bit BMP (for the window icon).
void WriteBmp24(const std::string& path, cairo_surface_t* surface);

// 16-bit PCM WAV from interleaved samples.
void WriteWav16(const std::string& path, const std::vector<int16_t>& samples, int channels,
                int sampleRate);

// Deterministic noise for generators (xorshift32).
class AssetRandom {
public:
  explicit AssetRandom(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
  uint32_t Next()
  {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Uniform in [0, 1).
  double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }
  // Uniform in [lo, hi).
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
  uint32_t state;
};

}  // namespace assetgen
