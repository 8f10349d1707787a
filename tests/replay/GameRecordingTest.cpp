// The recording of every game: its input stream, the replay file and what
// refuses one, the start state and its clocks, the clean start, and the
// replays that move with the high-score table.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/GameRandom.h"
#include "app/Globals.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "app/PlayerFiles.h"
#include "game/BrixarGame.h"
#include "objects/Ball.h"
#include "replay/GameRecording.h"

namespace fs = std::filesystem;

namespace {

// Builds an SDL event as the input loop would hand it over. Which field `value` fills depends on
// the type: the key symbol, the mouse or joystick button, or the gain of an active event, whose
// state comes from `second`. A type outside the switch, such as SDL_QUIT, carries its type alone.
SDL_Event Typed(uint8_t type, int value, int second = 0)
{
  SDL_Event e;
  // SDL_Event is a union, so it is zeroed whole. Otherwise the fields that a case below leaves
  // alone would hold whatever was on the stack.
  std::memset(&e, 0, sizeof e);
  e.type = type;
  switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // The value is not checked here, so a test can pass SDLK_LAST, one past the last key, to see
      // the writer drop it.
      e.key.keysym.sym = static_cast<SDLKey>(value);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      e.button.button = static_cast<uint8_t>(value);
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      e.jbutton.button = static_cast<uint8_t>(value);
      break;
    case SDL_ACTIVEEVENT:
      e.active.gain = static_cast<uint8_t>(value);
      e.active.state = static_cast<uint8_t>(second);
      break;
    default:
      break;
  }
  return e;
}

// Drains a stream into a list. `x` and `y` must be the pointer position the writer was started
// with, because motions are read back starting from it. A caller that only wants the records
// leaves `damaged` out.
std::vector<ReplayInput> ReadAll(const std::vector<uint8_t>& body, int x, int y, bool* damaged = nullptr)
{
  ReplayInputReader reader;
  reader.Start(body, x, y);
  std::vector<ReplayInput> records;
  ReplayInput r;
  while (reader.Next(r)) records.push_back(r);
  // The flag is read after the loop because damage comes to light while records are read. Next
  // simply returns false, for a proper end and for a damaged stream alike.
  if (damaged) *damaged = reader.damaged;
  return records;
}

// ---------------------------------------------------------------- the input stream

TEST(ReplayInputTest, EveryKindOfRecordReadsBackAtItsFrame)
{
  // One call to the writer and the record it should leave behind. With `writesNothing` set, the
  // call must add no record and `expected` is ignored.
  struct Fed {
    uint32_t frame;
    std::function<void(ReplayInputWriter&, uint32_t)> write;
    ReplayInput expected;  // frame taken from `frame`
    bool writesNothing;
  };
  // The rows feed one writer in turn, so they depend on each other: frames may not go back, and a
  // step is written when it differs from the one before. The stream starts at 16, so the first 16
  // leaves nothing, 17 is written, and the next 16 is written again. A new row has to fit the step
  // and pointer position left by the rows above it.
  const Fed fed[] = {
      {1, [](ReplayInputWriter& w, uint32_t f) { w.Step(f, 16); }, {}, true},  // the step it starts with
      {1, [](ReplayInputWriter& w, uint32_t f) { w.Step(f, 17); }, {0, InputStep, 17}, false},
      {2, [](ReplayInputWriter& w, uint32_t f) { w.Step(f, 16); }, {0, InputStep, 16}, false},
      {2, [](ReplayInputWriter& w, uint32_t f) { w.Event(f, MotionEvent(312, 247, -8, 7)); }, {0, InputMotion, 312, 247, -8, 7}, false},
      {2, [](ReplayInputWriter& w, uint32_t f) { w.Event(f, MotionEvent(320, 240, 8, -7)); }, {0, InputMotion, 320, 240, 8, -7}, false},
      {16, [](ReplayInputWriter& w, uint32_t f) { w.Event(f, MotionEvent(0, 479, -320, 239)); }, {0, InputMotion, 0, 479, -320, 239}, false},
      // At the screen's edge a grabbed pointer stands while the motion goes on.
      {17, [](ReplayInputWriter& w, uint32_t f) { w.Event(f, MotionEvent(0, 479, -25, 3)); }, {0, InputMotion, 0, 479, -25, 3}, false},
      {31, [](ReplayInputWriter& w, uint32_t f) { w.Event(f, Typed(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT)); }, {0, InputButtonDown, SDL_BUTTON_LEFT}, false},
      {31, [](ReplayInputWriter& w, uint32_t f) { w.Event(f, Typed(SDL_MOUSEBUTTONUP, SDL_BUTTON_WHEELDOWN)); }, {0, InputButtonUp, SDL_BUTTON_WHEELDOWN}, false},
      {46, [](ReplayInputWriter& w, uint32_t f) { w.Event(f, Typed(SDL_KEYDOWN, 1)); }, {0, InputKeyDown, 1}, false},
      {46, [](ReplayInputWriter& w, uint32_t f) { w.Event(f, Typed(SDL_KEYUP, SDLK_LAST - 1)); }, {0, InputKeyUp, SDLK_LAST - 1}, false},
      {47, [](ReplayInputWriter& w, uint32_t f) { w.Event(f, Typed(SDL_ACTIVEEVENT, 0, 6)); }, {0, InputActive, 0, 6}, false},
      {47, [](ReplayInputWriter& w, uint32_t f) { w.Event(f, Typed(SDL_JOYBUTTONDOWN, 255)); }, {0, InputJoyDown, 255}, false},
      {47, [](ReplayInputWriter& w, uint32_t f) { w.Event(f, Typed(SDL_JOYBUTTONUP, 0)); }, {0, InputJoyUp, 0}, false},
      {5000, [](ReplayInputWriter& w, uint32_t f) { w.Axis(f, 1, -32768); }, {0, InputAxis, 1, -32768}, false},
      {5000, [](ReplayInputWriter& w, uint32_t f) { w.Step(f, 0xFFFFFFFFu); }, {0, InputStep, -1}, false},
      {5000, [](ReplayInputWriter& w, uint32_t f) { w.Step(f, 0); }, {0, InputStep, 0}, false},
      // Neither a quit nor an unknown key can be part of a game.
      {5001, [](ReplayInputWriter& w, uint32_t f) { w.Event(f, Typed(SDL_QUIT, 0)); }, {}, true},
      {5001, [](ReplayInputWriter& w, uint32_t f) { w.Event(f, Typed(SDL_KEYDOWN, SDLK_LAST)); }, {}, true},
      {70000, [](ReplayInputWriter& w, uint32_t f) { w.End(f); }, {0, InputEnd}, false},
  };
  std::vector<uint8_t> body;
  ReplayInputWriter writer;
  writer.Start(body, 320, 240);
  std::vector<ReplayInput> expected;
  for (const Fed& f : fed) {
    f.write(writer, f.frame);
    if (f.writesNothing) continue;
    ReplayInput e = f.expected;
    // The rows give 0 as the record's frame, so the real one is filled in here and each frame
    // number is stated once.
    e.frame = f.frame;
    expected.push_back(e);
  }
  // Starts out true, so the check below passes only if the reader itself reported a sound stream.
  bool damaged = true;
  const std::vector<ReplayInput> got = ReadAll(body, 320, 240, &damaged);
  EXPECT_FALSE(damaged);
  // Stops the test on a different count, since the loop indexes both lists by the same `i`.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    EXPECT_EQ(got[i].frame, expected[i].frame);
    EXPECT_EQ(got[i].kind, expected[i].kind);
    // All four figures are compared even for kinds that use fewer. ReadAll reuses one ReplayInput
    // for the whole stream, so a figure left over from the previous record would show up here. The
    // step of 0xFFFFFFFF comes back as -1 because `a` is signed.
    EXPECT_EQ(got[i].a, expected[i].a);
    EXPECT_EQ(got[i].b, expected[i].b);
    EXPECT_EQ(got[i].c, expected[i].c);
    EXPECT_EQ(got[i].d, expected[i].d);
  }
}

TEST(ReplayInputTest, AMinuteOfPlayOnALiveClockStaysSmall)
{
  // Sixty frames a second, 16 and 17 ms by turns, the mouse moving on every
  // frame, a click now and then.
  std::vector<uint8_t> body;
  ReplayInputWriter writer;
  writer.Start(body, 320, 240);
  // Kept in step with the `dy` passed to MotionEvent, so the position always changes by exactly
  // the relative motion. It rises by 1 for 119 frames and then falls for 120, which keeps it
  // between 239 and 359, on the screen.
  int y = 240;
  for (uint32_t frame = 1; frame <= 3600; ++frame) {
    // Odd frames take 17 ms and even ones 16. Since the stream starts at 16, every frame changes
    // the step and writes a record, the worst case for the step records.
    writer.Step(frame, frame % 2 ? 17 : 16);
    const int dy = frame % 240 < 120 ? 1 : -1;
    y += dy;
    writer.Event(frame, MotionEvent(320, y, 0, dy));
    if (frame % 300 == 0) writer.Event(frame, Typed(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
  }
  writer.End(3601);
  // The limit is 3 bytes for each of 3600 frames, 10800, with 100 spare for the clicks and the end
  // record.
  EXPECT_LE(body.size(), 3u * 3600 + 100) << "a byte for the step and two for the motion a frame";
  // 3600 steps and 3600 motions, 12 clicks (3600 / 300) and the end record make 7213.
  EXPECT_EQ(ReadAll(body, 320, 240).size(), 2u * 3600 + 12 + 1);
}

TEST(ReplayInputTest, DamagedStreamsAreNoticed)
{
  // Each body goes straight to the reader, without the writer or the file's checksum, so the
  // reader's own checks have to catch it. The pointer starts at 320, 240 for all of them, which
  // the pointer row depends on.
  const struct {
    const char* what;
    std::vector<uint8_t> body;
  } cases[] = {
      {"empty: no end record", {}},
      {"no end record", {0x12, 0x88}},
      {"an unknown record", {0x0F, 0x00}},
      {"a varint cut short", {0xF0, 0x80}},
      {"a frame gap past 32 bits", {0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"the pointer pushed below 0", {0x03, 0xFF, 0x0A, 0x00, 0x00}},
      {"a relative motion beyond 16 bits", {0x04, 0x00, 0x00, 0x80, 0x80, 0x04, 0x00, 0x00}},
      {"key 0", {0x07, 0x00, 0x00}},
      {"a key past the last", {0x07, 0xFF, 0xFF, 0x03, 0x00}},
      {"mouse button 0", {0x05, 0x00, 0x00}},
      {"axis 2", {0x0C, 0x02, 0x00, 0x00}},
      {"gain 2", {0x09, 0x02, 0x02, 0x00}},
      {"a step below 0", {0x0E, 0x01, 0x41, 0x0E, 0x00}},
  };
  for (const auto& c : cases) {
    // Starts out false, so only the reader can turn it true. Any records read before the damage
    // are ignored.
    bool damaged = false;
    ReadAll(c.body, 320, 240, &damaged);
    EXPECT_TRUE(damaged) << c.what;
  }
}

// ---------------------------------------------------------------- the file

ReplayFile SampleReplay()
{
  // A replay with every part filled in, shared by the file tests. Several of them depend on its
  // details: the name's length enters a byte offset, and the input must stay valid for
  // DecodeReplay to accept the file.
  ReplayFile r;
  r.choice = ReplayContinuedGame;
  r.score = 48260;
  r.level = 11;
  r.name = "Ann Example";
  r.patternsCrc = 0xCAFEF00Du;
  ReplayStart& s = r.start;
  s.ticks = 123456;
  s.randomState = 0xDEADBEEFu;
  s.frameScale = 2.75;
  s.autoUseBonuses = false;
  s.tutorialHints = false;
  s.kamikazeCountdown = 61;
  // Falling values, 30, 29, 28 and so on, so that entries swapped or shifted in the file do not
  // compare equal. The clock ages below do the same with 1007, 2007 up to 7007.
  for (int i = 0; i < PatternHistoryLength; ++i) s.patternHistory[i] = 30 - i;
  s.rowsMirrored = true;
  s.columnsMirrored = true;
  for (int i = 0; i < 7; ++i) s.brickClockAges[i] = 1000u * (i + 1) + 7;
  s.animationFrame = 3;
  s.animationForward = false;
  s.secondTickAge = 999;
  s.statsLevel = -2;
  s.levelKind = CannonLevel;
  s.levelTimer = 170;
  s.levelScore = 1234;
  s.monstersDestroyed = 5;
  s.bonusesCollected = 6;
  s.bricksDestroyed = 77;
  s.ballsLost = 2;
  s.comboCount = 4;
  s.score = 40000;
  s.level = 9;
  s.lives = 2;
  s.pointsToNextLife = 321;
  s.laserStopX = 250;
  s.customLevels = true;
  s.banner = "[ You lost balls ]";
  s.ballMode = Shadow;
  s.ballModeSeconds = 5;
  s.pushMargin = 1;
  s.ballsForceField = true;
  s.monstersForceField = true;
  s.keepHints = true;
  s.hintRequests = {{614, 90, GameEventHints, 4}, {100, 200, PowerUpHints, 49}};
  s.mouseX = 640;
  s.mouseY = 0;
  s.leftButton = true;
  s.rightButton = true;
  s.joystickPresent = true;
  // The two ends of the signed 16-bit range, so a lost sign or a narrower field would be noticed.
  s.axes[0] = -32768;
  s.axes[1] = 32767;
  s.keysHeld = {SDLK_LSHIFT, SDLK_TAB};
  r.hasSave = true;
  r.save = {1, 2, 3, 4, 5};
  r.hasCustomLevels = true;
  r.customLevels.assign(143 * 2, 7);
  ReplayInputWriter writer;
  // Must start from the same pointer position as the start state, since that is what a reader of
  // the file begins with. The motion below goes from 640, 0 by -10, 4 to 630, 4.
  writer.Start(r.body, s.mouseX, s.mouseY);
  writer.Step(1, 17);
  writer.Event(1, MotionEvent(630, 4, -10, 4));
  writer.Event(40, Typed(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
  writer.End(90);
  // Has to match the frame given to End above: a file whose input ends on another frame is refused
  // as damaged.
  r.endFrame = 90;
  return r;
}

TEST(ReplayFileTest, EveryFieldComesBackAndTheBytesAreStable)
{
  const ReplayFile in = SampleReplay();
  const std::vector<uint8_t> bytes = EncodeReplay(in);
  ReplayFile out;
  std::string why;
  ASSERT_TRUE(DecodeReplay(bytes.data(), bytes.size(), out, why)) << why;
  // Encoding the decoded replay again catches a field that is written but not read back. It cannot
  // catch one that EncodeReplay leaves out, as both byte strings would lack it, so the fields are
  // also compared one by one with the original.
  EXPECT_EQ(EncodeReplay(out), bytes);

  EXPECT_EQ(out.choice, in.choice);
  EXPECT_EQ(out.score, in.score);
  EXPECT_EQ(out.level, in.level);
  EXPECT_EQ(out.endFrame, in.endFrame);
  EXPECT_EQ(out.name, in.name);
  EXPECT_EQ(out.patternsCrc, in.patternsCrc);
  EXPECT_EQ(out.save, in.save);
  EXPECT_EQ(out.customLevels, in.customLevels);
  EXPECT_EQ(out.body, in.body);
  const ReplayStart &a = in.start, &b = out.start;
  EXPECT_EQ(b.ticks, a.ticks);
  EXPECT_EQ(b.randomState, a.randomState);
  // An exact comparison is sound here because 2.75 has an exact binary form.
  EXPECT_EQ(b.frameScale, a.frameScale);
  EXPECT_EQ(b.autoUseBonuses, a.autoUseBonuses);
  EXPECT_EQ(b.tutorialHints, a.tutorialHints);
  EXPECT_EQ(b.kamikazeCountdown, a.kamikazeCountdown);
  EXPECT_TRUE(std::equal(std::begin(a.patternHistory), std::end(a.patternHistory), b.patternHistory));
  EXPECT_EQ(b.rowsMirrored, a.rowsMirrored);
  EXPECT_EQ(b.columnsMirrored, a.columnsMirrored);
  EXPECT_TRUE(std::equal(std::begin(a.brickClockAges), std::end(a.brickClockAges), b.brickClockAges));
  EXPECT_EQ(b.animationFrame, a.animationFrame);
  EXPECT_EQ(b.animationForward, a.animationForward);
  EXPECT_EQ(b.secondTickAge, a.secondTickAge);
  // Pointers to members, so one loop compares all the plain int32_t figures. A new field of that
  // type in ReplayStart needs an entry here, while fields of other types are compared by hand
  // around the loop.
  const int32_t ReplayStart::*figures[] = {
      &ReplayStart::statsLevel,   &ReplayStart::levelKind,       &ReplayStart::levelTimer,
      &ReplayStart::levelScore,   &ReplayStart::monstersDestroyed, &ReplayStart::bonusesCollected,
      &ReplayStart::bricksDestroyed, &ReplayStart::ballsLost,    &ReplayStart::comboCount,
      &ReplayStart::score,        &ReplayStart::level,           &ReplayStart::lives,
      &ReplayStart::pointsToNextLife, &ReplayStart::laserStopX,  &ReplayStart::ballMode,
      &ReplayStart::ballModeSeconds, &ReplayStart::pushMargin,   &ReplayStart::mouseX,
      &ReplayStart::mouseY};
  for (auto figure : figures) EXPECT_EQ(b.*figure, a.*figure);
  EXPECT_EQ(b.customLevels, a.customLevels);
  EXPECT_EQ(b.banner, a.banner);
  EXPECT_EQ(b.ballsForceField, a.ballsForceField);
  EXPECT_EQ(b.monstersForceField, a.monstersForceField);
  EXPECT_EQ(b.keepHints, a.keepHints);
  ASSERT_EQ(b.hintRequests.size(), 2u);
  EXPECT_EQ(b.hintRequests[1].y, 200);
  EXPECT_EQ(b.hintRequests[1].index, 49);
  EXPECT_EQ(b.leftButton, a.leftButton);
  EXPECT_EQ(b.rightButton, a.rightButton);
  EXPECT_EQ(b.joystickPresent, a.joystickPresent);
  EXPECT_EQ(b.axes[0], a.axes[0]);
  EXPECT_EQ(b.axes[1], a.axes[1]);
  EXPECT_EQ(b.keysHeld, a.keysHeld);

  // A new game reads no files: none go with it.
  ReplayFile plain = in;
  // The flags and the bytes are separate fields, so both are cleared to describe a replay that
  // carries no files.
  plain.hasSave = plain.hasCustomLevels = false;
  plain.save.clear();
  plain.customLevels.clear();
  const std::vector<uint8_t> small = EncodeReplay(plain);
  ASSERT_TRUE(DecodeReplay(small.data(), small.size(), out, why)) << why;
  // `out` still held both files from the decode above, so this also shows that DecodeReplay resets
  // the flags rather than only setting them.
  EXPECT_FALSE(out.hasSave);
  EXPECT_FALSE(out.hasCustomLevels);
}

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
  // Lowest byte first, the order the file uses: 7 becomes 7, 0, 0, 0. It overwrites in place
  // without growing the vector, so all four bytes from `at` must already exist.
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// After a change behind the checksum, a file whose checksum still fits.
void Reseal(std::vector<uint8_t>& b) { PutU32(b, 12, Crc32(b.data() + 16, b.size() - 16)); }

// The sensitivity a game was played with goes after the input, and only when
// it is not 100: replays made before it existed, or at 100, keep their bytes.
TEST(ReplayFileTest, TheSensitivityTravelsAfterTheInputOnlyWhenItIsNotOne)
{
  ReplayFile in = SampleReplay();
  const std::vector<uint8_t> plain = EncodeReplay(in);
  ReplayFile out;
  std::string why;
  ASSERT_TRUE(DecodeReplay(plain.data(), plain.size(), out, why)) << why;
  EXPECT_EQ(out.start.sensitivity, 100);

  in.start.sensitivity = 250;
  const std::vector<uint8_t> carried = EncodeReplay(in);
  ASSERT_EQ(carried.size(), plain.size() + 4);
  // The comparison skips the first 16 bytes because the file's size at 8 and the checksum at 12
  // both change with the longer file. Everything from 16 to the old end must stay the same.
  EXPECT_TRUE(std::equal(plain.begin() + 16, plain.end(), carried.begin() + 16));
  ASSERT_TRUE(DecodeReplay(carried.data(), carried.size(), out, why)) << why;
  EXPECT_EQ(out.start.sensitivity, 250);

  // Anything else there is a damaged file: a sensitivity off its steps or
  // out of range, a 100 (never written), a field cut short or followed by more.
  for (const std::vector<uint8_t>& tail :
       std::vector<std::vector<uint8_t>>{{110, 0, 0, 0}, {144, 1, 0, 0}, {25, 0, 0, 0}, {100, 0, 0, 0},
                                         {250, 0}, {250, 0, 0, 0, 0}}) {
    // The plain file ends with its input, so whatever is appended lands where the sensitivity
    // would be. The tails are low byte first: 144, 1, 0, 0 is 144 + 256 = 400.
    std::vector<uint8_t> bytes = plain;
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    // The size and the checksum are made to fit again so that the tail itself is what gets
    // refused. Without this the file would be refused for its length or checksum with the same
    // words, and the test would prove nothing about the sensitivity.
    PutU32(bytes, 8, static_cast<uint32_t>(bytes.size()));
    Reseal(bytes);
    EXPECT_FALSE(DecodeReplay(bytes.data(), bytes.size(), out, why)) << int(tail[0]) << " " << tail.size();
    EXPECT_EQ(why, "it is damaged");
  }
}

TEST(ReplayFileTest, DamagedCutShortAndForeignFilesAreRefusedSayingWhy)
{
  const std::vector<uint8_t> good = EncodeReplay(SampleReplay());
  // Where the fields after the fixed prefix sit.
  constexpr size_t Format = 16, Rules = 20, Choice = 28;
  // Comes to 141 for the sample. The 11 is the length of "Ann Example" and 4 * 7 covers the seven
  // brick clock ages, so another name in SampleReplay or a new field ahead of the animation frame
  // moves it. The block after the table checks the offset before the cases use it.
  const size_t animationFrame = 44 + 2 + 11 + 4 + 4 + 8 + 2 + 4 + 4 * 8 + 2 + 4 * 7;
  // Cases that call Reseal get past the checksum and reach the check of the field they changed;
  // the others are meant to be stopped earlier. A missing last byte also spoils the checksum but
  // must be reported as cut short, so the length has to be checked first.
  const struct {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    const char* why;
  } cases[] = {
      {"nothing at all", [](std::vector<uint8_t>& b) { b.clear(); }, "it is not a replay"},
      {"another file", [](std::vector<uint8_t>& b) { b[0] = 'Z'; }, "it is not a replay"},
      {"the magic alone", [](std::vector<uint8_t>& b) { b.resize(8); }, "it is cut short"},
      {"the prefix alone", [](std::vector<uint8_t>& b) { b.resize(16); }, "it is cut short"},
      {"its last byte missing", [](std::vector<uint8_t>& b) { b.pop_back(); }, "it is cut short"},
      {"a byte after its end", [](std::vector<uint8_t>& b) { b.push_back(0); }, "it is damaged"},
      {"a byte of the input changed", [](std::vector<uint8_t>& b) { b[b.size() - 2] ^= 0x40; }, "it is damaged"},
      {"the checksum changed", [](std::vector<uint8_t>& b) { b[12] ^= 1; }, "it is damaged"},
      {"the rules of another version",
       [](std::vector<uint8_t>& b) {
         // Version 2 + 1 gives the 3 in the expected message.
         PutU32(b, Rules, ReplayRulesVersion + 1);
         Reseal(b);
       },
       "it was made with rules version 3 and this game plays version 2"},
      {"another layout of the file",
       [](std::vector<uint8_t>& b) {
         PutU32(b, Format, 7);
         Reseal(b);
       },
       "it is in a replay format this game does not know (7)"},
      {"a menu choice no game starts with",
       [](std::vector<uint8_t>& b) {
         PutU32(b, Choice, 4);
         Reseal(b);
       },
       "it is damaged"},
      {"an animation frame past the strip",
       [animationFrame](std::vector<uint8_t>& b) {
         // One past the highest frame accepted: the block after the table decodes the same file
         // with 4.
         PutU32(b, animationFrame, 5);
         Reseal(b);
       },
       "it is damaged"},
      {"input ending before its last frame",
       [](std::vector<uint8_t>& b) {
         // The recorded end frame still says 90 while the input now ends at 87. With the checksum
         // made to fit, only comparing the two can refuse the file.
         b[b.size() - 1] = 0x20;  // the end record three frames early
         Reseal(b);
       },
       "it is damaged"},
  };
  static_assert(ReplayRulesVersion == 2, "the case above names the versions");
  {
    // The offsets this test writes at are the ones the file has.
    std::vector<uint8_t> b = good;
    PutU32(b, animationFrame, 4);
    Reseal(b);
    ReplayFile r;
    std::string why;
    ASSERT_TRUE(DecodeReplay(b.data(), b.size(), r, why)) << why;
    ASSERT_EQ(r.start.animationFrame, 4);
  }
  for (const auto& c : cases) {
    // Every case starts from a fresh copy, so one change never carries over into the next.
    std::vector<uint8_t> bytes = good;
    c.change(bytes);
    ReplayFile r;
    std::string why;
    EXPECT_FALSE(DecodeReplay(bytes.data(), bytes.size(), r, why)) << c.what;
    EXPECT_EQ(why, c.why) << c.what;
  }
}

// ---------------------------------------------------------------- start state and recorder

class RecorderTest : public ::testing::Test {
protected:
  // The recorder, the user folder and the writable flag are globals shared by all tests in the
  // program, so each test sets them afresh. One test below turns PlayerFilesWritable off and
  // relies on this to turn it on again.
  void SetUp() override
  {
    if (!IsScriptedPlatform()) StartScriptedPlatform();
    root = MakeTempDir("recording");
    // Ends in a slash because file names are appended to it directly, as in UserDir +
    // "customlevels".
    UserDir = root + ".brixar/";
    fs::create_directories(UserDir);
    PlayerFilesWritable = true;
    GameRecorder.objectsTicks = 0;
    GameRecorder.Cancel();
  }
  void TearDown() override
  {
    GameRecorder.Cancel();
    fs::remove_all(root);
    UserDir.clear();
    // Held keys are global too and are captured into a start state, so a key left down would turn
    // up in the next test's recording.
    for (int key = 1; key < SDLK_LAST; ++key) SetKeptKey(key, false);
  }
  std::string root;
};

TEST_F(RecorderTest, StartStateKeepsItsTimesInStepWithTheClock)
{
  // The clock is set before the times below, which are meaningful only relative to it: the bomb
  // tick lies 100 ms back, the last drop 4000 ms and the second tick 500 ms.
  SetVirtualClock(50000);
  kamikazeCountdown = 17;
  BrixarGame.generator.patternHistory[7] = 12;
  BrixarGame.generator.rowsMirrored = true;
  BrickClocks.bombTick = 49900;
  BrickClocks.lastDropTime = 46000;
  BrickClocks.animationFrame = 2;
  secondTickTime = 49500;
  BrixarGame.levelScore = 880;
  BrixarGame.banner = "[ x ]";
  Balls.mode = Fire;
  TutorialHintTable.requests = {{1, 2, MonsterHints, 3}};
  GameRandomState = 77;
  SetKeptKey(SDLK_LSHIFT, true);
  ReplayStart start;
  CaptureReplayStart(start);

  // Everything captured is overwritten with other values, so the checks below can pass only if
  // ApplyReplayStart puts it back.
  kamikazeCountdown = 1;
  BrixarGame.generator.patternHistory[7] = -1;
  BrixarGame.generator.rowsMirrored = false;
  BrickClocks = {};
  secondTickTime = 0;
  BrixarGame.levelScore = 0;
  BrixarGame.banner.clear();
  Balls.mode = Normal;
  TutorialHintTable.requests.clear();
  GameRandomState = 0;
  SetKeptKey(SDLK_LSHIFT, false);
  // A key that was up at the capture is now held, to show that applying the start also releases
  // keys.
  SetKeptKey(SDLK_a, true);

  ApplyReplayStart(start, 90000);
  EXPECT_EQ(kamikazeCountdown, 17);
  EXPECT_EQ(BrixarGame.generator.patternHistory[7], 12);
  EXPECT_TRUE(BrixarGame.generator.rowsMirrored);
  EXPECT_EQ(BrickClocks.bombTick, 89900u) << "100 ms before the start, as it was";
  // Captured 4000 ms old at 50000, so at 90000 it becomes 86000. The start state keeps ages
  // instead of absolute times, which lets a replay begin at any clock value.
  EXPECT_EQ(BrickClocks.lastDropTime, 86000u);
  EXPECT_EQ(BrickClocks.animationFrame, 2);
  EXPECT_EQ(secondTickTime, 89500u);
  EXPECT_EQ(BrixarGame.levelScore, 880);
  EXPECT_EQ(BrixarGame.banner, "[ x ]");
  EXPECT_EQ(Balls.mode, Fire);
  ASSERT_EQ(TutorialHintTable.requests.size(), 1u);
  EXPECT_EQ(TutorialHintTable.requests[0].index, 3);
  EXPECT_EQ(GameRandomState, 77u);
  int count = 0;
  const uint8_t* keys = GetKeyState(&count);
  EXPECT_TRUE(keys[SDLK_LSHIFT]);
  EXPECT_FALSE(keys[SDLK_a]) << "only the keys held at the start";

  // These globals are not reset by the fixture's TearDown, so the test sets them back itself
  // before the next one runs.
  kamikazeCountdown = 30;
  BrixarGame.generator.patternHistory[7] = -1;
  BrixarGame.generator.rowsMirrored = false;
  BrickClocks = {};
  secondTickTime = 0;
  BrixarGame.levelScore = 0;
  BrixarGame.banner.clear();
  TutorialHintTable.requests.clear();
  Balls.mode = Normal;
}

TEST_F(RecorderTest, AGameSoonAfterTheLastStartsCleanByMovingTheClockOn)
{
  // The clock skips what is missing until CleanStartGapMs has passed since the last game's
  // objects, and nothing once it has. With objects last at 20000 and the clock at 20720, 720 ms
  // have passed and the gap less 720 is skipped. The rows one millisecond short of the gap and
  // exactly on it fix the boundary.
  const struct {
    uint32_t lastObjects;
    uint32_t now;
    uint32_t skipped;
  } cases[] = {
      {0, 352, CleanStartGapMs - 352},  // the first game of a run, started quickly
      {0, CleanStartGapMs, 0},
      {20000, 20720, CleanStartGapMs - 720},
      {20000, 20000 + CleanStartGapMs - 1, 1},
      {20000, 20000 + CleanStartGapMs, 0},
      {20000, 90000, 0},
  };
  for (const auto& c : cases) {
    // Set anew for every case because Begin itself moves the clock on.
    SetVirtualClock(c.now);
    GameRecorder.objectsTicks = c.lastObjects;
    EXPECT_EQ(GameRecorder.Begin(ChoiceNewGame), c.skipped) << c.lastObjects << " " << c.now;
    EXPECT_EQ(GetTicks(), c.now + c.skipped);
    EXPECT_EQ(GameRecorder.replay.start.ticks, c.now + c.skipped) << "the start state is taken afterwards";
    EXPECT_TRUE(GameRecorder.recording);
  }
  // Where games are not kept (a scripted run without --save-files) nothing
  // is recorded and the clock runs as it would.
  PlayerFilesWritable = false;
  // The same clock and object time as the first case above, which did skip, so the difference
  // comes from PlayerFilesWritable alone.
  SetVirtualClock(352);
  GameRecorder.objectsTicks = 0;
  EXPECT_EQ(GameRecorder.Begin(ChoiceNewGame), 0u);
  EXPECT_EQ(GetTicks(), 352u);
  EXPECT_FALSE(GameRecorder.recording);
}

TEST_F(RecorderTest, RecordsFramesFromTheStartToTheGameOver)
{
  SetVirtualClock(100000);
  // The pointer is placed before Begin, which takes it into the start state; the stream must later
  // be read from the same 300, 200.
  MouseX = 300;
  MouseY = 200;
  ASSERT_EQ(GameRecorder.Begin(ChoiceNewGame), 0u);
  // The first two steps equal the 16 ms a stream starts with and leave no record. Frame 3 writes
  // 33 and frame 4 writes 16 again, so four frames give two step records.
  const uint32_t steps[] = {16, 16, 33, 16};
  for (uint32_t step : steps) {
    AdvanceFrameClock(step);
    // Called after the clock has advanced and before the frame's input is noted. It moves the
    // frame count on, starting at 1, and puts the step ahead of that frame's input, which is why
    // frame 3 reads back as step and then axis.
    GameRecorder.StartFrame();
    if (GameRecorder.frame == 2) GameRecorder.NoteEvent(MotionEvent(302, 190, 2, -10));
    if (GameRecorder.frame == 3) GameRecorder.NoteAxis(0, 9000);
  }
  GameRecorder.Finish(4321, 2);
  ASSERT_TRUE(GameRecorder.finished);
  const ReplayFile& r = GameRecorder.replay;
  EXPECT_EQ(r.endFrame, 4u);
  EXPECT_EQ(r.score, 4321);
  EXPECT_TRUE(CheckReplayInput(r));
  const std::vector<ReplayInput> got = ReadAll(r.body, 300, 200);
  // The motion of frame 2, the step and axis of frame 3, and the step and end of frame 4.
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].kind, InputMotion);
  EXPECT_EQ(got[0].frame, 2u);
  EXPECT_EQ(got[0].b, 190);
  EXPECT_EQ(got[1].kind, InputStep);
  EXPECT_EQ(got[1].frame, 3u);
  EXPECT_EQ(got[1].a, 33);
  EXPECT_EQ(got[2].kind, InputAxis);
  EXPECT_EQ(got[3].kind, InputStep);
  EXPECT_EQ(got[3].a, 16);
  EXPECT_EQ(got[4].kind, InputEnd);
  EXPECT_EQ(got[4].frame, 4u);

  // Input after the game is not part of it.
  GameRecorder.NoteEvent(MotionEvent(10, 10, 0, 0));
  EXPECT_EQ(GameRecorder.replay.body, r.body);
}

TEST_F(RecorderTest, AContinuedGameTakesTheFilesItReads)
{
  WriteWholeFile(SavedGamePath(), "the saved game");
  WriteWholeFile(UserDir + "customlevels", std::string(143, '\x05'));
  // Which files each menu choice takes along: none for a new game, the custom levels for a custom
  // game, and both for a continued one. Both files exist throughout, so a false here means the
  // file was left out on purpose, not missing.
  const struct {
    int choice;
    bool save;
    bool levels;
  } cases[] = {{ChoiceNewGame, false, false}, {ChoiceCustomGame, false, true}, {ChoiceContinue, true, true}};
  for (const auto& c : cases) {
    SetVirtualClock(200000);
    GameRecorder.Begin(c.choice);
    const ReplayFile& r = GameRecorder.replay;
    EXPECT_EQ(r.choice, c.choice);
    EXPECT_EQ(r.hasSave, c.save) << c.choice;
    EXPECT_EQ(r.hasCustomLevels, c.levels) << c.choice;
    if (c.save) {
      EXPECT_EQ(std::string(r.save.begin(), r.save.end()), "the saved game");
    }
  }
  // Without the files, a continued game goes without them (it starts anew).
  fs::remove(SavedGamePath());
  fs::remove(UserDir + "customlevels");
  // The last case above was also a continued game and had both files, so the checks below show
  // that Begin clears them from the previous recording. Missing files do not keep the recording
  // from starting.
  GameRecorder.Begin(ChoiceContinue);
  EXPECT_FALSE(GameRecorder.replay.hasSave);
  EXPECT_FALSE(GameRecorder.replay.hasCustomLevels);
  EXPECT_TRUE(GameRecorder.recording);
}

}  // namespace
