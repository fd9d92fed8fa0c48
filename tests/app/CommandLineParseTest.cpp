// The one option reader of the program and of the snapshot tool, on the
// host: what each argument list reads as, and the one line that names what
// is wrong with a bad one. Nothing here opens a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Window.h"
#include "lab/Bindings.h"
#include "scene/Scene.h"
#include "tests/support/PlatformRuntime.h"

namespace {

// argv as main receives it: the program's name first.
std::vector<const char*> Argv(const std::vector<const char*>& args) {
    // A first entry is needed because the readers take argv whole: "program" passes, while a stray
    // word after it is refused as an unexpected argument. The list copies pointers, not text, so
    // whatever the arguments point to must outlive the returned vector.
    std::vector<const char*> argv = {"program"};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// Only labels a failed check, so it quotes nothing: each argument is followed by one space, an
// empty argument shows as a lone space, and an empty list gives an empty label.
std::string Joined(const std::vector<const char*>& args) {
    std::string text;
    for (const char* arg : args) {
        text += std::string(arg) + " ";
    }
    return text;
}

// What a line starts with, in one line: "WIDTHxHEIGHT FILE", then "panel"
// when it is shown, then each assignment as NAME=VALUE in the order given.
std::string Described(const StartOptions& start) {
    // Takes the StartOptions part that both command lines share, so one spelling of the expected
    // result serves the program's table and the snapshot tool's. A 900x640 start with the panel
    // and lights=2 reads "900x640 DurEdodu.glsl panel lights=2".
    std::string text = std::to_string(start.width) + "x" + std::to_string(start.height) + " " + start.shaderFile;
    text += start.panel ? " panel" : "";
    // Repeated settings are not merged here: lights=3 followed later by lights=2 prints both, so a
    // table row pins down the order and the duplicates as well as the values.
    for (const Assignment& a : start.assignments) {
        // The value is printed by the settings' own formatter, so the expected texts must use its
        // spelling, such as "0,0.5,1" for a colour. The setting pointer is followed unchecked; an
        // assignment must name a setting of the table.
        text += " " + a.setting->name + "=" + FormatSettingValue(*a.setting, a.value);
    }
    return text;
}

// A key script as it reads: "FRAME:KEY" for each press, by the key table's names.
std::string Pressed(const std::vector<KeyPress>& keys) {
    std::string text;
    for (const KeyPress& press : keys) {
        // A key that the table does not know prints as "?", so a wrong key shows up as a text
        // mismatch in the test instead of a null pointer being followed.
        const KeyBinding* binding = FindKeyBinding(press.key);
        // The space goes before each press but the first, so no blank trails: two presses read
        // "20:R 25:P", and an empty script reads as the empty text.
        text += (text.empty() ? "" : " ") + std::to_string(press.frame) + ":" +
                (binding == nullptr ? "?" : binding->name);
    }
    return text;
}

}  // namespace

TEST(CommandLineParseTest, ThePlainStartIsTheWindowsAndTheScenes) {
    CommandLine line;
    std::string error;
    // With no arguments the list still holds the program's name, which is why the count passed
    // below is 1 and not 0.
    const std::vector<const char*> argv = Argv({});
    ASSERT_TRUE(ParseCommandLine(1, argv.data(), &line, &error));
    EXPECT_EQ(kStartWindowWidth, line.width);
    EXPECT_EQ(kStartWindowHeight, line.height);
    // Compared with a newly made SceneState rather than with theScene, so that a test which
    // changes the shared scene cannot alter what is expected here.
    EXPECT_EQ(SceneState().shaderFile, line.shaderFile);
    EXPECT_FALSE(line.panel);
    EXPECT_TRUE(line.assignments.empty());
    EXPECT_EQ(CommandLine::Action::kRun, line.action);
}

TEST(CommandLineParseTest, TheProgramReadsEachGoodForm) {
    using Action = CommandLine::Action;
    // The rows cover both spellings, "--size 1024x768" and "--size=64x16384", with 64 and 16384
    // themselves allowed. Only the first equals sign parts option from value, so
    // "--shader=x=y.glsl" names the file x=y.glsl. A repeated --size keeps the last one, while a
    // repeated --set keeps both. Of --help and --version the later decides the action, and
    // --list-settings still leaves lights=3 among the assignments.
    const struct {
        std::vector<const char*> args;
        const char* start;  // Described
        Action action;
    } cases[] = {
        {{"--size", "1024x768"}, "1024x768 DurEdodu.glsl", Action::kRun},
        {{"--size=64x16384"}, "64x16384 DurEdodu.glsl", Action::kRun},
        {{"--size", "16384x64", "--size", "900x640"}, "900x640 DurEdodu.glsl", Action::kRun},
        {{"--shader", "my shaders/a.glsl"}, "800x600 my shaders/a.glsl", Action::kRun},
        {{"--shader=x=y.glsl"}, "800x600 x=y.glsl", Action::kRun},
        {{"--panel"}, "800x600 DurEdodu.glsl panel", Action::kRun},
        {{"--set", "lights=3", "--set=light2.diffuse=0,0.5,1", "--set", "lights=2"},
         "800x600 DurEdodu.glsl lights=3 light2.diffuse=0,0.5,1 lights=2", Action::kRun},
        {{"--set", "light1.attenuation=1,0.05,0", "--panel", "--size", "900x640"},
         "900x640 DurEdodu.glsl panel light1.attenuation=1,0.05,0", Action::kRun},
        {{"--help"}, "800x600 DurEdodu.glsl", Action::kHelp},
        {{"--version"}, "800x600 DurEdodu.glsl", Action::kVersion},
        {{"--set", "lights=3", "--list-settings"}, "800x600 DurEdodu.glsl lights=3", Action::kListSettings},
        {{"--help", "--version"}, "800x600 DurEdodu.glsl", Action::kVersion},
        // A preset's pairs come first, wherever it stands; a second one replaces the first.
        {{"--set", "shading=gouraud", "--preset", "diffuse-alone", "--set", "ambient=on"},
         "800x600 DurEdodu.glsl ambient=off specular=off shading=phong paused=on shading=gouraud "
         "ambient=on",
         Action::kRun},
        {{"--preset", "ambient-alone", "--preset=directional-light"},
         "800x600 DurEdodu.glsl light1.directional=on shading=phong angle=0.8 paused=on", Action::kRun},
        {{"--list-presets"}, "800x600 DurEdodu.glsl", Action::kListPresets},
    };
    for (const auto& c : cases) {
        const std::string name = Joined(c.args);
        const std::vector<const char*> argv = Argv(c.args);
        CommandLine line;
        std::string error;
        // A refused line ends the whole test here, since its fields would say nothing useful; the
        // checks below only record a mismatch and let the remaining rows run.
        ASSERT_TRUE(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &line, &error))
            << name << ": " << error;
        EXPECT_EQ(c.start, Described(line)) << name;
        EXPECT_EQ(c.action, line.action) << name;
    }
}

TEST(CommandLineParseTest, TheSnapshotToolReadsEachGoodForm) {
    // The empty row gives the tool's defaults: one frame, no keys, snapshot.png. Presses stay in
    // the order they were given and are not sorted by frame: 1:P, 12:S, 12:F1, 3:Escape, 7:F12. A
    // repeated --frames keeps the last, and "007" reads as decimal 7.
    const struct {
        std::vector<const char*> args;
        const char* start;  // Described
        const char* keys;   // Pressed
        int frames;
        const char* out;
        // The tool answers --help with a flag of its own, not an Action as the program does; the
        // other options on the line are still read, so "--frames 5 --help" has 5 frames.
        bool help;
    } cases[] = {
        {{}, "800x600 DurEdodu.glsl", "", 1, "snapshot.png", false},
        {{"--keys", "20:R,25:P", "--frames", "40", "--size", "600x800", "--out", "shot.png"},
         "600x800 DurEdodu.glsl", "20:R 25:P", 40, "shot.png", false},
        // Each --keys adds its presses; a letter in either case, the other keys by their names.
        {{"--keys=1:P", "--keys", "12:s,12:F1,3:Escape,7:F12", "--frames=100000", "--out=a b.png"},
         "800x600 DurEdodu.glsl", "1:P 12:S 12:F1 3:Escape 7:F12", 100000, "a b.png", false},
        {{"--frames", "1", "--frames", "007"}, "800x600 DurEdodu.glsl", "", 7, "snapshot.png", false},
        {{"--set", "paused=on", "--panel", "--shader", "s.glsl", "--size=64x64"}, "64x64 s.glsl panel paused=on", "",
         1, "snapshot.png", false},
        // A preset goes before every --set, as the program's does.
        {{"--set", "ambient=on", "--preset", "ambient-alone"},
         "800x600 DurEdodu.glsl diffuse=off specular=off paused=on ambient=on", "", 1, "snapshot.png",
         false},
        {{"--help"}, "800x600 DurEdodu.glsl", "", 1, "snapshot.png", true},
        {{"--frames", "5", "--help"}, "800x600 DurEdodu.glsl", "", 5, "snapshot.png", true},
    };
    for (const auto& c : cases) {
        const std::string name = Joined(c.args);
        const std::vector<const char*> argv = Argv(c.args);
        SnapshotCommandLine line;
        std::string error;
        ASSERT_TRUE(ParseSnapshotCommandLine(static_cast<int>(argv.size()), argv.data(), &line, &error))
            << name << ": " << error;
        EXPECT_EQ(c.start, Described(line)) << name;
        EXPECT_EQ(c.keys, Pressed(line.keys)) << name;
        EXPECT_EQ(c.frames, line.frames) << name;
        EXPECT_EQ(c.out, line.out) << name;
        EXPECT_EQ(c.help, line.help) << name;
    }
}

// A whole number reads alike wherever a command line gives one: the count
// of --frames and a frame of the --keys script.
TEST(CommandLineParseTest, FramesAndKeyFramesTakeTheSameWholeNumbers) {
    const struct {
        const char* text;
        // Zero can stand for a refusal because the allowed range begins at 1, so no accepted text
        // ever reads as 0. The row 4294967297 is 2^32 + 1, which would pass as 1 if the reader let
        // a 32-bit number wrap round.
        int number;  // as read; 0 when refused
    } cases[] = {
        {"5", 5},     {"05", 5},   {"1", 1},     {"100000", 100000}, {"0100000", 100000},
        {"0", 0},     {"+5", 0},   {"-5", 0},    {" 5", 0},          {"5 ", 0},
        {"", 0},      {"2.5", 0},  {"0x10", 0},  {"5e1", 0},         {"100001", 0},
        {"4294967297", 0},         {"99999999999999999999", 0},      {"\xd9\xa5", 0},
    };
    for (const auto& c : cases) {
        // Both texts are kept in named strings because the argument lists below hold only pointers
        // into them; a temporary would be gone before the parser read it.
        const std::string frames = c.text;
        const std::string script = frames + ":R";
        const std::vector<const char*> byFrames = Argv({"--frames", frames.c_str()});
        const std::vector<const char*> byKeys = Argv({"--keys", script.c_str()});
        // Each reading has a line and an error of its own, so a number accepted by one option
        // cannot hide that the other refused it.
        SnapshotCommandLine framesLine, keysLine;
        std::string framesError, keysError;
        const bool framesRead =
            ParseSnapshotCommandLine(static_cast<int>(byFrames.size()), byFrames.data(), &framesLine, &framesError);
        const bool keysRead =
            ParseSnapshotCommandLine(static_cast<int>(byKeys.size()), byKeys.data(), &keysLine, &keysError);
        // Acceptance is checked for both options before any value: "05" must be taken by both and
        // "+5" by neither, so a change to one number reader alone fails here.
        EXPECT_EQ(c.number != 0, framesRead) << "--frames '" << c.text << "': " << framesError;
        EXPECT_EQ(c.number != 0, keysRead) << "--keys '" << script << "': " << keysError;
        if (c.number != 0) {
            EXPECT_EQ(c.number, framesLine.frames) << c.text;
            // The press is compared by its number, so leading zeros must be gone: the script
            // "05:R" has to come back as "5:R".
            EXPECT_EQ(std::to_string(c.number) + ":R", Pressed(keysLine.keys)) << script;
        } else {
            // Each message quotes the value its own option received: for "0" the first names '0'
            // and the second the whole script '0:R'. An empty text still shows its quotes, '' and
            // ':R'.
            EXPECT_EQ("bad count '" + frames + "' for --frames: a whole number, 1 to 100000", framesError);
            EXPECT_EQ("bad key script '" + script + "' for --keys: FRAME:KEY,... with FRAME from 1", keysError);
            // A refused script must leave no press behind in the line.
            EXPECT_TRUE(keysLine.keys.empty()) << script;
        }
    }
}

TEST(CommandLineParseTest, EachBadFormIsNamedInOneLine) {
    // These endings are shared by many rows and begin with a space, since each row puts the quoted
    // value in front: "bad size '800'" and then this text. The match is exact, so a change of
    // wording in the reader has to be made here too.
    const std::string badSize = " for --size: WIDTHxHEIGHT, each 64 to 16384";
    const std::string badFrames = " for --frames: a whole number, 1 to 100000";
    const std::string badKeys = " for --keys: FRAME:KEY,... with FRAME from 1";
    // Some rows fix distinctions that are easy to lose. "--bogus=1" is named without its value. A
    // bare "--size" needs a value, while "--size=" has an empty one and is a bad size. "--version
    // --bogus" still fails, so an action does not end the reading. Key letters may be in either
    // case, but "f1" is refused where "F1" is accepted.
    const struct {
        bool snapshot;  // the tool's command line, else the program's
        std::vector<const char*> args;
        std::string error;
    } cases[] = {
        // Either program: the options they share and the reader's own checks.
        {false, {"--bogus"}, "unknown option '--bogus'"},
        {false, {"--bogus=1"}, "unknown option '--bogus'"},
        {true, {"--bogus", "1"}, "unknown option '--bogus'"},
        {false, {"-x"}, "unknown option '-x'"},
        {false, {"-"}, "unknown option '-'"},
        {false, {"extra"}, "unexpected argument 'extra'"},
        {true, {"--frames", "2", "extra"}, "unexpected argument 'extra'"},
        {false, {""}, "unexpected argument ''"},
        {false, {"--help=me"}, "option '--help' takes no value"},
        {true, {"--panel=on"}, "option '--panel' takes no value"},
        {false, {"--size"}, "option '--size' needs a value"},
        {true, {"--size"}, "option '--size' needs a value"},
        {false, {"--shader"}, "option '--shader' needs a value"},
        {false, {"--set"}, "option '--set' needs a value"},
        {false, {"--shader="}, "option '--shader' needs a file name"},
        {true, {"--shader", ""}, "option '--shader' needs a file name"},
        {false, {"--size", "63x600"}, "bad size '63x600'" + badSize},
        {false, {"--size=800x16385"}, "bad size '800x16385'" + badSize},
        {true, {"--size=800x16385"}, "bad size '800x16385'" + badSize},
        {false, {"--size="}, "bad size ''" + badSize},
        {false, {"--size", "800"}, "bad size '800'" + badSize},
        {true, {"--size", "800"}, "bad size '800'" + badSize},
        {false, {"--size", "x600"}, "bad size 'x600'" + badSize},
        {false, {"--size", "800x"}, "bad size '800x'" + badSize},
        {false, {"--size", "+800x600"}, "bad size '+800x600'" + badSize},
        {false, {"--size", "800x-600"}, "bad size '800x-600'" + badSize},
        {false, {"--size", "800 x600"}, "bad size '800 x600'" + badSize},
        {false, {"--size", "800X600"}, "bad size '800X600'" + badSize},
        {false, {"--size", "800x600x2"}, "bad size '800x600x2'" + badSize},
        {false, {"--size", "0x0"}, "bad size '0x0'" + badSize},
        {false, {"--size", "99999999999999999999x600"}, "bad size '99999999999999999999x600'" + badSize},
        {false, {"--size", "8e2x600"}, "bad size '8e2x600'" + badSize},
        {false, {"--set", "lights=9"}, "bad value for lights: it takes 1..8"},
        {true, {"--set", "lights=9"}, "bad value for lights: it takes 1..8"},
        {false, {"--set=light2.diffuse=1,2,3"}, "bad value for light2.diffuse: it takes R,G,B each 0..1"},
        {false, {"--set", "shine=on"}, "unknown setting 'shine' (Orvanel --list-settings names them all)"},
        {false, {"--version", "--bogus"}, "unknown option '--bogus'"},
        // Only the program's.
        {false, {"--frames", "3"}, "unknown option '--frames'"},
        {false, {"--keys", "1:P"}, "unknown option '--keys'"},
        {false, {"--out", "a.png"}, "unknown option '--out'"},
        // Only the tool's.
        {true, {"--list-settings"}, "unknown option '--list-settings'"},
        {true, {"--frames"}, "option '--frames' needs a value"},
        {true, {"--frames", "0"}, "bad count '0'" + badFrames},
        {true, {"--frames", "abc"}, "bad count 'abc'" + badFrames},
        {true, {"--frames", ""}, "bad count ''" + badFrames},
        {true, {"--frames", "-1"}, "bad count '-1'" + badFrames},
        {true, {"--frames", "+3"}, "bad count '+3'" + badFrames},
        {true, {"--frames", "3 "}, "bad count '3 '" + badFrames},
        {true, {"--frames", "2.5"}, "bad count '2.5'" + badFrames},
        {true, {"--frames", "0x10"}, "bad count '0x10'" + badFrames},
        {true, {"--frames", "100001"}, "bad count '100001'" + badFrames},
        {true, {"--frames=99999999999999999999"}, "bad count '99999999999999999999'" + badFrames},
        {true, {"--keys"}, "option '--keys' needs a value"},
        {true, {"--keys", "P"}, "bad key script 'P'" + badKeys},
        {true, {"--keys", "5:?"}, "bad key script '5:?'" + badKeys},
        {true, {"--keys", "5:X"}, "bad key script '5:X'" + badKeys},
        {true, {"--keys", "5:f1"}, "bad key script '5:f1'" + badKeys},
        {true, {"--keys", "5: R"}, "bad key script '5: R'" + badKeys},
        {true, {"--keys", "5:"}, "bad key script '5:'" + badKeys},
        {true, {"--keys", ""}, "bad key script ''" + badKeys},
        {true, {"--keys", "1:P,"}, "bad key script '1:P,'" + badKeys},
        {true, {"--keys", ",1:P"}, "bad key script ',1:P'" + badKeys},
        {true, {"--keys", "1:P,,2:S"}, "bad key script '1:P,,2:S'" + badKeys},
        {true, {"--keys", "1:P:S"}, "bad key script '1:P:S'" + badKeys},
        {true, {"--keys", "100001:P"}, "bad key script '100001:P'" + badKeys},
        {true, {"--out"}, "option '--out' needs a value"},
        {true, {"--out="}, "option '--out' needs a file name"},
    };
    for (const auto& c : cases) {
        // The label begins with the name of the program being tried, because the same arguments
        // can appear in a row for each of them.
        const std::string name = (c.snapshot ? "orvanel-snapshot " : "Orvanel ") + Joined(c.args);
        const std::vector<const char*> argv = Argv(c.args);
        const int argc = static_cast<int>(argv.size());
        // Declared outside the branches, so the one comparison after them serves whichever reader
        // ran.
        std::string error;
        if (c.snapshot) {
            SnapshotCommandLine line;
            EXPECT_FALSE(ParseSnapshotCommandLine(argc, argv.data(), &line, &error)) << name;
        } else {
            CommandLine line;
            EXPECT_FALSE(ParseCommandLine(argc, argv.data(), &line, &error)) << name;
        }
        EXPECT_EQ(c.error, error) << name;
    }
}

// The line the panel copies, read by the program, starts the same run: the
// same shape, and settings that store every value as it was.
TEST(CommandLineParseTest, TheCopiedLineReadsBackAsTheSameRun) {
    // The settings are read from and written to the shared scene, so the test first puts it at its
    // start values; otherwise the copied line would depend on what ran before.
    SetStartValues(theScene);
    std::string error;
    // Values such as 0.05, 12.3 and 0.7 have no exact binary form, so the copied text must carry
    // enough digits to give back the very same number.
    for (const char* set : {"paused=on", "light1.attenuated=on", "light1.attenuation=1,0.05,0", "lights=2",
                            "light2.spot=on", "light2.cutoff=30", "ring.exponent=12.3", "angle=0.7"}) {
        ASSERT_TRUE(ApplyAssignment(set, &error)) << error;
    }
    const Setting& diffuse = *FindSetting("light2.diffuse");
    SettingValue fromPanel;  // what a float field of the panel hands over
    fromPanel.v[0] = 0.1f;
    fromPanel.v[1] = 0.7f;
    fromPanel.v[2] = 1.0f;
    // Set directly instead of through an assignment's text: a float nearest to 0.1 need not equal
    // what reading "0.1" would store, and the copied line has to keep that difference.
    ChangeSetting(diffuse, fromPanel);
    std::vector<SettingValue> stored;
    for (const Setting& setting : SettingsTable()) {
        // Taken in the table's order, so that index i here and in the comparison at the end means
        // the same setting.
        stored.push_back(CurrentValue(setting));
    }
    // The shader file is left at its default, which the check after parsing compares with a fresh
    // RunShape.
    RunShape shape;
    shape.width = 900;
    shape.height = 640;
    shape.panel = true;
    // Only the shape is passed in; the settings come from the scene as it stands, so this call has
    // to precede the reset below.
    const std::string copied = CommandLineFor(shape);

    const std::vector<std::string> args = ArgumentsOfCommandLine(copied);
    ASSERT_FALSE(args.empty()) << copied;
    // The split line already starts with the program's name, so Argv, which would add another, is
    // not used. The pointers lead into args, which stays unchanged until the line is read.
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    ASSERT_EQ("Orvanel", args[0]);
    CommandLine line;
    ASSERT_TRUE(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &line, &error)) << copied << ": " << error;
    EXPECT_EQ(900, line.width);
    EXPECT_EQ(640, line.height);
    EXPECT_TRUE(line.panel);
    EXPECT_EQ(RunShape().shaderFile, line.shaderFile);

    // Without this reset the scene would still hold the stored values, and the comparison would
    // pass even if the copied line had lost every setting.
    SetStartValues(theScene);
    for (const Assignment& assignment : line.assignments) {
        ChangeSetting(*assignment.setting, assignment.value);
    }
    // Goes through the whole table, not just the settings changed above, so a setting that the
    // line leaves out must really have been at its start value.
    for (std::size_t i = 0; i < SettingsTable().size(); i++) {
        const Setting& setting = SettingsTable()[i];
        // All three components are compared, exactly and without a tolerance, since a value that
        // is merely close would make the copied run a different one.
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(stored[i].v[k], CurrentValue(setting).v[k]) << setting.name << " from " << copied;
        }
    }
    // Copying again from the restored scene must give the same text, so repeated copying and
    // starting does not drift.
    EXPECT_EQ(copied, CommandLineFor(shape));
    // Leaves the shared scene at its start values for whatever test runs next in this process.
    SetStartValues(theScene);
}
