// libFuzzer target: arbitrary bytes as the NAME=VALUE of --set. The parser
// must neither crash nor read out of bounds, and every value it accepts
// must lie within its setting's range, in the setting's form, and print as
// text that it reads back as the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lab/Settings.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

bool Whole(SettingType type) {
    return type == SettingType::kSwitch || type == SettingType::kChoice || type == SettingType::kInteger ||
           type == SettingType::kPoint;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Assignment assignment;
    std::string error;
    if (!ParseAssignment(text, &assignment, &error)) {
        Require(!error.empty() && assignment.setting == nullptr);
        return 0;
    }
    const Setting& setting = *assignment.setting;
    Require(text.substr(0, text.find('=')) == setting.name);
    // A point of the scene lies anywhere in the plane, between pixels too.
    const bool inScene = setting.type == SettingType::kPoint && assignment.value.v[0] == kPointInScene;
    // So does a real's point of the scene (the divider's @X), within its own
    // bounds rather than the fraction's.
    const bool realInScene = setting.type == SettingType::kReal && setting.sceneMax > 0.0 &&
                             assignment.value.v[1] == kPointInScene;
    for (int i = 0; i < setting.Count(); i++) {
        const double x = assignment.value.v[i];
        const bool scenePart = inScene && i > 0;
        const double low = realInScene ? -setting.sceneMax : scenePart ? -setting.max : setting.min;
        const double high = realInScene ? setting.sceneMax : setting.max;
        Require(std::isfinite(x) && x >= low && x <= high);
        Require(!Whole(setting.type) || scenePart || x == std::floor(x));
    }
    const std::string printed = FormatSettingValue(setting, assignment.value);
    SettingValue again;
    std::string why;
    Require(ParseSettingValue(setting, printed, &again, &why));
    Require(FormatSettingValue(setting, again) == printed);
    for (int i = 0; i < setting.Count(); i++) {
        Require(again.v[i] == assignment.value.v[i]);
    }
    Require(!realInScene || again.v[1] == kPointInScene);
    return 0;
}
