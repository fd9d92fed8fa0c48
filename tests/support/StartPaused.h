// The program started with its light paused from the first frame
// (--set paused=on), so that every frame it draws is the same picture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/OrvanelProcess.h"
#include "tests/support/SceneDrawn.h"

// Starts the program with --set paused=on and then args, and waits for its
// window; with the program's own shader file in its working directory, for
// the scene too (SceneDrawn, or what drawn looks for), whose picture goes to
// *scene when it is given.
// With --panel among args, the scene is looked for beside the panel's
// sidebar (SceneDrawnBesidePanel) unless the caller says what to look for.
// With any other file what shows first is the caller's to judge. A failure
// is reported, with what the program printed, and gives nullptr.
std::unique_ptr<OrvanelProcess> StartPaused(const std::vector<std::string>& args = {}, Image* scene = nullptr,
                                            ShaderFile file = ShaderFile::kProgramCopy,
                                            bool (*drawn)(const Image&) = SceneDrawn);

// A grab once the picture has not changed for half a second. A paused
// program draws only a few frames after each event, 1/60 s apart, and the
// panel lays out what changed over the first two or three of them: two
// equal grabs may fall between two of those frames, but half a second
// without a change is more than all of them take, even at a fifth of the
// speed. False when it has not settled within the time-out.
bool SettledPicture(OrvanelProcess* program, Image* image, double timeoutSeconds);
