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
// write it; "" for an unknown name.
std::string PageGet(const std::string& name);

// Sets the named setting to the value as --set NAME=VALUE does, or starts
// the lesson that "preset" names as a chosen lesson starts: "" when it
// took, else why not. The name is the whole of the name, "=" and all.
std::string PageSet(const std::string& name, const std::string& value);

// Applies the pairs of the page's address, each name and value on a line of
// its own, one pair after another, as the command line's --preset and --set
// are applied (a lesson's pairs first, a bad pair left out); a last name
// without its value is left out. What PageSet would answer for each pair,
// in the order given.
std::vector<std::string> ApplyPageAddress(std::string_view pairs);

// The NAME=VALUE pairs of every value that differs from its start value,
// joined by "&": the query of a link to the current state.
std::string PageQuery();

// The line of a shader text's first NUL character, 1-based, or 0 when it
// holds none: WebGL takes a shader's text only up to its first NUL, so a
// text with one is never applied.
long FirstNulLine(std::string_view text);
