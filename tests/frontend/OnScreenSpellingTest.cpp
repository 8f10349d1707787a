// Every text the game draws is spelt right and can be drawn by its fonts.
// The texts are gathered from the sources themselves (the string literals of
// the game and of the generators that letter its pictures), so a new text is
// checked the day it is written. Words are looked up in a plain American
// English word list and in the game's own words (tests/spelling/game-words.txt:
// add a name or a key label there when a new text needs one).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ScreenText {
  std::string where;  // file:line
  std::string text;   // with its escapes decoded
};

std::string ReadWhole(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

int HexValue(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The statement a literal stands in reaches back to the last ';', '{' or '}'.
// Log lines (standard output) keep their wording and are not checked; nor
// are the names of the state dump (camelCase), file names, command-line
// switches and character tables.
bool IsShown(const std::string& statement, const std::string& text, bool gluedToPath)
{
  static const char* const LogCalls[] = {"printf(", "puts(", "perror(", "static_assert(", "std::cout",
                                         "std::cerr"};
  for (const char* call : LogCalls) {
    for (size_t at = statement.find(call); at != std::string::npos; at = statement.find(call, at + 1)) {
      // snprintf formats a text for the screen; printf and fprintf log.
      const bool formatted = at >= 2 && statement.compare(at - 2, 2, "sn") == 0;
      if (!formatted) return false;
    }
  }
  if (statement.find("#include") != std::string::npos || statement.find("fopen(") != std::string::npos ||
      statement.find("fdopen(") != std::string::npos)
    return false;
  bool blank = false, letters = false, camel = false, pathLike = false;
  size_t run = 0, longestRun = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || c == '\n') {
      blank = true;
      run = 0;
      continue;
    }
    longestRun = std::max(longestRun, ++run);
    if (std::isalpha(c)) letters = true;
    if (c == '.' || c == '/' || c == '_') pathLike = true;
    if (i > 0 && std::islower(static_cast<unsigned char>(text[i - 1])) && std::isupper(c)) camel = true;
  }
  if (!letters) return false;
  if (!blank && (camel || pathLike || gluedToPath || text[0] == '-')) return false;
  // Prose has no 30 characters without a blank: that is a glyph or key table.
  return longestRun < 30;
}

// The string literals of a C++ source that are drawn on screen.
std::vector<ScreenText> GatherScreenTexts(const std::string& source, const std::string& name)
{
  std::vector<ScreenText> texts;
  size_t statementStart = 0;
  int line = 1;
  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '\n') {
      ++line;
    } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      while (i < source.size() && source[i] != '\n') ++i;
      --i;
    } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
      const size_t end = source.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? source.size() : end + 2;
      line += static_cast<int>(std::count(source.begin() + i, source.begin() + stop, '\n'));
      i = stop - 1;
    } else if (c == '\'') {
      // A character literal: '"' must not open a string.
      ++i;
      while (i < source.size() && source[i] != '\'') i += source[i] == '\\' ? 2 : 1;
    } else if (c == ';' || c == '{' || c == '}') {
      statementStart = i + 1;
    } else if (c == '#' && (i == 0 || source[i - 1] == '\n')) {
      // Preprocessor lines are statements of their own.
      statementStart = i;
    } else if (c == '"') {
      const int startLine = line;
      std::string text;
      size_t j = i + 1;
      for (; j < source.size(); ++j) {
        if (source[j] == '"') {
          // Literals side by side are one text: "It\xEF" "s a kamikaze".
          const size_t next = source.find_first_not_of(" \t\n", j + 1);
          if (next == std::string::npos || source[next] != '"') break;
          line += static_cast<int>(std::count(source.begin() + j, source.begin() + next, '\n'));
          j = next;
          continue;
        }
        if (source[j] != '\\' || j + 1 >= source.size()) {
          text += source[j];
          continue;
        }
        const char e = source[++j];
        if (e == 'n') {
          text += '\n';
        } else if (e == 't') {
          text += '\t';
        } else if (e == 'x') {
          int value = 0;
          while (j + 1 < source.size() && HexValue(source[j + 1]) >= 0) value = value * 16 + HexValue(source[++j]);
          text += static_cast<char>(value);
        } else {
          text += e;
        }
      }
      const std::string statement = source.substr(statementStart, i - statementStart);
      // A word joined to a folder with + is a file name: UserDir + "config".
      const size_t before = source.find_last_not_of(" \t\n", i - 1);
      const size_t after = source.find_first_not_of(" \t\n", j + 1);
      const bool glued = (before != std::string::npos && source[before] == '+') ||
                         (after != std::string::npos && source[after] == '+');
      if (IsShown(statement, text, glued)) texts.push_back({name + ":" + std::to_string(startLine), text});
      i = j;
    }
    if (c == '\n' && statementStart < source.size() && source[statementStart] == '#') statementStart = i + 1;
  }
  return texts;
}

// printf-style conversions and key names in angle brackets are no words.
std::string WithoutFormats(const std::string& text)
{
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] != '%' && text[i + 1] != ' ') {
      ++i;
      while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == 'l' ||
                                 text[i] == '.' || text[i] == '-'))
        ++i;
      out += ' ';
      continue;
    }
    out += text[i];
  }
  return out;
}

std::vector<std::string> Words(const std::string& text)
{
  std::vector<std::string> words;
  const std::string plain = WithoutFormats(text);
  std::string word;
  auto flush = [&] {
    while (!word.empty() && word.back() == '\'') word.pop_back();
    if (word.size() > 2 && word.compare(word.size() - 2, 2, "'s") == 0) word.resize(word.size() - 2);
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (size_t i = 0; i < plain.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(plain[i]);
    if (std::isalpha(c) || (c == '\'' && !word.empty())) {
      word += static_cast<char>(c);
    } else {
      flush();
    }
  }
  flush();
  return words;
}

std::string Lower(std::string s)
{
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

class WordList {
public:
  bool Load(const fs::path& path)
  {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      words.insert(line);
      lowered.insert(Lower(line));
    }
    return true;
  }
  // "Bonus", "BONUS" and "bonus" are one word; a name must keep its capital.
  bool Knows(const std::string& word, bool anyCase) const
  {
    if (words.count(word) || words.count(Lower(word))) return true;
    std::string capital = Lower(word);
    capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
    const bool allCaps = std::none_of(word.begin(), word.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
    if (allCaps && words.count(capital)) return true;
    return anyCase && lowered.count(Lower(word));
  }
  size_t Size() const { return words.size(); }

private:
  std::unordered_set<std::string> words, lowered;
};

std::vector<std::string> Misspelt(const std::string& text, const WordList& dictionary, const WordList& own)
{
  std::vector<std::string> wrong;
  for (const std::string& word : Words(text))
    if (!dictionary.Knows(word, false) && !own.Knows(word, true)) wrong.push_back(word);
  return wrong;
}

// Where the drawn texts live: the game and the generators that letter its art.
std::vector<ScreenText> AllScreenTexts()
{
  const fs::path root = BRIXAR_SOURCE_DIR;
  // These read, write, parse and log, and draw nothing: the script language,
  // the recordings, the player's files, the pack, the video setup, its
  // decoding, blending and presenting.
  const std::set<std::string> drawNothing = {
      "src/app/Script.cpp", "src/app/PlayerFiles.cpp", "src/replay/GameRecording.cpp",
      "src/replay/GameRecorder.cpp", "src/replay/ReplayFile.cpp", "src/replay/ReplayInput.cpp",
      "src/replay/ReplayPlayer.cpp", "src/replay/ReplayStart.cpp",
      "src/media/ResourcePack.cpp", "src/media/Video.cpp", "src/media/GlPresenter.cpp",
      "src/media/CompatWindow.cpp", "src/media/ImageDecoding.cpp", "src/media/Simd.h",
      "src/media/SpriteBlend.cpp", "src/media/WindowPresenter.cpp"};
  std::vector<fs::path> files;
  for (const char* folder : {"src", "tools/assetgen/art_ui"})
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h") &&
          !drawNothing.count(fs::relative(entry.path(), root).string()))
        files.push_back(entry.path());
    }
  std::sort(files.begin(), files.end());
  std::vector<ScreenText> texts;
  for (const fs::path& file : files) {
    const auto found = GatherScreenTexts(ReadWhole(file), fs::relative(file, root).string());
    texts.insert(texts.end(), found.begin(), found.end());
  }
  return texts;
}

class OnScreenSpellingTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    const fs::path folder = fs::path(BRIXAR_SOURCE_DIR) / "tests/spelling";
    ASSERT_TRUE(dictionary.Load(folder / "american-english.txt"));
    ASSERT_TRUE(own.Load(folder / "game-words.txt"));
    ASSERT_GT(dictionary.Size(), 50000u);
  }
  WordList dictionary, own;
};

TEST_F(OnScreenSpellingTest, TheGathererFindsDrawnTextsAndLeavesLogLinesAndNamesAlone)
{
  const std::string source =
      "// a \"comment\" is no text\n"
      "#include \"media/Font.h\"\n"
      "const char* const Tips[] = {\"TIP: Red brick always\", 'x' == '\"' ? \"Seen here\" : \"\"};\n"
      "void F() {\n"
      "  std::printf(\"Custom levels: %d saved.\\n\",\n"
      "              \"logged too\");\n"
      "  std::snprintf(line, sizeof line, \"Page %d of %d\", a, b);\n"
      "  Dump(\"laserStopX\", 1); Load(\"font_big.png\"); Option(\"--script\");\n"
      "  std::fopen(path, \"rb\"); Open(UserDir + \"config\"); Open(\"scores\" + suffix);\n"
      "  Font.DrawText(0, 0, \"It\\xEF\\xBF\\xBD\"\n    \"s a kamikaze\", 0);\n"
      "}\n";
  std::vector<std::string> texts;
  std::vector<std::string> lines;
  for (const ScreenText& t : GatherScreenTexts(source, "f.cpp")) {
    texts.push_back(t.text);
    lines.push_back(t.where);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"TIP: Red brick always", "Seen here", "Page %d of %d",
                                             "It\xEF\xBF\xBDs a kamikaze"}));
  EXPECT_EQ(lines, (std::vector<std::string>{"f.cpp:3", "f.cpp:3", "f.cpp:7", "f.cpp:10"}));
}

TEST_F(OnScreenSpellingTest, TheCheckCatchesSlipsAndKnowsTheGamesWords)
{
  struct Case {
    const char* text;
    std::vector<std::string> wrong;
  };
  const Case cases[] = {
      {"Your achieve %d level, and gain %d score points", {}},  // grammar is for the reader
      {"NOTE: No undo availabe.", {"availabe"}},
      {"Allow padlle to fly", {"padlle"}},
      {"It's a kamikaze - this monster disturbs your ball's flight.", {}},
      {"GAME PAUSED\nPress <P> key", {}},
      {"Brikon: Zentra, OpenGL, SDL", {}},
      {"Brikon: ZENTRA like usual brikon", {}},
      {"%lld Mortiras", {"Mortiras"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Misspelt(c.text, dictionary, own), c.wrong) << c.text;
}

TEST_F(OnScreenSpellingTest, EveryDrawnTextIsSpeltRightAndDrawable)
{
  const std::vector<ScreenText> texts = AllScreenTexts();
  // The gatherer reaches the help, the hints, the dialogs and the baked labels.
  std::set<std::string> seen;
  for (const ScreenText& t : texts) seen.insert(t.text);
  for (const char* known : {"GAME OVER", "Split balls", "BRICKS", "FOCUS LOST - GAME INACTIVE", "STACK",
                            "LEVELS NOT SAVED!"})
    EXPECT_TRUE(seen.count(known)) << known;
  EXPECT_GT(texts.size(), 150u);

  for (const ScreenText& t : texts) {
    // The fonts hold printable ASCII only: any other byte is a lost character.
    for (char c : t.text) {
      const unsigned char u = static_cast<unsigned char>(c);
      EXPECT_TRUE(u == '\n' || (u >= 32 && u < 127)) << t.where << ": byte " << int(u) << " in \"" << t.text << "\"";
    }
    const std::vector<std::string> wrong = Misspelt(t.text, dictionary, own);
    std::string list;
    for (const std::string& w : wrong) list += " " + w;
    EXPECT_TRUE(wrong.empty()) << t.where << ": \"" << t.text << "\" has unknown words:" << list;
  }
}

}  // namespace
