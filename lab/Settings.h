// The lighting lab's settings model: every value that the lab's views edit,
// each written once in one table with its name, type, range and how a change
// takes effect. The command line's --set and --list-settings, the panel and
// the keys all walk this table; none keeps a list of its own, and nothing
// here knows how a value is shown.
//
// A setting reads its value from the scene state and writes it back there,
// or, for the few values the scene state does not keep, from the layer that
// keeps them (ViewValues); ChangeSetting then does what OpenGL needs (an
// upload, the polygon mode, the program switch), the same calls the keys
// have always made.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lab/Lab.h"
#include "lab/RunShape.h"
#include "scene/Compare.h"
#include "scene/SceneState.h"

// The values the settings edit beside the scene state, each kept by its own
// layer: the comparison by the scene, which draws it, and the probe's place
// by the lab.
struct ViewValues {
    Comparison comparison;
    ProbePlace probe;
    bool windowFollowsDisplay = false;  // by the lab
};

enum class SettingType {
    kSwitch,   // on / off
    kChoice,   // one of its words
    kInteger,  // a whole number in [min, max]
    kReal,     // a number in [min, max], or one that takes @X too (sceneMax)
    kColor,    // R,G,B, each in [min, max]
    kTriple,   // three numbers, each in [min, max]
    kPoint,    // off, X,Y: two whole numbers in [min, max], or @X,Y: two numbers in [-max, max]
    kText,     // a line of UTF-8 text, such as a file's path; empty when none
};

// Up to three numbers. A switch is 0 or 1, a choice the index of its word;
// a point is off, at a pixel or in the scene (below), then X and Y. A text
// is its text alone.
struct SettingValue {
    double v[3] = {0.0, 0.0, 0.0};
    std::string text;
};
constexpr double kPointOff = 0.0;
constexpr double kPointAtPixel = 1.0;   // X, Y: a window pixel, origin top left
constexpr double kPointInScene = 2.0;   // X, Y: a point of the scene's plane, y up

// What has to follow in OpenGL once the scene state holds a new value.
enum class SettingEffect {
    kNextFrame,     // the next frame reads it
    kGlobalUpload,  // the global lighting block is uploaded again
    kPolygonMode,   // the polygon mode follows, then the global upload (as W does)
    kProgram,       // the current program and its model-view location follow (as P does)
    kCamera,        // the view matrix and the projection follow the camera
};

struct Setting {
    std::string name;  // "specular", "light2.cutoff"
    const char* label = "";    // what a view calls it: "Specular", "Cut-off angle"
    const char* section = "";  // where a view puts it: "Shading", "Lights", "Motion", ...
    const char* help = "";     // more than the label says, where a view has room for it (a tooltip)
    SettingType type;
    double min = 0.0, max = 1.0;  // of each number
    bool logarithmic = false;     // a slider over it moves by factors
    std::vector<const char*> words = {"off", "on"};  // a switch's two, or a choice's
    int light = -1;  // 0 to phMaxLights - 1 for the lightN.* settings
    SettingValue (*get)(const SceneState& s, int light) = nullptr;
    void (*set)(SceneState& s, int light, const SettingValue& value) = nullptr;
    // Instead of get and set, for a value kept outside the scene state.
    SettingValue (*getView)(const ViewValues& v) = nullptr;
    void (*setView)(ViewValues& v, const SettingValue& value) = nullptr;
    SettingEffect effect = SettingEffect::kNextFrame;
    // Above 0, a real also takes @X, a point of the scene's plane in
    // [-sceneMax, sceneMax], held as X with v[1] at kPointInScene.
    double sceneMax = 0.0;
    // Whether the value does anything in the state as it is (attenuation for
    // an attenuated light, say); a view shows it disabled when not. Null:
    // always.
    bool (*inEffect)(const SceneState& s, int light) = nullptr;
    // A word the setting has in other builds but not in this one, and the
    // line that says so when it is given: shape=model where no model loads.
    const char* absentWord = nullptr;
    const char* absentWhy = nullptr;

    int Count() const {
        return type == SettingType::kColor || type == SettingType::kTriple || type == SettingType::kPoint ? 3 : 1;
    }
};

// The table, in the order the views show it.
const std::vector<Setting>& SettingsTable();
// The sections the views group the settings in, in the order the table
// first names them.
const std::vector<const char*>& SettingSections();
// The setting of that name, or null.
const Setting* FindSetting(std::string_view name);

// Reads a value written as --set and --list-settings write it. False, with
// what the setting accepts in *why, for text of the wrong form or out of range.
bool ParseSettingValue(const Setting& setting, std::string_view text, SettingValue* value,
                       std::string* why);
std::string FormatSettingValue(const Setting& setting, const SettingValue& value);
// The value the state holds, each number as the shortest text that --set
// reads and stores back as exactly that value: a setting kept in single
// precision or through a cosine prints as it was typed (0.05, 30), not as
// the double read back from it.
std::string FormatStoredValue(const Setting& setting, const SceneState& state, const ViewValues& views);
// The same for the program's view values.
std::string FormatStoredValue(const Setting& setting, const SceneState& state);
// What the setting accepts: "on|off", "phong|gouraud" (a choice's words from
// the second, its start's last), "1..8", "R,G,B each 0..1".
std::string SettingRange(const Setting& setting);
// TYPE as --list-settings names it: switch, choice, integer, real, color, triple, point.
const char* SettingTypeName(SettingType type);

// The value held in a scene state and its view values, and the same stored
// there (nothing reaches OpenGL).
SettingValue ValueIn(const Setting& setting, const SceneState& state, const ViewValues& views);
void StoreIn(const Setting& setting, SceneState* state, ViewValues* views, const SettingValue& value);

// The program's view values, as the layers that keep them hold them now.
ViewValues ProgramViewValues();

// The value in the program's state, and the value it starts with.
SettingValue CurrentValue(const Setting& setting);
SettingValue StartValue(const Setting& setting);

// Writes the value, held to the setting's range, into the program's scene
// state and makes it take effect in OpenGL while the context is live.
void ChangeSetting(const Setting& setting, const SettingValue& value);

// One NAME=VALUE assignment of --set or of a page's address, read and
// checked. False, with one line saying what is wrong in *error, for an
// unknown name or a value the setting does not accept.
struct Assignment {
    const Setting* setting = nullptr;
    SettingValue value;
};
bool ParseAssignment(std::string_view text, Assignment* assignment, std::string* error);
// The same, then ChangeSetting.
bool ApplyAssignment(std::string_view text, std::string* error);

// Every setting back to its start value.
void ResetSettings();

// The arguments that start the program in the current state: a --set for
// every value that differs from its start value, in table order, each
// written by FormatStoredValue.
std::vector<std::string> SettingsArguments();

// The line that starts the program as it runs now: "Orvanel", then --size,
// --shader and --panel where the shape differs from the plain start, then
// SettingsArguments(), each word quoted where it must be for the system's
// shell (CommandWords.h).
std::string CommandLineFor(const RunShape& shape);

// The side --size gives for a window side of this many screen coordinates
// while window.scale=auto has it follow this content scale: the side over
// the scale, to the nearest, held to the sides a run may give, so that the
// next start makes the same window.
int AskedWindowSide(int side, float scale);
