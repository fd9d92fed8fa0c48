// Settings as text: how --set, --list-settings and a page's address write
// a value, the checks a written value must pass, and the command line that
// starts a run again.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "lab/CommandWords.h"
#include "lab/NumberText.h"
#include "lab/Settings.h"
#include "scene/SceneState.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number and nothing else: no spaces, no hexadecimal, no
// infinities or NaNs, which strtod alone would take.
bool ReadNumber(std::string_view text, bool integer, double* x) {
    if (text.empty() || text.size() > 64) {
        return false;
    }
    std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    bool digits = false, point = false, exponent = false;
    for (; i < text.size(); i++) {
        const char c = text[i];
        if (IsDigit(c)) {
            digits = true;
        } else if (c == '.' && !point && !exponent && !integer) {
            point = true;
        } else if ((c == 'e' || c == 'E') && digits && !exponent && !integer) {
            exponent = true;
            digits = false;
            if (i + 1 < text.size() && (text[i + 1] == '-' || text[i + 1] == '+')) {
                i++;
            }
        } else {
            return false;
        }
    }
    if (!digits) {
        return false;
    }
    const std::string copy(text);
    *x = std::strtod(copy.c_str(), nullptr);
    return std::isfinite(*x);
}

// The same letters, whatever their case: a person writes ON or Phong for
// the words the table holds in lower case.
bool SameWord(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); i++) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != word[i]) {
            return false;
        }
    }
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The parts of a list, split at its commas, each without the blanks beside
// its commas ("300, 300" as a person writes it). Blanks before the first
// part or after the last are the value's own and stay: the number refuses
// them.
std::vector<std::string_view> CommaParts(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t comma = text.find(',');
        std::string_view part = text.substr(0, comma);
        if (!parts.empty()) {
            while (!part.empty() && IsBlank(part.front())) {
                part.remove_prefix(1);
            }
        }
        if (comma != std::string_view::npos) {
            while (!part.empty() && IsBlank(part.back())) {
                part.remove_suffix(1);
            }
        }
        parts.push_back(part);
        if (comma == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(comma + 1);
    }
}

// What a text setting takes: UTF-8 on one line, at most kMostTextBytes,
// so that it prints as one word of a command line and of a list.
constexpr std::size_t kMostTextBytes = 4096;
bool IsTextLine(std::string_view text) {
    if (text.size() > kMostTextBytes) {
        return false;
    }
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            return false;
        }
        // The length a lead byte gives, and the least code point of that
        // length, so that an overlong form or a surrogate is refused.
        const int more = c < 0x80 ? 0 : (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : (c & 0xf8) == 0xf0 ? 3 : -1;
        if (more < 0 || i + more >= text.size()) {
            return false;
        }
        unsigned long code = more == 0 ? c : c & (0x3f >> more);
        for (int k = 1; k <= more; k++) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3f);
        }
        const unsigned long least[4] = {0, 0x80, 0x800, 0x10000};
        if (code < least[more] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            return false;
        }
        i += more + 1;
    }
    return true;
}

}  // namespace

const char* SettingTypeName(SettingType type) {
    switch (type) {
        case SettingType::kSwitch: return "switch";
        case SettingType::kChoice: return "choice";
        case SettingType::kInteger: return "integer";
        case SettingType::kReal: return "real";
        case SettingType::kColor: return "color";
        case SettingType::kTriple: return "triple";
        case SettingType::kPoint: return "point";
        case SettingType::kText: return "text";
    }
    return "";
}

std::string SettingRange(const Setting& setting) {
    const std::string span = ShortestText(setting.min) + ".." + ShortestText(setting.max);
    switch (setting.type) {
        case SettingType::kSwitch:
        case SettingType::kChoice: {
            std::string words;
            for (std::size_t i = 1; i <= setting.words.size(); i++) {
                words += (i > 1 ? "|" : "") + std::string(setting.words[i % setting.words.size()]);
            }
            return words;
        }
        case SettingType::kInteger: return span;
        case SettingType::kReal:
            return setting.sceneMax > 0.0
                       ? span + "|@X " + ShortestText(-setting.sceneMax) + ".." + ShortestText(setting.sceneMax)
                       : span;
        case SettingType::kColor: return "R,G,B each " + span;
        case SettingType::kTriple: return "X,Y,Z each " + span;
        case SettingType::kPoint:
            return "off|X,Y each " + span + "|@X,Y each " + ShortestText(-setting.max) + ".." +
                   ShortestText(setting.max);
        case SettingType::kText: return "a line of UTF-8 text (empty for none)";
    }
    return "";
}

std::string FormatSettingValue(const Setting& setting, const SettingValue& value) {
    switch (setting.type) {
        case SettingType::kSwitch: return setting.words[value.v[0] != 0.0 ? 1 : 0];
        case SettingType::kChoice: {
            const double k = value.v[0];
            const bool known = k >= 1.0 && k < static_cast<double>(setting.words.size());
            return setting.words[known ? static_cast<std::size_t>(k) : 0];
        }
        case SettingType::kInteger: return ShortestText(value.v[0]);
        case SettingType::kReal:
            return (setting.sceneMax > 0.0 && value.v[1] == kPointInScene ? "@" : "") + ShortestText(value.v[0]);
        case SettingType::kColor:
        case SettingType::kTriple:
            return ShortestText(value.v[0]) + "," + ShortestText(value.v[1]) + "," + ShortestText(value.v[2]);
        case SettingType::kPoint:
            return value.v[0] == kPointOff ? "off"
                   : (value.v[0] == kPointInScene ? "@" : "") + ShortestText(value.v[1]) + "," +
                         ShortestText(value.v[2]);
        case SettingType::kText: return value.text;
    }
    return "";
}

bool ParseSettingValue(const Setting& setting, std::string_view text, SettingValue* value,
                       std::string* why) {
    *why = SettingRange(setting);
    SettingValue read;
    switch (setting.type) {
        case SettingType::kSwitch:
        case SettingType::kChoice:
            for (std::size_t i = 0; i < setting.words.size(); i++) {
                if (SameWord(text, setting.words[i])) {
                    read.v[0] = i;
                    *value = read;
                    return true;
                }
            }
            return false;
        case SettingType::kReal:
            // @X: the x of a point of the scene, which any framing shows.
            if (setting.sceneMax > 0.0 && !text.empty() && text[0] == '@') {
                if (!ReadNumber(text.substr(1), false, &read.v[0]) || std::fabs(read.v[0]) > setting.sceneMax) {
                    return false;
                }
                read.v[1] = kPointInScene;
                *value = read;
                return true;
            }
            [[fallthrough]];
        case SettingType::kInteger:
        case SettingType::kColor:
        case SettingType::kTriple: {
            const std::vector<std::string_view> parts = CommaParts(text);
            if (static_cast<int>(parts.size()) != setting.Count()) {
                return false;
            }
            for (int i = 0; i < setting.Count(); i++) {
                double& x = read.v[i];
                if (!ReadNumber(parts[i], setting.type == SettingType::kInteger, &x) || x < setting.min ||
                    x > setting.max) {
                    return false;
                }
            }
            *value = read;
            return true;
        }
        case SettingType::kPoint: {
            if (SameWord(text, "off")) {
                *value = read;
                return true;
            }
            // @X,Y: a point of the scene, which any window shows; X,Y: a pixel.
            const bool inScene = !text.empty() && text[0] == '@';
            const std::vector<std::string_view> parts = CommaParts(text.substr(inScene ? 1 : 0));
            if (parts.size() != 2) {
                return false;
            }
            const double min = inScene ? -setting.max : setting.min;
            for (int i = 1; i < 3; i++) {
                if (!ReadNumber(parts[i - 1], !inScene, &read.v[i]) || read.v[i] < min || read.v[i] > setting.max) {
                    return false;
                }
            }
            read.v[0] = inScene ? kPointInScene : kPointAtPixel;
            *value = read;
            return true;
        }
        case SettingType::kText:
            if (!IsTextLine(text)) {
                return false;
            }
            read.text = std::string(text);
            *value = read;
            return true;
    }
    return false;
}

std::string FormatStoredValue(const Setting& setting, const SceneState& state) {
    return FormatStoredValue(setting, state, ProgramViewValues());
}

std::string FormatStoredValue(const Setting& setting, const SceneState& state, const ViewValues& views) {
    const SettingValue stored = ValueIn(setting, state, views);
    // A point of the scene is kept as the double read: its shortest text.
    if (setting.type == SettingType::kText || setting.type == SettingType::kSwitch || setting.type == SettingType::kChoice ||
        setting.type == SettingType::kPoint || (setting.sceneMax > 0.0 && stored.v[1] == kPointInScene)) {
        return FormatSettingValue(setting, stored);
    }
    // Host fields only: the scratch state's sphere has no OpenGL objects,
    // and nothing of it reaches OpenGL.
    SceneState scratch;
    ViewValues scratchViews;
    const bool integer = setting.type == SettingType::kInteger;
    std::string text;
    for (int i = 0; i < setting.Count(); i++) {
        const double x = stored.v[i];
        // What --set stores for the text, read back again; false for text
        // it refuses.
        const auto storedFor = [&](const std::string& written, double* back) {
            SettingValue tried = stored;
            double& y = tried.v[i];
            if (!ReadNumber(written, integer, &y) || y < setting.min || y > setting.max) {
                return false;
            }
            StoreIn(setting, &scratch, &scratchViews, tried);
            *back = ValueIn(setting, scratch, scratchViews).v[i];
            return true;
        };
        const auto readsBack = [&](const std::string& written) {
            double back = 0.0;
            return storedFor(written, &back) && back == x;
        };
        // Kept in single precision, the float's shortest text stores it
        // again; kept as a double, only the double's does.
        std::string number;
        const bool fits = std::fabs(x) <= std::numeric_limits<float>::max();
        if (fits && readsBack(ShortestText(static_cast<float>(x)))) {
            number = ShortestText(static_cast<float>(x));
        } else if (readsBack(ShortestText(x))) {
            number = ShortestText(x);
        } else {
            // No text stores it again exactly (a cosine kept in single
            // precision and read back as an angle near the end of its range
            // may be such a value): the nearest number --set takes.
            number = ShortestText(x < setting.min ? setting.min : x > setting.max ? setting.max : x);
        }
        // A value kept through a function of it (the cut-off as its cosine)
        // reads back as neither the float nor the double typed: 25.5 comes
        // back as 25.500002. Fewer decimals may store the same, and the
        // fewest that do are what was typed.
        double back = 0.0;
        const double typed = std::strtod(number.c_str(), nullptr);
        const bool through = storedFor(number, &back) && back != typed &&
                             back != static_cast<double>(static_cast<float>(typed));
        const std::size_t point = number.find('.');
        if (through && point != std::string::npos && number.find('e') == std::string::npos) {
            const int decimals = static_cast<int>(number.size() - point - 1);
            for (int d = 0; d < decimals; d++) {
                if (readsBack(FixedText(x, d))) {
                    number = FixedText(x, d);
                    break;
                }
            }
        }
        text += (i == 0 ? "" : ",") + number;
    }
    return text;
}

int AskedWindowSide(int side, float scale) {
    const double asked = scale > 0.0f ? std::round(side / static_cast<double>(scale)) : side;
    return asked < kMinWindowSide ? kMinWindowSide : asked > kMaxWindowSide ? kMaxWindowSide : static_cast<int>(asked);
}

std::string CommandLineFor(const RunShape& shape) {
    const RunShape start;
    std::vector<std::string> args;
    if (shape.width != start.width || shape.height != start.height) {
        args.push_back("--size");
        args.push_back(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    }
    if (shape.shaderFile != start.shaderFile) {
        args.push_back("--shader");
        args.push_back(shape.shaderFile);
    }
    if (shape.panel) {
        args.push_back("--panel");
    }
    for (const std::string& arg : SettingsArguments()) {
        args.push_back(arg);
    }
    std::string line = "Orvanel";
    for (const std::string& arg : args) {
        line += " " + CommandWord(arg);
    }
    return line;
}
