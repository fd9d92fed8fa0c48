// The loaded model's file is watched as the shader file is: a save (once
// settled, FileWatch.h) loads it again. A reload that is refused keeps the
// mesh that draws and says why once, in the loader's line; the next save
// tries again.
#pragma once

// Once per pass of the loop, before the frame: follows the model's path
// (a new model=FILE starts watching its file, none stops), and reloads the
// file when a change of it is due. True when it reloaded, whether or not
// the file was taken. Makes no OpenGL call: the next frame uploads a mesh
// that loaded.
bool ServiceLiveModel();
// Ends the watch.
void StopLiveModel();
