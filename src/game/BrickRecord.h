// A brick as the saved game stores it: 48 little-endian bytes, the padding
// and the spare bytes written as zeros so that equal states save equally.
#pragma once

#include <cstdint>

#include "game/Brick.h"

void EncodeBrick(const Brick& brick, uint8_t out[48]);
Brick DecodeBrick(const uint8_t in[48]);
