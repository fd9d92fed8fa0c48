/*
 * Turns the page's text into settings and back. Pairs are first read into a StartSettings, which
 * changes nothing in the scene, and ApplyStartSettings then applies what was gathered. A single
 * set and a whole address share that path, so both check names and values alike.
 */
#include "lab/PageText.h"

#include <algorithm>
#include <cstddef>

#include "lab/Settings.h"
#include "scene/SceneState.h"

std::string ReadPagePair(std::string_view name, std::string_view value, StartSettings* start) {
    if (name == "preset") {
        const Preset* preset = FindPreset(value);
        if (preset == nullptr) {
            return "unknown preset (the presets: " + PresetNames() + ")";
        }
        start->preset = preset;
        return "";
    }
    if (FindSetting(name) == nullptr) {
        return "unknown setting";
    }
    // A setting's name holds no "=": the pair splits where it was joined.
    Assignment assignment;
    std::string error;
    // Joined again so that the parser of NAME=VALUE text does the checking here too.
    if (!ParseAssignment(std::string(name) + "=" + std::string(value), &assignment, &error)) {
        return error;
    }
    start->assignments.push_back(assignment);
    return "";
}

std::string PageGet(const std::string& name) {
    const Setting* s = FindSetting(name);
    return s == nullptr ? "" : FormatStoredValue(*s, theScene);
}

std::string PageSet(const std::string& name, const std::string& value) {
    StartSettings start;
    std::string reply = ReadPagePair(name, value, &start);
    std::string error;
    // A pair that did not read is never applied; its reason is the reply.
    if (reply.empty() && !ApplyStartSettings(start, &error)) {
        reply = error;
    }
    return reply;
}

std::vector<std::string> ApplyPageAddress(std::string_view pairs) {
    StartSettings start;
    std::vector<std::string> answers;
    // Each turn takes two lines. "a\n1\nb" gives the pair a, 1 and moves to 4, where b has no line
    // feed after it and ends the loop.
    for (std::size_t at = 0; !pairs.empty() && at <= pairs.size();) {
        const std::size_t nameEnd = pairs.find('\n', at);
        if (nameEnd == std::string_view::npos) {
            break;
        }
        const std::size_t valueEnd = std::min(pairs.find('\n', nameEnd + 1), pairs.size());
        answers.push_back(
            ReadPagePair(pairs.substr(at, nameEnd - at), pairs.substr(nameEnd + 1, valueEnd - nameEnd - 1), &start));
        at = valueEnd + 1;
    }
    std::string error;
    if (!ApplyStartSettings(start, &error)) {
        // Applying fails for the batch, so every answer becomes that error, still one for each
        // pair.
        answers.assign(answers.size(), error);
    }
    return answers;
}

std::string PageQuery() {
    std::string query;
    for (const std::string& arg : SettingsArguments()) {
        // The flags are dropped, leaving the pairs between them.
        if (arg != "--set") {
            query += (query.empty() ? "" : "&") + arg;
        }
    }
    return query;
}

long FirstNulLine(std::string_view text) {
    const std::size_t nul = text.find('\0');
    if (nul == std::string_view::npos) {
        return 0;
    }
    // Line feeds before the NUL, plus one: "a\nb" followed by NUL gives 2.
    return 1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n'));
}
