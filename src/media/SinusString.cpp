#include "media/SinusString.h"

#include <cstdio>

#include "app/Globals.h"
#include "app/Platform.h"
#include "app/Timer.h"
#include "media/ResourcePack.h"
#include "media/Video.h"

namespace {

constexpr int ScreenRight = 640;
constexpr int DotSpacing = 3;
constexpr int LetterWidth = 8 * DotSpacing;
constexpr int GlyphBytes = 8;
constexpr uint32_t RippleMs = 10;
constexpr int RippleDegrees = 5;

}  // namespace

CSinusString::CSinusString()
{
  // A screenful of fully lit letters is the most a frame can draw.
  drawnDots.reserve(64 * (ScreenRight / LetterWidth + 2));
}

CSinusString::~CSinusString() = default;

void CSinusString::SetScrollText(const char* newText, int startX, int newBaseY)
{
  text = newText ? newText : "";
  length = static_cast<int32_t>(text.size());
  firstVisible = 0;
  amplitude = 6;
  baseY = newBaseY;
  scrollX = startX;
}

void CSinusString::LoadScrollerFont()
{
  fontLoaded = true;
  uint32_t size = 0;
  uint8_t* data = ResourcePack.ReadMember("sinusstring.bin", size);
  if (!data) return;  // the pack has said so; the scroller stays blank
  font.assign(data, data + size);
  CResourcePack::ReleaseMember(data);
  printf("  done.\n");
  fflush(stdout);
}

bool CSinusString::GlyphBit(unsigned char code, int row, int column) const
{
  // Codes past 127, or past the end of a short font file, have no glyph.
  size_t at = static_cast<size_t>(code) * GlyphBytes + row;
  if (code > 127 || at >= font.size()) return false;
  return (font[at] >> (7 - column)) & 1;
}

void CSinusString::DrawAndAdvance()
{
  if (!fontLoaded) LoadScrollerFont();

  SDL_Surface* sprites = Images[ImgSinusString].get();
  SDL_Rect dotRect;
  SDL_Rect shadowRect;
  MakeRect(dotRect, 0, 0, 6, 6);
  MakeRect(shadowRect, 0, 6, 6, 6);

  drawnDots.clear();
  reachedRightEdge = false;

  // The wave angle belongs to the text: 24 degrees a letter, 3 a dot column.
  int32_t nextPhase = phase;
  int32_t a = phase;
  const int left = static_cast<int>(scrollX);
  for (int32_t i = firstVisible; i < length; ++i) {
    const int letterX = left + LetterWidth * i;
    if (letterX + LetterWidth < 0) {
      ++firstVisible;
      nextPhase = (nextPhase + LetterWidth) % 360;
      a = (a + LetterWidth) % 360;
      continue;
    }

    const unsigned char code = static_cast<unsigned char>(text[i]);
    const int32_t letterPhase = a;
    for (int r = 0; r < 8; ++r) {
      int x = letterX;
      a = letterPhase;
      for (int c = 0; c < 8; ++c) {
        const int wave = static_cast<int>(amplitude * SinTable[a]);
        if (x > ScreenRight) {
          reachedRightEdge = true;
          break;
        }
        if (GlyphBit(code, r, c)) {
          const int y = baseY + DotSpacing * r + wave;
          if (sprites) {
            DrawSprite(x + 2, y + 2, sprites, &shadowRect);
            DrawSprite(x, y, sprites, &dotRect);
          }
          drawnDots.push_back({x, y});
        }
        x += DotSpacing;
        a = (a + DotSpacing) % 360;
      }
    }
    a = (letterPhase + LetterWidth) % 360;
    if (reachedRightEdge) break;
  }

  scrollX -= FrameScale;
  // The text ends in spaces, so starting over while its last letter is still
  // on screen shows no jump. A long frame can carry that letter off as well;
  // the text then starts over all the same rather than staying gone.
  if (firstVisible >= length - 1) {
    scrollX = ScreenRight;
    firstVisible = 0;
  }
  phase = nextPhase;
}

void CSinusString::Ripple(uint32_t now)
{
  if (!TimerFires(lastRippleTime, RippleMs, now)) return;
  phase = (phase + RippleDegrees) % 360;
}

void CSinusString::ScrollerFrame()
{
  DrawAndAdvance();
  Ripple(GetTicks());
}
