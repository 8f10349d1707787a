// What a frame said on screen: every text handed to a font, caught through the
// fonts' text observer (fonts need not be loaded).
#pragma once

#include <string>
#include <vector>

#include "media/MyString.h"

struct DrawnText {
  const CMyString* font;
  int x, y;
  std::string text;
};

inline std::vector<DrawnText>& DrawnTexts()
{
  static std::vector<DrawnText> texts;
  return texts;
}

inline void NoteText(const CMyString& font, int x, int y, const char* text)
{
  DrawnTexts().push_back({&font, x, y, text});
}

// Watches the texts drawn while it lives.
struct TextWatch {
  TextWatch()
  {
    DrawnTexts().clear();
    DrawTextHook = NoteText;
  }
  ~TextWatch() { DrawTextHook = nullptr; }
  TextWatch(const TextWatch&) = delete;
  TextWatch& operator=(const TextWatch&) = delete;
  void Clear() { DrawnTexts().clear(); }
  // The first text drawn that holds `part`, or nullptr.
  const DrawnText* Find(const std::string& part) const
  {
    for (const DrawnText& t : DrawnTexts())
      if (t.text.find(part) != std::string::npos) return &t;
    return nullptr;
  }
};
