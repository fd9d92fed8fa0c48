// The key commands that need no OpenGL context (the lighting module has no
// buffer here, so its uploads do nothing): what each key changes, and what
// releases, auto-repeats, modifiers and unknown keys do.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Callbacks.h"
#include "lab/Bindings.h"
#include "lab/Settings.h"
#include "scene/Scene.h"

namespace {

// The parts of the scene state the key commands may touch, as text, so that
// a test can tell exactly what changed.
std::string Snapshot() {
    const SceneState& s = theScene;
    const phGlobal& g = s.sceneGlobal;
    return std::to_string(g.EnableAmbient) + std::to_string(g.EnableDiffuse) +
           std::to_string(g.EnableEmissive) + std::to_string(g.EnableSpecular) +
           std::to_string(g.LocalViewer) + std::to_string(s.sceneLight.IsDirectional) +
           std::to_string(s.runAnimation) + " mesh " +
           std::to_string(s.theSphere.GetNumSlices()) + "x" + std::to_string(s.theSphere.GetNumStacks());
}

void Press(int key, int action = GLFW_PRESS, int mods = 0) { KeyCallback(nullptr, key, 0, action, mods); }

class KeyCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        theScene.sceneGlobal = phGlobal();
        theScene.sceneLight = phLight();
        theScene.runAnimation = true;
        theScene.theSphere.Remesh(16, 16);
    }
};

}  // namespace

TEST_F(KeyCommandsTest, EachKeyTogglesItsOwnSetting) {
    const std::string start = Snapshot();
    ASSERT_EQ("1111001 mesh 16x16", start);
    const struct {
        int key;
        const char* after;
    } cases[] = {
        // ambient, diffuse, emissive, specular, local viewer, directional, running
        {GLFW_KEY_A, "0111001 mesh 16x16"},
        {GLFW_KEY_D, "1011001 mesh 16x16"},
        {GLFW_KEY_E, "1101001 mesh 16x16"},
        {GLFW_KEY_S, "1110001 mesh 16x16"},
        {GLFW_KEY_V, "1111101 mesh 16x16"},
        {GLFW_KEY_L, "1111011 mesh 16x16"},
        {GLFW_KEY_R, "1111000 mesh 16x16"},
    };
    for (const auto& c : cases) {
        SetUp();
        Press(c.key);
        EXPECT_EQ(c.after, Snapshot()) << "key " << char(c.key);
        Press(c.key);
        EXPECT_EQ(Snapshot(), start) << "key " << char(c.key) << " pressed again";
    }
}

TEST_F(KeyCommandsTest, MCyclesTheMeshThrough32And8And16) {
    const int expected[] = {32, 8, 16, 32, 8};
    for (int res : expected) {
        Press(GLFW_KEY_M);
        EXPECT_EQ(res, theScene.theSphere.GetNumSlices());
        EXPECT_EQ(res, theScene.theSphere.GetNumStacks());
    }
}

// The mesh's settings may hold any count the panel or --set gave them; M
// goes on from the slices to the next of its three steps.
TEST_F(KeyCommandsTest, MStepsOnFromWhateverTheMeshHolds) {
    const struct {
        int slices, stacks, after;
    } cases[] = {{3, 200, 8}, {8, 8, 16}, {12, 5, 16}, {20, 20, 32}, {31, 3, 32}, {32, 16, 8}, {255, 255, 8}};
    for (const auto& c : cases) {
        theScene.theSphere.Remesh(c.slices, c.stacks);
        Press(GLFW_KEY_M);
        EXPECT_EQ(c.after, theScene.theSphere.GetNumSlices()) << c.slices << "x" << c.stacks;
        EXPECT_EQ(c.after, theScene.theSphere.GetNumStacks()) << c.slices << "x" << c.stacks;
    }
}

TEST_F(KeyCommandsTest, ReleasesAreIgnoredAndRepeatsActLikePresses) {
    Press(GLFW_KEY_E, GLFW_RELEASE);
    EXPECT_TRUE(theScene.sceneGlobal.EnableEmissive) << "a release does nothing";

    // Held through three auto-repeats: four toggles in all.
    Press(GLFW_KEY_E);
    for (int i = 0; i < 3; i++) {
        Press(GLFW_KEY_E, GLFW_REPEAT);
    }
    Press(GLFW_KEY_E, GLFW_RELEASE);
    EXPECT_TRUE(theScene.sceneGlobal.EnableEmissive);

    // Through two: three toggles, so it ends switched off.
    Press(GLFW_KEY_E);
    Press(GLFW_KEY_E, GLFW_REPEAT);
    Press(GLFW_KEY_E, GLFW_REPEAT);
    EXPECT_FALSE(theScene.sceneGlobal.EnableEmissive);
}

TEST_F(KeyCommandsTest, ModifiersMakeNoDifference) {
    for (int mods : {GLFW_MOD_SHIFT, GLFW_MOD_CONTROL, GLFW_MOD_CAPS_LOCK, GLFW_MOD_SHIFT | GLFW_MOD_ALT}) {
        const bool before = theScene.sceneGlobal.EnableAmbient;
        Press(GLFW_KEY_A, GLFW_PRESS, mods);
        EXPECT_EQ(!before, theScene.sceneGlobal.EnableAmbient) << "mods " << mods;
    }
}

TEST_F(KeyCommandsTest, UnknownKeysDoNothing) {
    const std::string start = Snapshot();
    const int keys[] = {GLFW_KEY_X, GLFW_KEY_Q, GLFW_KEY_B, GLFW_KEY_Z, GLFW_KEY_0, GLFW_KEY_SPACE,
                        GLFW_KEY_F2, GLFW_KEY_ENTER, GLFW_KEY_UNKNOWN, 'a', 'p'};
    for (int key : keys) {
        Press(key);
        Press(key, GLFW_REPEAT);
        EXPECT_EQ(start, Snapshot()) << "key " << key;
    }
}

// The one table of keys: what a key script or the page names finds the same
// key, and every toggle flips a setting of two values, so that pressing it
// twice is no change.
// P toggles Gouraud and Phong; from flat shading it goes to Gouraud.
TEST_F(KeyCommandsTest, PTakesFlatShadingToGouraudAndThenAlternates) {
    const Setting& shading = *FindSetting("shading");
    std::string error;
    ASSERT_TRUE(ApplyAssignment("shading=flat", &error)) << error;
    for (const char* after : {"gouraud", "phong", "gouraud"}) {
        Press(GLFW_KEY_P);
        EXPECT_EQ(after, FormatStoredValue(shading, theScene));
        EXPECT_FALSE(theScene.shapes.flat) << after;
        EXPECT_EQ(std::string(after) == "gouraud", theScene.useGouraud) << after;
    }
    ASSERT_TRUE(ApplyAssignment("shading=phong", &error)) << error;
    ASSERT_TRUE(ApplyAssignment("shading=flat", &error)) << error;
    EXPECT_TRUE(theScene.shapes.flat && theScene.useGouraud) << "flat draws with the Gouraud program";
    ASSERT_TRUE(ApplyAssignment("shading=gouraud", &error)) << error;
}

TEST(KeyBindingsTest, NamesFindTheirKeysAndTogglesFlipTwoValuedSettings) {
    for (const KeyBinding& binding : KeyBindings()) {
        EXPECT_EQ(&binding, FindKeyBinding(binding.key)) << binding.name;
        EXPECT_EQ(&binding, FindKeyBindingByName(binding.name)) << binding.name;
        if (binding.action == KeyAction::kToggle) {
            ASSERT_NE(nullptr, binding.setting) << binding.name;
            EXPECT_TRUE(binding.setting->type == SettingType::kSwitch || binding.setting->type == SettingType::kChoice)
                << binding.name << " toggles " << binding.setting->name;
        } else {
            EXPECT_EQ(nullptr, binding.setting) << binding.name;
        }
    }
    EXPECT_EQ(FindKeyBinding(GLFW_KEY_M), FindKeyBindingByName("m"));
    EXPECT_EQ(nullptr, FindKeyBindingByName("X"));
    EXPECT_EQ(nullptr, FindKeyBindingByName("f1"));
    EXPECT_EQ(nullptr, FindKeyBindingByName(""));
}

// What a view shows of each key: its action by a word of its own (the
// page tells its buttons' keys by it), and a label saying what it does.
TEST(KeyBindingsTest, EachActionHasItsOwnWordAndEachKeyALabel) {
    const struct {
        KeyAction action;
        const char* word;
    } actions[] = {
        {KeyAction::kToggle, "toggle"},      {KeyAction::kStepMesh, "mesh"},       {KeyAction::kTogglePanel, "panel"},
        {KeyAction::kReload, "reload"},      {KeyAction::kScreenshot, "picture"}, {KeyAction::kQuit, "quit"},
    };
    for (const auto& a : actions) {
        EXPECT_STREQ(a.word, KeyActionWord(a.action));
    }
    std::set<std::string> labels;
    for (const KeyBinding& binding : KeyBindings()) {
        EXPECT_FALSE(std::string(binding.label).empty()) << binding.name;
        EXPECT_TRUE(labels.insert(binding.label).second) << binding.name << " shares its label";
    }
}

// A key goes by the letter it types on the layout in use, and by its place
// only when it types nothing or nothing of ASCII.
TEST(KeyBindingsTest, TheLetterOnTheKeyDecidesAndItsPlaceOnlyWithoutOne) {
    const struct {
        const char* layout;
        int key;             // GLFW's key code: the key's place on a US keyboard
        const char* typed;   // what it types there
        const char* finds;   // the binding's name, or null for none
    } cases[] = {
        {"US", GLFW_KEY_A, "a", "A"},
        {"US", GLFW_KEY_M, "m", "M"},
        {"US", GLFW_KEY_X, "x", nullptr},
        {"AZERTY", GLFW_KEY_Q, "a", "A"},
        {"AZERTY", GLFW_KEY_A, "q", nullptr},
        {"AZERTY", GLFW_KEY_Z, "w", "W"},
        {"AZERTY", GLFW_KEY_W, "z", nullptr},
        {"AZERTY", GLFW_KEY_SEMICOLON, "m", "M"},
        {"AZERTY", GLFW_KEY_M, ",", nullptr},
        {"AZERTY", GLFW_KEY_2, "\xc3\xa9", nullptr},  // é
        {"Dvorak", GLFW_KEY_SEMICOLON, "s", "S"},
        {"Dvorak", GLFW_KEY_S, "o", nullptr},
        {"Dvorak", GLFW_KEY_E, ".", nullptr},
        {"upper case", GLFW_KEY_P, "P", "P"},
        {"Russian", GLFW_KEY_A, "\xd1\x84", "A"},  // ф
        {"Greek", GLFW_KEY_M, "\xce\xbc", "M"},    // μ
        {"any", GLFW_KEY_ESCAPE, nullptr, "Escape"},
        {"any", GLFW_KEY_F12, nullptr, "F12"},
        {"any", GLFW_KEY_F5, "", "F5"},
        {"any", GLFW_KEY_UNKNOWN, nullptr, nullptr},
        {"two letters", GLFW_KEY_A, "ae", nullptr},
    };
    for (const auto& c : cases) {
        const KeyBinding* found = FindKeyBindingAsLabelled(c.key, c.typed);
        EXPECT_STREQ(c.finds, found == nullptr ? nullptr : found->name)
            << c.layout << ": key " << c.key << " typing " << (c.typed == nullptr ? "nothing" : c.typed);
    }
}
