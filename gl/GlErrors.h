// Reporting of OpenGL errors: drains the error queue, one line per error as
// output of the message sink (standard output), and tells whether there was
// any. Callers go on either way.
#pragma once

// Where the error codes come from; glGetError in the program, a scripted
// sequence in tests (Mesa keeps only one pending error at a time).
using GlErrorSource = unsigned int (*)();

// The slot of the error-name table that names an error code; 0 for a code
// OpenGL does not define.
int GlErrorTableIndex(unsigned int code);
const char* GlErrorName(unsigned int code);

bool CheckGlErrors();
bool CheckGlErrors(GlErrorSource nextError);
