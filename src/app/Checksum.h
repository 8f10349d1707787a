// The CRC-32 of the replay files and of their names: one checksum for every
// file that must show it was not changed or cut short.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t Crc32(const uint8_t* data, size_t size);
