// The table of the ten best players and the typing of a new entry's name.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/Input.h"
#include "app/Platform.h"
#include "app/PlayerFiles.h"
#include "app/Script.h"
#include "app/Timer.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuWidgets.h"
#include "media/MyString.h"
#include "media/Sound.h"

bool nameCursorOn = true;
uint32_t nameCursorToggleTime = 0;

TableReplayHooks TableReplayHookTable;

namespace {

constexpr int EnterKey = 13;
constexpr int BackspaceKey = 8;
constexpr uint32_t CursorBlinkMs = 500;
constexpr int ConfirmIcon = 6;
constexpr int FirstRowY = 150;
constexpr int RowHeight = 20;
constexpr uint32_t RefusalShownMs = 4000;
// The headline of a new entry flashes this long (on, then off, in turn), then stays.
constexpr uint32_t CelebrationFlashMs = 2400;
constexpr uint32_t FlashPeriodMs = 300;
constexpr uint32_t FlashOffMs = 100;
constexpr int CelebrationY = 44;

// One name field holds its zero terminator too.
constexpr size_t MaxNameLength = sizeof(HighScoreEntry::name) - 1;

// The keys a name is typed with, paired by position: the unshifted character
// is also the key's code.
const char PlainKeys[] = "1234567890-=qwertyuiop[]asdfghjkl;'\\zxcvbnm,./ `";
const char ShiftedKeys[] = "!@#$%^&*()_+QWERTYUIOP{}ASDFGHJKL:\"|ZXCVBNM<>? ~";
static_assert(sizeof PlainKeys == 49 && sizeof ShiftedKeys == 49, "48 keys, each with two characters");

bool WentDown(int key) { return IsKeyDown(key) && IsKeyChanged(key); }

// Names are drawn in the small fonts, which have no glyph for some keys (the
// back-quote) nor for anything a damaged buffer might hold: those become '?'.
char NameCharacter(char c)
{
  if (c == ' ' || (c != '\0' && std::strchr(CharSetA, c))) return c;
  return '?';
}

// Fills the whole field, so nothing of an older or longer name is left behind
// and the terminator always fits.
void StoreName(HighScoreEntry& entry, const std::string& name)
{
  std::memset(entry.name, 0, sizeof entry.name);
  const size_t length = std::min(name.size(), MaxNameLength);
  for (size_t i = 0; i < length; ++i) entry.name[i] = NameCharacter(name[i]);
}

// A stored name need not end inside its field when the table came from a
// damaged file; the drawing never reads past it.
std::string FieldText(const HighScoreEntry& entry)
{
  return std::string(entry.name, strnlen(entry.name, sizeof entry.name));
}

void NameEntryFrame(CMainMenu& menu, HighScoreEntry& entry, int y)
{
  FontSmall.DrawText(0, 80, "Enter your name, please", AlignCentre);

  const size_t before = menu.nameBuffer.size();
  if (before < MaxNameLength) {
    const char typed = ReadTypedChar();
    if (typed) menu.nameBuffer += NameCharacter(typed);
  }

  if (TimerFires(nameCursorToggleTime, CursorBlinkMs)) {
    nameCursorOn = !nameCursorOn;
  }
  std::string shown = menu.nameBuffer;
  if (nameCursorOn) shown += '_';
  FontSmall2.DrawText(60, y, shown.c_str(), AlignLeft);

  if (WentDown(EnterKey)) {
    if (!menu.nameBuffer.empty()) {
      StoreName(entry, menu.nameBuffer);
      menu.nameBuffer = FieldText(entry);
      if (TableReplayHookTable.rename) TableReplayHookTable.rename(NewEntryIndex, entry.name);
    } else {
      // The entry is already "Anonymous"; the next name entry offers it.
      menu.nameBuffer = "Anonymous";
    }
    menu.nameEntryActive = false;
    // The new name reaches the disk at once, not only when the game ends.
    if (PlayerFilesWritable) SavePlayerFiles();
  }

  // A character typed in the same frame goes with the one rubbed out.
  if (WentDown(BackspaceKey) && before > 0) menu.nameBuffer.resize(before - 1);
}

}  // namespace

char ReadTypedChar()
{
  const bool shift = (ModState & (KMOD_LSHIFT | KMOD_RSHIFT)) != 0;
  for (size_t i = 0; PlainKeys[i]; ++i) {
    if (WentDown(static_cast<unsigned char>(PlainKeys[i]))) return shift ? ShiftedKeys[i] : PlainKeys[i];
  }
  return 0;
}

void CMainMenu::HighScoreFrame()
{
  // An entry outside the table cannot be named; the table is then only shown.
  if (nameEntryActive && (NewEntryIndex < 0 || NewEntryIndex >= HighScoreCount)) nameEntryActive = false;

  // The first frame of a name entry starts its celebration: the applause and
  // the headline with the entry's rank.
  if (!nameEntryActive) {
    celebrating = false;
  } else {
    const uint32_t now = GetTicks();
    if (!celebrating) {
      celebrating = true;
      celebrationStart = now;
      PlaySound(SndApplause, 0);
    }
    const uint32_t age = ElapsedMs(celebrationStart, now);
    if (age >= CelebrationFlashMs || age % FlashPeriodMs < FlashPeriodMs - FlashOffMs) {
      char headline[48];
      std::snprintf(headline, sizeof headline, "NEW HIGH SCORE - RANK %d", NewEntryIndex + 1);
      FontBig.DrawText(0, CelebrationY, headline, AlignCentre);
    }
  }

  FontBig.DrawText(20, 110, "BEST PLAYERS", AlignLeft);
  FontBig.DrawText(100, 110, "SCORE", AlignRight);
  FontBig.DrawText(20, 110, "LEV", AlignRight);

  // Outside the name entry, the row under the pointer lights up when its
  // game was kept, and a click on it plays the game back.
  int watchRow = -1;
  if (!nameEntryActive && MouseX >= 20 && MouseX < 620 && MouseY >= FirstRowY &&
      MouseY < FirstRowY + RowHeight * HighScoreCount) {
    watchRow = (MouseY - FirstRowY) / RowHeight;
    if (!TableReplayHookTable.entryHasReplay || !TableReplayHookTable.entryHasReplay(watchRow)) watchRow = -1;
  }

  for (int i = 0; i < HighScoreCount; ++i) {
    const int y = FirstRowY + RowHeight * i;
    HighScoreEntry& entry = HighScoreTable[i];
    FontBig.DrawNumber(i + 1, 20, y, AlignLeft);
    if (i == NewEntryIndex && nameEntryActive)
      NameEntryFrame(*this, entry, y);
    else
      (i == NewEntryIndex || i == watchRow ? FontSmall2 : FontSmall).DrawText(60, y, FieldText(entry).c_str(), AlignLeft);
    FontBig.DrawNumber(entry.score, 100, y, AlignRight);
    // Levels are kept from 0 and shown from 1; widened for the largest a file can hold.
    char level[24];
    std::snprintf(level, sizeof level, "%lld", static_cast<long long>(entry.level) + 1);
    FontBig.DrawText(20, y, level, AlignRight);
  }

  // The table as shown is not on the disk (a full disk, a read-only folder).
  if (ScoresNotSaved) FontBig.DrawText(0, 372, "SCORES NOT SAVED!", AlignCentre);

  if (nameEntryActive) return;

  uint32_t refusalTime = 0;
  const std::string refusal = TableReplayHookTable.refusal ? TableReplayHookTable.refusal(refusalTime) : std::string();
  const bool refused = !refusal.empty() && ElapsedMs(refusalTime, GetTicks()) < RefusalShownMs;
  if (refused)
    FontSmall.DrawText(0, 400, refusal.c_str(), AlignCentre);
  else if (watchRow >= 0)
    FontSmall.DrawText(0, 400, "Click to watch this game again", AlignCentre);
  if (watchRow >= 0 && LeftButton) {
    LeftButton = false;
    if (TableReplayHookTable.request) TableReplayHookTable.request(watchRow);
  }

  if (MenuButton(258, 430, ConfirmIcon) && LeftButton) {
    LeftButton = false;
    screen = TopMenu;
  }
}

void MenuDumpLines(std::string& out)
{
  const CMainMenu& menu = MainMenu;
  const bool entering = menu.nameEntryActive && NewEntryIndex >= 0 && NewEntryIndex < HighScoreCount;
  DumpLine(out, "HighScoreRank", static_cast<long long>(entering ? NewEntryIndex + 1 : -1));
  DumpLine(out, "NewEntryIndex", static_cast<long long>(NewEntryIndex));
  DumpLine(out, "NameLength", static_cast<long long>(menu.nameBuffer.size()));
  DumpLine(out, "TopScore", static_cast<long long>(HighScoreTable[0].score));
  DumpLine(out, "SavedGameAvailable", static_cast<long long>(menu.savedGameAvailable));
}
