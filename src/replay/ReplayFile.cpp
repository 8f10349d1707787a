/*
 * Turns a recorded game into one block of bytes and back. Encoding writes the fields in a fixed
 * order behind a prefix, then goes back to fill in the size and checksum, which cover finished
 * bytes. Decoding checks the prefix first, then the versions, then each field in the same order,
 * and last the input stream. Reads don't stop at the first bad field: they set one shared failure
 * flag that is tested at the end. A field added, moved or resized on one side must change on the
 * other too.
 */
#include "replay/ReplayFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/FileAccess.h"
#include "game/BrixarGame.h"
#include "replay/ReplayInput.h"

namespace {

// Eight separate characters without a terminating zero, so sizeof gives exactly the 8 bytes that
// are written and compared.
constexpr char ReplayMagic[8] = {'B', 'Z', 'R', 'E', 'P', 'L', 'A', 'Y'};
// Magic, file size and checksum: the part every version of the file keeps.
constexpr size_t ReplayPrefix = 16;
// Stands in the length field for an absent file. It lies far above MaxReplayFileBytes, so no
// accepted length can be mistaken for it.
constexpr uint32_t NoFile = 0xFFFFFFFFu;

// Appends values with the lowest byte first whatever the machine's own order: U16(0x1234) gives 34
// 12. The wider writes are built from U8, which keeps just the low eight bits, so callers can pass
// a shifted value without masking it.
struct ByteWriter {
  std::vector<uint8_t>& out;
  void U8(uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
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
    // The bits are copied rather than the number converted, so the value comes back exactly as it
    // was.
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
  // An absent file and an empty one stay distinct: absent writes NoFile and no bytes, empty writes
  // a length of 0.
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
    // Comparing with size - at, rather than at + n with size, can't overflow, because at never
    // passes size.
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
    // The low half is read in its own statement because C++ doesn't fix the order in which the two
    // sides of | are evaluated; two reads in one expression could swap the bytes.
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
  // An out-of-range value is still returned, with failed set, so a caller that uses it at once, as
  // an index or a count, must test failed first.
  int32_t Ranged(int32_t low, int32_t high)
  {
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
    if (n > limit || !Take(n)) {
      failed = true;
      return std::string();
    }
    std::string text(reinterpret_cast<const char*>(p + at), n);
    at += n;
    return text;
  }
  // False means either that the file was absent or that its length was over the limit; failed
  // tells the two apart. When the bytes run out early it returns true, again with failed set.
  bool File(std::vector<uint8_t>& out)
  {
    uint32_t n = U32();
    out.clear();
    if (n == NoFile) return false;
    if (n > MaxReplayFileBytes) {
      failed = true;
      return false;
    }
    Bytes(out, n);
    return true;
  }
};

}  // namespace

// ---------------------------------------------------------------- the level layouts

uint32_t PatternsCrc()
{
  // A replay stores this sum to identify the layouts it was played on. DecodeReplay just reads the
  // stored value and doesn't compare it with this one.
  const std::vector<uint8_t>& data = BrixarGame.generator.patternData;
  return Crc32(data.data(), data.size());
}

// ---------------------------------------------------------------- the file

std::vector<uint8_t> EncodeReplay(const ReplayFile& r)
{
  // The body and the two files are written whatever their length, while DecodeReplay refuses those
  // over the limits, so the game handed in must already be within them.
  std::vector<uint8_t> out;
  out.reserve(1024 + r.save.size() + r.customLevels.size() + r.body.size());
  ByteWriter w{out};
  for (char c : ReplayMagic) w.U8(static_cast<uint8_t>(c));
  w.U32(0);  // size and checksum, filled in below
  w.U32(0);
  w.U32(ReplayFormatVersion);
  w.U32(ReplayRulesVersion);
  w.U32(r.patternsCrc);
  w.I32(r.choice);
  w.I32(r.score);
  w.I32(r.level);
  w.U32(r.endFrame);
  // Cut to the limit the decoder applies, since a longer name would make it refuse the whole file.
  // The limit counts bytes, and it also keeps the length within Text's 16-bit count.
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
  // These are written by position alone, so the order must match the list of pointers in
  // DecodeReplay. Two entries swapped on one side would still pass most range checks and load into
  // the wrong fields.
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
  // The count goes first, as the reader needs it to know where the list ends.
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

  // Taken once everything is written: the size counts the whole file, prefix included, while the
  // checksum starts at byte 16 and so leaves out the two fields patched below.
  const uint32_t size = static_cast<uint32_t>(out.size());
  const uint32_t crc = Crc32(out.data() + ReplayPrefix, out.size() - ReplayPrefix);
  for (int i = 0; i < 4; ++i) {
    // Lowest byte first, as U32 would write it: a size of 0x0512 puts 12 05 00 00 at bytes 8 to
    // 11.
    out[8 + i] = static_cast<uint8_t>(size >> (8 * i));
    out[12 + i] = static_cast<uint8_t>(crc >> (8 * i));
  }
  return out;
}

bool DecodeReplay(const uint8_t* data, size_t size, ReplayFile& result, std::string& why)
{
  ByteReader in{data, size};
  // The length is tested first, so memcmp never reads past a file shorter than 8 bytes; an empty
  // file ends here too.
  if (size < sizeof ReplayMagic || std::memcmp(data, ReplayMagic, sizeof ReplayMagic) != 0) {
    why = "it is not a replay";
    return false;
  }
  in.at = sizeof ReplayMagic;
  const uint32_t declared = in.U32();
  const uint32_t crc = in.U32();
  // Tested before the checksum, so that a file with its end missing is reported as cut short and
  // not as damaged.
  if (in.failed || size < declared) {
    why = "it is cut short";
    return false;
  }
  // By the last test size equals declared and is at least 16, so size - ReplayPrefix can't wrap
  // around to a huge length.
  if (size > declared || declared < ReplayPrefix || Crc32(data + ReplayPrefix, size - ReplayPrefix) != crc) {
    why = "it is damaged";
    return false;
  }
  // Both versions are judged before any other field is read, because the layout of what follows
  // depends on the format. They lie under the checksum, so a corrupted version number has already
  // been reported as damage.
  const uint32_t format = in.U32();
  const uint32_t rules = in.U32();
  if (format != ReplayFormatVersion) {
    why = "it is in a replay format this game does not know (" + std::to_string(format) + ")";
    return false;
  }
  if (rules != ReplayRulesVersion) {
    why = "it was made with rules version " + std::to_string(rules) + " and this game plays version " +
          std::to_string(ReplayRulesVersion);
    return false;
  }

  // Decoded into a local, so the caller's replay stays untouched when the file is refused.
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
  // Written as a negated range so that NaN, for which every comparison is false, is refused as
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
  // Ranged has already let through anything within Far, so the figures with narrower limits are
  // tested again here.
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
  // A count beyond one request per hint is refused before the loop, and the loop stops at the
  // first failure, so a bad count can't make the list grow without end.
  if (hints > HintCategoryCount * HintsPerCategory) in.failed = true;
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
  // Valid keys run from 1 to SDLK_LAST - 1, so there can't be SDLK_LAST different ones held at
  // once.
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
  // After any earlier failure this just empties the body, since Take refuses; nothing large is
  // copied for a file already found bad.
  in.Bytes(r.body, bodySize);
  // The sensitivity, when the file carries one (see EncodeReplay).
  if (!in.failed && in.at < size) {
    // Multiples of 25 from 50 to 300 are accepted, except 100: the encoder leaves that one out, so
    // finding it written means damage.
    s.sensitivity = in.Ranged(50, 300);
    if (s.sensitivity % 25 != 0 || s.sensitivity == 100) in.failed = true;
  }
  // Bytes left over count as damage too. The input is checked last because it needs the body, the
  // starting pointer and endFrame already decoded.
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
    // A missing file is tested for first, so ENOENT wins even if refused is set.
    why = errno == ENOENT ? std::string("there is no such file")
          : refused       ? std::string("it is not a regular file")
                          : std::string("it cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  // Stays -1 when seeking fails, and ftell gives -1 on failure too; the test for size >= 0 must
  // come before the unsigned cast, which would turn -1 into a huge number.
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  bool ok = size >= 0 && static_cast<unsigned long>(size) <= MaxReplaySize && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    // Reached just for sizes within MaxReplaySize, so an oversized file is turned away before
    // memory is taken for it.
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

