// The input of a recorded game, as a compact stream of frame records.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "replay/ReplayFile.h"

// A key code the game knows.
inline bool IsKey(int64_t key) { return key > 0 && key < SDLK_LAST; }

// A stream of records, each for a frame counted from the one the game started
// in (0): the clock step from that frame on, and the events of the frame.
// Frames without a record repeat the step and have no input. Motion is kept
// relative to the pointer the start state names.

enum ReplayInputKind : int {
  InputEnd = 0,  // the last frame
  InputStep,     // a: the clock step (ms) from this frame on
  InputMotion,   // a, b: position; c, d: relative motion
  InputButtonDown,  // a: mouse button
  InputButtonUp,
  InputKeyDown,  // a: key
  InputKeyUp,
  InputActive,   // a: gain, b: state
  InputJoyDown,  // a: joystick button
  InputJoyUp,
  InputAxis      // a: axis, b: value
};

struct ReplayInput {
  uint32_t frame = 0;
  int kind = InputEnd;
  int32_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
  int32_t d = 0;
};

// Appends records to a body; frames only go forwards.
struct ReplayInputWriter {
  std::vector<uint8_t>* out = nullptr;
  uint32_t lastFrame = 0;
  uint32_t step = 16;
  int32_t pointerX = 320;
  int32_t pointerY = 240;

  void Start(std::vector<uint8_t>& body, int32_t x, int32_t y);
  void Step(uint32_t frame, uint32_t ms);  // writes only a change
  void Event(uint32_t frame, const SDL_Event& event);
  void Axis(uint32_t frame, int axis, int value);
  void End(uint32_t frame);
};

// Reads records back, checking each one; false at the end of the body or on
// a damaged record (then `damaged` is set).
struct ReplayInputReader {
  const std::vector<uint8_t>* body = nullptr;
  size_t at = 0;
  uint32_t frame = 0;
  uint32_t step = 16;
  int32_t pointerX = 320;
  int32_t pointerY = 240;
  bool damaged = false;
  bool ended = false;

  void Start(const std::vector<uint8_t>& input, int32_t x, int32_t y);
  bool Next(ReplayInput& record);
};

// True when the body reads to its end record, at endFrame, with nothing after it.
bool CheckReplayInput(const ReplayFile& replay);

