/*
 * Unpacks a gzip stream held in memory. Gunzip steps over the header, hands the compressed data to
 * Inflate, then compares the trailer's checksum and length with the result. Inflate runs through
 * the blocks with one shared BitReader; both Huffman block kinds only prepare their two tables and
 * leave the decoding to InflateCodes. Output is appended to a single vector, which also serves as
 * the window that back references copy from. Failures return false with a short reason in error,
 * and out may then hold partial data.
 */
#include "Gunzip.h"

#include <algorithm>
#include <array>

namespace datagen {
namespace {

// Longest code deflate allows. Code lengths taken from a stream are symbols below 16, so they stay
// inside the count array.
constexpr int MaxBits = 15;

// Bit reader over the input, least significant bit first as deflate stores it.
struct BitReader {
  const std::vector<uint8_t>& in;
  size_t pos;
  uint32_t bitBuffer = 0;
  int bitCount = 0;
  bool overrun = false;

  // Takes bytes only as they are needed, so fewer than eight bits are left over after a call and
  // pos is the next unread byte. With 2 bits held and 5 wanted, one byte is loaded and 5 bits
  // remain. At the end of the input it returns 0 and sets overrun, which is never cleared, so
  // callers can test it after several reads.
  int Bits(int need)
  {
    uint32_t value = bitBuffer;
    while (bitCount < need) {
      if (pos >= in.size()) {
        overrun = true;
        return 0;
      }
      value |= uint32_t(in[pos++]) << bitCount;
      bitCount += 8;
    }
    bitBuffer = value >> need;
    bitCount -= need;
    return int(value & ((1u << need) - 1));
  }
};

// Canonical Huffman code as counts per length and symbols in code order.
struct Huffman {
  std::array<uint16_t, MaxBits + 1> count{};
  std::vector<uint16_t> symbol;
};

// Builds the decoding table; false when the lengths over-subscribe the code.
// An incomplete code is allowed (a single distance code is legal).
bool BuildHuffman(Huffman& h, const uint8_t* lengths, int n)
{
  h.count.fill(0);
  h.symbol.assign(n, 0);
  for (int s = 0; s < n; ++s)
    h.count[lengths[s]]++;
  // No symbol has a code. The table is accepted, but Decode finds nothing in it and returns -1, so
  // a block without back references can still use it as its distance code.
  if (h.count[0] == n)
    return true;
  // left is the number of codes still free at each length, doubling with every extra bit. Lengths
  // 1, 2, 2 leave 1 and then 0; lengths 1, 1, 1 give 2 - 3 = -1 and are refused.
  int left = 1;
  for (int len = 1; len <= MaxBits; ++len) {
    left <<= 1;
    left -= h.count[len];
    if (left < 0)
      return false;
  }
  // offs[len] is where the symbols of that length start. Lengths {2, 1, 2} for symbols 0 to 2 give
  // the order 1, 0, 2: shorter codes first, equal lengths by symbol number.
  std::array<uint16_t, MaxBits + 1> offs{};
  for (int len = 1; len < MaxBits; ++len)
    offs[len + 1] = offs[len] + h.count[len];
  for (int s = 0; s < n; ++s)
    if (lengths[s] != 0)
      h.symbol[offs[lengths[s]]++] = uint16_t(s);
  return true;
}

// Decodes one symbol; -1 on a code that is not in the table or on overrun.
int Decode(BitReader& br, const Huffman& h)
{
  int code = 0, first = 0, index = 0;
  for (int len = 1; len <= MaxBits; ++len) {
    code |= br.Bits(1);
    if (br.overrun)
      return -1;
    int count = h.count[len];
    if (code - count < first)
      return h.symbol[index + (code - first)];
    index += count;
    first += count;
    first <<= 1;
    code <<= 1;
  }
  return -1;
}

constexpr uint16_t LengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                     15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                     67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t DistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t DistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                   6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool InflateCodes(BitReader& br, std::vector<uint8_t>& out, const Huffman& lencode,
                  const Huffman& distcode, std::string& error)
{
  for (;;) {
    int sym = Decode(br, lencode);
    if (sym < 0) {
      error = "bad literal/length code";
      return false;
    }
    if (sym < 256) {
      out.push_back(uint8_t(sym));
      continue;
    }
    if (sym == 256)
      return true;
    // Symbols from 257 up stand for lengths: 266 becomes index 9, base 13 with one extra bit, so
    // 13 or 14 bytes.
    sym -= 257;
    if (sym >= 29) {
      error = "bad length symbol";
      return false;
    }
    int len = LengthBase[sym] + br.Bits(LengthExtra[sym]);
    int dsym = Decode(br, distcode);
    if (dsym < 0 || dsym >= 30) {
      error = "bad distance code";
      return false;
    }
    size_t dist = DistBase[dsym] + size_t(br.Bits(DistExtra[dsym]));
    // Catches input that ends within the distance's extra bits; if it ends earlier, Decode has
    // already failed.
    if (br.overrun) {
      error = "truncated stream";
      return false;
    }
    if (dist > out.size()) {
      error = "distance reaches before the start";
      return false;
    }
    size_t from = out.size() - dist;
    // Copies one byte at a time because the source may overlap what is being written: distance 1
    // with length 5 repeats the last byte five times. Indexing keeps working when push_back
    // reallocates.
    for (int k = 0; k < len; ++k)
      out.push_back(out[from + k]);
  }
}

bool FixedBlock(BitReader& br, std::vector<uint8_t>& out, std::string& error)
{
  uint8_t lengths[288 + 30];
  int s = 0;
  for (; s < 144; ++s)
    lengths[s] = 8;
  for (; s < 256; ++s)
    lengths[s] = 9;
  for (; s < 280; ++s)
    lengths[s] = 7;
  for (; s < 288; ++s)
    lengths[s] = 8;
  // Only 30 of the 32 five-bit codes are given symbols; the other two make Decode return -1.
  for (int d = 0; d < 30; ++d)
    lengths[288 + d] = 5;
  Huffman lencode, distcode;
  BuildHuffman(lencode, lengths, 288);
  BuildHuffman(distcode, lengths + 288, 30);
  return InflateCodes(br, out, lencode, distcode, error);
}

bool DynamicBlock(BitReader& br, std::vector<uint8_t>& out, std::string& error)
{
  // The code length code's own lengths arrive in this order, and those beyond ncode stay zero.
  static constexpr uint8_t order[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                        11, 4,  12, 3, 13, 2, 14, 1, 15};
  int nlen = br.Bits(5) + 257;
  int ndist = br.Bits(5) + 1;
  int ncode = br.Bits(4) + 4;
  if (nlen > 286 || ndist > 30) {
    error = "bad code counts";
    return false;
  }
  uint8_t lengths[286 + 30] = {};
  for (int i = 0; i < ncode; ++i)
    lengths[order[i]] = uint8_t(br.Bits(3));
  Huffman lencode, distcode;
  if (br.overrun || !BuildHuffman(lencode, lengths, 19)) {
    error = "bad code length code";
    return false;
  }
  std::fill(lengths, lengths + 19, uint8_t(0));
  int index = 0;
  // Both tables' lengths form one sequence, so a repeat may run from the literal lengths into the
  // distance lengths, which start at nlen.
  while (index < nlen + ndist) {
    int sym = Decode(br, lencode);
    if (sym < 0) {
      error = "bad code length";
      return false;
    }
    if (sym < 16) {
      lengths[index++] = uint8_t(sym);
      continue;
    }
    uint8_t repeat = 0;
    int times;
    if (sym == 16) {
      if (index == 0) {
        error = "repeat with no previous length";
        return false;
      }
      repeat = lengths[index - 1];
      times = 3 + br.Bits(2);
    } else if (sym == 17) {
      times = 3 + br.Bits(3);
    } else {
      times = 11 + br.Bits(7);
    }
    if (index + times > nlen + ndist) {
      error = "too many code lengths";
      return false;
    }
    while (times-- > 0)
      lengths[index++] = repeat;
  }
  if (lengths[256] == 0) {
    error = "no end-of-block code";
    return false;
  }
  if (!BuildHuffman(lencode, lengths, nlen) || !BuildHuffman(distcode, lengths + nlen, ndist)) {
    error = "over-subscribed code";
    return false;
  }
  return InflateCodes(br, out, lencode, distcode, error);
}

uint32_t Crc32(const std::vector<uint8_t>& data)
{
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t byte : data) {
    crc ^= byte;
    // The subtraction makes a mask of all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch. Empty data gives 0.
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The caller must make sure that four bytes exist at this position.
uint32_t Le32(const std::vector<uint8_t>& in, size_t at)
{
  return uint32_t(in[at]) | uint32_t(in[at + 1]) << 8 | uint32_t(in[at + 2]) << 16 |
         uint32_t(in[at + 3]) << 24;
}

}  // namespace

// Appends to out without clearing it, and moves pos past the compressed data only on success.
bool Inflate(const std::vector<uint8_t>& in, size_t& pos, std::vector<uint8_t>& out,
             std::string& error)
{
  BitReader br{in, pos};
  int last;
  do {
    last = br.Bits(1);
    int type = br.Bits(2);
    if (br.overrun) {
      error = "truncated stream";
      return false;
    }
    bool ok;
    if (type == 0) {
      // Stored block: skip to a byte boundary, then LEN and its complement.
      br.bitBuffer = 0;
      br.bitCount = 0;
      if (br.pos + 4 > in.size()) {
        error = "truncated stored block";
        return false;
      }
      unsigned len = in[br.pos] | in[br.pos + 1] << 8;
      unsigned nlen = in[br.pos + 2] | in[br.pos + 3] << 8;
      br.pos += 4;
      if ((len ^ 0xFFFFu) != nlen || br.pos + len > in.size()) {
        error = "bad stored block";
        return false;
      }
      out.insert(out.end(), in.begin() + long(br.pos), in.begin() + long(br.pos + len));
      br.pos += len;
      ok = true;
    } else if (type == 1) {
      ok = FixedBlock(br, out, error);
    } else if (type == 2) {
      ok = DynamicBlock(br, out, error);
    } else {
      error = "reserved block type";
      ok = false;
    }
    if (!ok)
      return false;
  } while (!last);
  pos = br.pos;  // unused bits of the last byte are padding
  return true;
}

bool Gunzip(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, std::string& error)
{
  out.clear();
  // 18 bytes are the fixed 10-byte header plus the 8-byte trailer.
  if (in.size() < 18 || in[0] != 0x1F || in[1] != 0x8B || in[2] != 8) {
    error = "not a gzip stream";
    return false;
  }
  const uint8_t flags = in[3];
  size_t pos = 10;
  // The optional fields follow one another in this order, so each must be skipped before the next
  // can be found.
  if (flags & 0x04) {  // FEXTRA
    if (pos + 2 > in.size())
      return error = "truncated header", false;
    pos += 2 + (in[pos] | in[pos + 1] << 8);
  }
  for (uint8_t bit : {uint8_t(0x08), uint8_t(0x10)}) {  // FNAME, FCOMMENT
    if (flags & bit) {
      while (pos < in.size() && in[pos] != 0)
        ++pos;
      // Steps over the terminating zero. If there was none, pos is now beyond the end and the
      // check below refuses the header.
      ++pos;
    }
  }
  if (flags & 0x02)  // FHCRC
    pos += 2;
  if (pos >= in.size())
    return error = "truncated header", false;
  if (!Inflate(in, pos, out, error))
    return false;
  if (pos + 8 > in.size())
    return error = "missing trailer", false;
  if (Le32(in, pos) != Crc32(out))
    return error = "CRC mismatch", false;
  // The trailer stores the length modulo 2^32, hence the cast.
  if (Le32(in, pos + 4) != uint32_t(out.size()))
    return error = "length mismatch", false;
  return true;
}

}  // namespace datagen
