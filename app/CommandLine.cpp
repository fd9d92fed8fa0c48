/*
 * Turns the arguments of the program and of its snapshot tool into filled option structures, and
 * makes their help and listing texts. A parser builds a table of Option entries whose readers
 * write through pointers into the caller's line and a local StartSettings. ReadOptions walks argv
 * and calls the matching readers, after which ReadStartOptions has OrderedAssignments turn the
 * collected settings into the final list. The usage functions build the same tables over throwaway
 * objects and use only the names and help texts. The objects a table points to must therefore
 * outlive any call of its readers.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "lab/Bindings.h"
#include "lab/Presets.h"

namespace {

// One option of a command line: --name alone, or with a value after it as
// the next argument or after '='. The usage text is made from the same
// entries, so that what an option takes is written once.
struct Option {
    // Written with its dashes ("--size"), since FindOption compares it with the whole name given:
    // there are no abbreviations.
    const char* name;
    const char* value;  // the value's name in the usage ("FILE"); null for an option without one
    std::string help;   // its line in the usage
    bool repeats;       // given once for each of its values: "..." in the synopsis (--keys takes many in one)
    // Reads the value ("" for an option without one) into the program's
    // options; false, with one line in *error, when it is not one.
    std::function<bool(std::string_view value, std::string* error)> read;
};

// The result points into the table, so it holds only while the vector lives unchanged. Null means
// no entry has exactly this name.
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
    // Stops at the first argument that fails; what earlier options wrote stays written, so the
    // caller's line is complete only after true.
    for (int i = 1; i < argc; i++) {
        const std::string_view arg = argv[i];
        // A test for a leading '-': rfind from position 0 can match nowhere else. An empty
        // argument has none and is refused here too.
        if (arg.rfind('-', 0) != 0) {
            *error = "unexpected argument " + Quoted(arg);
            return false;
        }
        // Only the first '=' parts name from value, so --set=NAME=VALUE gives the name --set and
        // the value NAME=VALUE. Without one, npos makes the substr below take the whole argument.
        const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, equals);
        const Option* option = FindOption(options, name);
        if (option == nullptr) {
            *error = "unknown option " + Quoted(name);
            return false;
        }
        const bool takesValue = option->value != nullptr;
        std::string_view value;
        if (equals != std::string_view::npos) {
            if (!takesValue) {
                *error = "option " + Quoted(name) + " takes no value";
                return false;
            }
            // May be empty, as in --out=; whether that is acceptable is left to the option's
            // reader.
            value = arg.substr(equals + 1);
        } else if (takesValue) {
            if (i + 1 >= argc) {
                *error = "option " + Quoted(name) + " needs a value";
                return false;
            }
            // Taken as it stands, even if it begins with '-'. Advancing i keeps the loop from
            // reading the value again as an option.
            value = argv[++i];
        }
        if (!option->read(value, error)) {
            return false;
        }
    }
    return true;
}

// Decimal digits only, no sign or space, and min to max: the one reader of
// every whole number a command line gives.
bool ReadWholeNumber(std::string_view text, int min, int max, int* number) {
    // Without this, an empty text would skip the loop and count as 0.
    if (text.empty()) {
        return false;
    }
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        // "768" goes 7, 76, 768. The value is at most max, an int, before each step, so ten times
        // it plus a digit fits a long long.
        value = 10 * value + (c - '0');
        if (value > max) {
            return false;  // before it can overflow
        }
    }
    // Checked only once all digits are read, because the first digits of a good number may still
    // be below min: 1024 passes through 1 and 10.
    if (value < min) {
        return false;
    }
    *number = static_cast<int>(value);
    return true;
}

// Used by the help of --size and by its error message, so both state the limits that ReadSize
// checks.
std::string SideRange() { return std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide); }

// For "1024x768" the x is at 4, leaving "1024" and "768". A second x falls into the height's part
// and is refused there as no digit. Both sides are read into locals, so a bad height doesn't leave
// a new width behind.
bool ReadSize(std::string_view text, int* width, int* height, std::string* error) {
    const std::size_t x = text.find('x');
    int w = 0, h = 0;
    if (x == std::string_view::npos || !ReadWholeNumber(text.substr(0, x), kMinWindowSide, kMaxWindowSide, &w) ||
        !ReadWholeNumber(text.substr(x + 1), kMinWindowSide, kMaxWindowSide, &h)) {
        *error = "bad size " + Quoted(text) + " for --size: WIDTHxHEIGHT, each " + SideRange();
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

// FRAME:KEY,..., every item whole: a script with an empty item (or none)
// names no key to press, and is refused as an empty --frames is.
bool ReadKeyScript(std::string_view script, std::vector<KeyPress>* keys) {
    // Collected apart and appended only when the whole script is good: a bad item leaves *keys as
    // it was, and a second --keys adds to the first.
    std::vector<KeyPress> read;
    std::size_t start = 0;
    while (true) {
        // After the last comma find gives npos, which min turns into the script's end. In
        // "1:F1,30:A" the items are 0 to 4 and 5 to 9, and the second ends the loop because 9 is
        // the size.
        const std::size_t end = std::min(script.find(',', start), script.size());
        const std::string_view item = script.substr(start, end - start);
        const std::size_t colon = item.find(':');
        int frame = 0;
        if (colon == std::string_view::npos ||
            !ReadWholeNumber(item.substr(0, colon), 1, kMaxSnapshotFrames, &frame)) {
            return false;
        }
        const KeyBinding* binding = FindKeyBindingByName(item.substr(colon + 1));
        if (binding == nullptr) {
            return false;
        }
        read.push_back({frame, binding->key});
        // Tested after the item is read, so "1:A," goes round once more with an empty item, which
        // has no colon and fails.
        if (end == script.size()) {
            break;
        }
        start = end + 1;
    }
    keys->insert(keys->end(), read.begin(), read.end());
    return true;
}

// On failure *file keeps its earlier value. The option's name is passed in only for the message.
bool ReadFileName(std::string_view text, const char* option, std::string* file, std::string* error) {
    if (text.empty()) {
        *error = "option " + Quoted(option) + " needs a file name";
        return false;
    }
    *file = std::string(text);
    return true;
}

// Wraps a plain action as an Option: the null value makes ReadOptions refuse --name=something, and
// the reader ignores its empty text and always succeeds.
Option Flag(const char* name, std::string help, std::function<void()> set) {
    return {name, nullptr, std::move(help), false, [set](std::string_view, std::string*) {
                set();
                return true;
            }};
}

// The options both programs take. The preset and the --set assignments go
// to *settings, to be put in the order they take effect once all are read.
std::vector<Option> StartOptionTable(StartOptions* start, StartSettings* settings) {
    // A default RunShape, from which the help texts quote the plain start. They copy what they
    // need, so nothing in the returned table refers to it.
    const RunShape plain;
    return {
        Flag("--panel", "show the lighting lab's panel from the start (F1 shows and hides it)",
             [start] { start->panel = true; }),
        {"--shader", "FILE", std::string("read the code-block shader file FILE instead of ") + plain.shaderFile,
         false,
         [start](std::string_view value, std::string* error) {
             return ReadFileName(value, "--shader", &start->shaderFile, error);
         }},
        {"--size", "WxH",
         "the window's size, each side " + SideRange() + " (" + std::to_string(plain.width) + "x" +
             std::to_string(plain.height) + ")",
         false,
         [start](std::string_view value, std::string* error) {
             return ReadSize(value, &start->width, &start->height, error);
         }},
        {"--preset", "NAME", "start in a lesson's state, before any --set", false,
         [settings](std::string_view value, std::string* error) {
             const Preset* found = FindPreset(value);
             if (found == nullptr) {
                 *error = "unknown preset " + Quoted(value) + " (the presets: " + PresetNames() + ")";
                 return false;
             }
             // A later --preset replaces an earlier one, whereas each --set below adds to the
             // list.
             settings->preset = found;
             return true;
         }},
        {"--set", "NAME=VALUE", "start with one setting changed; may be repeated", true,
         [settings](std::string_view value, std::string* error) {
             Assignment assignment;
             if (!ParseAssignment(value, &assignment, error)) {
                 return false;
             }
             settings->assignments.push_back(assignment);
             return true;
         }},
    };
}

// Reads the options, then puts the settings in the order they take effect.
bool ReadStartOptions(int argc, const char* const* argv, const std::vector<Option>& options,
                      const StartSettings& settings, StartOptions* start, std::string* error) {
    // The table's readers fill the very object that settings refers to, so it has its contents
    // only once ReadOptions has returned. The || keeps that order and skips OrderedAssignments
    // after a failed read. Waiting for the end lets --preset stand after --set on the command
    // line.
    if (!ReadOptions(argc, argv, options, error) || !OrderedAssignments(settings, &start->assignments, error)) {
        return false;
    }
    start->preset = settings.preset;
    return true;
}

std::vector<Option> ProgramOptionTable(CommandLine* line, StartSettings* settings) {
    std::vector<Option> options = StartOptionTable(line, settings);
    // Makes a setter for one action. The last such option wins, so --help --version prints the
    // version, and reading goes on after it, so a bad argument further on is still an error.
    const auto then = [line](CommandLine::Action action) { return [line, action] { line->action = action; }; };
    options.push_back(Flag("--list-settings", "print every setting as NAME, TYPE, RANGE and START VALUE",
                           then(CommandLine::Action::kListSettings)));
    options.push_back(Flag("--list-presets", "print every lesson as NAME and what it shows",
                           then(CommandLine::Action::kListPresets)));
    options.push_back(Flag("--help", "print this and exit", then(CommandLine::Action::kHelp)));
    options.push_back(Flag("--version", "print the version and exit", then(CommandLine::Action::kVersion)));
    return options;
}

const char kKeyScript[] = "FRAME:KEY,...";

std::vector<Option> SnapshotOptionTable(SnapshotCommandLine* line, StartSettings* settings) {
    // The help texts quote line->frames and line->out as they are now, before any argument is
    // read, so the line must still hold its defaults when the table is made.
    std::vector<Option> options = {
        {"--keys", kKeyScript, "press KEY (A, F1, Escape, ...) just before frame FRAME is drawn", false,
         [line](std::string_view value, std::string* error) {
             if (!ReadKeyScript(value, &line->keys)) {
                 *error = "bad key script " + Quoted(value) + " for --keys: " + kKeyScript + " with FRAME from 1";
                 return false;
             }
             return true;
         }},
        {"--frames", "N",
         "draw N frames, 1 to " + std::to_string(kMaxSnapshotFrames) + ", and write the last (" +
             std::to_string(line->frames) + ")",
         false,
         [line](std::string_view value, std::string* error) {
             if (!ReadWholeNumber(value, 1, kMaxSnapshotFrames, &line->frames)) {
                 *error = "bad count " + Quoted(value) + " for --frames: a whole number, 1 to " +
                          std::to_string(kMaxSnapshotFrames);
                 return false;
             }
             return true;
         }},
    };
    // The temporary table lives until the loop ends, so its entries can be moved out. Their place
    // here, between --frames and --out, is also their place in the help.
    for (Option& option : StartOptionTable(line, settings)) {
        options.push_back(std::move(option));
    }
    options.push_back({"--out", "FILE.png", "write the last frame to FILE.png (" + line->out + ")", false,
                       [line](std::string_view value, std::string* error) {
                           return ReadFileName(value, "--out", &line->out, error);
                       }});
    options.push_back(Flag("--help", "print this and exit", [line] { line->help = true; }));
    return options;
}

// "PROGRAM [--name VALUE]... ...": every option, in the table's order.
std::string Synopsis(const char* program, const std::vector<Option>& options) {
    std::string text = program;
    for (const Option& option : options) {
        // Gives " [--panel]" for a flag, " [--size WxH]" for an option with a value and " [--set
        // NAME=VALUE]..." for one that repeats.
        text += std::string(" [") + option.name + (option.value ? std::string(" ") + option.value : "") + "]" +
                (option.repeats ? "..." : "");
    }
    return text;
}

// The synopsis, what the program does, one line for each option and what
// follows them.
std::string Usage(const char* program, const std::vector<Option>& options, const char* about,
                  const char* after) {
    const std::size_t kFormWidth = 20;  // an option and its value, before its help
    std::string text = "Usage: " + Synopsis(program, options) + "\n" + about + "\n\n";
    for (const Option& option : options) {
        const std::string form = std::string(option.name) + (option.value ? std::string(" ") + option.value : "");
        // "--panel" has 7 characters and gets 13 spaces. "--keys FRAME:KEY,..." has exactly 20 and
        // gets the single space that keeps a long form apart from its help, which then starts one
        // column further right.
        text += "  " + form + std::string(form.size() < kFormWidth ? kFormWidth - form.size() : 1, ' ') +
                option.help + "\n";
    }
    return text + "\n" + after;
}

}  // namespace

// line is passed twice: the table's readers write to it, and ReadStartOptions then adds the
// ordered assignments and the preset. settings has to last for the whole call, as the readers
// point to it.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine* line, std::string* error) {
    StartSettings settings;
    return ReadStartOptions(argc, argv, ProgramOptionTable(line, &settings), settings, line, error);
}

bool ParseSnapshotCommandLine(int argc, const char* const* argv, SnapshotCommandLine* line, std::string* error) {
    StartSettings settings;
    return ReadStartOptions(argc, argv, SnapshotOptionTable(line, &settings), settings, line, error);
}

// The line and settings exist only so that the table can be built; no reader runs, and the
// defaults shown are those of a fresh line.
std::string UsageText() {
    CommandLine line;
    StartSettings settings;
    return Usage("Orvanel", ProgramOptionTable(&line, &settings),
                 "Phong lighting with programmable shaders: a light circling six spheres.",
                 "With no option it starts as it always has; the keys are listed when it starts,\n"
                 "and F1 shows the panel, F12 saves the picture.\n");
}

std::string VersionText() { return std::string("Orvanel ") + ORVANEL_VERSION + "\n"; }

// One line for each setting in the table's order, its four fields parted by tabs.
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

std::string SnapshotHelpText() {
    SnapshotCommandLine line;
    StartSettings settings;
    return Usage("orvanel-snapshot", SnapshotOptionTable(&line, &settings),
                 "Draws Orvanel's scene with the program's own code into an invisible window and writes the\n"
                 "last frame as a PNG.",
                 "Exit status 0 when the PNG was written, 1 on a usage error, 2 when the window or the file\n"
                 "failed.\n");
}

// The synopsis alone, without the help of each option, so it stays one line.
std::string SnapshotUsageText() {
    SnapshotCommandLine line;
    StartSettings settings;
    return "usage: " + Synopsis("orvanel-snapshot", SnapshotOptionTable(&line, &settings)) + "\n";
}
