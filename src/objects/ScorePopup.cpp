#include "objects/ScorePopup.h"

#include "app/Timer.h"
#include "media/MyString.h"

namespace {

// The box a number is centred in: wider than the widest points shown.
constexpr int BoxWidth = 60;

}  // namespace

CScorePopups::CScorePopups() { popups.reserve(MaxScorePopups); }
CScorePopups::~CScorePopups() = default;

void CScorePopups::SpawnPopup(int32_t x, int32_t y, int32_t points, uint32_t now)
{
  ScorePopup p;
  p.x = x;
  p.y = y;
  p.points = points;
  p.born = now;
  if (static_cast<int>(popups.size()) < MaxScorePopups) {
    popups.push_back(p);
    return;
  }
  size_t oldest = 0;
  for (size_t i = 1; i < popups.size(); ++i)
    if (ElapsedMs(popups[i].born, now) > ElapsedMs(popups[oldest].born, now)) oldest = i;
  popups[oldest] = p;
}

int32_t CScorePopups::RisenY(const ScorePopup& p, uint32_t now)
{
  const uint32_t age = ElapsedMs(p.born, now);
  return p.y - static_cast<int32_t>(age * ScorePopupRise / ScorePopupLifeMs);
}

void CScorePopups::DrawPopups(uint32_t now)
{
  for (size_t i = 0; i < popups.size();) {
    const ScorePopup& p = popups[i];
    const uint32_t age = ElapsedMs(p.born, now);
    if (age >= ScorePopupLifeMs) {
      popups[i] = popups.back();
      popups.pop_back();
      continue;  // the moved-in number is looked at in this same slot
    }
    // Bright while it rises, then the dimmer font as it goes.
    CMyString& font = age < ScorePopupFadeMs ? FontSmall2 : FontSmall;
    font.SetTextBox(p.x - BoxWidth / 2, 0, BoxWidth, 480);
    font.DrawNumber(p.points, 0, RisenY(p, now), AlignCentre);
    font.SetTextBox(0, 0, 640, 480);
    ++i;
  }
}

void CScorePopups::ClearPopups() { popups.clear(); }
