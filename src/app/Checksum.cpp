/*
 * Computes a reflected CRC-32 one byte at a time through a 256-entry table that the first call
 * fills and later calls reuse.
 */
#include "app/Checksum.h"

uint32_t Crc32(const uint8_t* data, size_t size)
{
  static uint32_t table[256];
  static bool filled = false;
  if (!filled) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    filled = true;
  }
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}
