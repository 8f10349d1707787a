// The resource pack's file layout, shared by the game's reader and brixar-pack.
//
//   offset 0      uint32 magic, plain
//   offset 4      uint32 entry count N, scrambled
//   offset 8      N directory entries of 108 bytes, each scrambled
//   after that    member data, each member one scrambled run of bytes
//
// All integers are little-endian. Both programs read a directory through
// ReadPackDirectory below, so a damaged or hostile pack is refused the same
// way by the game and by the tool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

// Stored plainly at offset 0.
constexpr uint32_t PackMagic = 43981;  // 0xABCD
// Every other byte of a pack (count, directory, member data) is XORed with this.
constexpr uint8_t PackXorKey = 0xA7;

constexpr size_t PackNameSize = 100;
constexpr size_t PackEntrySize = 108;  // name, uint32 offset, uint32 size
constexpr size_t PackHeaderSize = 8;   // magic, count

struct PackEntry {
  char name[PackNameSize];  // always zero-terminated once read
  uint32_t offset;
  uint32_t size;
};

inline void XorPackBytes(uint8_t* data, size_t length)
{
  for (size_t i = 0; i < length; ++i) data[i] ^= PackXorKey;
}

inline uint32_t GetPackUint32(const uint8_t* p)
{
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline void PutPackUint32(uint8_t* p, uint32_t value)
{
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
  p[3] = static_cast<uint8_t>(value >> 24);
}

// One scrambled 108-byte directory entry.
inline void EncodePackEntry(const PackEntry& entry, uint8_t out[PackEntrySize])
{
  std::memset(out, 0, PackEntrySize);
  std::memcpy(out, entry.name, strnlen(entry.name, PackNameSize - 1));
  PutPackUint32(out + PackNameSize, entry.offset);
  PutPackUint32(out + PackNameSize + 4, entry.size);
  XorPackBytes(out, PackEntrySize);
}

enum class PackStatus {
  Ok,
  BadMagic,         // not a pack at all
  ShortDirectory,   // the file ends inside the directory, or the count cannot fit
  UnnamedEntry,     // a name without its zero byte within the field
  MemberOutOfFile,  // a member's data reaches past the end of the file
};

// Reads and checks the whole directory of an open pack file. Nothing is
// reserved or read before the entry count has been checked against the file
// size, and every member must lie inside the file. On failure the directory is
// left empty and badEntry (when given) holds the index of the faulty entry.
inline PackStatus ReadPackDirectory(std::FILE* file, std::vector<PackEntry>& directory,
                                    size_t* badEntry = nullptr)
{
  directory.clear();
  if (badEntry) *badEntry = 0;

  if (std::fseek(file, 0, SEEK_END) != 0) return PackStatus::BadMagic;
  long endPosition = std::ftell(file);
  if (endPosition < 0 || std::fseek(file, 0, SEEK_SET) != 0) return PackStatus::BadMagic;
  const uint64_t fileSize = static_cast<uint64_t>(endPosition);

  uint8_t header[PackHeaderSize];
  if (std::fread(header, 1, 4, file) != 4 || GetPackUint32(header) != PackMagic)
    return PackStatus::BadMagic;
  if (std::fread(header + 4, 1, 4, file) != 4) return PackStatus::ShortDirectory;
  XorPackBytes(header + 4, 4);
  const uint64_t count = GetPackUint32(header + 4);
  if (fileSize < PackHeaderSize || count * PackEntrySize > fileSize - PackHeaderSize)
    return PackStatus::ShortDirectory;

  std::vector<PackEntry> entries;
  entries.reserve(static_cast<size_t>(count));
  uint8_t raw[PackEntrySize];
  for (uint64_t i = 0; i < count; ++i) {
    if (badEntry) *badEntry = static_cast<size_t>(i);
    if (std::fread(raw, 1, PackEntrySize, file) != PackEntrySize) return PackStatus::ShortDirectory;
    XorPackBytes(raw, PackEntrySize);
    if (std::memchr(raw, 0, PackNameSize) == nullptr) return PackStatus::UnnamedEntry;
    PackEntry entry;
    std::memcpy(entry.name, raw, PackNameSize);
    entry.offset = GetPackUint32(raw + PackNameSize);
    entry.size = GetPackUint32(raw + PackNameSize + 4);
    if (static_cast<uint64_t>(entry.offset) + entry.size > fileSize)
      return PackStatus::MemberOutOfFile;
    entries.push_back(entry);
  }
  directory.swap(entries);
  return PackStatus::Ok;
}

// Reads one member's data (unscrambled) into out; false when the file does
// not hold all of it.
inline bool ReadPackMemberData(std::FILE* file, const PackEntry& entry, uint8_t* out)
{
  if (entry.size == 0) return true;
  if (std::fseek(file, static_cast<long>(entry.offset), SEEK_SET) != 0) return false;
  if (std::fread(out, 1, entry.size, file) != entry.size) return false;
  XorPackBytes(out, entry.size);
  return true;
}
