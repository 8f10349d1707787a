#include "game/MessageQueue.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "app/Platform.h"
#include "app/Timer.h"
#include "game/HudLayout.h"
#include "media/MyString.h"
#include "media/Video.h"

namespace {

// A message stays for two of these ticks.
constexpr uint32_t MessageTickMs = 650;
// Room for the text of one message (63 characters and the terminating zero).
constexpr int MessageBufferSize = 64;

// The tick runs whether or not anything is queued.
uint32_t lastMessageTick = 0;

}  // namespace

CMessageQueue::CMessageQueue() { messages.reserve(10); }
CMessageQueue::~CMessageQueue() = default;

void CMessageQueue::AddMessage(const char* format, ...)
{
  char text[MessageBufferSize] = {};
  if (format) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
  }
  Message message;
  message.text = text;
  message.text.shrink_to_fit();
  message.life = 2;
  messages.push_back(std::move(message));
}

void CMessageQueue::DrawMessages()
{
  const uint32_t now = GetTicks();
  const bool tick = TimerFires(lastMessageTick, MessageTickMs, now);

  if (messages.empty()) return;

  // The window is part of the frame's picture; a message too wide for one
  // line is broken at the blank nearest its middle into two, each centred.
  const std::string& text = messages.front().text;
  const HudRect& box = MessageText;
  FontTutorial.SetTextBox(box.x, box.y, box.w, box.h);
  const int lineH = FontTutorial.lineHeight;
  if (FontTutorial.LineWidth(text.c_str()) <= box.w) {
    FontTutorial.DrawText(0, (box.h - lineH) / 2, text.c_str(), AlignCentre);
  } else {
    const size_t middle = text.size() / 2;
    const auto distance = [middle](size_t at) { return at > middle ? at - middle : middle - at; };
    size_t cut = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == ' ' && (cut == std::string::npos || distance(i) < distance(cut))) cut = i;
    const std::string first = cut == std::string::npos ? text : text.substr(0, cut);
    const std::string second = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    const int top = (box.h - 2 * lineH) / 2;
    FontTutorial.DrawText(0, top, first.c_str(), AlignCentre);
    FontTutorial.DrawText(0, top + lineH, second.c_str(), AlignCentre);
  }
  // The hint pop-ups set their own box; everyone else expects the full screen.
  FontTutorial.SetTextBox(0, 0, 640, 480);

  if (tick && --messages.front().life <= 0) {
    // The newest message takes the place of the expired one, so A, B and C
    // queued together show as A, C, B.
    if (messages.size() > 1) messages.front() = std::move(messages.back());
    messages.pop_back();
  }
}

void CMessageQueue::ClearMessages() { messages.clear(); }

bool CMessageQueue::Holds(const std::string& text) const
{
  for (const Message& m : messages)
    if (m.text == text) return true;
  return false;
}
