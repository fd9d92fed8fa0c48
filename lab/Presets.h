// The lessons: named states of the lab's settings, each with a caption of
// one or two sentences saying what to look at. A preset is data, --set
// pairs over the start state, so that every view (the command line's
// --preset, the panel's list of lessons) applies it the same way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lab/Settings.h"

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

// The settings a start is given, read and checked: the lesson (the last one
// named, or null) and the assignments in the order given.
struct StartSettings {
    const Preset* preset = nullptr;
    std::vector<Assignment> assignments;
};

// The one rule of every start that may name a lesson, the command line's
// --preset among its --set and a page's ?preset= among its other pairs: the
// lesson's pairs go before every assignment, however the two were given, so
// that the assignments change the lesson's state further. The assignments
// in the order they take effect. False, with the line that says why, when a
// pair of the lesson is not accepted (a fault of the table, which a test
// rules out).
bool OrderedAssignments(const StartSettings& start, std::vector<Assignment>* ordered, std::string* error);

// A lesson chosen from a list, or a page's address, on a running program:
// every setting back to its start value when the start names a lesson, then
// OrderedAssignments. False as OrderedAssignments is, with nothing changed.
bool ApplyStartSettings(const StartSettings& start, std::string* error);

// ApplyStartSettings of the lesson alone.
bool ApplyPreset(const Preset& preset, std::string* error);

// The lesson the run was last started in, whose caption the views show;
// null for none. A start that names one chooses it (ApplyStartSettings, and
// the desktop's --preset through ChooseLesson); Reset forgets it, and a
// setting changed later leaves it chosen.
const Preset* ChosenLesson();
void ChooseLesson(const Preset* preset);
// Reset's: every setting back to its start value, and no lesson chosen.
void ResetToStart();
// What a start in the lesson prints: "Lesson NAME: CAPTION" and a line feed.
std::string LessonLine(const Preset& preset);
