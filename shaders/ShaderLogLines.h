// A compiler's errors at the lines of the shader file.
//
// A shader is compiled from several blocks joined in a list, so the driver
// numbers the lines of the joined text, not the file's: an error on line 187
// of the file may be reported as "0:54(1): error: ..." (Mesa) or
// "ERROR: 0:54: ..." (ANGLE, in Chromium). Each block knows the file line of
// its first line, so a line of the joined text maps back to the block it
// falls in and to the file line there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ShdrInfo;

// One error of a driver's log: the line of the joined text and the message
// after the place ("error: `x' undeclared"). A line the driver indents under
// an error (Mesa's list of candidate overloads) is read as the note it is:
// "note: float dot(float, float)". False for a line that is neither, in
// either log format (a warning, a blank line, a link message).
bool ReadLogError(std::string_view logLine, long* joinedLine, std::string* message);

// "FILE:LINE: MESSAGE" for every error of the log that falls inside one of
// the blocks, which were joined in this order; an error that cannot be
// placed (no line, past the last block, a block without a file) is left
// out, never guessed.
std::vector<std::string> ErrorsAtFileLines(std::string_view log, const std::vector<const ShdrInfo*>& blocks);
