// Every long-lived object of the game, defined in this one file so that they
// are created in this order before main runs and destroyed in the reverse
// order at exit. Construction only sets fields; the start-up sequence loads
// images, sounds and files later.

#include "app/GameRandom.h"
#include "app/Platform.h"
#include "app/Script.h"
#include "frontend/MainMenu.h"
#include "game/BrixarGame.h"
#include "game/TutorialHints.h"
#include "media/MyString.h"
#include "media/ResourcePack.h"
#include "media/SinusString.h"
#include "game/MessageQueue.h"
#include "monsters/Monster.h"
#include "objects/Anomaly.h"
#include "objects/Ball.h"
#include "objects/Bonus.h"
#include "objects/Bullet.h"
#include "objects/Exploision.h"
#include "objects/ScorePopup.h"

namespace {

// Seeds GameRandom from the clock when the objects are created, before SDL
// starts. SDL's own clock reads 0 until SDL runs, so this reads the wall clock.
class CGameRandomSeed {
public:
  CGameRandomSeed() { SeedGameRandom(WallClockMilliseconds()); }
  virtual ~CGameRandomSeed() = default;
};

}  // namespace

CResourcePack ResourcePack;
CMyString FontSmall;
CMyString FontBig;
CMyString FontSmall2;
static CGameRandomSeed GameRandomSeed;
CMonster Monsters;
CAnomalies Anomalies;
CBonus Bonuses;
CExploision Explosions;
CScorePopups ScorePopups;
CBullet Bullets;
CBall Balls;
CMainMenu MainMenu;
CBrixarGame BrixarGame;
CMessageQueue Messages;
CSinusString SinusString;
CTutorialHints TutorialHintTable;
CMyString FontTutorial;

// The scripted-run player and the session recorder come last: they only
// observe the game.
CScript Script;
CRecorder Recorder;
