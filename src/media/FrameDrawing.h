// The record of what a frame drew, kept by every draw (media/FrameDrawing.cpp),
// as the video set-up and the presenters reach it.
#pragma once

#include "media/WindowPresenter.h"

// Nothing the last frame drew can be counted on (a new mode, a picture gone).
void ForgetFrames();
// Drops the draws held back, unmade (the screen is about to go).
void DropHeldDraws();
// Makes the draws held back for the present now.
void MakeHeldDraws();
// Whether a frame that opens with a cover holds its draws back until it is
// presented: on while the window presenter is attached.
void SetFramesHeld(bool held);
// The tiles the presenter has to look at, or nullptr for all of them; moves
// the record on to the next frame.
const DamageBand* TilesToCompare();
// A present begins: the held draws are made.
void BeginPresent();
// The present is done: the record moves on by one frame, unless the
// presenter already asked for TilesToCompare.
void EndPresent();
