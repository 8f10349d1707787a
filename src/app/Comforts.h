// The comforts: mouse sensitivity, window scale and mute. They live in a small
// text file of their own in the player's folder ("comforts", `name value`
// lines), so the settings file keeps its fixed record byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int32_t MinSensitivity = 50;
constexpr int32_t MaxSensitivity = 300;
constexpr int32_t SensitivityStep = 25;
// Far beyond any desktop; the video code takes the largest that fits anyway.
constexpr int32_t MaxWindowScaleChoice = 16;
// A comforts file larger than this is no file the game wrote.
constexpr size_t MaxComfortsFileSize = 4096;

struct Comforts {
  int32_t mouseSensitivity = 100;
  int32_t windowScale = 0;
  bool muted = false;
};

// UserDir + "comforts".
std::string ComfortsFilePath();

// The file's text for a set of comforts, and reading one back. A text that
// is not wholly the game's (a line of another shape, a known name with a
// value out of range or off its steps, a byte that is no printable
// character, more than MaxComfortsFileSize bytes) is refused as a whole:
// false, `out` untouched, `why` says what was wrong. Names the game does not
// know (a later version's) are skipped.
std::string EncodeComforts(const Comforts& comforts);
bool DecodeComforts(const char* data, size_t size, Comforts& out, std::string& why);

// The comforts from and into the globals (app/Globals.h).
Comforts CurrentComforts();
void ApplyComforts(const Comforts& comforts);

// Reads the file at start-up. A missing file leaves the defaults; a refused
// one prints "Refused '<path>': <why>; using the default comforts." and
// leaves the defaults too.
void LoadComforts();
// Writes the file safely when the player's files are written in this run;
// false when it was not written. Each change is written as it is made (the
// page, the M key), so the end of a run has nothing more to write here.
bool SaveComforts();

// The sensitivity one step up or down, kept within its range.
int32_t StepSensitivity(int32_t percent, int direction);
