// The window behind the compatibility layer, which the window presenter
// writes into (media/CompatWindow.cpp).
#pragma once

// Points the window presenter at the window's pixels; false when this
// window is one to flip as before.
bool AttachWindow();
void DetachWindow();
// Presents through the window's own pixels; false when the frame is to be
// flipped instead.
bool PresentIntoWindow();
// The compatibility layer drew the whole window itself (a flip): the next
// present into the window sends all of it.
void WindowRedrawnElsewhere();
// Stops listening for changes to the window (before the video stops).
void StopWatchingWindow();
