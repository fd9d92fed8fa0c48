// Live shader editing: while the program runs its shader file is watched,
// and a change (once settled), F5 or the panel's Reload button reloads it.
// A reload that fails prints its messages and then one line saying that the
// shaders loaded before still draw; the picture goes on unchanged.
#pragma once

#include <string>

class MessageCollector;

// Starts watching the shader file; run once after the scene's start-up.
// Makes no OpenGL call.
void StartLiveShaders(const std::string& shaderFile);
// Ends the watch.
void StopLiveShaders();

// The panel's line about the shaders after they were built, at start-up or
// by a reload: when they were loaded, or what went wrong (the errors at the
// file's lines where the compiler placed them, else the messages' first
// lines).
void NoteShaderBuild(bool built, const MessageCollector& messages);

// Once per pass of the loop, before the frame: reloads when a change is
// due or a reload was asked for, and then returns true (the picture or the
// panel's status line may have changed, whether or not the new shaders
// built). Without either it makes no OpenGL call and only reads the
// watch's queue.
bool ServiceLiveShaders();

// Reloads now: the scene's transaction, the projection for new programs,
// the messages, and the panel's status line. True when the new shaders draw.
bool ReloadShaderFile();
