// Settings as text: how --set, --list-settings and a page's address write
// a value, and the checks a written value must pass.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Settings.h"

namespace {

// The shortest text that reads back as exactly the same double, with an
// exponent only for numbers far from 1.
std::string Number(double x) {
    const bool plain = x == 0.0 || (std::fabs(x) >= 1e-4 && std::fabs(x) < 1e15);
    char text[40];
    for (int digits = 1; digits <= 17; digits++) {
        std::snprintf(text, sizeof text, "%.*g", digits, x);
        const bool exponent = std::string(text).find('e') != std::string::npos;
        if (std::strtod(text, nullptr) == x && (!plain || !exponent)) {
            break;
        }
    }
    return text;
}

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

}  // namespace

const char* SettingTypeName(SettingType type) {
    switch (type) {
        case SettingType::kSwitch: return "switch";
        case SettingType::kChoice: return "choice";
        case SettingType::kInteger: return "integer";
        case SettingType::kReal: return "real";
        case SettingType::kColor: return "color";
        case SettingType::kTriple: return "triple";
    }
    return "";
}

std::string SettingRange(const Setting& setting) {
    const std::string span = Number(setting.min) + ".." + Number(setting.max);
    switch (setting.type) {
        case SettingType::kSwitch:
        case SettingType::kChoice: return std::string(setting.words[1]) + "|" + setting.words[0];
        case SettingType::kInteger:
        case SettingType::kReal: return span;
        case SettingType::kColor: return "R,G,B each " + span;
        case SettingType::kTriple: return "X,Y,Z each " + span;
    }
    return "";
}

std::string FormatSettingValue(const Setting& setting, const SettingValue& value) {
    switch (setting.type) {
        case SettingType::kSwitch:
        case SettingType::kChoice: return setting.words[value.v[0] != 0.0 ? 1 : 0];
        case SettingType::kInteger:
        case SettingType::kReal: return Number(value.v[0]);
        case SettingType::kColor:
        case SettingType::kTriple:
            return Number(value.v[0]) + "," + Number(value.v[1]) + "," + Number(value.v[2]);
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
            for (int i = 0; i < 2; i++) {
                if (text == setting.words[i]) {
                    read.v[0] = i;
                    *value = read;
                    return true;
                }
            }
            return false;
        case SettingType::kInteger:
        case SettingType::kReal:
        case SettingType::kColor:
        case SettingType::kTriple: {
            const int count = setting.Count();
            for (int i = 0; i < count; i++) {
                const std::size_t comma = i + 1 < count ? text.find(',') : std::string_view::npos;
                if (i + 1 < count && comma == std::string_view::npos) {
                    return false;
                }
                const std::string_view part = text.substr(0, comma);
                double& x = read.v[i];
                if (!ReadNumber(part, setting.type == SettingType::kInteger, &x) || x < setting.min ||
                    x > setting.max) {
                    return false;
                }
                text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
            }
            *value = read;
            return true;
        }
    }
    return false;
}
