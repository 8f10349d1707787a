/*
 * Turns level source text into a 143-byte grid, and pattern records back into readable text. The
 * parser reads a file once from top to bottom: it collects a legend of symbols, and after the
 * "grid" line it translates picture rows through that legend, so the legend has to come first. The
 * formatter copies each record into a LevelLayout so that the measuring and checking functions of
 * LevelRules can work on it.
 */
#include "LevelGrid.h"

#include "LevelRules.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace datagen {
namespace {

// Carriage returns count as blanks, so files with CRLF line endings parse the same as others.
std::string Trim(const std::string& text)
{
  const size_t begin = text.find_first_not_of(" \t\r");
  // Without this return an all-blank text would reach substr with npos as its start, which throws.
  if (begin == std::string::npos)
    return "";
  const size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// Drops a trailing "# comment"; '#' is never a brick symbol.
std::string StripComment(const std::string& line) { return Trim(line.substr(0, line.find('#'))); }

}  // namespace

bool ParseLevelFile(const std::string& path, LevelLayout& layout, std::string& error)
{
  std::ifstream in(path);
  if (!in)
    return error = path + ": cannot be opened", false;
  // Clears what an earlier call left; '.' cells are never written below and rely on being zero
  // already. After a failure the layout may hold part of a grid.
  layout = LevelLayout{};
  std::map<char, int> legend;
  bool inGrid = false;
  int row = 0;
  std::string line;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    const std::string where = path + ":" + std::to_string(lineNo) + ": ";
    const std::string text = StripComment(line);
    // Blank and comment-only lines do not count as picture rows, but they do advance the line
    // number used in messages.
    if (text.empty())
      continue;
    if (!inGrid) {
      // The text is already trimmed, so a "title" with nothing after it fails this test and is
      // rejected as a bad legend line.
      if (text.compare(0, 6, "title ") == 0) {
        layout.title = Trim(text.substr(6));
      } else if (text == "grid") {
        inGrid = true;
      } else {
        // "<symbol> <kind>"
        std::istringstream fields(text);
        std::string symbol;
        int kind = -1;
        std::string rest;
        // A readable third field is an error too: "a 5 x" and "a 5x" both leave an "x" behind.
        if (!(fields >> symbol >> kind) || (fields >> rest) || symbol.size() != 1)
          return error = where + "expected 'title <text>', '<symbol> <kind>' or 'grid'", false;
        if (symbol[0] == '.')
          return error = where + "'.' is the empty cell", false;
        if (kind < 1 || kind > 90)
          return error = where + "brick kinds are 1 to 90", false;
        // emplace keeps the first entry and reports false for a repeated symbol.
        if (!legend.emplace(symbol[0], kind).second)
          return error = where + "symbol '" + symbol + "' is given twice", false;
      }
      continue;
    }
    // Tested before any cell is stored, so At never gets row 11.
    if (row == GridRows)
      return error = where + "more than " + std::to_string(GridRows) + " rows", false;
    int column = 0;
    for (char ch : text) {
      if (ch == ' ' || ch == '\t')
        continue;
      if (column == GridColumns)
        return error = where + "more than " + std::to_string(GridColumns) + " cells", false;
      if (ch != '.') {
        const auto it = legend.find(ch);
        if (it == legend.end())
          return error = where + "symbol '" + std::string(1, ch) + "' is not in the legend", false;
        // Column 2, row 3 lands in byte 2 * 11 + 3 = 25.
        layout.At(column, row) = uint8_t(it->second);
      }
      ++column;
    }
    // Rows that are too long were refused inside the loop, so this catches short ones.
    if (column != GridColumns)
      return error = where + "a row has " + std::to_string(GridColumns) + " cells, not " +
                     std::to_string(column),
             false;
    ++row;
  }
  // Also catches a file without a "grid" line, where row is still 0.
  if (row != GridRows)
    return error = path + ": the grid needs " + std::to_string(GridRows) + " rows, found " +
                   std::to_string(row),
           false;
  return true;
}

std::string FormatPatterns(const std::vector<uint8_t>& patterns, bool composed)
{
  std::string out;
  char buffer[160];
  // Whole records only: 300 bytes give 2 records, and the 14 bytes left over are just mentioned in
  // the heading.
  const size_t count = patterns.size() / GridBytes;
  std::snprintf(buffer, sizeof buffer, "%zu records of %d bytes%s\n", count, GridBytes,
                patterns.size() % GridBytes ? " (and a partial record, ignored)" : "");
  out += buffer;
  for (size_t n = 0; n < count; ++n) {
    LevelLayout layout;
    std::copy(patterns.begin() + long(n * GridBytes), patterns.begin() + long((n + 1) * GridBytes),
              layout.cells.begin());
    // Records count from 0 here, so 4 and 9 are the fifth and tenth.
    std::snprintf(buffer, sizeof buffer, "\nrecord %zu%s\n   ", n,
                  !composed && (n == 4 || n == 9) ? " (bonus level slot: strips only)" : "");
    out += buffer;
    for (int c = 0; c < GridColumns; ++c) {
      std::snprintf(buffer, sizeof buffer, " %2d", c);
      out += buffer;
    }
    out += '\n';
    for (int r = 0; r < GridRows; ++r) {
      std::snprintf(buffer, sizeof buffer, "%2d ", r);
      out += buffer;
      for (int c = 0; c < GridColumns; ++c) {
        const int kind = layout.At(c, r);
        if (kind == 0)
          out += " ..";
        else if (kind > 90)
          out += " ??";
        else {
          std::snprintf(buffer, sizeof buffer, " %02d", kind);
          out += buffer;
        }
      }
      // Row 5 is the middle of the 11 rows, and the mark stands at the right end because the
      // paddle is past column 12.
      out += r == 5 ? "  <- paddle side\n" : "\n";
    }
    const LevelStats s = MeasureLayout(layout);
    std::snprintf(buffer, sizeof buffer,
                  "bricks %d, to clear %d (%d hits), multi-hit %d, animated %d, bonus %d, "
                  "strong %d, movable %d, cannons %d, bombs %d, thinnest strip %d\n",
                  s.bricks, s.toClear, s.hits, s.multiHit, s.animated, s.bonus, s.strong, s.movable,
                  s.cannons, s.bombs, ThinnestStrip(layout));
    out += buffer;
    out += "strip colours:";
    for (int strip = 0; strip < 4; ++strip) {
      const unsigned colours = StripColours(layout, strip);
      out += strip ? " |" : "";
      for (int c = 0; c < ColourCount; ++c)
        if (colours & (1u << c))
          out += std::string(" ") + ColourName(c);
      if (!colours)
        out += " -";
    }
    out += "\n";
    // The flag is inverted: composed levels turn the palette rule off.
    for (const std::string& problem : CheckLayout(layout, !composed))
      out += "  problem: " + problem + "\n";
  }
  return out;
}

}  // namespace datagen
