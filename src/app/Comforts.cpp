/*
 * Keeps three player settings as lines of text under UserDir and moves them between that file and
 * the globals that hold them. Loading puts the defaults in force first and replaces them only when
 * the whole file decodes; saving encodes the current globals and writes them out. A Comforts value
 * carries the settings between the two sides, so decoding never touches the globals itself.
 */
#include "app/Comforts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/FileAccess.h"
#include "app/Globals.h"
#include "app/PlayerFiles.h"

namespace {

const char* const SensitivityName = "mouse-sensitivity";
const char* const WindowScaleName = "window-scale";
const char* const MuteName = "mute";

bool IsNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

// A whole decimal number of at most six digits, an optional minus first.
bool ParseNumber(const std::string& text, int32_t& value)
{
  // A lone minus fails the length test below, and the limit of six digits keeps v far from
  // overflow: "-50" gives at = 1, v = 50 and the value -50.
  size_t at = text[0] == '-' ? 1 : 0;
  if (text.size() <= at || text.size() - at > 6) return false;
  int32_t v = 0;
  for (size_t i = at; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  value = at ? -v : v;
  return true;
}

// Steps count from MinSensitivity; a value between two steps is refused, not rounded.
bool ValidSensitivity(int32_t v)
{
  return v >= MinSensitivity && v <= MaxSensitivity && (v - MinSensitivity) % SensitivityStep == 0;
}

}  // namespace

// UserDir must already end in its separator, since none is added here.
std::string ComfortsFilePath() { return UserDir + "comforts"; }

std::string EncodeComforts(const Comforts& c)
{
  std::string out = "# Brikon: Zentra comforts, one `name value` a line\n";
  out += std::string(SensitivityName) + " " + std::to_string(c.mouseSensitivity) + "\n";
  out += std::string(WindowScaleName) + " " + std::to_string(c.windowScale) + "\n";
  out += std::string(MuteName) + " " + (c.muted ? "1" : "0") + "\n";
  return out;
}

// Works on a local result and copies it to out only at the end, so a refusal leaves out untouched
// and puts the reason in why. Settings the text does not name keep their defaults, and a name
// given twice takes its last value.
bool DecodeComforts(const char* data, size_t size, Comforts& out, std::string& why)
{
  if (size > MaxComfortsFileSize) {
    why = "it is too large";
    return false;
  }
  Comforts result;
  int lineNumber = 0;
  size_t at = 0;
  while (at < size) {
    size_t end = at;
    while (end < size && data[end] != '\n') ++end;
    std::string line(data + at, end - at);
    // On a last line without a newline this becomes size + 1, which still ends the loop.
    at = end + 1;
    ++lineNumber;
    // Must come before the byte check, which would refuse the carriage return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = "line " + std::to_string(lineNumber);
    for (char c : line)
      if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
        why = where + " holds a byte that is no text";
        return false;
      }
    if (line.empty() || line[0] == '#') continue;

    const size_t space = line.find(' ');
    if (space == std::string::npos || space == 0) {
      why = where + " is not a name and a value";
      return false;
    }
    const std::string name = line.substr(0, space);
    // Only the first space separates, so a second one stays in the value and ParseNumber refuses
    // it.
    const std::string valueText = line.substr(space + 1);
    for (char c : name)
      if (!IsNameChar(c)) {
        why = where + " is not a name and a value";
        return false;
      }
    int32_t value = 0;
    // Tested before the name is looked up, so even an unknown name needs a valid number.
    if (valueText.empty() || !ParseNumber(valueText, value)) {
      why = where + " has no number for its value";
      return false;
    }
    bool inRange = true;
    if (name == SensitivityName) {
      inRange = ValidSensitivity(value);
      result.mouseSensitivity = value;
    } else if (name == WindowScaleName) {
      inRange = value >= 0 && value <= MaxWindowScaleChoice;
      result.windowScale = value;
    } else if (name == MuteName) {
      inRange = value == 0 || value == 1;
      result.muted = value == 1;
    }
    // Any other name is a later version's comfort: skipped.
    if (!inRange) {
      why = where + " sets " + name + " out of its range";
      return false;
    }
  }
  out = result;
  return true;
}

Comforts CurrentComforts()
{
  Comforts c;
  c.mouseSensitivity = MouseSensitivity;
  c.windowScale = WindowScaleChoice;
  c.muted = SoundMuted;
  return c;
}

void ApplyComforts(const Comforts& c)
{
  MouseSensitivity = c.mouseSensitivity;
  WindowScaleChoice = c.windowScale;
  SoundMuted = c.muted;
}

void LoadComforts()
{
  ApplyComforts(Comforts());
  const std::string path = ComfortsFilePath();
  bool refused = false;
  std::FILE* file = OpenPlayerFileForReading(path, &refused);
  if (!file) {
    // No file yet is the first run; a FIFO or the like has been named already.
    if (!refused && errno != ENOENT)
      std::printf("Refused '%s': it cannot be read (%s); using the default comforts.\n", path.c_str(),
                  std::strerror(errno));
    return;
  }
  // One byte more than the largest file, to tell a file that is too large.
  char buffer[MaxComfortsFileSize + 1];
  const size_t got = std::fread(buffer, 1, sizeof buffer, file);
  // Asked before fclose, after which the stream may not be used.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  Comforts comforts;
  // Stands when the read failed, because DecodeComforts is then not called.
  std::string why = "it cannot be read";
  if (!failed && DecodeComforts(buffer, got, comforts, why)) {
    ApplyComforts(comforts);
    return;
  }
  std::printf("Refused '%s': %s; using the default comforts.\n", path.c_str(), why.c_str());
}

bool SaveComforts()
{
  if (!PlayerFilesWritable || UserDir.empty()) return false;
  MakeDirectories(UserDir);
  const std::string text = EncodeComforts(CurrentComforts());
  return WriteFileSafely(ComfortsFilePath(), text.data(), text.size());
}

int32_t StepSensitivity(int32_t percent, int direction)
{
  // Zero counts as a step up; at either limit the clamps below hold the value there.
  int32_t v = percent + (direction < 0 ? -SensitivityStep : SensitivityStep);
  if (v < MinSensitivity) v = MinSensitivity;
  if (v > MaxSensitivity) v = MaxSensitivity;
  return v;
}
