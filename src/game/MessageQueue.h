// The strip of short messages at the top right of the playfield.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Message {
  std::string text;
  int32_t life = 2;  // message ticks left
};

class CMessageQueue {
public:
  CMessageQueue();
  virtual ~CMessageQueue();

  // printf-style; at most 63 characters are kept.
  void AddMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void DrawMessages();
  void ClearMessages();
  int32_t MessageCount() const { return static_cast<int32_t>(messages.size()); }
  // A message with exactly this text is queued or showing.
  bool Holds(const std::string& text) const;

  std::vector<Message> messages;
};

extern CMessageQueue Messages;
