// The resource pack reader against small hand-made packs, sound and hostile.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "media/ResourcePack.h"

namespace {

// A name must stay under 100 bytes so that the zero-filled name field keeps an end mark; data may
// hold any bytes, zeros included, or be empty.
struct Member {
  std::string name;
  std::string data;
};

// Overwrites four bytes that must already exist, lowest byte first: 0xABCD becomes CD AB 00 00.
void PutLe32(std::string& bytes, size_t at, uint32_t value)
{
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Lays a pack out by hand: magic, count, directory, then the members in order.
// The directory entry fields can be overridden afterwards with SetEntry.
std::string MakePack(const std::vector<Member>& members)
{
  // The header takes 8 bytes and each directory entry 108: 100 for the name, 4 for the offset, 4
  // for the size. The zero filling is what ends each name, because the copy below brings no zero
  // byte of its own.
  std::string bytes(8 + members.size() * 108, '\0');
  PutLe32(bytes, 0, 0xABCD);
  PutLe32(bytes, 4, static_cast<uint32_t>(members.size()));
  for (size_t i = 0; i < members.size(); ++i) {
    size_t at = 8 + i * 108;
    std::memcpy(&bytes[at], members[i].name.data(), members[i].name.size());
    // Taken before the data is appended, so the current length is the member's offset from the
    // start of the file. With two members the first starts at 8 + 2 * 108 = 224.
    PutLe32(bytes, at + 100, static_cast<uint32_t>(bytes.size()));
    PutLe32(bytes, at + 104, static_cast<uint32_t>(members[i].data.size()));
    bytes += members[i].data;
  }
  // Scrambling comes last, since the offsets and sizes above are written as plain bytes. The four
  // magic bytes stay plain, so it starts at 4.
  for (size_t i = 4; i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ PackXorKey);
  return bytes;
}

// Overwrites plain bytes at a position of a scrambled pack.
void Patch(std::string& pack, size_t at, const std::string& plain)
{
  // A patch must not touch the first four bytes, which a pack keeps unscrambled, and the pack must
  // already reach to at + plain.size().
  for (size_t i = 0; i < plain.size(); ++i) pack[at + i] = static_cast<char>(plain[i] ^ PackXorKey);
}

std::string Le32(uint32_t value)
{
  std::string s(4, '\0');
  PutLe32(s, 0, value);
  return s;
}

// Gives each test a temporary folder and wraps opening and reading so that their console output
// can be compared along with their results. GoogleTest allows one stdout capture at a time, so the
// helpers are called one after the other and not nested.
class PackTest : public ::testing::Test {
protected:
  void SetUp() override { dir = MakeTempDir("pack"); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string WritePack(const std::string& bytes, const std::string& name = "test.pak")
  {
    std::string path = dir + name;
    WriteWholeFile(path, bytes);
    return path;
  }

  bool OpenCaptured(CResourcePack& pack, const std::string& path, std::string& out)
  {
    ::testing::internal::CaptureStdout();
    bool ok = pack.Open(path.c_str());
    out = ::testing::internal::GetCapturedStdout();
    return ok;
  }

  // Reads a member and returns its bytes; found tells whether a buffer came back.
  std::string Read(CResourcePack& pack, const char* name, bool& found, std::string& out)
  {
    // A non-zero start value, so the check below can tell that a failed read really set size to 0.
    uint32_t size = 12345;
    ::testing::internal::CaptureStdout();
    uint8_t* buffer = pack.ReadMember(name, size);
    out = ::testing::internal::GetCapturedStdout();
    found = buffer != nullptr;
    // Copied out before the buffer is released. An empty member also gives an empty string, which
    // is why found is reported separately.
    std::string bytes = found ? std::string(reinterpret_cast<char*>(buffer), size) : std::string();
    if (!found) {
      EXPECT_EQ(size, 0u);
    }
    CResourcePack::ReleaseMember(buffer);
    return bytes;
  }

  // Must end in a slash, since file names are simply appended to it.
  std::string dir;
};

TEST_F(PackTest, OpensAndHandsOutEveryMemberExactly)
{
  // Holds every byte value from 0 to 255, so a reader that stopped at a zero byte would be
  // noticed.
  std::string binary;
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  std::string path = WritePack(MakePack({{"icon.bmp", "BM-icon"}, {"balls.png", binary}}));

  CResourcePack pack;
  std::string out;
  ASSERT_TRUE(OpenCaptured(pack, path, out));
  EXPECT_EQ(out, "Opening resource file '" + path + "'...  done, contain 2 files.\n");
  EXPECT_EQ(pack.path, path);

  bool found = false;
  EXPECT_EQ(Read(pack, "balls.png", found, out), binary);
  EXPECT_TRUE(found);
  // Success prints only the announcement; the caller ends the line.
  EXPECT_EQ(out, "Opening 'balls.png' resource...");
  EXPECT_EQ(Read(pack, "icon.bmp", found, out), "BM-icon");
  EXPECT_TRUE(found);
}

TEST_F(PackTest, LookupEdgeCases)
{
  struct Case {
    const char* what;
    std::vector<Member> members;
    const char* name;
    bool found;
    std::string bytes;
  };
  // The empty member shares its offset with next.bin and still has to come back as a buffer, with
  // size 0; a missing member gives no buffer at all.
  const Case cases[] = {
      {"empty pack", {}, "icon.bmp", false, ""},
      {"first of two equal names wins", {{"a.wav", "first"}, {"a.wav", "second"}}, "a.wav", true,
       "first"},
      {"letter case matters", {{"Icon.bmp", "x"}}, "icon.bmp", false, ""},
      {"a prefix is not a match", {{"icon.bmp.old", "x"}}, "icon.bmp", false, ""},
      {"empty member", {{"empty.bin", ""}, {"next.bin", "n"}}, "empty.bin", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = WritePack(MakePack(c.members));
    CResourcePack pack;
    std::string out;
    ASSERT_TRUE(OpenCaptured(pack, path, out));
    EXPECT_NE(out.find("  done, contain " + std::to_string(c.members.size()) + " files.\n"),
              std::string::npos);

    bool found = false;
    EXPECT_EQ(Read(pack, c.name, found, out), c.bytes);
    EXPECT_EQ(found, c.found);
    std::string expected = std::string("Opening '") + c.name + "' resource...";
    if (!c.found) expected += std::string("\n  file '") + c.name + "' not found\n";
    EXPECT_EQ(out, expected);
  }
}

TEST_F(PackTest, RefusesDamagedAndHostilePacks)
{
  const std::string good = MakePack({{"a.png", "0123456789"}, {"b.wav", "abc"}});
  // Entry 1 starts at 116. In the good pack b.wav lies at 224 + 10 = 234 and, with 3 bytes, ends
  // at 237, which is also the end of the file.
  const size_t entry1 = 8 + 108;
  auto with = [&](size_t at, const std::string& plain) {
    std::string bytes = good;
    Patch(bytes, at, plain);
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  };
  // A size of 4 for entry 1 ends at 238, one byte too far. Offset 0xFFFFFFF0 plus size 0x20 gives
  // 0x10 in 32 bits, so a check on a 32-bit sum would let it pass. A count of 3 needs 332 bytes
  // for header and directory where the file has 237.
  const Case cases[] = {
      {"empty file", "", "  broken resource file.\n"},
      {"wrong magic", std::string("\xCD\xAB\x00\x01", 4) + good.substr(4), "  broken resource file.\n"},
      {"magic only", good.substr(0, 4), "  incorrect resource file size.\n"},
      {"directory cut short", good.substr(0, 8 + 108 + 50), "  incorrect resource file size.\n"},
      {"count one too many", with(4, Le32(3)), "  incorrect resource file size.\n"},
      {"absurd count", with(4, Le32(0xFFFFFFFFu)), "  incorrect resource file size.\n"},
      {"offset past the end", with(entry1 + 100, Le32(100000)),
       "  broken resource file (entry 1 lies past the end).\n"},
      {"size past the end", with(entry1 + 104, Le32(4)),
       "  broken resource file (entry 1 lies past the end).\n"},
      {"offset and size wrap around", with(entry1 + 100, Le32(0xFFFFFFF0u) + Le32(0x20)),
       "  broken resource file (entry 1 lies past the end).\n"},
      {"name without its zero byte", with(8, std::string(100, 'n')),
       "  broken resource file (entry 0 has no name end).\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CResourcePack pack;
    std::string out;
    // A good pack first: a failed open must forget it, so nothing stale is served.
    ASSERT_TRUE(OpenCaptured(pack, WritePack(good, "good.pak"), out));
    std::string path = WritePack(c.bytes);
    EXPECT_FALSE(OpenCaptured(pack, path, out));
    EXPECT_EQ(out, "Opening resource file '" + path + "'..." + c.message);
    EXPECT_FALSE(pack.IsOpen());
    EXPECT_TRUE(pack.directory.empty());

    bool found = true;
    Read(pack, "a.png", found, out);
    EXPECT_FALSE(found);
    EXPECT_EQ(out, "Resource file not loaded\n");
  }

  CResourcePack pack;
  std::string out;
  EXPECT_FALSE(OpenCaptured(pack, dir + "missing.pak", out));
  EXPECT_EQ(out, "Opening resource file '" + dir + "missing.pak'...  not found.\n");
}

TEST_F(PackTest, MemberThatCannotBeReadAgainIsMissing)
{
  // b.wav comes last, so its data ends with the file and cutting one byte harms it alone; a.png is
  // still found through the directory kept since Open.
  std::string bytes = MakePack({{"a.png", "0123456789"}, {"b.wav", "abc"}});
  std::string path = WritePack(bytes);
  CResourcePack pack;
  std::string out;
  ASSERT_TRUE(OpenCaptured(pack, path, out));

  // The pack is cut after it was opened: the last member no longer fits.
  WriteWholeFile(path, bytes.substr(0, bytes.size() - 1));
  bool found = true;
  Read(pack, "b.wav", found, out);
  EXPECT_FALSE(found);
  EXPECT_EQ(out, "Opening 'b.wav' resource...\n  file 'b.wav' cannot be read in full\n");
  EXPECT_EQ(Read(pack, "a.png", found, out), "0123456789");

  // With the file gone the read must fail although the pack was opened before: the member data has
  // to be fetched from the path at each read, not from a copy held since Open.
  std::filesystem::remove(path);
  Read(pack, "a.png", found, out);
  EXPECT_FALSE(found);
  EXPECT_EQ(out, "Opening 'a.png' resource...\n  file 'a.png' not found\n");
}

// A pack with two members of one name: the game reads the first, so the pack
// tool must extract that one too, whole or by name, or what a modder unpacks
// is not what the game shows.
TEST_F(PackTest, ToolExtractsTheCopyOfADuplicateNameThatTheGameReads)
{
  const std::string path = WritePack(MakePack(
      {{"a.wav", "the first copy"}, {"b.png", "bee"}, {"a.wav", "the second copy"}}));
  CResourcePack pack;
  std::string out;
  ASSERT_TRUE(OpenCaptured(pack, path, out));
  bool found = false;
  const std::string gameReads = Read(pack, "a.wav", found, out);
  ASSERT_TRUE(found);

  const std::string tool = BRIXAR_PACK_TOOL;
  for (const std::string name : {"", "a.wav"}) {
    SCOPED_TRACE(name.empty() ? "whole pack" : "by name");
    const std::string outDir = dir + "out" + name + "/";
    // Runs through the shell, so the paths are in single quotes and must hold none themselves.
    // With an empty name the command has no member argument.
    const std::string command =
        "'" + tool + "' extract '" + path + "' " + name + " -o '" + outDir + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(ReadWholeFile(outDir + "a.wav"), gameReads);
    size_t files = 0;
    for (const auto& item : std::filesystem::directory_iterator(outDir)) {
      EXPECT_EQ(item.path().filename().string().find(".tmp-"), std::string::npos);
      ++files;
    }
    // Three members but two different names, so a whole extraction leaves two files; by name it
    // leaves one.
    EXPECT_EQ(files, name.empty() ? 2u : 1u);
  }
}

// The game's own pack, made by the build with brixar-pack, gives back every
// file it was made from.
TEST_F(PackTest, BuiltPackHoldsEveryGeneratedFile)
{
  const std::filesystem::path packPath = std::string(BRIXAR_BINARY_DIR) + "/res/brixar.pak";
  const std::filesystem::path sourceDir = std::string(BRIXAR_BINARY_DIR) + "/assets/pak";
  if (!std::filesystem::exists(packPath) || !std::filesystem::is_directory(sourceDir))
    GTEST_SKIP() << "this build made no pack";

  CResourcePack pack;
  std::string out;
  ASSERT_TRUE(OpenCaptured(pack, packPath.string(), out));
  size_t files = 0;
  for (const auto& item : std::filesystem::directory_iterator(sourceDir)) {
    if (!item.is_regular_file()) continue;
    ++files;
    std::string name = item.path().filename().string();
    SCOPED_TRACE(name);
    bool found = false;
    const std::string bytes = Read(pack, name.c_str(), found, out);
    const std::string expected = ReadWholeFile(item.path().string());
    EXPECT_TRUE(found);
    // Compared whole, reported by size: a dump of a picture helps nobody.
    EXPECT_EQ(bytes.size(), expected.size());
    EXPECT_TRUE(bytes == expected);
  }
  // The loop shows that each source file is in the pack; equal counts also rule out extra
  // directory entries.
  EXPECT_EQ(pack.directory.size(), files);
}

}  // namespace
