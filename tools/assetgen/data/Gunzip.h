// A small gzip reader for the compressed console fonts the scroller font is
// taken from. Decodes stored, fixed and dynamic Huffman deflate blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// Decompresses the first member of a gzip stream. Returns false (with a reason
// in error) on a malformed or truncated stream or a CRC/length mismatch.
bool Gunzip(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, std::string& error);

// Raw deflate data (no gzip header); pos is left just past the final block.
bool Inflate(const std::vector<uint8_t>& in, size_t& pos, std::vector<uint8_t>& out,
             std::string& error);

}  // namespace datagen
