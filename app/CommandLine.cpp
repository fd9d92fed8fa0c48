#include "CommandLine.h"

#include <cstdlib>
#include <string_view>

#include "Settings.h"

namespace {

// A side of --size: 64 to 16384, decimal digits only.
bool ReadSide(std::string_view text, int* side) {
    if (text.empty() || text.size() > 5) {
        return false;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = 10 * value + (c - '0');
    }
    *side = value;
    return value >= kMinWindowSide && value <= kMaxWindowSide;
}

bool ReadSize(std::string_view text, int* width, int* height) {
    const std::size_t x = text.find('x');
    return x != std::string_view::npos && ReadSide(text.substr(0, x), width) &&
           ReadSide(text.substr(x + 1), height);
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, CommandLine* line, std::string* error) {
    for (int i = 1; i < argc; i++) {
        std::string_view arg = argv[i];
        std::string_view option = arg;
        std::string_view value;
        bool hasValue = false;
        const std::size_t equals = arg.find('=');
        if (arg.rfind("--", 0) == 0 && equals != std::string_view::npos) {
            option = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            hasValue = true;
        }
        const bool takesValue = option == "--shader" || option == "--size" || option == "--set";
        if (takesValue && !hasValue) {
            if (i + 1 >= argc) {
                *error = "option '" + std::string(option) + "' needs a value";
                return false;
            }
            value = argv[++i];
            hasValue = true;
        } else if (!takesValue && hasValue) {
            *error = "option '" + std::string(option) + "' takes no value";
            return false;
        }
        if (option == "--help") {
            line->action = CommandLine::Action::kHelp;
        } else if (option == "--panel") {
            line->panel = true;
        } else if (option == "--version") {
            line->action = CommandLine::Action::kVersion;
        } else if (option == "--list-settings") {
            line->action = CommandLine::Action::kListSettings;
        } else if (option == "--shader") {
            if (value.empty()) {
                *error = "option '--shader' needs a file name";
                return false;
            }
            line->shaderFile = std::string(value);
        } else if (option == "--size") {
            if (!ReadSize(value, &line->width, &line->height)) {
                *error = "bad size '" + std::string(value) + "' for --size: WIDTHxHEIGHT, each " +
                         std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide);
                return false;
            }
        } else if (option == "--set") {
            Assignment checked;
            if (!ParseAssignment(value, &checked, error)) {
                return false;
            }
            line->assignments.emplace_back(value);
        } else if (arg.rfind("-", 0) == 0) {
            *error = "unknown option '" + std::string(option) + "'";
            return false;
        } else {
            *error = "unexpected argument '" + std::string(arg) + "'";
            return false;
        }
    }
    return true;
}

std::string UsageText() {
    return "Usage: Orvanel [--panel] [--shader FILE] [--size WIDTHxHEIGHT] [--set NAME=VALUE]... "
           "[--list-settings] [--help] [--version]\n"
           "Phong lighting with programmable shaders: a light circling six spheres.\n"
           "\n"
           "  --panel             show the lighting lab's panel from the start (F1 shows and hides it)\n"
           "  --shader FILE       read the code-block shader file FILE instead of DurEdodu.glsl\n"
           "  --size WxH          the window's size, each side 64 to 16384 (800x600)\n"
           "  --set NAME=VALUE    start with one setting changed; may be repeated\n"
           "  --list-settings     print every setting as NAME, TYPE, RANGE and START VALUE\n"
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
