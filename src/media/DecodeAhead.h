// Decoding the pictures SetupVideo is about to load side by side on worker
// threads (media/DecodeAhead.cpp); LoadImage takes them from there.
#pragma once

#include <SDL.h>

#include <vector>

// Starts decoding the pictures of urgent, then those of names (ending any
// batch still running).
void DecodeAhead(const std::vector<const char*>& names, const std::vector<const char*>& urgent);
// A look at a picture of the batch, decoded (waiting for it), or nullptr;
// it stays in the batch for LoadImage.
SDL_Surface* PeekDecodedAhead(const char* name);
// Waits for the workers and drops whatever was not taken.
void StopDecodingAhead();
