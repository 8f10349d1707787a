/*
 * Packs a game's input into a byte stream and unpacks it again. Each record holds the frames
 * passed since the previous one, and steps and pointer positions are stored as changes, so both
 * sides keep a running frame, step and pointer that must advance alike. The writer therefore
 * begins with Start, takes records in frame order and finishes with End. The reader starts from
 * the same pointer and checks each value before using it. CheckReplayInput runs the reader over a
 * complete body to prove that it can be played.
 */
#include "replay/ReplayInput.h"

#include <algorithm>

namespace {

// Unsigned LEB128, and signed values folded onto it (0, -1, 1, -2, ...).
void PutVarint(std::vector<uint8_t>& out, uint64_t v)
{
  // Seven bits go into each byte, lowest first, with the top bit set while more follow: 300
  // becomes AC 02.
  while (v >= 0x80) {
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
}

void PutSigned(std::vector<uint8_t>& out, int64_t v)
{
  // The shift by 63 gives all ones for a negative v and zero otherwise, so small values of either
  // sign stay short: -3 becomes 5, and 3 becomes 6.
  PutVarint(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

bool GetVarint(const std::vector<uint8_t>& in, size_t& at, uint64_t& v)
{
  v = 0;
  // Reads ten bytes at most, enough for 64 bits; if the tenth still asks for more, or the input
  // ends first, the number is refused.
  for (int shift = 0; shift < 64; shift += 7) {
    if (at >= in.size()) return false;
    uint8_t byte = in[at++];
    v |= static_cast<uint64_t>(byte & 0x7F) << shift;
    if (!(byte & 0x80)) return true;
  }
  return false;
}

bool GetSigned(const std::vector<uint8_t>& in, size_t& at, int64_t& v)
{
  uint64_t u = 0;
  if (!GetVarint(in, at, u)) return false;
  // Undoes the folding: 5 gives 2 ^ -1, which is -3.
  v = static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
  return true;
}

// The wire codes of the input records. A record starts with a tag byte: the
// frames since the previous record in its high four bits (15: more follow
// as a varint) and the code in the low four.
enum WireCode : uint8_t {
  // These numbers are stored in files, so changing one makes existing replays unreadable. A code
  // has to fit in four bits.
  WireEnd = 0,
  WireStep = 1,         // signed change of the step
  WireSmallMotion = 2,  // one byte: dx + 8 and dy + 8, the motion equal to the move
  WireMotion = 3,       // signed dx, dy, the motion equal to the move
  WireMotionRel = 4,    // signed dx, dy, then the relative motion
  WireButtonDown = 5,
  WireButtonUp = 6,
  WireKeyDown = 7,
  WireKeyUp = 8,
  WireActive = 9,
  WireJoyDown = 10,
  WireJoyUp = 11,
  WireAxis = 12,
  // A live clock's frames take 16 or 17 ms by turns: a step one up or one
  // down is the tag alone.
  WireStepUp = 13,
  WireStepDown = 14,
};

}  // namespace

// ---------------------------------------------------------------- input records

namespace {

void PutTag(std::vector<uint8_t>& out, uint32_t advance, WireCode code)
{
  // Three frames on, a small motion gets the tag 0x32; twenty frames on, a step gets 0xF1 followed
  // by the varint 5. An advance of exactly 15 still writes a varint of 0, because the reader
  // expects one after every 15.
  out.push_back(static_cast<uint8_t>((std::min<uint32_t>(advance, 15) << 4) | code));
  if (advance >= 15) PutVarint(out, advance - 15);
}

}  // namespace

void ReplayInputWriter::Start(std::vector<uint8_t>& body, int32_t x, int32_t y)
{
  // Keeps a pointer to the caller's vector, which must outlive the recording. The opening step of
  // 16 and the pointer must equal those the reader starts with.
  out = &body;
  body.clear();
  lastFrame = 0;
  step = 16;
  pointerX = x;
  pointerY = y;
}

void ReplayInputWriter::Step(uint32_t frame, uint32_t ms)
{
  // An unchanged step writes nothing and leaves lastFrame alone, so the next record counts its
  // advance from the last one really written.
  if (!out || ms == step) return;
  // The test against the largest value stops step + 1 from wrapping to 0, which would store a fall
  // to 0 as a rise of one. The branch below guards ms + 1 in the same way.
  if (ms == step + 1 && step != 0xFFFFFFFFu) {
    PutTag(*out, frame - lastFrame, WireStepUp);
  } else if (ms != 0xFFFFFFFFu && ms + 1 == step) {
    PutTag(*out, frame - lastFrame, WireStepDown);
  } else {
    PutTag(*out, frame - lastFrame, WireStep);
    PutSigned(*out, static_cast<int64_t>(ms) - static_cast<int64_t>(step));
  }
  lastFrame = frame;
  step = ms;
}

void ReplayInputWriter::Event(uint32_t frame, const SDL_Event& e)
{
  if (!out) return;
  std::vector<uint8_t>& o = *out;
  // Unsigned, so a frame earlier than lastFrame would wrap to a huge advance.
  const uint32_t advance = frame - lastFrame;
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      const int32_t dx = e.motion.x - pointerX;
      const int32_t dy = e.motion.y - pointerY;
      pointerX = e.motion.x;
      pointerY = e.motion.y;
      // The relative motion is stored separately only when it differs from the change in position,
      // as it can when the pointer is held at an edge.
      if (e.motion.xrel != dx || e.motion.yrel != dy) {
        PutTag(o, advance, WireMotionRel);
        PutSigned(o, dx);
        PutSigned(o, dy);
        PutSigned(o, e.motion.xrel);
        PutSigned(o, e.motion.yrel);
      } else if (dx >= -8 && dx <= 7 && dy >= -8 && dy <= 7) {
        PutTag(o, advance, WireSmallMotion);
        // Each half byte holds a move from -8 to 7: dx -3 and dy 2 become 5 and 10, the byte 0x5A.
        o.push_back(static_cast<uint8_t>((dx + 8) << 4 | (dy + 8)));
      } else {
        PutTag(o, advance, WireMotion);
        PutSigned(o, dx);
        PutSigned(o, dy);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // The reader treats button 0 as damage, so it is left out, as are keys outside the known
      // range below. Returning here skips the lastFrame update, which keeps the next advance
      // right.
      if (e.button.button == 0) return;
      PutTag(o, advance, e.type == SDL_MOUSEBUTTONDOWN ? WireButtonDown : WireButtonUp);
      o.push_back(e.button.button);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!IsKey(e.key.keysym.sym)) return;
      PutTag(o, advance, e.type == SDL_KEYDOWN ? WireKeyDown : WireKeyUp);
      PutVarint(o, static_cast<uint64_t>(e.key.keysym.sym));
      break;
    case SDL_ACTIVEEVENT:
      PutTag(o, advance, WireActive);
      // Reduced to 0 or 1, as the reader refuses any other gain.
      o.push_back(e.active.gain ? 1 : 0);
      o.push_back(e.active.state);
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      PutTag(o, advance, e.type == SDL_JOYBUTTONDOWN ? WireJoyDown : WireJoyUp);
      o.push_back(e.jbutton.button);
      break;
    default:
      // A quit ends the run, and with it the game: it is never part of a replay.
      return;
  }
  lastFrame = frame;
}

void ReplayInputWriter::Axis(uint32_t frame, int axis, int value)
{
  if (!out || axis < 0 || axis > 1) return;
  PutTag(*out, frame - lastFrame, WireAxis);
  out->push_back(static_cast<uint8_t>(axis));
  // Clamped to the range the reader accepts.
  PutSigned(*out, std::clamp(value, -32768, 32767));
  lastFrame = frame;
}

void ReplayInputWriter::End(uint32_t frame)
{
  if (!out) return;
  // Nothing may be written after this record: CheckReplayInput requires the body to stop right
  // here.
  PutTag(*out, frame - lastFrame, WireEnd);
  lastFrame = frame;
}

void ReplayInputReader::Start(const std::vector<uint8_t>& input, int32_t x, int32_t y)
{
  body = &input;
  at = 0;
  frame = 0;
  step = 16;
  pointerX = x;
  pointerY = y;
  damaged = false;
  ended = false;
}

bool ReplayInputReader::Next(ReplayInput& r)
{
  // Once the end or a damaged record is reached, every later call returns false until Start is
  // called again.
  if (!body || ended || damaged) return false;
  const std::vector<uint8_t>& in = *body;
  auto fail = [this] {
    damaged = true;
    return false;
  };
  if (at >= in.size()) return fail();  // the end record is missing
  const uint8_t tag = in[at++];
  const int code = tag & 0x0F;
  uint64_t advance = tag >> 4;
  if (advance == 15) {
    uint64_t more = 0;
    // Bounded before it is added, so the sum can't overflow; the next test then keeps the frame
    // number itself within 32 bits.
    if (!GetVarint(in, at, more) || more > 0xFFFFFFFFull) return fail();
    advance += more;
  }
  if (advance > 0xFFFFFFFFull - frame) return fail();
  frame += static_cast<uint32_t>(advance);
  r = ReplayInput();
  r.frame = frame;

  auto byte = [&](uint32_t& v) {
    if (at >= in.size()) return false;
    v = in[at++];
    return true;
  };
  int64_t s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  uint64_t u = 0;
  uint32_t b1 = 0, b2 = 0;
  switch (code) {
    case WireEnd:
      r.kind = InputEnd;
      ended = true;
      return true;
    case WireStep:
    case WireStepUp:
    case WireStepDown: {
      // The change is limited before it is added to the step, so the 64-bit sum can't overflow.
      if (code == WireStep && (!GetSigned(in, at, s1) || s1 < -0xFFFFFFFFll || s1 > 0xFFFFFFFFll)) return fail();
      if (code != WireStep) s1 = code == WireStepUp ? 1 : -1;
      const int64_t ms = static_cast<int64_t>(step) + s1;
      if (ms < 0 || ms > 0xFFFFFFFFll) return fail();
      step = static_cast<uint32_t>(ms);
      r.kind = InputStep;
      r.a = static_cast<int32_t>(step);  // read back as unsigned
      return true;
    }
    case WireSmallMotion:
      if (!byte(b1)) return fail();
      // 0x5A gives back -3 and 2. The motion cases leave the switch to share the checks below it,
      // while the other cases return on their own.
      s1 = static_cast<int>(b1 >> 4) - 8;
      s2 = static_cast<int>(b1 & 0x0F) - 8;
      s3 = s1;
      s4 = s2;
      break;
    case WireMotion:
      if (!GetSigned(in, at, s1) || !GetSigned(in, at, s2)) return fail();
      s3 = s1;
      s4 = s2;
      break;
    case WireMotionRel:
      if (!GetSigned(in, at, s1) || !GetSigned(in, at, s2) || !GetSigned(in, at, s3) || !GetSigned(in, at, s4))
        return fail();
      break;
    case WireButtonDown:
    case WireButtonUp:
      if (!byte(b1) || b1 == 0) return fail();
      r.kind = code == WireButtonDown ? InputButtonDown : InputButtonUp;
      r.a = static_cast<int32_t>(b1);
      return true;
    case WireKeyDown:
    case WireKeyUp:
      if (!GetVarint(in, at, u) || u == 0 || u >= SDLK_LAST) return fail();
      r.kind = code == WireKeyDown ? InputKeyDown : InputKeyUp;
      r.a = static_cast<int32_t>(u);
      return true;
    case WireActive:
      if (!byte(b1) || !byte(b2) || b1 > 1) return fail();
      r.kind = InputActive;
      r.a = static_cast<int32_t>(b1);
      r.b = static_cast<int32_t>(b2);
      return true;
    case WireJoyDown:
    case WireJoyUp:
      if (!byte(b1)) return fail();
      r.kind = code == WireJoyDown ? InputJoyDown : InputJoyUp;
      r.a = static_cast<int32_t>(b1);
      return true;
    case WireAxis:
      if (!byte(b1) || b1 > 1 || !GetSigned(in, at, s1) || s1 < -32768 || s1 > 32767) return fail();
      r.kind = InputAxis;
      r.a = static_cast<int32_t>(b1);
      r.b = static_cast<int32_t>(s1);
      return true;
    default:
      return fail();
  }
  // Motion: the position must stay what an event can carry.
  if (s1 < -65535 || s1 > 65535 || s2 < -65535 || s2 > 65535) return fail();
  // Accepted moves accumulate in the pointer, so one wrong move would shift all later positions.
  // Nothing is stored until the new position fits an event's unsigned 16 bits and the relative
  // motion its signed 16.
  const int64_t x = pointerX + s1;
  const int64_t y = pointerY + s2;
  if (x < 0 || x > 65535 || y < 0 || y > 65535 || s3 < -32768 || s3 > 32767 || s4 < -32768 || s4 > 32767)
    return fail();
  pointerX = static_cast<int32_t>(x);
  pointerY = static_cast<int32_t>(y);
  r.kind = InputMotion;
  r.a = pointerX;
  r.b = pointerY;
  r.c = static_cast<int32_t>(s3);
  r.d = static_cast<int32_t>(s4);
  return true;
}

bool CheckReplayInput(const ReplayFile& replay)
{
  ReplayInputReader reader;
  reader.Start(replay.body, replay.start.mouseX, replay.start.mouseY);
  ReplayInput record;
  // The records themselves are thrown away; the loop matters for the state it leaves in the
  // reader.
  while (reader.Next(record)) {
  }
  // Bytes after the end record show up as at falling short of the body's size, and a stream that
  // ends in another frame than the header claims is refused as well.
  return !reader.damaged && reader.ended && reader.at == replay.body.size() && reader.frame == replay.endFrame;
}

