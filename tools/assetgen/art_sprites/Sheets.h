// Every sheet of playfield art; each writes its members into the pack folder.
#pragma once

#include <string>

namespace sprites {

void DrawBrickSheets(const std::string& pakDir);     // bricks.png
void DrawBallSheets(const std::string& pakDir);      // balls.png, fb.png, vector.png
void DrawShotSheets(const std::string& pakDir);      // bullets.png, bricksmovbullets.png
void DrawExplosionSheet(const std::string& pakDir);  // exploision.png
void DrawBonusSheets(const std::string& pakDir);     // bonuses*.png
void DrawPaddleSheet(const std::string& pakDir);     // paddle.png
void DrawMonsterSheets(const std::string& pakDir);   // monster_*.png

}  // namespace sprites
