// The plain records of the brick field: a brick and a cannon's shot.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int FieldColumns = 13;
constexpr int FieldRows = 11;
constexpr int FieldCells = FieldColumns * FieldRows;  // 143
constexpr int BrickWidth = 20;
constexpr int BrickHeight = 30;
constexpr int FieldLeft = 50;  // x of column 0
constexpr int FieldTop = 100;  // y of row 0

// Walls of the playfield.
constexpr int FarWallX = 40;
constexpr int TopWallY = 90;
constexpr int BottomWallY = 440;

// Brick kinds by range.
constexpr int LastPlainKind = 40;
constexpr int BonusBrickKind = 48;
constexpr int FirstStrongKind = 81;
constexpr int TurningMoverKind = 84;
constexpr int DownMoverKind = 85;
constexpr int UpMoverKind = 86;
constexpr int InvertingCannonKind = 87;
constexpr int FreezingCannonKind = 88;
constexpr int FirstBombKind = 89;

// One brick. The record goes to the saved game byte for byte, so its layout
// is fixed: 48 bytes, little-endian, padding written as zeros.
struct Brick {
  double x = 0.0;
  double y = 0.0;
  uint8_t kind = 0;  // 1..90; 0 = destroyed, removed at the next brick pass
  uint8_t padding1[3] = {0, 0, 0};
  int32_t hits = -1;         // hits left (81..88) or a bomb's fuse in bomb ticks
  int32_t flashFrame = 0;    // 0..9
  int32_t flashColumn = -1;  // 0 strong-brick flash, 1 step-down flash, -1 none
  uint8_t movingDown = 0;
  uint8_t padding2[3] = {0, 0, 0};
  int32_t moveWait = 0;   // move ticks a blocked movable brick still waits
  int32_t fireTimer = 0;  // cannon ticks to the next shot
  int32_t unused = 0;
};
static_assert(sizeof(Brick) == 48, "a brick is a 48-byte record");
static_assert(offsetof(Brick, kind) == 16 && offsetof(Brick, hits) == 20 &&
                  offsetof(Brick, flashFrame) == 24 && offsetof(Brick, flashColumn) == 28 &&
                  offsetof(Brick, movingDown) == 32 && offsetof(Brick, moveWait) == 36 &&
                  offsetof(Brick, fireTimer) == 40,
              "brick fields sit where the saved game has them");

enum CannonShotKind : int { InvertingShot = 0, FreezingShot = 1 };

struct CannonShot {
  int32_t kind = InvertingShot;
  int32_t angle = 0;  // whole degrees, clockwise from up
  int32_t frame = 0;  // 0..4
  double x = 0.0;     // top-left; drawn 20 x 20, collides as 10 x 10
  double y = 0.0;
};
