// The lessons: named states of the lab's settings, each with a caption of
// one or two sentences saying what to look at. A preset is data, --set
// pairs over the start state, so that every view (the command line's
// --preset, the panel's list of lessons) applies it the same way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Preset {
    const char* name;
    const char* caption;
    std::vector<const char*> pairs;  // NAME=VALUE, as --set takes them
};

// Every preset, in the order the views list them.
const std::vector<Preset>& Presets();
// The preset of that name, or null.
const Preset* FindPreset(std::string_view name);
// The names, separated by ", ", for a message.
std::string PresetNames();

// Every setting back to its start value, then the preset's pairs. False,
// with the line that says why, when a pair is not accepted (a fault of the
// table, which a test rules out).
bool ApplyPreset(const Preset& preset, std::string* error);
