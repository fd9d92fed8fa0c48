// What the page's C entry points read and answer as text, apart from the
// page's JavaScript strings and its GL context: a setting or the lesson
// by name, the pairs of its address, its link's query, and the one check a
// shader text from its editor passes before it is written and compiled.
// The page binds these (web/PageExports.cpp); the page's fuzzer calls them
// as they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lab/Presets.h"

// One pair of the page's, read and checked: "preset" names a lesson, which
// *start keeps (the last one read), any other name a setting, whose
// assignment it adds. "" when the pair reads, else why not.
std::string ReadPagePair(std::string_view name, std::string_view value, StartSettings* start);

// The setting's current value as a link and the desktop's command line
// write it, each number the shortest text that --set stores back as that
// value (a typed 25 reads back as 25); "" for an unknown name.
std::string PageGet(const std::string& name);

// Sets the named setting to the value as --set NAME=VALUE does, or starts
// the lesson that "preset" names as a chosen lesson starts (every setting
// back to its start, then the lesson's): "" when it took, else why not. The
// name is the whole of the name, "=" and all, and is not repeated in the
// answer (the page echoes the pair it left out).
std::string PageSet(const std::string& name, const std::string& value);

// Applies the NAME=VALUE pairs of the page's address as the command line's
// --preset and --set are applied: a lesson's pairs before every other pair,
// wherever ?preset= stands (the lab's one rule), a bad pair left out. The
// text holds each pair's name and value on lines of their own, one pair
// after another (the page leaves out the pairs with a control character,
// a line feed among them); a last name without its value is left out. The
// answer is what PageSet would answer for each pair, in the order given.
std::vector<std::string> ApplyPageAddress(std::string_view pairs);

// The NAME=VALUE pairs of every value that differs from its start value,
// joined by "&": the query of a link to the current state.
std::string PageQuery();

// The line of a shader text's first NUL character, 1-based, or 0 when it
// holds none: WebGL takes a shader's text only up to its first NUL, so a
// text with one is never applied.
long FirstNulLine(std::string_view text);
