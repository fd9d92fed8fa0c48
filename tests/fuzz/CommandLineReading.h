// A second reading of the two programs' command lines, written apart from
// the option reader and simply, for the fuzzers to check it against: what
// each argument means, whether the whole line is taken, and the state it
// leaves. The values --set gives are read by the settings table's own
// reader, which has a fuzzer of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "lab/Bindings.h"
#include "lab/Presets.h"
#include "lab/RunShape.h"
#include "lab/Settings.h"

namespace reading {

// A failed check names its line before it stops the run, as the
// fuzzers' messages go to a closed stderr only in their short runs.
inline void Require(bool condition, int line = __builtin_LINE(), const char* file = __builtin_FILE()) {
    if (!condition) {
        std::fprintf(stderr, "check failed at %s:%d\n", file, line);
        __builtin_trap();
    }
}

// Digits only, at least one, and from `low` to `high`: leading zeros
// dropped, a number longer than `high` has digits is too large.
inline bool Whole(std::string_view text, int low, int high, int* value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    const std::size_t first = text.find_first_not_of('0');
    const std::string digits = first == std::string_view::npos ? "0" : std::string(text.substr(first));
    if (digits.size() > std::to_string(high).size()) {
        return false;
    }
    const long long n = std::stoll(digits);
    if (n < low || n > high) {
        return false;
    }
    *value = static_cast<int>(n);
    return true;
}

// A key of the table by its name, or a lower-case letter for its capital.
inline bool KeyByName(std::string_view name, int* key) {
    for (const KeyBinding& binding : KeyBindings()) {
        const std::string_view bound = binding.name;
        const bool letter = bound.size() == 1 && bound[0] >= 'A' && bound[0] <= 'Z';
        if (name == bound || (letter && name.size() == 1 && name[0] == bound[0] - 'A' + 'a')) {
            *key = binding.key;
            return true;
        }
    }
    return false;
}

// FRAME:KEY items between commas, every one of them whole.
inline bool KeyScript(std::string_view script, std::vector<KeyPress>* keys) {
    std::vector<KeyPress> read;
    std::string item;
    for (std::size_t i = 0; i <= script.size(); i++) {
        if (i < script.size() && script[i] != ',') {
            item += script[i];
            continue;
        }
        const std::size_t colon = item.find(':');
        KeyPress press{0, 0};
        if (colon == std::string::npos || !Whole(std::string_view(item).substr(0, colon), 1, kMaxSnapshotFrames,
                                                 &press.frame) ||
            !KeyByName(std::string_view(item).substr(colon + 1), &press.key)) {
            return false;
        }
        read.push_back(press);
        item.clear();
    }
    keys->insert(keys->end(), read.begin(), read.end());
    return true;
}

// What a line should leave, for either program.
struct Expected {
    RunShape shape;
    StartSettings settings;
    CommandLine::Action action = CommandLine::Action::kRun;
    std::vector<KeyPress> keys;
    int frames = 1;
    std::string out = "snapshot.png";
    bool help = false;
};

// Reads the arguments after the program's name; false where the line is
// not taken.
inline bool Read(const std::vector<std::string>& args, bool snapshot, Expected* e) {
    const std::vector<std::string> flags = snapshot ? std::vector<std::string>{"--panel", "--help"}
                                                    : std::vector<std::string>{"--panel", "--help", "--version",
                                                                               "--list-settings", "--list-presets"};
    const std::vector<std::string> valued = snapshot
                                                ? std::vector<std::string>{"--shader", "--size", "--preset", "--set",
                                                                           "--keys", "--frames", "--out"}
                                                : std::vector<std::string>{"--shader", "--size", "--preset", "--set"};
    const auto among = [](const std::vector<std::string>& names, const std::string& name) {
        for (const std::string& n : names) {
            if (n == name) {
                return true;
            }
        }
        return false;
    };
    for (std::size_t i = 0; i < args.size(); i++) {
        const std::string& arg = args[i];
        if (arg.empty() || arg[0] != '-') {
            return false;
        }
        std::string name = arg, value;
        bool joined = false;
        if (arg.size() >= 2 && arg[1] == '-' && arg.find('=') != std::string::npos) {
            name = arg.substr(0, arg.find('='));
            value = arg.substr(arg.find('=') + 1);
            joined = true;
        }
        if (among(flags, name)) {
            if (joined) {
                return false;
            }
            if (name == "--panel") {
                e->shape.panel = true;
            } else if (snapshot) {
                e->help = true;
            } else {
                e->action = name == "--help"      ? CommandLine::Action::kHelp
                            : name == "--version" ? CommandLine::Action::kVersion
                            : name == "--list-settings" ? CommandLine::Action::kListSettings
                                                        : CommandLine::Action::kListPresets;
            }
            continue;
        }
        if (!among(valued, name)) {
            return false;
        }
        if (!joined) {
            if (i + 1 == args.size()) {
                return false;
            }
            value = args[++i];
        }
        if (name == "--shader" || name == "--out") {
            if (value.empty()) {
                return false;
            }
            (name == "--shader" ? e->shape.shaderFile : e->out) = value;
        } else if (name == "--size") {
            const std::size_t x = value.find('x');
            if (x == std::string::npos ||
                !Whole(std::string_view(value).substr(0, x), kMinWindowSide, kMaxWindowSide, &e->shape.width) ||
                !Whole(std::string_view(value).substr(x + 1), kMinWindowSide, kMaxWindowSide, &e->shape.height)) {
                return false;
            }
        } else if (name == "--preset") {
            const Preset* named = nullptr;
            for (const Preset& preset : Presets()) {
                if (value == preset.name) {
                    named = &preset;
                }
            }
            if (named == nullptr) {
                return false;
            }
            e->settings.preset = named;
        } else if (name == "--set") {
            Assignment assignment;
            std::string error;
            if (!ParseAssignment(value, &assignment, &error)) {
                return false;
            }
            e->settings.assignments.push_back(assignment);
        } else if (name == "--keys") {
            if (!KeyScript(value, &e->keys)) {
                return false;
            }
        } else if (!Whole(value, 1, kMaxSnapshotFrames, &e->frames)) {
            return false;
        }
    }
    return true;
}

// The preset's pairs, then the --set assignments, in the order they take
// effect.
inline std::vector<Assignment> InEffect(const StartSettings& settings) {
    std::vector<Assignment> all;
    if (settings.preset != nullptr) {
        for (const char* pair : settings.preset->pairs) {
            Assignment assignment;
            std::string error;
            Require(ParseAssignment(pair, &assignment, &error));
            all.push_back(assignment);
        }
    }
    all.insert(all.end(), settings.assignments.begin(), settings.assignments.end());
    return all;
}

inline bool SameAssignments(const std::vector<Assignment>& a, const std::vector<Assignment>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.size(); k++) {
        if (a[k].setting != b[k].setting) {
            return false;
        }
        for (int i = 0; i < a[k].setting->Count(); i++) {
            if (a[k].value.v[i] != b[k].value.v[i]) {
                return false;
            }
        }
    }
    return true;
}

// Each side within the bounds --size takes, and a shader file named.
inline bool InRange(const RunShape& shape) {
    return shape.width >= kMinWindowSide && shape.width <= kMaxWindowSide && shape.height >= kMinWindowSide &&
           shape.height <= kMaxWindowSide && !shape.shaderFile.empty();
}

inline bool SameShape(const RunShape& a, const RunShape& b) {
    return a.width == b.width && a.height == b.height && a.shaderFile == b.shaderFile && a.panel == b.panel;
}

inline bool SameKeys(const std::vector<KeyPress>& a, const std::vector<KeyPress>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.size(); k++) {
        if (a[k].frame != b[k].frame || a[k].key != b[k].key) {
            return false;
        }
    }
    return true;
}

// The words a POSIX shell makes of a line of plain words and '...' quotes
// (with '\'' for a quote inside one), the only forms the printed line uses.
inline std::vector<std::string> ShellWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); i++) {
        const char c = line[i];
        if (quoted) {
            if (c == '\'') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == ' ') {
            if (inWord) {
                words.push_back(word);
                word.clear();
                inWord = false;
            }
        } else if (c == '\'') {
            quoted = inWord = true;
        } else if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    Require(!quoted);
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

// The input's arguments, separated by NUL bytes as argv's are.
inline std::vector<std::string> Arguments(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string arg;
    for (std::size_t i = 0; i < size; i++) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    if (size > 0 && data[size - 1] != 0) {
        args.push_back(arg);
    }
    return args;
}

// argv for a program of that name and those arguments.
inline std::vector<const char*> Argv(const char* program, const std::vector<std::string>& args) {
    std::vector<const char*> argv{program};
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    argv.push_back(nullptr);
    return argv;
}

}  // namespace reading
