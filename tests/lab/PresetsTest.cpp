// The lessons' table on the host: every pair of every preset is accepted,
// a preset starts from the start state whatever came before, and names are
// unique and found.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lab/Presets.h"
#include "scene/Scene.h"
#include "lab/Settings.h"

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
