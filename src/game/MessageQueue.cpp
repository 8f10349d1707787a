#include "game/MessageQueue.h"

#include <cstdarg>
#include <cstdio>

#include "app/Platform.h"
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
  // Measured as a difference, so the tick survives the clock wrapping round.
  const bool tick = now - lastMessageTick > MessageTickMs;
  if (tick) lastMessageTick = now;

  if (messages.empty()) return;

  SDL_Rect strip;
  MakeRect(strip, 0, 0, 160, 20);
  DrawSprite(440, 90, Images[ImgTransp].get(), &strip);
  FontTutorial.SetTextBox(440, 92, 160, 20);
  FontTutorial.DrawText(0, 0, messages.front().text.c_str(), AlignCentre);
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
