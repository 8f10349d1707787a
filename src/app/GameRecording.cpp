/*
 * Records a game as its starting state plus the input of its frames, and plays such a recording
 * back through the live game. On the recording side CaptureReplayStart takes the state,
 * ReplayInputWriter packs clock steps and events into a byte body, and EncodeReplay wraps it with
 * a checksum. On the playing side DecodeReplay checks the bytes, ApplyReplayStart puts the state
 * back, and ReplayInputReader hands records to Feed frame by frame while a virtual clock moves by
 * the recorded steps. Both sides share GameRecorder.axes and objectsTicks. Writer and reader must
 * start from the same values and agree on each record's shape.
 */
#include "app/GameRecording.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/FileAccess.h"
#include "app/GameRandom.h"
#include "app/Globals.h"
#include "app/HighScoreFile.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "app/PlayerFiles.h"
#include "app/Script.h"
#include "app/Timer.h"
#include "frontend/MainMenu.h"
#include "game/BrixarGame.h"
#include "media/Sound.h"
#include "media/Video.h"
#include "monsters/Monster.h"
#include "objects/Ball.h"

// The game's one-second tick (BrixarGame.cpp): when it last fired.
extern uint32_t secondTickTime;

CGameRecorder GameRecorder;
CReplayPlayer ReplayPlayer;
// Start fills this with the mark and the player's name, and RestoreViewer empties it again.
std::string ReplayMarkText;

namespace {

constexpr char ReplayMagic[8] = {'B', 'Z', 'R', 'E', 'P', 'L', 'A', 'Y'};
// Magic, file size and checksum: the part every version of the file keeps.
constexpr size_t ReplayPrefix = 16;
// The encoder cuts a name to this length and the decoder refuses a longer one, so the two must use
// the same limit. The banner's limit works the same way.
constexpr size_t MaxNameLength = 99;
constexpr size_t MaxBannerLength = 200;
// Stored in place of a length to say that there was no file, which keeps an absent file apart from
// an empty one (length 0).
constexpr uint32_t NoFile = 0xFFFFFFFFu;

// ---------------------------------------------------------------- bytes

struct ByteWriter {
  std::vector<uint8_t>& out;
  void U8(uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
  // Integers go out low byte first, whatever the machine's own order: U32(0x12345678) appends 78
  // 56 34 12. The narrowing cast in U8 drops the higher bits, so no masking is needed here.
  void U16(uint32_t v)
  {
    U8(v);
    U8(v >> 8);
  }
  void U32(uint32_t v)
  {
    U16(v);
    U16(v >> 16);
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F64(double v)
  {
    // The double travels as its 64 raw bits, low half first, so the value read back is the same to
    // the last bit; a rounded frame scale could make the replayed game drift.
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    U32(static_cast<uint32_t>(bits));
    U32(static_cast<uint32_t>(bits >> 32));
  }
  void Bytes(const std::vector<uint8_t>& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
  void Text(const std::string& text)
  {
    U16(static_cast<uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
  }
  void File(bool present, const std::vector<uint8_t>& bytes)
  {
    U32(present ? static_cast<uint32_t>(bytes.size()) : NoFile);
    if (present) Bytes(bytes);
  }
};

// Every read is checked against the end; a failed read leaves `failed` set
// and zeros, so a damaged file is refused in one place.
struct ByteReader {
  const uint8_t* p;
  size_t size;
  size_t at = 0;
  bool failed = false;

  bool Take(size_t n)
  {
    // Compared by subtraction because `at + n` could wrap for a huge n. `at` does not pass `size`,
    // so the difference cannot go below zero. Once a read has failed, later ones fail too, which
    // lets a caller read many fields and look at `failed` once.
    if (failed || size - at < n) {
      failed = true;
      return false;
    }
    return true;
  }
  uint32_t U8()
  {
    if (!Take(1)) return 0;
    return p[at++];
  }
  uint32_t U16()
  {
    // The low part is read in a statement of its own: the operands of `|` may be evaluated in
    // either order, and a single expression could swap the two bytes.
    uint32_t low = U8();
    return low | U8() << 8;
  }
  uint32_t U32()
  {
    uint32_t low = U16();
    return low | U16() << 16;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  // A flag byte is 0 or 1; anything else is damage.
  bool Flag()
  {
    uint32_t v = U8();
    if (v > 1) failed = true;
    return v == 1;
  }
  int32_t Ranged(int32_t low, int32_t high)
  {
    // An out-of-range value is still returned with `failed` set, so the result must not be used as
    // an index or a count before `failed` has been looked at.
    int32_t v = I32();
    if (v < low || v > high) failed = true;
    return v;
  }
  double F64()
  {
    uint64_t low = U32();
    uint64_t bits = low | static_cast<uint64_t>(U32()) << 32;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
  }
  void Bytes(std::vector<uint8_t>& out, size_t n)
  {
    out.clear();
    if (!Take(n)) return;
    out.assign(p + at, p + at + n);
    at += n;
  }
  std::string Text(size_t limit)
  {
    size_t n = U16();
    // A length above the limit has to set `failed` by itself, since Take would accept it whenever
    // the file has that many bytes left.
    if (n > limit || !Take(n)) {
      failed = true;
      return std::string();
    }
    std::string text(reinterpret_cast<const char*>(p + at), n);
    at += n;
    return text;
  }
  bool File(std::vector<uint8_t>& out)
  {
    uint32_t n = U32();
    out.clear();
    // The marker is tested before the limit so that it is not taken for a length. True means a
    // file was stored, though its bytes may still have been cut short; `failed` tells that.
    if (n == NoFile) return false;
    if (n > MaxReplayFileBytes) {
      failed = true;
      return false;
    }
    Bytes(out, n);
    return true;
  }
};

// Unsigned LEB128, and signed values folded onto it (0, -1, 1, -2, ...).
void PutVarint(std::vector<uint8_t>& out, uint64_t v)
{
  // Seven bits go into each byte, lowest first, and the top bit says that more follow. 300 becomes
  // AC 02: the low seven bits 0x2C with the top bit set, then 300 >> 7 = 2. Values below 128 take
  // one byte.
  while (v >= 0x80) {
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
}

void PutSigned(std::vector<uint8_t>& out, int64_t v)
{
  // The shift makes room for the sign in the lowest bit and the XOR flips the rest for negative
  // values, so small moves in either direction stay short: -2 becomes 3 and 2 becomes 4, one byte
  // each.
  PutVarint(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

bool GetVarint(const std::vector<uint8_t>& in, size_t& at, uint64_t& v)
{
  v = 0;
  // At most ten bytes are taken (shifts 0 to 63), so a run of bytes with the top bit set cannot
  // shift past the 64-bit value; it ends in false, as does input that stops in the middle of a
  // number.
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
  // Undoes PutSigned: u = 3 gives 1 ^ -1 = -2, and u = 4 gives 2 ^ 0 = 2.
  v = static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
  return true;
}

// The wire codes of the input records. A record starts with a tag byte: the
// frames since the previous record in its high four bits (15: more follow
// as a varint) and the code in the low four.
enum WireCode : uint8_t {
  // These numbers are stored in the files and must fit the low four bits of a tag, so a code
  // cannot change its meaning while ReplayFormatVersion stays the same.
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

// Zero and anything from SDLK_LAST up are no keys. Writer, decoder and viewer input share this
// test, which keeps key numbers within tables of SDLK_LAST entries.
bool IsKey(int64_t key) { return key > 0 && key < SDLK_LAST; }

// The name as the small fonts can draw it.
std::string DrawableName(const std::string& name)
{
  std::string out;
  // Works byte by byte, so a letter of two bytes in UTF-8 turns into two question marks. An empty
  // name becomes "Anonymous".
  for (char c : name) out += (c >= 32 && c < 127) ? c : '?';
  return out.empty() ? std::string("Anonymous") : out;
}

// Reads a whole player file, up to a limit: 1 read, 0 absent, -1 too large
// or unreadable.
int ReadPlayerFile(const std::string& path, std::vector<uint8_t>& out, size_t limit)
{
  out.clear();
  std::FILE* file = OpenPlayerFileForReading(path);
  if (!file) return errno == ENOENT ? 0 : -1;
  int result = 1;
  uint8_t chunk[65536];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
    // Checked before the chunk is added, so `out` does not grow beyond the limit even when the
    // file does while it is being read. A file of exactly `limit` bytes is accepted.
    if (out.size() + got > limit) {
      result = -1;
      break;
    }
    out.insert(out.end(), chunk, chunk + got);
  }
  if (std::ferror(file)) result = -1;
  std::fclose(file);
  if (result < 0) out.clear();
  return result;
}

// Compares clock readings across the wrap of the 32-bit counter: Later(5, 0xFFFFFFFE) sees a
// difference of 7 and is true. This holds while the two are less than 2^31 ms apart, about 24
// days.
bool Later(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) > 0; }

}  // namespace

// ---------------------------------------------------------------- checksum

uint32_t Crc32(const uint8_t* data, size_t size)
{
  // The table for the common reflected CRC-32 is built at the first call. Empty input gives 0,
  // because the starting value and the final XOR cancel out.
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

// Ties a replay to the level layouts it was made with. Load compares this with the number in the
// file, since the same input on other layouts plays a different game.
uint32_t PatternsCrc()
{
  const std::vector<uint8_t>& data = BrixarGame.generator.patternData;
  return Crc32(data.data(), data.size());
}

// ---------------------------------------------------------------- start state

void CaptureReplayStart(ReplayStart& s)
{
  // One reading serves all the ages below, so they are measured from the same moment. GetTicks
  // called again for each could put them a millisecond apart.
  const uint32_t now = GetTicks();
  s.ticks = now;
  s.randomState = GameRandomState;
  s.frameScale = FrameScale;
  s.autoUseBonuses = AutoUseBonuses;
  s.tutorialHints = TutorialHints;
  s.sensitivity = GameSensitivity;

  s.kamikazeCountdown = kamikazeCountdown;
  const CGenerateLevel& generator = BrixarGame.generator;
  std::copy(std::begin(generator.patternHistory), std::end(generator.patternHistory), s.patternHistory);
  s.rowsMirrored = generator.rowsMirrored;
  s.columnsMirrored = generator.columnsMirrored;

  // Timers are kept as ages, not times, because playback may begin at another clock value. With
  // now = 10000 and bombTick = 9400 the age is 600; applied at 50000, bombTick becomes 49400. The
  // unsigned difference also survives a wrap of the clock. The order must match the array in
  // ApplyReplayStart.
  const uint32_t clocks[7] = {BrickClocks.bombTick,      BrickClocks.flashTick,     BrickClocks.moveTick,
                              BrickClocks.cannonTick,    BrickClocks.animationTick, BrickClocks.shotFrameTick,
                              BrickClocks.lastDropTime};
  for (int i = 0; i < 7; ++i) s.brickClockAges[i] = now - clocks[i];
  s.animationFrame = BrickClocks.animationFrame;
  s.animationForward = BrickClocks.animationForward;
  s.secondTickAge = now - secondTickTime;

  const CBrixarGame& g = BrixarGame;
  s.statsLevel = g.statsLevel;
  s.levelKind = g.levelKind;
  s.levelTimer = g.levelTimer;
  s.levelScore = g.levelScore;
  s.monstersDestroyed = g.monstersDestroyed;
  s.bonusesCollected = g.bonusesCollected;
  s.bricksDestroyed = g.bricksDestroyed;
  s.ballsLost = g.ballsLost;
  s.comboCount = g.comboCount;
  s.score = g.score;
  s.level = g.level;
  s.lives = g.lives;
  s.pointsToNextLife = g.pointsToNextLife;
  s.laserStopX = g.laserStopX;
  s.customLevels = g.customLevels;
  // Cut here to the length DecodeReplay accepts.
  s.banner = g.banner.substr(0, MaxBannerLength);
  s.ballMode = Balls.mode;
  s.ballModeSeconds = Balls.modeSeconds;
  s.pushMargin = Balls.pushMargin;
  s.ballsForceField = Balls.forceFieldOn;
  s.monstersForceField = Monsters.forceFieldOn;

  s.keepHints = TutorialHintTable.keepHints;
  s.hintRequests = TutorialHintTable.requests;

  s.mouseX = MouseX;
  s.mouseY = MouseY;
  s.leftButton = LeftButton;
  s.rightButton = RightButton;
  s.joystickPresent = JoystickPresent;
  // The axes come from the recorder, whose NoteAxis keeps their last values even while nothing is
  // being recorded.
  s.axes[0] = GameRecorder.axes[0];
  s.axes[1] = GameRecorder.axes[1];
  s.keysHeld.clear();
  int count = 0;
  const uint8_t* keys = GetKeyState(&count);
  for (int key = 1; keys && key < count && key < SDLK_LAST; ++key)
    if (keys[key]) s.keysHeld.push_back(static_cast<uint16_t>(key));
}

// The counterpart of CaptureReplayStart, with the timers rebased on `ticks`. A field added to one
// must be added to the other, and to EncodeReplay and DecodeReplay. It serves twice: to start the
// replayed game, and in RestoreViewer to give the viewer's state back.
void ApplyReplayStart(const ReplayStart& s, uint32_t ticks)
{
  GameRandomState = s.randomState;
  FrameScale = s.frameScale;
  AutoUseBonuses = s.autoUseBonuses;
  TutorialHints = s.tutorialHints;
  GameSensitivity = s.sensitivity;

  kamikazeCountdown = s.kamikazeCountdown;
  CGenerateLevel& generator = BrixarGame.generator;
  std::copy(std::begin(s.patternHistory), std::end(s.patternHistory), generator.patternHistory);
  generator.rowsMirrored = s.rowsMirrored;
  generator.columnsMirrored = s.columnsMirrored;

  uint32_t* clocks[7] = {&BrickClocks.bombTick,      &BrickClocks.flashTick,     &BrickClocks.moveTick,
                         &BrickClocks.cannonTick,    &BrickClocks.animationTick, &BrickClocks.shotFrameTick,
                         &BrickClocks.lastDropTime};
  for (int i = 0; i < 7; ++i) *clocks[i] = ticks - s.brickClockAges[i];
  BrickClocks.animationFrame = s.animationFrame;
  BrickClocks.animationForward = s.animationForward;
  secondTickTime = ticks - s.secondTickAge;

  CBrixarGame& g = BrixarGame;
  g.statsLevel = s.statsLevel;
  g.levelKind = s.levelKind;
  g.levelTimer = s.levelTimer;
  g.levelScore = s.levelScore;
  g.monstersDestroyed = s.monstersDestroyed;
  g.bonusesCollected = s.bonusesCollected;
  g.bricksDestroyed = s.bricksDestroyed;
  g.ballsLost = s.ballsLost;
  g.comboCount = s.comboCount;
  g.score = s.score;
  g.level = s.level;
  g.lives = s.lives;
  g.pointsToNextLife = s.pointsToNextLife;
  g.laserStopX = s.laserStopX;
  g.customLevels = s.customLevels;
  g.banner = s.banner;
  Balls.mode = s.ballMode;
  Balls.modeSeconds = s.ballModeSeconds;
  Balls.pushMargin = s.pushMargin;
  Balls.forceFieldOn = s.ballsForceField;
  Monsters.forceFieldOn = s.monstersForceField;

  TutorialHintTable.keepHints = s.keepHints;
  TutorialHintTable.requests = s.hintRequests;

  // Comes before the mouse, button and key values are set, so that those below are the ones that
  // stand.
  SettleInput();
  MouseX = s.mouseX;
  MouseY = s.mouseY;
  LeftButton = s.leftButton;
  RightButton = s.rightButton;
  JoystickPresent = s.joystickPresent;
  for (int axis = 0; axis < 2; ++axis) {
    SetKeptAxis(axis, s.axes[axis]);
    GameRecorder.axes[axis] = s.axes[axis];
  }
  // Every key is released first; otherwise one the viewer happens to hold would stay down in the
  // replayed game.
  for (int key = 1; key < SDLK_LAST; ++key) SetKeptKey(key, false);
  for (uint16_t key : s.keysHeld) SetKeptKey(key, true);
}

// ---------------------------------------------------------------- the file

std::vector<uint8_t> EncodeReplay(const ReplayFile& r)
{
  std::vector<uint8_t> out;
  out.reserve(1024 + r.save.size() + r.customLevels.size() + r.body.size());
  ByteWriter w{out};
  for (char c : ReplayMagic) w.U8(static_cast<uint8_t>(c));
  // These eight bytes hold the place of the total size and the checksum, which are known only when
  // the rest has been written.
  w.U32(0);  // size and checksum, filled in below
  w.U32(0);
  w.U32(ReplayFormatVersion);
  w.U32(ReplayRulesVersion);
  w.U32(r.patternsCrc);
  w.I32(r.choice);
  w.I32(r.score);
  w.I32(r.level);
  w.U32(r.endFrame);
  w.Text(r.name.substr(0, MaxNameLength));

  const ReplayStart& s = r.start;
  w.U32(s.ticks);
  w.U32(s.randomState);
  w.F64(s.frameScale);
  w.U8(s.autoUseBonuses);
  w.U8(s.tutorialHints);
  w.I32(s.kamikazeCountdown);
  for (int32_t h : s.patternHistory) w.I32(h);
  w.U8(s.rowsMirrored);
  w.U8(s.columnsMirrored);
  for (uint32_t age : s.brickClockAges) w.U32(age);
  w.I32(s.animationFrame);
  w.U8(s.animationForward);
  w.U32(s.secondTickAge);
  // The order here must be the order of the pointer list in DecodeReplay: the values are plain
  // 32-bit numbers and a swapped pair could pass its range checks unnoticed.
  const int32_t figures[] = {s.statsLevel, s.levelKind,  s.levelTimer,        s.levelScore, s.monstersDestroyed,
                             s.bonusesCollected, s.bricksDestroyed, s.ballsLost, s.comboCount, s.score,
                             s.level,      s.lives,      s.pointsToNextLife,  s.laserStopX};
  for (int32_t v : figures) w.I32(v);
  w.U8(s.customLevels);
  w.Text(s.banner.substr(0, MaxBannerLength));
  w.I32(s.ballMode);
  w.I32(s.ballModeSeconds);
  w.I32(s.pushMargin);
  w.U8(s.ballsForceField);
  w.U8(s.monstersForceField);
  w.U8(s.keepHints);
  w.U32(static_cast<uint32_t>(s.hintRequests.size()));
  for (const HintRequest& h : s.hintRequests) {
    w.I32(h.x);
    w.I32(h.y);
    w.I32(h.category);
    w.I32(h.index);
  }
  w.I32(s.mouseX);
  w.I32(s.mouseY);
  w.U8(s.leftButton);
  w.U8(s.rightButton);
  w.U8(s.joystickPresent);
  w.I32(s.axes[0]);
  w.I32(s.axes[1]);
  w.U32(static_cast<uint32_t>(s.keysHeld.size()));
  for (uint16_t key : s.keysHeld) w.U16(key);

  w.File(r.hasSave, r.save);
  w.File(r.hasCustomLevels, r.customLevels);
  w.U32(static_cast<uint32_t>(r.body.size()));
  w.Bytes(r.body);
  // An optional field after the input, so older replays stay as they are.
  if (s.sensitivity != 100) w.I32(s.sensitivity);

  // Taken after the optional sensitivity, so both numbers cover it. The size counts the whole
  // file, while the checksum starts at byte 16 and so leaves out the magic, the size and itself.
  const uint32_t size = static_cast<uint32_t>(out.size());
  const uint32_t crc = Crc32(out.data() + ReplayPrefix, out.size() - ReplayPrefix);
  // Patched in low byte first, as U32 would write them: the size into bytes 8 to 11, the checksum
  // into 12 to 15.
  for (int i = 0; i < 4; ++i) {
    out[8 + i] = static_cast<uint8_t>(size >> (8 * i));
    out[12 + i] = static_cast<uint8_t>(crc >> (8 * i));
  }
  return out;
}

// Checks from the outside in: magic, size, checksum, versions, then the fields and the input. The
// reason given is thus the first that applies; a file with flipped bits is called damaged and not
// one of another version. On false, `result` keeps what it held.
bool DecodeReplay(const uint8_t* data, size_t size, ReplayFile& result, std::string& why)
{
  ByteReader in{data, size};
  if (size < sizeof ReplayMagic || std::memcmp(data, ReplayMagic, sizeof ReplayMagic) != 0) {
    why = "it is not a replay";
    return false;
  }
  in.at = sizeof ReplayMagic;
  const uint32_t declared = in.U32();
  const uint32_t crc = in.U32();
  if (in.failed || size < declared) {
    why = "it is cut short";
    return false;
  }
  // The order of the tests matters. By the time the checksum is computed, size equals declared and
  // is at least 16, so `size - ReplayPrefix` cannot wrap to a huge length.
  if (size > declared || declared < ReplayPrefix || Crc32(data + ReplayPrefix, size - ReplayPrefix) != crc) {
    why = "it is damaged";
    return false;
  }
  const uint32_t format = in.U32();
  const uint32_t rules = in.U32();
  // Settled before any further field is read, because what follows is laid out as this format
  // version has it.
  if (format != ReplayFormatVersion) {
    why = "it is in a replay format this game does not know (" + std::to_string(format) + ")";
    return false;
  }
  if (rules != ReplayRulesVersion) {
    why = "it was made with rules version " + std::to_string(rules) + " and this game plays version " +
          std::to_string(ReplayRulesVersion);
    return false;
  }

  // Decoding goes into a local replay that is moved to `result` at the end, so values from a
  // failed read do not reach the caller.
  ReplayFile r;
  r.patternsCrc = in.U32();
  r.choice = in.Ranged(ReplayNewGame, ReplayCustomGame);
  r.score = in.I32();
  r.level = in.I32();
  r.endFrame = in.U32();
  r.name = in.Text(MaxNameLength);

  ReplayStart& s = r.start;
  s.ticks = in.U32();
  s.randomState = in.U32();
  s.frameScale = in.F64();
  // Written as a negated range so that NaN, for which both comparisons are false, is refused as
  // well.
  if (!(s.frameScale >= 0.0 && s.frameScale <= 1.0e6)) in.failed = true;
  s.autoUseBonuses = in.Flag();
  s.tutorialHints = in.Flag();
  // Counts far beyond any game could only overflow once played on.
  constexpr int32_t Far = 1000000000;
  s.kamikazeCountdown = in.Ranged(-Far, Far);
  for (int32_t& h : s.patternHistory) h = in.I32();
  s.rowsMirrored = in.Flag();
  s.columnsMirrored = in.Flag();
  for (uint32_t& age : s.brickClockAges) age = in.U32();
  s.animationFrame = in.Ranged(0, 4);
  s.animationForward = in.Flag();
  s.secondTickAge = in.U32();
  int32_t* figures[] = {&s.statsLevel, &s.levelKind,  &s.levelTimer,       &s.levelScore, &s.monstersDestroyed,
                        &s.bonusesCollected, &s.bricksDestroyed, &s.ballsLost, &s.comboCount, &s.score,
                        &s.level,      &s.lives,      &s.pointsToNextLife, &s.laserStopX};
  for (int32_t* v : figures) *v = in.Ranged(-Far, Far);
  if (s.levelKind < NormalLevel || s.levelKind > WreckageLevel) in.failed = true;
  if (s.laserStopX < 0 || s.laserStopX > 640) in.failed = true;
  s.customLevels = in.Flag();
  s.banner = in.Text(MaxBannerLength);
  for (char c : s.banner)
    if (c < 32 || c > 126) in.failed = true;
  s.ballMode = in.Ranged(Normal, Shadow);
  s.ballModeSeconds = in.Ranged(-Far, Far);
  s.pushMargin = in.Ranged(0, 1);
  s.ballsForceField = in.Flag();
  s.monstersForceField = in.Flag();
  s.keepHints = in.Flag();
  const uint32_t hints = in.U32();
  if (hints > HintCategoryCount * HintsPerCategory) in.failed = true;
  // The loop stops at the first failure, so a damaged count cannot keep it adding empty hints. The
  // same holds for the keys below.
  for (uint32_t i = 0; i < hints && !in.failed; ++i) {
    HintRequest h;
    h.x = in.Ranged(-1000, 2000);  // a place on (or near) the screen
    h.y = in.Ranged(-1000, 2000);
    h.category = in.Ranged(0, HintCategoryCount - 1);
    h.index = in.Ranged(0, HintsPerCategory - 1);
    s.hintRequests.push_back(h);
  }
  s.mouseX = in.Ranged(0, 640);
  s.mouseY = in.Ranged(0, 480);
  s.leftButton = in.Flag();
  s.rightButton = in.Flag();
  s.joystickPresent = in.Flag();
  s.axes[0] = in.Ranged(-32768, 32767);
  s.axes[1] = in.Ranged(-32768, 32767);
  const uint32_t keys = in.U32();
  if (keys >= SDLK_LAST) in.failed = true;
  for (uint32_t i = 0; i < keys && !in.failed; ++i) {
    uint32_t key = in.U16();
    if (!IsKey(key)) in.failed = true;
    s.keysHeld.push_back(static_cast<uint16_t>(key));
  }

  r.hasSave = in.File(r.save);
  r.hasCustomLevels = in.File(r.customLevels);
  const uint32_t bodySize = in.U32();
  if (bodySize > MaxReplayBody) in.failed = true;
  in.Bytes(r.body, bodySize);
  // The sensitivity, when the file carries one (see EncodeReplay).
  if (!in.failed && in.at < size) {
    s.sensitivity = in.Ranged(50, 300);
    // The value 100 is refused here because EncodeReplay leaves it out: a file carrying it was not
    // written by that code. 125 passes, 130 does not, as it is off the steps of 25.
    if (s.sensitivity % 25 != 0 || s.sensitivity == 100) in.failed = true;
  }
  // Bytes left over count as damage too. CheckReplayInput runs last, when the fields are known to
  // be good, since it starts from the decoded mouse position.
  if (in.failed || in.at != size || !CheckReplayInput(r)) {
    why = "it is damaged";
    return false;
  }
  result = std::move(r);
  return true;
}

bool ReadReplayFile(const std::string& path, ReplayFile& replay, std::string& why)
{
  std::vector<uint8_t> bytes;
  bool refused = false;
  std::FILE* file = OpenPlayerFileForReading(path, &refused);
  if (!file) {
    // errno has to be looked at before any further call can change it. A missing file and one that
    // is not regular get words of their own; the rest is left to strerror.
    why = errno == ENOENT ? std::string("there is no such file")
          : refused       ? std::string("it is not a regular file")
                          : std::string("it cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  // The size is held against the limit before the buffer is made, so a huge file costs no memory.
  // A failed seek or tell leaves size at -1, which fails here.
  bool ok = size >= 0 && static_cast<unsigned long>(size) <= MaxReplaySize && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  std::fclose(file);
  if (!ok) {
    why = size > static_cast<long>(MaxReplaySize) ? "it is too large to be a replay" : "it cannot be read";
    return false;
  }
  return DecodeReplay(bytes.data(), bytes.size(), replay, why);
}

// ---------------------------------------------------------------- input records

namespace {

void PutTag(std::vector<uint8_t>& out, uint32_t advance, WireCode code)
{
  // Advance and code share one byte: 3 frames on with code 1 gives 0x31. From 15 frames up the
  // high half is 15 and the remainder follows, so 20 frames with code 2 gives F2 05, and exactly
  // 15 gives F2 00.
  out.push_back(static_cast<uint8_t>((std::min<uint32_t>(advance, 15) << 4) | code));
  if (advance >= 15) PutVarint(out, advance - 15);
}

}  // namespace

void ReplayInputWriter::Start(std::vector<uint8_t>& body, int32_t x, int32_t y)
{
  // Keeps a pointer to the caller's vector, which must outlive the recording. The step of 16 and
  // the pointer position are the values the deltas count from, so ReplayInputReader::Start has to
  // begin with the same ones.
  out = &body;
  body.clear();
  lastFrame = 0;
  step = 16;
  pointerX = x;
  pointerY = y;
}

void ReplayInputWriter::Step(uint32_t frame, uint32_t ms)
{
  // Nothing is written while the step stays the same; the reader keeps the last one. From 16,
  // steps of 17, 17, 16 in frames 1 to 3 cost two bytes: 1D at frame 1 and 2E at frame 3.
  if (!out || ms == step) return;
  // The tests against 0xFFFFFFFF keep the additions from wrapping: a change from 0xFFFFFFFF to 0
  // is no step up by one and is written as a full signed change.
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
  const uint32_t advance = frame - lastFrame;
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      // The move is measured from the last position written, not taken from xrel, since the two
      // can differ. When they do, both are stored, so that playback shows the game the same event.
      const int32_t dx = e.motion.x - pointerX;
      const int32_t dy = e.motion.y - pointerY;
      pointerX = e.motion.x;
      pointerY = e.motion.y;
      if (e.motion.xrel != dx || e.motion.yrel != dy) {
        PutTag(o, advance, WireMotionRel);
        PutSigned(o, dx);
        PutSigned(o, dy);
        PutSigned(o, e.motion.xrel);
        PutSigned(o, e.motion.yrel);
      } else if (dx >= -8 && dx <= 7 && dy >= -8 && dy <= 7) {
        PutTag(o, advance, WireSmallMotion);
        // Shifting by 8 turns -8..7 into 0..15, one half byte for each direction: dx = 3, dy = -2
        // gives 11 and 6, stored as B6.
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
      // The reader takes button 0 for damage, so it must not be written. Such an early return
      // leaves lastFrame alone: no tag went out, and the next record must still count its frames
      // from the last one that did.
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
  // Held to the range the reader accepts; one value beyond it would make the finished replay
  // unreadable.
  PutSigned(*out, std::clamp(value, -32768, 32767));
  lastFrame = frame;
}

void ReplayInputWriter::End(uint32_t frame)
{
  if (!out) return;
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

// Gives the next record, or false when there is none. False by itself does not tell a good end
// from a bad one: `ended` or `damaged` says which. The end record is handed out once with true,
// and the call after it returns false.
bool ReplayInputReader::Next(ReplayInput& r)
{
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
    // The sum is formed in 64 bits and compared with what is left above `frame`, so a forged or
    // damaged advance cannot wrap the frame number back to a smaller one.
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
      // The change is bounded before it is added, so the signed sum cannot overflow; the sum is
      // then checked to be a step that fits 32 unsigned bits.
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
      // Undoes the packing in Event: B6 gives 11 - 8 = 3 and 6 - 8 = -2. The relative motion is
      // the same as the move for this code.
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
  // With the moves already held to 65535 either way, these sums stay small. The limits below are
  // those of SDL's event fields, unsigned 16 bits for a position and signed 16 bits for a relative
  // motion, so the casts in PushMotion lose nothing.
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

// Reads the whole input once without playing it. It must reach an end record, with no bytes behind
// it, on exactly the frame the file names as its last. An empty body fails, as its end record is
// missing.
bool CheckReplayInput(const ReplayFile& replay)
{
  ReplayInputReader reader;
  reader.Start(replay.body, replay.start.mouseX, replay.start.mouseY);
  ReplayInput record;
  while (reader.Next(record)) {
  }
  return !reader.damaged && reader.ended && reader.at == replay.body.size() && reader.frame == replay.endFrame;
}

// ---------------------------------------------------------------- recording

CGameRecorder::CGameRecorder()
{
  // About two bytes a frame while the mouse moves: this holds some minutes
  // before the first growth.
  replay.body.reserve(256 * 1024);
}

CGameRecorder::~CGameRecorder() = default;

// Starts recording if the game can be kept. The result is the milliseconds by which the clock was
// moved ahead, 0 if it was not; the clock may have been moved even when the game then gets no
// replay.
uint32_t CGameRecorder::Begin(int choice)
{
  recording = false;
  finished = false;
  tooLong = false;
  // The last game's replay is kept no longer: its buffers are this game's now.
  keeping = false;
  // Games are kept only where the player's files are written; a replay
  // being watched is not recorded again.
  if (!PlayerFilesWritable || ReplayPlayer.active || choice < ReplayNewGame || choice > ReplayCustomGame)
    return 0;

  uint32_t skipped = 0;
  const uint32_t now = GetTicks();
  // Begins no sooner than CleanStartGapMs after the objects last ran. CReplayPlayer::Start keeps
  // the same gap, so recording and playback set out from timers that have run out alike.
  const uint32_t earliest = objectsTicks + CleanStartGapMs;
  if (Later(earliest, now)) {
    skipped = earliest - now;
    SkipClockAhead(skipped);
    // A recorded session moves its clock on at the same place.
    Recorder.NoteSkip(skipped);
  }

  replay.choice = choice;
  replay.score = 0;
  replay.level = 0;
  replay.endFrame = 0;
  replay.name = "Anonymous";
  replay.patternsCrc = 0;
  // Must follow the skip above: the ages are measured from the moved clock, and the start state
  // carries that clock's value.
  CaptureReplayStart(replay.start);
  // The files a continued or custom game reads go with it.
  replay.hasSave = false;
  replay.hasCustomLevels = false;
  replay.save.clear();
  replay.customLevels.clear();
  if (choice == ReplayContinuedGame) {
    int read = ReadPlayerFile(SavedGamePath(), replay.save, MaxReplayFileBytes);
    replay.hasSave = read > 0;
    // A missing file is no obstacle (0); one that is too large or cannot be read (-1) rules the
    // replay out, as playback would start a different game without it.
    tooLong = tooLong || read < 0;
  }
  if (choice != ReplayNewGame) {
    int read = ReadPlayerFile(UserDir + "customlevels", replay.customLevels, MaxReplayFileBytes);
    replay.hasCustomLevels = read > 0;
    tooLong = tooLong || read < 0;
  }
  if (tooLong) {
    std::printf("This game will have no replay: its files are too large to keep.\n");
    return skipped;
  }
  // The start state has to be captured by now, since the writer counts mouse moves from the
  // position stored there.
  writer.Start(replay.body, replay.start.mouseX, replay.start.mouseY);
  frame = 0;
  lastTicks = GetTicks();
  recording = true;
  return skipped;
}

void CGameRecorder::Cancel()
{
  recording = false;
  finished = false;
}

// Must run before the frame's events are noted: they are filed under `frame`, which this raises.
// The first frame is therefore number 1, as in CReplayPlayer::StartFrame.
void CGameRecorder::StartFrame()
{
  if (!recording) return;
  ++frame;
  const uint32_t now = GetTicks();
  writer.Step(frame, now - lastTicks);
  lastTicks = now;
  if (replay.body.size() > MaxReplayBody) {
    // Hours of play: the game goes on, but it will have no replay.
    std::printf("This game will have no replay: it has grown too long to keep.\n");
    recording = false;
    tooLong = true;
    replay.body.clear();
  }
}

void CGameRecorder::NoteEvent(const SDL_Event& event)
{
  if (recording) writer.Event(frame, event);
}

void CGameRecorder::NoteAxis(int axis, int value)
{
  if (axis < 0 || axis > 1) return;
  // Kept even when nothing is being recorded, because the next CaptureReplayStart reads the
  // position from here.
  axes[axis] = value;
  if (recording) writer.Axis(frame, axis, value);
}

void CGameRecorder::NoteObjectsRan() { objectsTicks = GetTicks(); }

void CGameRecorder::Finish(int32_t score, int32_t level)
{
  if (!recording) return;
  // The end record carries the same frame that endFrame is given below; CheckReplayInput refuses a
  // replay in which the two differ.
  writer.End(frame);
  replay.score = score;
  replay.level = level;
  replay.endFrame = frame;
  // Taken at the end and not in Begin, since the layouts are read with the first game and may not
  // have been loaded at that point.
  replay.patternsCrc = PatternsCrc();
  recording = false;
  finished = true;
}

// Ties the finished game to its row in the high score table, provided score and level agree. The
// row is copied, so WriteKeptReplay can find it again after it has moved to another place.
bool CGameRecorder::KeepAs(int entry, int32_t score, int32_t level)
{
  if (!finished || replay.score != score || replay.level != level || entry < 0 || entry >= HighScoreCount)
    return false;
  keeping = true;
  keptRow = HighScoreTable[entry];
  replay.name = std::string(keptRow.name, strnlen(keptRow.name, sizeof keptRow.name));
  return true;
}

void CGameRecorder::Rename(int entry, const char* name)
{
  if (!keeping || entry < 0 || entry >= HighScoreCount || !name) return;
  // Only the kept game's own entry: the one being named, with its score.
  const HighScoreEntry& row = HighScoreTable[entry];
  if (entry != NewEntryIndex || row.score != keptRow.score || row.level != keptRow.level) return;
  // Cleared first, so that nothing of a longer old name stays behind a shorter new one. The copy
  // and the replay's name must change together: one finds the row, the other goes into the file.
  std::memset(keptRow.name, 0, sizeof keptRow.name);
  std::memcpy(keptRow.name, name, strnlen(name, MaxNameLength));
  replay.name = std::string(keptRow.name, strnlen(keptRow.name, sizeof keptRow.name));
}

void CGameRecorder::WriteKeptReplay(const HighScoreEntry table[HighScoreCount])
{
  if (!keeping) return;
  // The lowest of equal entries is the newest: this game's.
  int row = -1;
  for (int i = 0; i < HighScoreCount; ++i)
    if (SameEntry(table[i], keptRow)) row = i;
  // Pushed off the table by better scores: nothing to keep.
  if (row < 0) return;
  // A replay already there is never written over: it is this game's from an
  // earlier write.
  const std::string path = TableReplayPath(table, row);
  struct stat info;
  // lstat and not stat, so that a link at that name counts as taken even when it points to
  // nothing.
  if (::lstat(path.c_str(), &info) == 0) return;
  MakeDirectories(UserDir + "replays");
  const std::vector<uint8_t> bytes = EncodeReplay(replay);
  WriteFileSafely(path, bytes.data(), bytes.size());
}

// ---------------------------------------------------------------- playing back

CReplayPlayer::CReplayPlayer() { replay.body.reserve(1024); }

CReplayPlayer::~CReplayPlayer() = default;

namespace {

void Refuse(CReplayPlayer& player, const std::string& path, const std::string& why)
{
  std::printf("Replay '%s' refused: %s.\n", path.c_str(), why.c_str());
  player.refusal = "Replay refused: " + why;
  player.refusalTime = GetTicks();
}

void PushMotion(int x, int y, int dx, int dy)
{
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.motion.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<uint16_t>(x);
  e.motion.y = static_cast<uint16_t>(y);
  e.motion.xrel = static_cast<int16_t>(dx);
  e.motion.yrel = static_cast<int16_t>(dy);
  PushScriptedEvent(e);
}

// Turns one record into what the live game would have met. Steps change the caller's `step`, axes
// are set directly, and the rest goes into the event queue for the game to fetch as usual.
void Feed(const ReplayInput& r, uint32_t& step)
{
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  switch (r.kind) {
    case InputStep:
      step = static_cast<uint32_t>(r.a);
      return;
    case InputMotion:
      PushMotion(r.a, r.b, r.c, r.d);
      return;
    case InputButtonDown:
    case InputButtonUp:
      e.button.type = r.kind == InputButtonDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.state = r.kind == InputButtonDown ? SDL_PRESSED : SDL_RELEASED;
      e.button.button = static_cast<uint8_t>(r.a);
      // A button record carries no position, so the event gets the current mouse position, held
      // within the 640 by 480 screen.
      e.button.x = static_cast<uint16_t>(std::clamp(MouseX, 0, 639));
      e.button.y = static_cast<uint16_t>(std::clamp(MouseY, 0, 479));
      break;
    case InputKeyDown:
    case InputKeyUp:
      e.key.type = r.kind == InputKeyDown ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = r.kind == InputKeyDown ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = static_cast<SDLKey>(r.a);
      e.key.keysym.mod = GetModState();
      break;
    case InputActive:
      e.active.type = SDL_ACTIVEEVENT;
      e.active.gain = static_cast<uint8_t>(r.a);
      e.active.state = static_cast<uint8_t>(r.b);
      break;
    case InputJoyDown:
    case InputJoyUp:
      e.jbutton.type = r.kind == InputJoyDown ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
      e.jbutton.state = r.kind == InputJoyDown ? SDL_PRESSED : SDL_RELEASED;
      e.jbutton.button = static_cast<uint8_t>(r.a);
      break;
    case InputAxis:
      SetKeptAxis(r.a, r.b);
      return;
    default:
      return;
  }
  PushScriptedEvent(e);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The file is closed whether or not the write went well, and a failing close counts as a failed
  // write because buffered bytes may reach the disk only then.
  return std::fclose(file) == 0 && ok;
}

}  // namespace

bool CReplayPlayer::Load(const std::string& path)
{
  std::string why;
  ReplayFile loaded;
  if (!ReadReplayFile(path, loaded, why)) {
    Refuse(*this, path, why);
    return false;
  }
  // The layouts come from the pack and are read with the first game; a
  // replay of other layouts would go astray at once.
  if (patternsPending) {
    patternsPending = false;
    BrixarGame.generator.LoadPatterns();
  }
  if (loaded.patternsCrc != PatternsCrc()) {
    Refuse(*this, path, "it was made with other level layouts");
    return false;
  }
  // The stored replay is replaced only after both checks, so a refused file leaves the previous
  // one in place.
  replay = std::move(loaded);
  displayName = DrawableName(replay.name);
  refusal.clear();
  return true;
}

// Checks and loads the replay of a table row and marks it as pending; the game itself is set up
// later, by Start. Refused while another replay is active or pending, or while a game is being
// recorded.
bool CReplayPlayer::Request(int entry)
{
  if (active || pending || GameRecorder.recording || entry < 0 || entry >= HighScoreCount) return false;
  const std::string path = EntryReplayPath(entry);
  {
    // Not while another game is writing the table and its replays.
    PlayerFolderLock lock;
    if (!Load(path)) return false;
  }
  const HighScoreEntry& row = HighScoreTable[entry];
  // A file with the right name may still hold another game, so its score and level must agree with
  // the row's.
  if (replay.score != row.score || replay.level != row.level) {
    Refuse(*this, path, "it belongs to another score");
    return false;
  }
  displayName = DrawableName(std::string(row.name, strnlen(row.name, sizeof row.name)));
  std::printf("Playing the replay of %s: score %d, level %d.\n", displayName.c_str(), replay.score,
              replay.level + 1);
  pending = true;
  return true;
}

bool CReplayPlayer::EntryHasReplay(int entry)
{
  if (entry < 0 || entry >= HighScoreCount) return false;
  const uint32_t now = GetTicks();
  // The files of all rows are looked up together, at most once a second, so asking for each row in
  // every frame does not go to the disk each time. Start clears lookedUp to force a fresh look.
  if (!lookedUp || ElapsedMs(lookupTime, now) >= 1000) {
    lookedUp = true;
    lookupTime = now;
    for (int i = 0; i < HighScoreCount; ++i) {
      struct stat info;
      entryFiles[i] = !UserDir.empty() && stat(EntryReplayPath(i).c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
  }
  return entryFiles[entry];
}

// Saves what the viewer's run needs back, then swaps in the recorded state and starts the game.
// `startTicks` is set on success only. A failure after UserDir has been changed goes through
// RestoreViewer, since Stop does nothing while `active` is still false.
bool CReplayPlayer::Start(uint32_t& startTicks)
{
  pending = false;
  if (active) return false;
  lookedUp = false;

  // What the viewer's run was doing, to be given back afterwards.
  CaptureReplayStart(viewerStart);
  int count = 0;
  const uint8_t* keys = GetKeyState(&count);
  viewerKeys.assign(SDLK_LAST, 0);
  for (int key = 1; keys && key < count && key < SDLK_LAST; ++key) viewerKeys[key] = keys[key];
  viewerMouseX = MouseX;
  viewerMouseY = MouseY;
  viewerActive = AppActive;
  EncodeSettings(viewerSettings);
  viewerUserDir = UserDir;
  viewerFilesWritable = PlayerFilesWritable;
  viewerScreen = MainMenu.screen;

  // A continued or custom game reads its files from a folder of its own,
  // never the viewer's saved game or levels.
  tempDir.clear();
  if (replay.choice != ReplayNewGame) {
    std::error_code error;
    std::string base = std::filesystem::temp_directory_path(error).string();
    if (base.empty()) base = "/tmp";
    std::string pattern = base + "/brixar-replay-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable buffer with its own terminating
    // zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
      std::printf("Couldn't play the replay: no folder for its files (%s).\n", std::strerror(errno));
      return false;
    }
    tempDir = name.data();
    bool ok = (!replay.hasSave || WriteBytes(tempDir + "/save", replay.save)) &&
              (!replay.hasCustomLevels || WriteBytes(tempDir + "/customlevels", replay.customLevels));
    UserDir = tempDir + "/";
    if (!ok) {
      std::printf("Couldn't play the replay: its files could not be laid out.\n");
      RestoreViewer();
      return false;
    }
  }
  // The replayed game's level starts must not write the viewer's saved game.
  PlayerFilesWritable = false;

  // Nobody watches a scripted run: it goes as fast as it can.
  paced = !IsScriptedPlatform();
  BeginVirtualClock();
  // The recorded clock when it can be had, else a later one; either way the
  // viewer's own timers have run out by then, as the recorded ones had.
  clock = replay.start.ticks;
  const uint32_t now = GetTicks();
  if (Later(now, clock)) clock = now;
  if (Later(GameRecorder.objectsTicks + CleanStartGapMs, clock)) clock = GameRecorder.objectsTicks + CleanStartGapMs;
  SetVirtualClock(clock);
  ApplyReplayStart(replay.start, clock);

  TutorialHintTable.ResetHints();
  const bool started = replay.choice == ReplayContinuedGame ? BrixarGame.ContinueGame()
                                                            : BrixarGame.NewGame(replay.choice == ReplayCustomGame);
  if (!started) {
    RestoreViewer();
    return false;
  }
  ScreenState = Game;
  PlayGameMusic(true);
  ReplayMarkText = "REPLAY  " + displayName;

  reader.Start(replay.body, replay.start.mouseX, replay.start.mouseY);
  // One record is held ahead, so StartFrame can see which frame it belongs to before feeding it.
  haveNext = reader.Next(nextRecord);
  playFrame = 0;
  step = 16;
  speed = 1;
  playedToEnd = false;
  wentAstray = false;
  leaving = false;
  quitting = false;
  holdFrame = false;
  active = true;
  startTicks = clock;
  return true;
}

void CReplayPlayer::ReadViewerInput()
{
  // Everything queued is the viewer's (or the session script's); none of it
  // reaches the replayed game.
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (Recorder.active) Recorder.NoteEvent(e);
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const int key = e.key.keysym.sym;
        const bool down = e.type == SDL_KEYDOWN;
        // Followed through the whole replay, so RestoreViewer gives back the keys as the viewer
        // holds them at the end and not as they were at the start.
        if (IsKey(key)) viewerKeys[key] = down ? 1 : 0;
        if (!down) break;
        const bool quitModifier = viewerKeys[SDLK_LSHIFT] || viewerKeys[SDLK_RSHIFT] || viewerKeys[SDLK_LALT];
        if (quitModifier && (key == SDLK_q || key == SDLK_x || key == SDLK_F4)) quitting = true;
        if (key == SDLK_ESCAPE) leaving = true;
        break;
      }
      case SDL_MOUSEMOTION:
        viewerMouseX = e.motion.x;
        viewerMouseY = e.motion.y;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_RIGHT) leaving = true;
        break;
      case SDL_JOYBUTTONDOWN:
        if (e.jbutton.button == 1 || e.jbutton.button == 4) leaving = true;
        break;
      case SDL_ACTIVEEVENT:
        // Focus changes are noted for the viewer alone; the replayed game gets its own from the
        // recorded input.
        if (!e.active.gain && (e.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE))) viewerActive = false;
        if (e.active.gain && (e.active.state & (SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS))) viewerActive = true;
        break;
      case SDL_QUIT:
        quitting = true;
        break;
      default:
        break;
    }
  }
  // Only the count of queued script events is left to forget.
  DropLiveEvents();
  speed = viewerKeys[SDLK_TAB] ? 2 : 1;
}

// Runs one frame's worth of input. The viewer's events are drained first: polling after Feed would
// take the recorded events out of the queue before the game saw them.
void CReplayPlayer::StartFrame()
{
  if (!active) return;
  realFrameStart = SDL_GetTicks();
  ReadViewerInput();
  if (leaving || quitting) {
    const bool quit = quitting;
    std::printf("Replay left at frame %u of %u.\n", playFrame, replay.endFrame);
    Stop();
    if (quit) ScreenState = Quit;
    return;
  }
  ++playFrame;
  // The game should have ended, and called GameEnded, by the last recorded frame. Still running
  // beyond it means that it has gone another way than the recorded one.
  if (playFrame > replay.endFrame) {
    std::printf("Replay went astray: its input ran out at frame %u before its game ended.\n", replay.endFrame);
    wentAstray = true;
    Stop();
    return;
  }
  while (haveNext && nextRecord.frame <= playFrame) {
    Feed(nextRecord, step);
    haveNext = reader.Next(nextRecord);
  }
  // Comes after feeding, because the recorder stores a frame's step in that same frame. Starting
  // from 5000 with steps 17, 17, 16 the clock shows 5017, 5034 and 5050.
  clock += step;
  SetVirtualClock(clock);
}

void CReplayPlayer::GameEnded(int32_t score, int32_t level)
{
  if (!active) return;
  if (playFrame == replay.endFrame && score == replay.score && level == replay.level)
    std::printf("Replay played to its end: score %d, level %d.\n", score, level + 1);
  else
    std::printf("Replay went astray: its game ended at frame %u with score %d on level %d; recorded were "
                "frame %u, score %d, level %d.\n",
                playFrame, score, level + 1, replay.endFrame, replay.score, replay.level + 1);
  // Frame, score and level must all agree; the right score reached on another frame still counts
  // as astray.
  playedToEnd = playFrame == replay.endFrame && score == replay.score && level == replay.level;
  wentAstray = !playedToEnd;
  Stop();
}

void CReplayPlayer::Stop()
{
  pending = false;
  if (!active) return;
  // Cleared before the viewer's state returns, so `active` is already false for whatever
  // RestoreViewer calls.
  active = false;
  RestoreViewer();
}

void CReplayPlayer::RestoreViewer()
{
  ReplayMarkText.clear();
  // Must come before GetTicks is used below: the viewer's timers are to be rebased on the run's
  // own clock, not on the replay's.
  EndVirtualClock();
  // What carries into the viewer's next game comes back, and an abandoned
  // game's looping sounds stop. A replay from the command line ends the run:
  // its game's state stays for the summary.
  if (!fromCommandLine) {
    StopSound(BrixarGame.forceFieldChannel);
    Monsters.ClearMonsters();
    ApplyReplayStart(viewerStart, GetTicks());
  }
  // The values in force are noted before DecodeSettings overwrites them, so video and sound are
  // touched only where the replay left something different.
  const bool fullscreen = Fullscreen, openGL = UseOpenGL;
  const int32_t depth = DepthIndex, sound = SoundVolume, music = MusicVolume;
  DecodeSettings(viewerSettings, sizeof viewerSettings);
  // The replayed player may have changed the video mode or the volumes.
  if (fullscreen != Fullscreen || openGL != UseOpenGL || depth != DepthIndex) ResetVideo();
  if (sound != SoundVolume) SetSoundVolume(SoundVolume);
  if (music != MusicVolume) SetMusicVolume(MusicVolume);

  UserDir = viewerUserDir;
  if (!tempDir.empty()) {
    std::error_code error;
    // tempDir is non-empty only when Start made a folder with mkdtemp, so nothing in the viewer's
    // own folder is removed.
    std::filesystem::remove_all(tempDir, error);
    tempDir.clear();
  }
  PlayerFilesWritable = viewerFilesWritable;
  AppActive = viewerActive;
  // These follow ApplyReplayStart on purpose: it put back the mouse and keys as they were at the
  // start, while these are where the viewer has moved them since.
  MouseX = viewerMouseX;
  MouseY = viewerMouseY;
  for (int key = 1; key < SDLK_LAST && static_cast<size_t>(key) < viewerKeys.size(); ++key)
    SetKeptKey(key, viewerKeys[key] != 0);
  LeftButton = false;
  RightButton = false;

  if (fromCommandLine) {
    ScreenState = Quit;
  } else {
    ScreenState = Menu;
    MainMenu.OpenMenuScreen(viewerScreen, false);
  }
  PlayMenuMusic();
  holdFrame = true;
}

// Changes the state saved for the viewer, not the running game: touching GameRandomState now would
// send the replay astray. ViewerAxis does the same for the joystick.
void CReplayPlayer::ViewerSeed(uint32_t seed) { viewerStart.randomState = seed; }

void CReplayPlayer::ViewerAxis(int axis, int value)
{
  if (axis < 0 || axis > 1) return;
  viewerStart.axes[axis] = value;
  viewerStart.joystickPresent = true;
}

void CReplayPlayer::Pace()
{
  if (!active || !paced) return;
  // At double speed half of the recorded step is waited out: a step of 16 ms gives 8, and if the
  // frame took 3 ms the delay is 5. The virtual clock still moves by the full step, so the speed
  // does not change how the game plays.
  const uint32_t target = step / static_cast<uint32_t>(speed);
  const uint32_t spent = SDL_GetTicks() - realFrameStart;
  if (spent < target) SDL_Delay(target - spent);
}
