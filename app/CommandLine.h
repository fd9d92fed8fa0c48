// The command lines of the program and of its snapshot tool, read by one
// option reader with one set of value readers. Each program's options are a
// table of their own, the options they share written once, and each one's
// usage text (--help) is made from its table.
//
// With no arguments the program runs exactly as it always has. Options take
// their value as the next argument or after '=' (--size=1024x768).
#pragma once

#include <string>
#include <vector>

#include "lab/Settings.h"

struct Preset;

// What both programs start with: the window's size, the shader file and the
// panel (the plain start unless an option says otherwise), and the settings
// that --preset and --set change, read and checked, in the order they take
// effect: the preset's first, then each --set in the order given.
struct StartOptions : RunShape {
    std::vector<Assignment> assignments;
    const Preset* preset = nullptr;  // the lesson --preset named last, whose caption the start prints
};

struct CommandLine : StartOptions {
    enum class Action { kRun, kHelp, kVersion, kListSettings, kListPresets };
    Action action = Action::kRun;
};

// A key of the snapshot tool's script, pressed just before a frame is drawn.
struct KeyPress {
    int frame;
    int key;  // GLFW's key code, from the key table
};

struct SnapshotCommandLine : StartOptions {
    std::vector<KeyPress> keys;
    int frames = 1;  // drawn; the last one is written
    std::string out = "snapshot.png";
    bool help = false;  // --help: print SnapshotHelpText and draw nothing
};

constexpr int kMaxSnapshotFrames = 100000;

// Reads the program's arguments (argv[1] on). False, with one line naming
// what is wrong in *error, for an unknown option, a missing or malformed
// value or a --set that names no setting or gives a value it does not accept.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine* line, std::string* error);

// Reads the snapshot tool's arguments as ParseCommandLine reads the
// program's. A --keys script is FRAME:KEY,...: each FRAME a whole number
// as --frames takes it, each KEY a name of the key table (a letter in either
// case, F1, Escape).
bool ParseSnapshotCommandLine(int argc, const char* const* argv, SnapshotCommandLine* line, std::string* error);

// What --help, --version, --list-settings and --list-presets print; the
// snapshot tool's --help, and its line after a usage error.
std::string UsageText();
std::string VersionText();
std::string SettingsListText();
std::string PresetsListText();
std::string SnapshotHelpText();
std::string SnapshotUsageText();
