// The shading language the driver takes. Desktop OpenGL 3.3 takes the shader
// file as written; WebGL 2 takes GLSL ES 3.00 only. One file serves both:
// the web build's compile step rewrites each block's version line, and this
// is the one place where the two builds differ in what they compile: each
// has its own SourceForDriver (GlslTarget_desktop.cpp, GlslTarget_web.cpp).
#pragma once

#include <cstddef>
#include <string>

// The text for GLSL ES 3.00: a line "#version 330 core" (blanks around the
// words allowed) becomes "#version 300 es", followed by the precision of
// floats and of ints and a #line that numbers the lines after it as
// before, so that the compiler's line numbers still match the file's. The
// float precision is required in fragment shaders; a uniform block with an
// int member, declared in both stages, links only when both agree on ints.
// Text without such a line comes back unchanged.
std::string ToGlslEs300(const std::string& text);

// The text with every line longer than kLongestDriverLine cut into shorter
// ones, as the driver sees the same program. WebGL's compiler takes time
// that grows with the square of a line's length (a line of 2 MB, even a
// comment, took 2 s): a comment's text on such a line is dropped (it is
// one blank to the compiler), and the code is cut at its blanks into lines
// of about that length, each after the first behind "#line __LINE__ - 1",
// which numbers it as the line it came from, so that the compiler's line
// numbers still match the file's. A directive, a line inside a comment and
// a line that a backslash joins to another are left whole. Text without a
// long line comes back unchanged.
constexpr std::size_t kLongestDriverLine = 4096;
std::string WithShortLines(const std::string& text);

// The text of a block as this build hands it to the driver: as written on
// the desktop, through ToGlslEs300 and WithShortLines on the web. *scratch holds a rewritten
// text while the result is in use.
const std::string& SourceForDriver(const std::string& blockText, std::string* scratch);
