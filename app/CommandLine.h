// The program's command line:
//
//   Orvanel [--panel] [--shader FILE] [--size WIDTHxHEIGHT] [--set NAME=VALUE]...
//           [--list-settings] [--help] [--version]
//
// With no arguments the program runs exactly as it always has. Options take
// their value as the next argument or after '=' (--size=1024x768).
#pragma once

#include <string>
#include <vector>

#include "Window.h"

struct CommandLine {
    enum class Action { kRun, kHelp, kVersion, kListSettings };
    Action action = Action::kRun;
    bool panel = false;  // the lab's panel shown from the start
    std::string shaderFile = "DurEdodu.glsl";
    int width = kWindowWidth;
    int height = kWindowHeight;
    std::vector<std::string> assignments;  // NAME=VALUE of each --set, in order, checked
};

constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;

// Reads the arguments (argv[1] on). False, with one line naming what is
// wrong in *error, for an unknown option, a missing or malformed value or a
// --set that names no setting or gives a value it does not accept.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine* line, std::string* error);

// What --help, --version and --list-settings print.
std::string UsageText();
std::string VersionText();
std::string SettingsListText();
