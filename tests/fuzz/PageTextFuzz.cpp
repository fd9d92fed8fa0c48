// libFuzzer target: arbitrary bytes as what the page's scripts hand its C
// entry points, the parts that need no GL context. The first byte chooses
// the entry point and the rest is its text:
//   0  orvanel_set: NAME, a line feed, VALUE
//   1  orvanel_apply_address: the address's pairs, name and value on lines
//   2  orvanel_apply_shader's check of the text before it is written
//   3  orvanel_press_key's name of a key
// No input over the limits may be taken: a refused set changes nothing, a
// taken one leaves every setting within its range, a text with a NUL is
// never applied; and a valid one reads back: a value set reads back by
// orvanel_get as a value that sets the same, and the link's query, applied
// as an address, gives the same state and the same query.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lab/Bindings.h"
#include "lab/PageText.h"
#include "lab/Settings.h"
#include "tests/fuzz/CommandLineReading.h"

using reading::Require;

namespace {

// Every setting's stored value within its range: a point of the scene's
// plane (the probe's @X,Y, the divider's @X) within its own bounds, which
// reach below zero.
void RequireInRange() {
    for (const Setting& setting : SettingsTable()) {
        const SettingValue value = CurrentValue(setting);
        const bool pointInScene = setting.type == SettingType::kPoint && value.v[0] == kPointInScene;
        const bool realInScene =
            setting.type == SettingType::kReal && setting.sceneMax > 0.0 && value.v[1] == kPointInScene;
        for (int i = 0; i < setting.Count(); i++) {
            const double low = realInScene ? -setting.sceneMax : pointInScene && i > 0 ? -setting.max : setting.min;
            const double high = realInScene ? setting.sceneMax : setting.max;
            Require(value.v[i] >= low && value.v[i] <= high);
        }
    }
}

// The query as the page's address gives it back: each NAME=VALUE between
// "&" on two lines, split at its first "=".
std::string QueryAsPairs(const std::string& query) {
    std::string pairs;
    std::size_t at = 0;
    while (at < query.size()) {
        std::size_t end = query.find('&', at);
        if (end == std::string::npos) {
            end = query.size();
        }
        const std::string pair = query.substr(at, end - at);
        const std::size_t equals = pair.find('=');
        Require(equals != std::string::npos);
        pairs += pair.substr(0, equals) + "\n" + pair.substr(equals + 1) + "\n";
        at = end + 1;
    }
    return pairs;
}

// A link to the state now opens on the same state.
void RequireQueryReadsBack() {
    const std::string query = PageQuery();
    ResetSettings();
    for (const std::string& answer : ApplyPageAddress(QueryAsPairs(query))) {
        Require(answer.empty());
    }
    Require(PageQuery() == query);
}

// Whether the pair should take: a lesson by its exact name, or a setting
// by its exact name with a value its own reader takes.
bool PairTakes(const std::string& name, const std::string& value) {
    if (name == "preset") {
        return FindPreset(value) != nullptr;
    }
    if (name.find('=') != std::string::npos || FindSetting(name) == nullptr) {
        return false;
    }
    Assignment assignment;
    std::string error;
    return ParseAssignment(name + "=" + value, &assignment, &error);
}

void CheckSet(const std::string& text) {
    const std::size_t feed = text.find('\n');
    if (feed == std::string::npos) {
        return;
    }
    const std::string name = text.substr(0, feed), value = text.substr(feed + 1);
    ResetSettings();
    const std::string before = PageQuery();
    const std::string reply = PageSet(name, value);
    Require(reply.empty() == PairTakes(name, value));
    if (!reply.empty()) {
        Require(PageQuery() == before);
        return;
    }
    RequireInRange();
    if (name != "preset") {
        const std::string got = PageGet(name);
        const std::string query = PageQuery();
        Require(!got.empty() && PageSet(name, got).empty());
        Require(PageGet(name) == got && PageQuery() == query);
    }
    RequireQueryReadsBack();
}

void CheckAddress(const std::string& text) {
    // Lines in turn name and value; a pair is there once its name's line
    // has ended, its value running to the next line feed or the end.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    ResetSettings();
    const std::vector<std::string> answers = ApplyPageAddress(text);
    Require(answers.size() == lines.size() / 2);
    for (std::size_t k = 0; k < answers.size(); k++) {
        Require(answers[k].empty() == PairTakes(lines[2 * k], lines[2 * k + 1]));
    }
    RequireInRange();
    RequireQueryReadsBack();
}

void CheckShaderText(const std::string& text) {
    long line = 1, nulLine = 0;
    for (char c : text) {
        if (c == '\0') {
            nulLine = line;
            break;
        }
        line += c == '\n' ? 1 : 0;
    }
    Require(FirstNulLine(text) == nulLine);
}

void CheckKey(const std::string& name) {
    int key = 0;
    const KeyBinding* binding = FindKeyBindingByName(name);
    Require((binding != nullptr) == reading::KeyByName(name, &key));
    Require(binding == nullptr || binding->key == key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0: CheckSet(text); break;
        case 1: CheckAddress(text); break;
        case 2: CheckShaderText(text); break;
        default: CheckKey(text); break;
    }
    ResetSettings();
    return 0;
}
