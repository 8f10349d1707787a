// A song as tracker-like note data: instruments, channels, 64-row patterns and
// an order list, read from a readable text file in songs/.
//
// File format (one statement a line, '#' starts a comment):
//   title Neon Run
//   bpm 140                 beats a minute; a beat is four rows
//   instrument NAME TYPE key value ...   synthesis parameters (see Sequencer.cpp)
//   hit TOKEN INSTRUMENT    a drum token such as "k" that plays INSTRUMENT
//   channel NAME INSTRUMENT [pan P] [voices N] [gain G]
//   pattern NAME            followed by lines "CHANNEL: cells..." up to "end"
//   order NAME NAME ...     may be repeated; patterns play in this order
//   tail SECONDS            how long the last notes ring out after the end
// A cell is "." (nothing new), "-" (release the note), a note such as c4,
// f#3 or bb2 with an optional chord (":m", ":M", ":7", ":m7", ":M7", ":5",
// ":s4", ":s2", ":add9"), or a hit token; any of these may end in "@V" for a
// volume 0..64; "@V" alone changes the volume of the notes playing (a
// tracker's volume column, used for fades). "|" separates bars; "*N" after a bar plays it N times in all;
// "= NAME" copies the channel's rows from the earlier pattern NAME. Each
// channel of a pattern gives all 64 rows or none (silence), possibly spread
// over several lines.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace audio {

constexpr int PatternRows = 64;

struct Instrument {
  std::string name;
  std::string type;
  std::map<std::string, double> params;
  double Get(const std::string& key, double fallback) const;
};

struct Cell {
  int note = -1;        // MIDI note number, -1 none
  bool release = false;
  int instrument = -1;  // from a hit token; -1 = the channel's own instrument
  std::vector<int> chord;  // intervals above the note, including 0
  int volume = 64;      // 0..64
  bool volumeOnly = false;  // "@V" with no note: set the playing notes' volume
  bool HasNote() const { return note >= 0; }
};

struct Channel {
  std::string name;
  int instrument = 0;
  double pan = 0.0;     // -1 left .. +1 right
  // Voices of the channel: a chord sounds on that many at once (on a single
  // voice it becomes a fast arpeggio); single notes take the voices in turn,
  // so each rings on until its voice is needed again.
  int voices = 1;
  double gain = 1.0;
};

struct Pattern {
  std::string name;
  std::vector<std::vector<Cell>> cells;  // [channel][row]
};

struct Song {
  std::string title;
  double bpm = 120.0;
  double tail = 2.0;
  std::vector<Instrument> instruments;
  std::vector<Channel> channels;
  std::vector<Pattern> patterns;
  std::vector<int> order;
  double RowSeconds() const { return 15.0 / bpm; }
  double Seconds() const { return order.size() * PatternRows * RowSeconds(); }
};

// Reads and checks a song file; exits with a message naming the line on any error.
Song LoadSong(const std::string& path);

}  // namespace audio
