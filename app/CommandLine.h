// The command lines of the program and of its snapshot tool, read by one
// option reader with one set of value readers:
//
//   Orvanel [--panel] [--shader FILE] [--size WIDTHxHEIGHT] [--preset NAME] [--set NAME=VALUE]...
//           [--list-settings] [--list-presets] [--help] [--version]
//   orvanel-snapshot [--keys FRAME:KEY,...] [--frames N] [--size WxH] [--shader FILE]
//                    [--preset NAME] [--set NAME=VALUE]... [--panel] [--out FILE.png]
//
// With no arguments the program runs exactly as it always has. Options take
// their value as the next argument or after '=' (--size=1024x768).
#pragma once

#include <string>
#include <vector>

#include "lab/Settings.h"

// What both programs start with: the window's size, the shader file and the
// panel (the plain start unless an option says otherwise), and the settings
// that --preset and --set change, read and checked: the preset's first,
// then each --set in the order given.
struct StartOptions : RunShape {
    std::vector<Assignment> assignments;
};

struct CommandLine : StartOptions {
    enum class Action { kRun, kHelp, kVersion, kListSettings, kListPresets };
    Action action = Action::kRun;
};

// A key of the snapshot tool's script, pressed just before a frame is drawn.
struct KeyPress {
    int frame;
    int key;
};

struct SnapshotCommandLine : StartOptions {
    std::vector<KeyPress> keys;
    int frames = 1;  // drawn; the last one is written
    std::string out = "snapshot.png";
};

constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;
constexpr int kMaxSnapshotFrames = 100000;

// Reads the program's arguments (argv[1] on). False, with one line naming
// what is wrong in *error, for an unknown option, a missing or malformed
// value or a --set that names no setting or gives a value it does not accept.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine* line, std::string* error);

// Reads a --keys script into *keys; false when it is malformed. The tool
// gives its own, which knows the keys' names.
using KeyScriptReader = bool (*)(const std::string& script, std::vector<KeyPress>* keys);

// Reads the snapshot tool's arguments as ParseCommandLine reads the
// program's, the script of --keys through readKeys.
bool ParseSnapshotCommandLine(int argc, const char* const* argv, KeyScriptReader readKeys,
                              SnapshotCommandLine* line, std::string* error);

// What --help, --version, --list-settings and --list-presets print, and
// the snapshot tool's line after a usage error.
std::string UsageText();
std::string VersionText();
std::string SettingsListText();
std::string PresetsListText();
std::string SnapshotUsageText();
