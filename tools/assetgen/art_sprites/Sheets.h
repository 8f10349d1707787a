// Every sheet of playfield art; each writes its members into the pack folder.
#pragma once

#include "common/Drawing.h"

#include <string>

namespace sprites {

// The sheets paint with the shared drawing kit.
using namespace assetgen;

void DrawBrickSheets(const std::string& pakDir);     // bricks.png
void DrawBallSheets(const std::string& pakDir);      // balls.png, fb.png, vector.png
void DrawShotSheets(const std::string& pakDir);      // bullets.png, bricksmovbullets.png
void DrawExplosionSheet(const std::string& pakDir);  // exploision.png
void DrawBonusSheets(const std::string& pakDir);     // bonuses*.png
void DrawPaddleSheet(const std::string& pakDir);     // paddle.png
void DrawMonsterSheets(const std::string& pakDir);   // monster_*.png

// Writes a finished sheet as PNG; with the preview enabled it is also kept
// for the contact sheet (scaled 2x on a dark backdrop) written by WritePreview.
void SaveSheet(const CCanvas& sheet, const std::string& path);
void EnablePreview();
void WritePreview(const std::string& path);
// A mock 640 x 480 playfield built from the kept sheets, to judge them at 1:1.
void WriteScenePreview(const std::string& path);

}  // namespace sprites
