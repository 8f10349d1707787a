// The points that rise from a destroyed brick or monster: where they are
// drawn as they rise, when they go, and how many can show at once.
#include <gtest/gtest.h>

#include <string>

#include "ScreenTexts.h"
#include "objects/ScorePopup.h"

namespace {

// Drives the shared ScorePopups list with made-up times: SpawnPopup is given the birth time and
// DrawPopups the current one, so no clock has to advance. A draw both prints the numbers and drops
// those whose time is up, so the tests check the texts caught by TextWatch as well as the popups
// left. The list outlives a test, hence the clearing on both sides.
class ScorePopupTest : public ::testing::Test {
protected:
  void SetUp() override { ScorePopups.ClearPopups(); }
  void TearDown() override { ScorePopups.ClearPopups(); }
};

TEST_F(ScorePopupTest, PointsRiseFromTheirPlaceAndGoAfterTheirTime)
{
  const uint32_t born = 5000;
  ScorePopups.SpawnPopup(130, 198, 30, born);
  struct Case {
    uint32_t age;
    bool shown;
    int y;
    bool bright;
  } const cases[] = {
      {0, true, 198, true},
      {350, true, 198 - ScorePopupRise / 2, true},
      {ScorePopupFadeMs, true, 198 - static_cast<int>(ScorePopupFadeMs * ScorePopupRise / ScorePopupLifeMs), false},
      {ScorePopupLifeMs - 1, true, 198 - ScorePopupRise + 1, false},
      {ScorePopupLifeMs, false, 0, false},
  };
  // One popup serves all the rows, so ages must ascend and the expiring row must come last: that
  // draw removes it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    TextWatch texts;
    ScorePopups.DrawPopups(born + c.age);
    const DrawnText* t = texts.Find("30");
    ASSERT_EQ(t != nullptr, c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(t->y, c.y);
    EXPECT_EQ(t->font, c.bright ? &FontSmall2 : &FontSmall) << "bright as it rises, dimmer as it goes";
    EXPECT_EQ(DrawnTexts().size(), 1u);
  }
  EXPECT_TRUE(ScorePopups.popups.empty()) << "the number has gone once its time was up";
  EXPECT_EQ(FontSmall.textBox.w, 640);
  EXPECT_EQ(FontSmall2.textBox.w, 640) << "the whole screen again afterwards";
}

TEST_F(ScorePopupTest, TheOthersStayWhenOneGoesAndTheOldestGivesWayWhenFull)
{
  // Born 0, 100, ..., the first ones go first; swap-with-last keeps the rest.
  for (int i = 0; i < 5; ++i) ScorePopups.SpawnPopup(60 + 20 * i, 200, 5 + i, 100 * i);
  {
    TextWatch texts;
    // Ages are now life + 150, + 50, - 50, - 150 and - 250 ms, so 5 and 6 go.
    ScorePopups.DrawPopups(ScorePopupLifeMs + 150);  // the first two have had their time
    EXPECT_EQ(DrawnTexts().size(), 3u);
    for (const char* left : {"7", "8", "9"}) EXPECT_NE(texts.Find(left), nullptr) << left;
  }
  ScorePopups.ClearPopups();
  for (int i = 0; i < MaxScorePopups; ++i) ScorePopups.SpawnPopup(100, 200, 1000 + i, 10 * i);
  ScorePopups.SpawnPopup(300, 250, 99, 10 * MaxScorePopups);
  ASSERT_EQ(ScorePopups.popups.size(), static_cast<size_t>(MaxScorePopups));
  bool newest = false, oldest = false;
  // Looks the numbers up by points, since the slot a newcomer lands in is not fixed here.
  for (const ScorePopup& p : ScorePopups.popups) {
    newest |= p.points == 99;
    oldest |= p.points == 1000;
  }
  EXPECT_TRUE(newest);
  EXPECT_FALSE(oldest) << "the oldest number made room";
}

}  // namespace
