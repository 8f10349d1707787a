/*
 * Turns a Brick into the byte record of the saved game and back. The helpers move each number byte
 * by byte through shifts, so the host's byte order has no effect. EncodeBrick and DecodeBrick
 * share the BrickRecord offsets and must change together; neither checks values, which
 * RestoreSavedGame does after decoding.
 */
#include "game/BrickRecord.h"

#include <cstring>

#include "app/PlayerFiles.h"

namespace {

void PutU64(uint8_t* p, uint64_t v)
{
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint64_t GetU64(const uint8_t* p)
{
  uint64_t v = 0;
  // The cast comes before the shift: a plain uint8_t would widen only to int, too narrow for
  // shifts of 32 and more.
  for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return v;
}

void PutDouble(uint8_t* p, double d)
{
  uint64_t bits;
  // Copying the bits keeps the value exact and avoids reading a double through an integer pointer.
  std::memcpy(&bits, &d, sizeof bits);
  PutU64(p, bits);
}

double GetDouble(const uint8_t* p)
{
  uint64_t bits = GetU64(p);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

void PutI32(uint8_t* p, int32_t v)
{
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t GetI32(const uint8_t* p)
{
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

}  // namespace

void EncodeBrick(const Brick& brick, uint8_t out[48])
{
  // Must come before the fields, which do not cover the whole record.
  std::memset(out, 0, SaveBrickRecordSize);
  PutDouble(out + BrickRecordX, brick.x);
  PutDouble(out + BrickRecordY, brick.y);
  out[BrickRecordKind] = brick.kind;
  PutI32(out + BrickRecordHits, brick.hits);
  PutI32(out + BrickRecordFlashFrame, brick.flashFrame);
  PutI32(out + BrickRecordFlashColumn, brick.flashColumn);
  out[BrickRecordMovingDown] = brick.movingDown;
  PutI32(out + BrickRecordMoveWait, brick.moveWait);
  PutI32(out + BrickRecordFireTimer, brick.fireTimer);
}

Brick DecodeBrick(const uint8_t in[48])
{
  Brick brick;
  brick.x = GetDouble(in + BrickRecordX);
  brick.y = GetDouble(in + BrickRecordY);
  brick.kind = in[BrickRecordKind];
  brick.hits = GetI32(in + BrickRecordHits);
  brick.flashFrame = GetI32(in + BrickRecordFlashFrame);
  brick.flashColumn = GetI32(in + BrickRecordFlashColumn);
  brick.movingDown = in[BrickRecordMovingDown];
  brick.moveWait = GetI32(in + BrickRecordMoveWait);
  brick.fireTimer = GetI32(in + BrickRecordFireTimer);
  return brick;
}
