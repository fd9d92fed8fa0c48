// A small program of two stages built from source text, for the layers that
// draw a few things of their own (the panel's quad, the probe's arrows).
// Each step is checked: a stage that does not compile and a program that
// does not link are reported through the message sink with their whole log,
// named by what the program is for, and give 0.
#pragma once

// what names the program in the messages: "Panel: the vertex shader of
// the panel's layer failed to compile:" for owner "Panel" and what "the
// panel's layer".
unsigned int BuildGlProgram(const char* owner, const char* what, const char* vertexSource,
                            const char* fragmentSource);
