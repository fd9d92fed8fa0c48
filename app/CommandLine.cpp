#include "app/CommandLine.h"

#include <functional>
#include <string_view>

#include "lab/Presets.h"

namespace {

// One option of a command line: --name alone, or with a value after it as
// the next argument or after '='.
struct Option {
    const char* name;
    bool takesValue;
    // Reads the value ("" for an option without one) into the program's
    // options; false, with one line in *error, when it is not one.
    std::function<bool(std::string_view value, std::string* error)> read;
};

const Option* FindOption(const std::vector<Option>& options, std::string_view name) {
    for (const Option& option : options) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Every argument from argv[1] on through the table, in order.
bool ReadOptions(int argc, const char* const* argv, const std::vector<Option>& options, std::string* error) {
    for (int i = 1; i < argc; i++) {
        const std::string_view arg = argv[i];
        if (arg.rfind('-', 0) != 0) {
            *error = "unexpected argument " + Quoted(arg);
            return false;
        }
        const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, equals);
        const Option* option = FindOption(options, name);
        if (option == nullptr) {
            *error = "unknown option " + Quoted(name);
            return false;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            if (!option->takesValue) {
                *error = "option " + Quoted(name) + " takes no value";
                return false;
            }
            value = arg.substr(equals + 1);
        } else if (option->takesValue) {
            if (i + 1 >= argc) {
                *error = "option " + Quoted(name) + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        if (!option->read(value, error)) {
            return false;
        }
    }
    return true;
}

// Decimal digits only, no sign or space, and min to max.
bool ReadWholeNumber(std::string_view text, int min, int max, int* number) {
    if (text.empty()) {
        return false;
    }
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = 10 * value + (c - '0');
        if (value > max) {
            return false;  // before it can overflow
        }
    }
    if (value < min) {
        return false;
    }
    *number = static_cast<int>(value);
    return true;
}

bool ReadSize(std::string_view text, int* width, int* height, std::string* error) {
    const std::size_t x = text.find('x');
    int w = 0, h = 0;
    if (x == std::string_view::npos || !ReadWholeNumber(text.substr(0, x), kMinWindowSide, kMaxWindowSide, &w) ||
        !ReadWholeNumber(text.substr(x + 1), kMinWindowSide, kMaxWindowSide, &h)) {
        *error = "bad size " + Quoted(text) + " for --size: WIDTHxHEIGHT, each " + std::to_string(kMinWindowSide) +
                 " to " + std::to_string(kMaxWindowSide);
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

bool ReadFileName(std::string_view text, const char* option, std::string* file, std::string* error) {
    if (text.empty()) {
        *error = "option " + Quoted(option) + " needs a file name";
        return false;
    }
    *file = std::string(text);
    return true;
}

Option Flag(const char* name, std::function<void()> set) {
    return {name, false, [set](std::string_view, std::string*) {
                set();
                return true;
            }};
}

// The options both programs take. A preset's pairs are kept apart in
// *preset, to go before every --set however the options are ordered.
std::vector<Option> StartOptionTable(StartOptions* start, std::vector<Assignment>* preset) {
    return {
        {"--preset", true,
         [preset](std::string_view value, std::string* error) {
             const Preset* found = FindPreset(value);
             if (found == nullptr) {
                 *error = "unknown preset " + Quoted(value) + " (the presets: " + PresetNames() + ")";
                 return false;
             }
             preset->clear();
             for (const char* pair : found->pairs) {
                 Assignment assignment;
                 if (!ParseAssignment(pair, &assignment, error)) {
                     return false;
                 }
                 preset->push_back(assignment);
             }
             return true;
         }},
        Flag("--panel", [start] { start->panel = true; }),
        {"--shader", true,
         [start](std::string_view value, std::string* error) {
             return ReadFileName(value, "--shader", &start->shaderFile, error);
         }},
        {"--size", true,
         [start](std::string_view value, std::string* error) {
             return ReadSize(value, &start->width, &start->height, error);
         }},
        {"--set", true,
         [start](std::string_view value, std::string* error) {
             Assignment assignment;
             if (!ParseAssignment(value, &assignment, error)) {
                 return false;
             }
             start->assignments.push_back(assignment);
             return true;
         }},
    };
}

}  // namespace

// Reads the options, then puts the preset's pairs before those of --set.
bool ReadStartOptions(int argc, const char* const* argv, const std::vector<Option>& options,
                      const std::vector<Assignment>& preset, StartOptions* start, std::string* error) {
    if (!ReadOptions(argc, argv, options, error)) {
        return false;
    }
    start->assignments.insert(start->assignments.begin(), preset.begin(), preset.end());
    return true;
}

bool ParseCommandLine(int argc, const char* const* argv, CommandLine* line, std::string* error) {
    std::vector<Assignment> preset;
    std::vector<Option> options = StartOptionTable(line, &preset);
    const auto then = [line](CommandLine::Action action) { return [line, action] { line->action = action; }; };
    options.push_back(Flag("--help", then(CommandLine::Action::kHelp)));
    options.push_back(Flag("--version", then(CommandLine::Action::kVersion)));
    options.push_back(Flag("--list-settings", then(CommandLine::Action::kListSettings)));
    options.push_back(Flag("--list-presets", then(CommandLine::Action::kListPresets)));
    return ReadStartOptions(argc, argv, options, preset, line, error);
}

bool ParseSnapshotCommandLine(int argc, const char* const* argv, KeyScriptReader readKeys,
                              SnapshotCommandLine* line, std::string* error) {
    std::vector<Assignment> preset;
    std::vector<Option> options = StartOptionTable(line, &preset);
    options.push_back({"--keys", true, [line, readKeys](std::string_view value, std::string* error) {
                           if (!readKeys(std::string(value), &line->keys)) {
                               *error = "bad key script " + Quoted(value) +
                                        " for --keys: FRAME:KEY,... with FRAME from 1";
                               return false;
                           }
                           return true;
                       }});
    options.push_back({"--frames", true, [line](std::string_view value, std::string* error) {
                           if (!ReadWholeNumber(value, 1, kMaxSnapshotFrames, &line->frames)) {
                               *error = "bad count " + Quoted(value) + " for --frames: a whole number, 1 to " +
                                        std::to_string(kMaxSnapshotFrames);
                               return false;
                           }
                           return true;
                       }});
    options.push_back({"--out", true, [line](std::string_view value, std::string* error) {
                           return ReadFileName(value, "--out", &line->out, error);
                       }});
    return ReadStartOptions(argc, argv, options, preset, line, error);
}

std::string UsageText() {
    return "Usage: Orvanel [--panel] [--shader FILE] [--size WIDTHxHEIGHT] [--preset NAME] [--set NAME=VALUE]... "
           "[--list-settings] [--list-presets] [--help] [--version]\n"
           "Phong lighting with programmable shaders: a light circling six spheres.\n"
           "\n"
           "  --panel             show the lighting lab's panel from the start (F1 shows and hides it)\n"
           "  --shader FILE       read the code-block shader file FILE instead of DurEdodu.glsl\n"
           "  --size WxH          the window's size, each side 64 to 16384 (800x600)\n"
           "  --preset NAME       start in a lesson's state, before any --set\n"
           "  --set NAME=VALUE    start with one setting changed; may be repeated\n"
           "  --list-settings     print every setting as NAME, TYPE, RANGE and START VALUE\n"
           "  --list-presets      print every lesson as NAME and what it shows\n"
           "  --help              print this and exit\n"
           "  --version           print the version and exit\n"
           "\n"
           "With no option it starts as it always has; the keys are listed when it starts,\n"
           "and F1 shows the panel, F12 saves the picture.\n";
}

std::string VersionText() { return std::string("Orvanel ") + ORVANEL_VERSION + "\n"; }

std::string SettingsListText() {
    std::string text;
    for (const Setting& setting : SettingsTable()) {
        text += setting.name + "\t" + SettingTypeName(setting.type) + "\t" + SettingRange(setting) + "\t" +
                FormatSettingValue(setting, StartValue(setting)) + "\n";
    }
    return text;
}

std::string PresetsListText() {
    std::string text;
    for (const Preset& preset : Presets()) {
        text += std::string(preset.name) + "\t" + preset.caption + "\n";
    }
    return text;
}

std::string SnapshotUsageText() {
    return "usage: orvanel-snapshot [--keys FRAME:KEY,...] [--frames N] [--size WxH] [--shader FILE] "
           "[--preset NAME] [--set NAME=VALUE]... [--panel] [--out FILE.png]\n";
}
