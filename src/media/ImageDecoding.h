// Decoding a picture of the pack into the display's alpha format
// (media/ImageDecoding.cpp), in two halves: one that may run on any thread,
// and one the main thread finishes with.
#pragma once

#include <SDL.h>

#include <string>

#include "media/ResourcePack.h"
#include "media/Video.h"

// What became of one picture: the surface, or the text LoadImage prints.
struct DecodedImage {
  CResourcePack::MemberRead read = CResourcePack::MemberRead::NotFound;
  SurfacePtr image;
  bool opaque = false;  // every pixel of image at full alpha
  SurfacePtr decoded;   // left for the display conversion on the main thread
  std::string error;    // the decoder's or the conversion's error text
};

// Whether pictures may be decoded straight into the display's alpha format;
// asked once per video mode, on the main thread, before any decoding.
void ChooseImageDecoding();
// The part of loading a picture that may run on any thread: the pack read,
// and the decoding where it does not need the display.
void DecodeMember(const char* name, DecodedImage& out);
// The main thread's end of loading a picture: the display conversion where
// it is still to do, and the rest of the log line.
SurfacePtr FinishImage(const char* name, DecodedImage& d);
