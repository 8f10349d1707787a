#include "game/MessageQueue.h"

// Placeholder until the message strip is written.

CMessageQueue::CMessageQueue() { messages.reserve(10); }
CMessageQueue::~CMessageQueue() = default;

void CMessageQueue::AddMessage(const char*, ...) {}
void CMessageQueue::DrawMessages() {}
void CMessageQueue::ClearMessages() { messages.clear(); }
