/*
 * Turns a song's text file into a Song, one line at a time. LoadSong starts a Parser whose Run
 * splits each line into words and either handles a statement or, between "pattern" and "end",
 * feeds cell tokens through ParseCell. Names become vector indices the moment they are read, so
 * instruments must come before the hits and channels that use them, and patterns before the order
 * that plays them. An error ends the process through Fail, so LoadSong returns only a song that
 * passed the checks.
 */
#include "Song.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace audio {

// A key that is present wins even when its value is 0; the fallback serves absent keys alone.
double Instrument::Get(const std::string& key, double fallback) const
{
  auto it = params.find(key);
  return it == params.end() ? fallback : it->second;
}

namespace {

struct Parser {
  std::string path;
  int lineNo = 0;
  Song song;
  // Drum token to index in song.instruments, filled by "hit" lines and read by ParseCell.
  std::map<std::string, int> hits;

  // Being noreturn, it lets the Find functions end in a call to it without a return value.
  [[noreturn]] void Fail(const std::string& what) const
  {
    std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), lineNo, what.c_str());
    std::exit(1);
  }

  // The first match wins, so a later instrument with the same name is never found by name. The
  // index stays valid because instruments are only appended.
  int FindInstrument(const std::string& name) const
  {
    for (size_t i = 0; i < song.instruments.size(); ++i)
      if (song.instruments[i].name == name) return static_cast<int>(i);
    Fail("unknown instrument '" + name + "'");
  }

  int FindChannel(const std::string& name) const
  {
    for (size_t i = 0; i < song.channels.size(); ++i)
      if (song.channels[i].name == name) return static_cast<int>(i);
    Fail("unknown channel '" + name + "'");
  }

  int FindPattern(const std::string& name) const
  {
    for (size_t i = 0; i < song.patterns.size(); ++i)
      if (song.patterns[i].name == name) return static_cast<int>(i);
    Fail("unknown pattern '" + name + "'");
  }

  double Number(const std::string& s) const
  {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12x" leaves end on the 'x' and is
    // refused. An empty string leaves end on the terminator and needs its own test.
    if (s.empty() || *end) Fail("not a number: '" + s + "'");
    return v;
  }

  // An unknown name gives an empty vector, which ParseCell takes as the error sign; real chords
  // hold at least the 0.
  static std::vector<int> Chord(const std::string& name)
  {
    static const std::map<std::string, std::vector<int>> chords = {
        {"m", {0, 3, 7}},      {"M", {0, 4, 7}},      {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}}, {"M7", {0, 4, 7, 11}}, {"5", {0, 7, 12}},
        {"s4", {0, 5, 7}},     {"s2", {0, 2, 7}},     {"add9", {0, 4, 7, 14}}};
    auto it = chords.find(name);
    return it == chords.end() ? std::vector<int>() : it->second;
  }

  // c4 = MIDI 60.
  int Note(const std::string& s) const
  {
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (s.size() < 2 || s[0] < 'a' || s[0] > 'g') return -1;
    int n = steps[s[0] - 'a'];
    size_t i = 1;
    if (s[i] == '#') ++n, ++i;
    else if (s[i] == 'b' && i + 1 < s.size()) --n, ++i;
    if (i + 1 != s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
    // c4 gives 0 + 12 * 5 = 60, and bb2 gives 11 - 1 + 12 * 3 = 46. The lowest spelling, cb0,
    // gives 11, so -1 is free to mean failure.
    return n + 12 * (s[i] - '0' + 1);
  }

  // The order of tests matters: the volume comes off first so the rest sees the bare token, and
  // hit tokens are tried before notes, so a hit named like a note takes its place.
  Cell ParseCell(std::string tok) const
  {
    Cell c;
    size_t at = tok.find('@');
    if (at != std::string::npos) {
      double v = Number(tok.substr(at + 1));
      if (v < 0 || v > 64) Fail("volume out of 0..64 in '" + tok + "'");
      c.volume = static_cast<int>(v);
      tok = tok.substr(0, at);
    }
    // Words are never empty, so this is reached only when "@V" stood alone.
    if (tok.empty()) {
      c.volumeOnly = true;
      return c;
    }
    if (tok == ".") return c;
    if (tok == "-") {
      c.release = true;
      return c;
    }
    auto hit = hits.find(tok);
    if (hit != hits.end()) {
      // A drum has no written pitch, so it is given middle C and the single interval 0.
      c.note = 60;
      c.instrument = hit->second;
      c.chord = {0};
      return c;
    }
    size_t colon = tok.find(':');
    std::string chord = colon == std::string::npos ? "" : tok.substr(colon + 1);
    c.note = Note(tok.substr(0, colon));
    if (c.note < 0) Fail("bad cell '" + tok + "'");
    c.chord = chord.empty() ? std::vector<int>{0} : Chord(chord);
    if (c.chord.empty()) Fail("unknown chord '" + chord + "'");
    return c;
  }

  void Run()
  {
    std::ifstream in(path);
    if (!in) Fail("cannot open");
    std::string line;
    Pattern* pattern = nullptr;
    while (std::getline(in, line)) {
      ++lineNo;
      size_t hash = line.find('#');
      // A sharp inside a note (f#3) is not a comment: comments start the line
      // or follow white space.
      while (hash != std::string::npos && hash > 0 && !std::isspace(static_cast<unsigned char>(line[hash - 1])))
        hash = line.find('#', hash + 1);
      if (hash != std::string::npos) line.resize(hash);
      std::istringstream words(line);
      std::string head;
      if (!(words >> head)) continue;
      // A non-null pattern is the parser's whole mode: until "end", lines are channel rows and
      // statement words are not recognised.
      if (pattern) {
        if (head == "end") {
          for (size_t ch = 0; ch < pattern->cells.size(); ++ch) {
            size_t n = pattern->cells[ch].size();
            // A silent channel is filled with default cells, so a finished pattern has 64 rows in
            // each of its channels and a later "=" can copy them.
            if (n == 0) pattern->cells[ch].resize(PatternRows);
            else if (n != PatternRows)
              Fail("pattern '" + pattern->name + "' channel '" + song.channels[ch].name + "' has " +
                   std::to_string(n) + " rows, not 64");
          }
          pattern = nullptr;
          continue;
        }
        if (head.back() != ':') Fail("expected 'CHANNEL:' or 'end'");
        int ch = FindChannel(head.substr(0, head.size() - 1));
        std::vector<Cell>& cells = pattern->cells[ch];
        std::string tok;
        // Starts afresh on each line, so "*N" cannot reach back to a bar on the line before.
        size_t barStart = cells.size();
        while (words >> tok) {
          if (tok == "|") {
            barStart = cells.size();
          } else if (tok == "=") {
            // "= NAME" takes this channel's rows from an earlier pattern.
            if (!(words >> tok)) Fail("'=' needs a pattern name");
            int source = FindPattern(tok);
            // The open pattern is already in song.patterns and can find its own name; inserting a
            // vector's own range into itself is not allowed.
            if (&song.patterns[source] == pattern) Fail("a pattern cannot copy itself");
            const std::vector<Cell>& from = song.patterns[source].cells[ch];
            cells.insert(cells.end(), from.begin(), from.end());
            barStart = cells.size();
          } else if (tok[0] == '*') {
            // "*N": the bar just written plays N times in all.
            int times = static_cast<int>(Number(tok.substr(1)));
            if (times < 1 || barStart == cells.size()) Fail("bad repeat '" + tok + "'");
            // Copied out first, because insert may reallocate cells. With 16 rows and "*4" the
            // loop adds three copies, making 64.
            std::vector<Cell> bar(cells.begin() + barStart, cells.end());
            for (int k = 1; k < times; ++k) cells.insert(cells.end(), bar.begin(), bar.end());
            // Closes the bar, so a second "*N" straight after finds nothing to repeat and fails.
            barStart = cells.size();
          } else {
            cells.push_back(ParseCell(tok));
          }
        }
        continue;
      }
      std::vector<std::string> args;
      for (std::string w; words >> w;) args.push_back(w);
      auto need = [&](size_t n) {
        if (args.size() < n) Fail("too few arguments for '" + head + "'");
      };
      if (head == "title") {
        song.title.clear();
        for (const std::string& w : args) song.title += (song.title.empty() ? "" : " ") + w;
      } else if (head == "bpm") {
        need(1);
        song.bpm = Number(args[0]);
        if (song.bpm < 32 || song.bpm > 255) Fail("bpm out of 32..255");
      } else if (head == "tail") {
        need(1);
        song.tail = Number(args[0]);
      } else if (head == "instrument") {
        need(2);
        Instrument ins{args[0], args[1], {}};
        // need(2) has already run, so the unsigned subtraction cannot wrap.
        if ((args.size() - 2) % 2) Fail("parameters come in key value pairs");
        for (size_t i = 2; i + 1 < args.size(); i += 2) ins.params[args[i]] = Number(args[i + 1]);
        song.instruments.push_back(ins);
      } else if (head == "hit") {
        need(2);
        hits[args[0]] = FindInstrument(args[1]);
      } else if (head == "channel") {
        need(2);
        Channel c{args[0], FindInstrument(args[1]), 0.0, 1, 1.0};
        for (size_t i = 2; i + 1 < args.size(); i += 2) {
          if (args[i] == "pan") c.pan = Number(args[i + 1]);
          else if (args[i] == "voices") c.voices = static_cast<int>(Number(args[i + 1]));
          else if (args[i] == "gain") c.gain = Number(args[i + 1]);
          else Fail("unknown channel setting '" + args[i] + "'");
        }
        if (c.voices < 1 || c.voices > 4) Fail("voices out of 1..4");
        song.channels.push_back(c);
      } else if (head == "pattern") {
        need(1);
        // Gets one row list for each channel declared so far, so channels belong above the
        // patterns that use them.
        song.patterns.push_back(Pattern{args[0], std::vector<std::vector<Cell>>(song.channels.size())});
        // Points into the vector and would dangle if it grew; no pattern is added until "end"
        // clears this.
        pattern = &song.patterns.back();
      } else if (head == "order") {
        for (const std::string& name : args) song.order.push_back(FindPattern(name));
      } else {
        Fail("unknown statement '" + head + "'");
      }
    }
    if (pattern) Fail("pattern '" + pattern->name + "' has no 'end'");
    if (song.order.empty()) Fail("song has no order");
  }
};

}  // namespace

Song LoadSong(const std::string& path)
{
  Parser p;
  p.path = path;
  p.Run();
  return p.song;
}

}  // namespace audio
