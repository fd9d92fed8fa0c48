// The lessons' table on the host: every pair of every preset is accepted,
// a preset starts from the start state whatever came before, and names are
// unique and found.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lab/Lab.h"
#include "lab/Presets.h"
#include "lab/Settings.h"
#include "scene/Scene.h"

TEST(PresetsTest, EveryPresetAppliesFromTheStartState) {
    std::set<std::string> names;
    for (const Preset& preset : Presets()) {
        EXPECT_TRUE(names.insert(preset.name).second) << preset.name << " twice";
        EXPECT_EQ(&preset, FindPreset(preset.name));
        EXPECT_GT(std::string(preset.caption).size(), 40u) << preset.name << ": a caption says what to look at";
        EXPECT_FALSE(preset.pairs.empty()) << preset.name;
        // Whatever state came before, the preset's is the same.
        std::string error;
        ASSERT_TRUE(ApplyAssignment("lights=5", &error));
        ASSERT_TRUE(ApplyAssignment("ring.exponent=3", &error));
        ASSERT_TRUE(ApplyPreset(preset, &error)) << preset.name << ": " << error;
        const std::vector<std::string> after = SettingsArguments();
        ResetSettings();
        ASSERT_TRUE(ApplyPreset(preset, &error));
        EXPECT_EQ(after, SettingsArguments()) << preset.name;
        // Its pairs, and nothing else, differ from the start.
        EXPECT_EQ(2 * preset.pairs.size(), after.size()) << preset.name;
        for (const char* pair : preset.pairs) {
            bool found = false;
            for (const std::string& arg : after) {
                found = found || arg == pair;
            }
            EXPECT_TRUE(found) << preset.name << ": " << pair << " is not how the state reads back";
        }
    }
    EXPECT_GE(names.size(), 6u);
    EXPECT_EQ(nullptr, FindPreset("no-such-lesson"));
    ResetSettings();
}

namespace {

std::vector<Assignment> Read(const std::vector<const char*>& pairs) {
    std::vector<Assignment> read;
    for (const char* pair : pairs) {
        Assignment assignment;
        std::string error;
        EXPECT_TRUE(ParseAssignment(pair, &assignment, &error)) << error;
        read.push_back(assignment);
    }
    return read;
}

std::string Written(const std::vector<Assignment>& assignments) {
    std::string text;
    for (const Assignment& a : assignments) {
        text += (text.empty() ? "" : " ") + a.setting->name + "=" + FormatSettingValue(*a.setting, a.value);
    }
    return text;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

// [the lesson (null for none), the assignments as given, what follows]
struct StartCase {
    const char* preset;
    std::vector<const char*> assignments;
    const char* expected;
};

StartSettings Start(const StartCase& c) {
    StartSettings start;
    start.preset = c.preset == nullptr ? nullptr : FindPreset(c.preset);
    EXPECT_TRUE(c.preset == nullptr || start.preset != nullptr) << c.preset;
    start.assignments = Read(c.assignments);
    return start;
}

}  // namespace

// The lesson's pairs come first, then the assignments in the order given,
// whatever the order of --preset and --set or of an address's pairs was.
TEST(PresetsTest, ALessonGoesBeforeEveryAssignment) {
    const StartCase cases[] = {
        {nullptr, {}, ""},
        {nullptr, {"lights=3", "angle=1", "lights=2"}, "lights=3 angle=1 lights=2"},
        {"ambient-alone", {}, "diffuse=off specular=off paused=on"},
        {"ambient-alone", {"specular=on", "emissive=off"},
         "diffuse=off specular=off paused=on specular=on emissive=off"},
        {"directional-light", {"light1.directional=off"},
         "light1.directional=on shading=phong angle=0.8 paused=on light1.directional=off"},
    };
    for (const StartCase& c : cases) {
        std::vector<Assignment> ordered;
        std::string error;
        ASSERT_TRUE(OrderedAssignments(Start(c), &ordered, &error)) << error;
        EXPECT_EQ(c.expected, Written(ordered)) << (c.preset ? c.preset : "no lesson");
    }
}

// On a running program a start with a lesson begins from every start value;
// one without changes the state as it stands.
TEST(PresetsTest, AppliedWithALessonEverySettingStartsAgain) {
    const StartCase cases[] = {
        {nullptr, {}, "--set lights=5"},
        {nullptr, {"angle=1"}, "--set angle=1 --set lights=5"},
        {"ambient-alone", {},
         "--set diffuse=off --set specular=off --set paused=on"},
        {"ambient-alone", {"diffuse=on", "lights=2"},
         "--set specular=off --set paused=on --set lights=2"},
    };
    for (const StartCase& c : cases) {
        ResetSettings();
        std::string error;
        ASSERT_TRUE(ApplyAssignment("lights=5", &error)) << error;
        ASSERT_TRUE(ApplyStartSettings(Start(c), &error)) << error;
        EXPECT_EQ(c.expected, Joined(SettingsArguments())) << (c.preset ? c.preset : "no lesson");
    }
    ResetSettings();
}

// The chosen lesson, whose caption the views show: a start that names one
// chooses it, one that does not leaves it, Reset forgets it.
TEST(PresetsTest, AStartInALessonChoosesItAndResetForgetsIt) {
    ResetToStart();
    EXPECT_EQ(nullptr, ChosenLesson());
    const struct {
        const char* preset;  // null for a start of assignments alone
        const char* chosen;  // after it; null for none
    } steps[] = {
        {nullptr, nullptr},
        {"ambient-alone", "ambient-alone"},
        {nullptr, "ambient-alone"},
        {"directional-light", "directional-light"},
    };
    for (const auto& step : steps) {
        StartCase c{step.preset, {"angle=1"}, ""};
        std::string error;
        ASSERT_TRUE(ApplyStartSettings(Start(c), &error)) << error;
        const Preset* chosen = ChosenLesson();
        EXPECT_EQ(std::string(step.chosen == nullptr ? "none" : step.chosen),
                  std::string(chosen == nullptr ? "none" : chosen->name))
            << (step.preset ? step.preset : "no lesson");
    }
    ResetToStart();
    EXPECT_EQ(nullptr, ChosenLesson());
    EXPECT_TRUE(SettingsArguments().empty());
    // The views follow the choice itself, when no setting moved with it.
    const unsigned before = theLab.version;
    ChooseLesson(FindPreset("specular-alone"));
    EXPECT_NE(before, theLab.version) << "the views are not told of the lesson";
    ResetToStart();
    EXPECT_EQ(nullptr, ChosenLesson());
    EXPECT_EQ("Lesson ambient-alone: " + std::string(FindPreset("ambient-alone")->caption) + "\n",
              LessonLine(*FindPreset("ambient-alone")));
}
