// The data generator's reader of the console font that the scroller font is
// cut from: plain or gzip-compressed, and a clear refusal of a missing or
// damaged file.
#include "TestSupport.h"

#include "data/ScrollerFont.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A PSF1 font of 256 8 x 8 glyphs with no Unicode table; every row of every
// glyph differs from its neighbours.
std::string SmallPsf()
{
  std::string psf = {0x36, 0x04, 0x00, 0x08};
  for (int glyph = 0; glyph < 256; ++glyph)
    for (int row = 0; row < 8; ++row) psf += static_cast<char>(glyph ^ (row * 37));
  return psf;
}

void WriteGzip(const std::string& path, const std::string& bytes)
{
  gzFile file = gzopen(path.c_str(), "wb9");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())),
            static_cast<int>(bytes.size()));
  ASSERT_EQ(gzclose(file), Z_OK);
}

class ConsoleFont : public ::testing::Test {
protected:
  void SetUp() override { dir = MakeTempDir("consolefont"); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir;
};

TEST_F(ConsoleFont, PlainAndCompressedFilesGiveTheSameFont)
{
  const std::string psf = SmallPsf();
  WriteWholeFile(dir + "plain.psf", psf);
  WriteGzip(dir + "packed.psf.gz", psf);
  for (const char* name : {"plain.psf", "packed.psf.gz"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> read;
    std::string error;
    ASSERT_TRUE(datagen::ReadConsoleFont(dir + name, read, error)) << error;
    EXPECT_TRUE(std::string(read.begin(), read.end()) == psf);

    std::vector<uint8_t> font;
    ASSERT_TRUE(datagen::BuildScrollerFont(dir + name, font, error)) << error;
    ASSERT_EQ(font.size(), 1024u);
    // Printable codes take the glyph of their own index, the rest stay blank.
    EXPECT_EQ(font['A' * 8 + 3], uint8_t('A' ^ (3 * 37)));
    EXPECT_EQ(font['~' * 8 + 7], uint8_t('~' ^ (7 * 37)));
    EXPECT_EQ(font[' ' * 8 + 1], 0);
    EXPECT_EQ(font[127 * 8 + 1], 0);
  }
}

TEST_F(ConsoleFont, MissingAndDamagedFilesAreRefusedWithTheReason)
{
  WriteGzip(dir + "good.gz", SmallPsf());
  const std::string good = ReadWholeFile(dir + "good.gz");
  std::string badCheck = good;
  badCheck[badCheck.size() - 8] ^= 0x55;  // the CRC of the gzip trailer
  WriteWholeFile(dir + "cut.gz", good.substr(0, good.size() / 2));
  WriteWholeFile(dir + "badcheck.gz", badCheck);
  WriteGzip(dir + "notpsf.gz", "just some text");
  std::filesystem::create_directories(dir + "folder.gz");

  struct Case {
    const char* name;
    std::string error;
  };
  const Case cases[] = {
      {"missing.gz", "cannot open the font file (No such file or directory)"},
      {"folder.gz", "cannot read the font file (Is a directory)"},
      {"cut.gz", "damaged compressed font file (unexpected end of file)"},
      {"badcheck.gz", "damaged compressed font file (incorrect data check)"},
      {"notpsf.gz", "not a PSF1 font"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> font = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(datagen::BuildScrollerFont(dir + c.name, font, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
