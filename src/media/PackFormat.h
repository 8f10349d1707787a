// The resource pack's file layout, shared by the game's reader and brixar-pack.
#pragma once

#include <cstddef>
#include <cstdint>

// Stored plainly at offset 0.
constexpr uint32_t PackMagic = 43981;  // 0xABCD
// Every other byte of a pack (count, directory, member data) is XORed with this.
constexpr uint8_t PackXorKey = 0xA7;

constexpr size_t PackNameSize = 100;
constexpr size_t PackEntrySize = 108;  // name, uint32 offset, uint32 size

inline void XorPackBytes(uint8_t* data, size_t length)
{
  for (size_t i = 0; i < length; ++i) data[i] ^= PackXorKey;
}
