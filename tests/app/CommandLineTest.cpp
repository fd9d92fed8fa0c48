// The command line of the built program: what each argument list prints
// and how it ends, the options that shape the window, and --set, whose
// states the snapshot tool pictures exactly as keys reach them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "lab/Png.h"
#include "tests/support/OrvanelProcess.h"
#include "tests/support/SnapshotRun.h"

namespace {

// One limit for every wait on a started process here: its exit, its window, a picture that fits,
// or its end after Escape. RunSnapshot is given none.
const double kTimeout = 30.0;

// The newline itself is dropped, so a caller that compares whole lines puts it back. Text without
// a newline comes back entire, because find then gives npos and substr takes all there is; empty
// text gives an empty string, which is how a silent stream matches "" in the tables.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Counts newlines, not pieces of text: "a\nb\n" gives 2 and "a\nb" only 1, so a last line that is
// not ended does not count.
size_t LineCount(const std::string& text) {
    size_t lines = 0;
    for (char c : text) {
        lines += c == '\n';
    }
    return lines;
}

// The second and last line of each usage error of the program. It ends in a newline because it is
// compared with the very end of standard error.
const char kTry[] = "Try 'Orvanel --help'.\n";

}  // namespace

TEST(CommandLineTest, ArgumentListsThatOpenNoWindow) {
    // One row is one run of the program. The two size rows with a number just past a limit, 63 and
    // 16385, hold the range 64 to 16384 at both its ends. The rows with --help=me, --shader= and a
    // bare --shader keep apart a value not wanted, an empty value and a missing one, each with its
    // own message.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* out;  // the first line of standard output
        const char* err;  // the first line of standard error
    } cases[] = {
        {{"--help"}, 0,
         "Usage: Orvanel [--panel] [--shader FILE] [--size WxH] [--preset NAME] [--set NAME=VALUE]... "
         "[--list-settings] [--list-presets] [--help] [--version]",
         ""},
        {{"--version"}, 0, "Orvanel 1.1.0", ""},
        {{"--list-settings"}, 0, "shading\tchoice\tphong|flat|gouraud\tgouraud", ""},
        {{"--set", "lights=3", "--list-settings"}, 0, "shading\tchoice\tphong|flat|gouraud\tgouraud", ""},
        {{"--list-presets"}, 0,
         "gouraud-vs-phong\tGouraud beside Phong on a coarse mesh, lit by a spot, the divider through the red "
         "sphere: per vertex, on the left, the spot's bright disc falls between the vertices and is gone; per "
         "pixel, on the right, it shows.",
         ""},
        {{"--preset", "nope"}, 2, "",
         "Orvanel: unknown preset 'nope' (the presets: gouraud-vs-phong, reflection-vs-halfway, "
         "local-vs-infinite-viewer, three-attenuated-lights, directional-light, ambient-alone, diffuse-alone, "
         "specular-alone, spot-on-one-quad, cube-face-vs-smooth-normals, local-viewer-turning, "
         "flat-vs-gouraud-vs-phong)"},
        {{"--bogus"}, 2, "", "Orvanel: unknown option '--bogus'"},
        {{"-x"}, 2, "", "Orvanel: unknown option '-x'"},
        {{"extra"}, 2, "", "Orvanel: unexpected argument 'extra'"},
        {{"--help=me"}, 2, "", "Orvanel: option '--help' takes no value"},
        {{"--size"}, 2, "", "Orvanel: option '--size' needs a value"},
        {{"--shader"}, 2, "", "Orvanel: option '--shader' needs a value"},
        {{"--shader="}, 2, "", "Orvanel: option '--shader' needs a file name"},
        {{"--size", "63x600"}, 2, "", "Orvanel: bad size '63x600' for --size: WIDTHxHEIGHT, each 64 to 16384"},
        {{"--size=800x16385"}, 2, "", "Orvanel: bad size '800x16385' for --size: WIDTHxHEIGHT, each 64 to 16384"},
        {{"--size", "800"}, 2, "", "Orvanel: bad size '800' for --size: WIDTHxHEIGHT, each 64 to 16384"},
        {{"--size", "+800x600"}, 2, "", "Orvanel: bad size '+800x600' for --size: WIDTHxHEIGHT, each 64 to 16384"},
        {{"--set"}, 2, "", "Orvanel: option '--set' needs a value"},
        {{"--set", "lights=9"}, 2, "", "Orvanel: bad value for lights: it takes 1..8"},
        {{"--set=light2.diffuse=1,2,3"}, 2, "", "Orvanel: bad value for light2.diffuse: it takes R,G,B each 0..1"},
        {{"--set", "shine=on"}, 2, "", "Orvanel: unknown setting 'shine' (Orvanel --list-settings names them all)"},
        // A bad argument anywhere wins over one that would only print.
        {{"--version", "--bogus"}, 2, "", "Orvanel: unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        // The argument list joined with spaces labels each failure, since the loop would otherwise
        // not tell which row it was in.
        std::string name;
        for (const std::string& a : c.args) {
            name += a + " ";
        }
        RunOptions options;
        options.args = c.args;
        // No shader file is asked for, as none of these argument lists should get as far as
        // drawing.
        options.shaderFile = ShaderFile::kNone;
        auto program = OrvanelProcess::Start(options);
        ASSERT_NE(program, nullptr);
        // No row expects -1, so a status that was never filled in cannot pass for a real one.
        int status = -1;
        // An ASSERT leaves the whole test, so a program that hangs stops the rows after it as
        // well; the EXPECT checks below let the remaining rows run.
        ASSERT_TRUE(program->WaitForExit(kTimeout, &status)) << name;
        EXPECT_EQ(c.status, status) << name;
        EXPECT_EQ(c.out, FirstLine(program->Stdout())) << name;
        EXPECT_EQ(c.err, FirstLine(program->Stderr())) << name;
        // For a usage error the first line is not enough: standard error must be the message, a
        // newline and kTry, with nothing after. For --bogus that is "Orvanel: unknown option
        // '--bogus'", then "Try 'Orvanel --help'.". Standard output must stay empty, so a row such
        // as --version --bogus shows that the version was not printed before the error was found.
        if (c.status == 2) {
            EXPECT_EQ(FirstLine(program->Stderr()) + "\n" + kTry, program->Stderr()) << name;
            EXPECT_EQ("", program->Stdout()) << name;
        }
    }
}

// The tool reads its options with the program's reader (each form is in
// CommandLineParseTest); here what a user sees: a usage error ends it with
// status 1, the line that names what is wrong and the usage line, and
// nothing drawn.
TEST(CommandLineTest, TheSnapshotToolEndsAUsageErrorWithItsUsageLine) {
    // The tool repeats its full synopsis after the message, where the program only points to
    // --help. This one begins with a small "usage:", while the tool's --help begins with "Usage:".
    const char kUsage[] =
        "usage: orvanel-snapshot [--keys FRAME:KEY,...] [--frames N] [--panel] [--shader FILE] [--size WxH] "
        "[--preset NAME] [--set NAME=VALUE]... [--out FILE.png] [--help]\n";
    // There is no status column, since each row must end with 1. The number 4294967297 is 2^32 +
    // 1: cut to 32 bits it would become 1, a good count and a good frame, so those rows fail if
    // the reader lets a number wrap around.
    const struct {
        std::vector<std::string> args;
        const char* err;  // the first line of standard error
    } cases[] = {
        {{"--frames", "0"}, "orvanel-snapshot: bad count '0' for --frames: a whole number, 1 to 100000"},
        {{"--frames", "abc"}, "orvanel-snapshot: bad count 'abc' for --frames: a whole number, 1 to 100000"},
        {{"--frames=4294967297"}, "orvanel-snapshot: bad count '4294967297' for --frames: a whole number, 1 to 100000"},
        {{"--size=800"}, "orvanel-snapshot: bad size '800' for --size: WIDTHxHEIGHT, each 64 to 16384"},
        {{"--keys", "0:P"}, "orvanel-snapshot: bad key script '0:P' for --keys: FRAME:KEY,... with FRAME from 1"},
        {{"--keys", "5:?"}, "orvanel-snapshot: bad key script '5:?' for --keys: FRAME:KEY,... with FRAME from 1"},
        {{"--keys", "4294967297:P"},
         "orvanel-snapshot: bad key script '4294967297:P' for --keys: FRAME:KEY,... with FRAME from 1"},
        // A frame is read as --frames reads its count: no sign.
        {{"--keys", "+5:R"}, "orvanel-snapshot: bad key script '+5:R' for --keys: FRAME:KEY,... with FRAME from 1"},
        {{"--set", "lights=9"}, "orvanel-snapshot: bad value for lights: it takes 1..8"},
        {{"--out"}, "orvanel-snapshot: option '--out' needs a value"},
        {{"--help=me"}, "orvanel-snapshot: option '--help' takes no value"},
    };
    for (const auto& c : cases) {
        RunOptions options;
        // The same process helper runs the snapshot tool once its executable is put in place of
        // the program's.
        options.executable = SnapshotExecutable();
        options.args = c.args;
        auto tool = OrvanelProcess::Start(options);
        ASSERT_NE(tool, nullptr);
        int status = -1;
        // The expected message serves as the label, as it differs from row to row.
        ASSERT_TRUE(tool->WaitForExit(kTimeout, &status)) << c.err;
        EXPECT_EQ(1, status) << c.err;
        // All of standard error is compared, so a second complaint or a missing usage line fails
        // too.
        EXPECT_EQ(std::string(c.err) + "\n" + kUsage, tool->Stderr());
        EXPECT_EQ("", tool->Stdout()) << c.err;
    }
    // The forms after '=' draw as the others do.
    RgbImage image;
    // One run takes four options in their '=' form. In --set=paused=on only the first '=' parts
    // the option from its value; the second belongs to NAME=VALUE. The size differs from the
    // 800x600 start on both sides, so the two checks below can only hold if --size= was really
    // read.
    ASSERT_TRUE(RunSnapshot({"--size=96x64", "--frames=2", "--keys=1:P", "--set=paused=on"}, &image));
    EXPECT_EQ(96, image.width);
    EXPECT_EQ(64, image.height);
}

// The whole of what --help prints, option by option from the table.
TEST(CommandLineTest, HelpPrintsTheUsageOfEveryOption) {
    RunOptions options;
    options.args = {"--help"};
    options.shaderFile = ShaderFile::kNone;
    auto program = OrvanelProcess::Start(options);
    ASSERT_NE(program, nullptr);
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
    // The text is compared to the last character, so a new or reworded option has to be changed
    // here in the synopsis and in its own line.
    EXPECT_EQ("Usage: Orvanel [--panel] [--shader FILE] [--size WxH] [--preset NAME] [--set NAME=VALUE]... "
              "[--list-settings] [--list-presets] [--help] [--version]\n"
              "Phong lighting with programmable shaders: a light circling six spheres.\n"
              "\n"
              "  --panel             show the lighting lab's panel from the start (F1 shows and hides it)\n"
              "  --shader FILE       read the code-block shader file FILE instead of DurEdodu.glsl\n"
              "  --size WxH          the window's size, each side 64 to 16384 (800x600)\n"
              "  --preset NAME       start in a lesson's state, before any --set\n"
              "  --set NAME=VALUE    start with one setting changed; may be repeated\n"
              "  --list-settings     print every setting as NAME, TYPE, RANGE and START VALUE\n"
              "  --list-presets      print every lesson as NAME and what it shows\n"
              "  --help              print this and exit\n"
              "  --version           print the version and exit\n"
              "\n"
              "With no option it starts as it always has; the keys are listed when it starts,\n"
              "and F1 shows the panel, F12 saves the picture.\n",
              program->Stdout());
    EXPECT_EQ("", program->Stderr());
}

// The tool's --help as the program's: its usage on standard output, a line
// for every option its synopsis names, status 0 and nothing drawn.
TEST(CommandLineTest, TheSnapshotToolsHelpNamesEachOfItsOptions) {
    RunOptions options;
    options.executable = SnapshotExecutable();
    // --out stands beside --help so that a tool which went on to draw would leave a file to be
    // found at the end.
    options.args = {"--help", "--out", "shot.png"};
    auto tool = OrvanelProcess::Start(options);
    ASSERT_NE(tool, nullptr);
    int status = -1;
    ASSERT_TRUE(tool->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ("", tool->Stderr());
    const std::string out = tool->Stdout();
    const std::string synopsis = FirstLine(out);
    // rfind with position 0 can match only at the very start, so this asks whether the synopsis
    // begins with the text. It is an ASSERT because the loop below reads option names out of this
    // line.
    ASSERT_EQ(0u, synopsis.rfind("Usage: orvanel-snapshot [--keys FRAME:KEY,...] [--frames N] ", 0)) << out;
    int named = 0;
    // Goes from one "[--" to the next; starting the search at + 1 keeps it from finding the same
    // bracket again.
    for (std::size_t at = synopsis.find("[--"); at != std::string::npos; at = synopsis.find("[--", at + 1)) {
        // The name runs from after the bracket to the first space or closing bracket. In "[--keys
        // FRAME:KEY,...]" the space is 7 past the bracket, so 7 - 1 = 6 characters are kept,
        // "--keys"; in "[--panel]" the bracket is 8 past and gives "--panel".
        const std::string option = synopsis.substr(at + 1, synopsis.find_first_of(" ]", at) - at - 1);
        // The newline and two spaces before the name tie the match to the start of a help line,
        // never to the synopsis, and the space after it stops a longer name that begins alike from
        // counting.
        EXPECT_NE(std::string::npos, out.find("\n  " + option + " ")) << option << " has no line:\n" << out;
        named++;
    }
    // Guards the loop itself: had it found no option, the checks inside would have passed by never
    // running. The nine are keys, frames, panel, shader, size, preset, set, out and help.
    EXPECT_EQ(9, named) << synopsis;
    EXPECT_FALSE(std::ifstream(tool->WorkDir() + "/shot.png").good()) << "--help draws nothing";
}

TEST(CommandLineTest, ListSettingsGivesEveryNameWithItsTypeRangeAndStartValue) {
    RunOptions options;
    options.args = {"--list-settings"};
    auto program = OrvanelProcess::Start(options);
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
    // Each setting takes one line, so the count below is a sum: 16 + 7 + 8 x 10 + 2 + 6 x 2 + 3 +
    // 3 + 1 + 9 = 133. A new setting changes it, and one added to the lights changes it by 8.
    const std::string out = program->Stdout();
    // 16 settings of the scene, 7 of its shape and model, 10 for each of 8
    // lights, 2 of the ring, 2 colours of each of its 6 spheres, 3 to
    // explain, 3 of the lighting space, 1 of the window, 9 of the camera.
    EXPECT_EQ(133u, LineCount(out));
    // A sample of each type of setting. The tabs fix the borders between name, type, range and
    // start value, and the newline closes the start value, so a start of 1 does not match 10 or
    // 1.5. The line for model ends in a tab and a newline because its start value is empty.
    for (const char* line : {"lights\tinteger\t1..8\t1\n", "light1.diffuse\tcolor\tR,G,B each 0..1\t1,1,1\n",
                             "light3.cutoff\treal\t0..90\t90\n", "camera\tchoice\torbit|top\ttop\n", "camera.pitch\treal\t-89..89\t30\n",
                             "light8.attenuation\ttriple\tX,Y,Z each 0..1000\t1,0,0\n",
                             "ring.exponent\treal\t1..256\t50\n", "step\treal\t0..0.1\t0.02\n",
                             "probe\tpoint\toff|X,Y each 0..16384|@X,Y each -16384..16384\toff\n",
                             "compare\tchoice\tshading|halfway|localviewer|flat|off\toff\n",
                             "global.ambient\tcolor\tR,G,B each 0..1\t0.2,0.2,0.2\n",
                             "sphere2.diffuse\tcolor\tR,G,B each 0..1\t0.5,0.5,0\n",
                             "lighting.space\tchoice\tlinear|display\tdisplay\n",
                             "exposure\treal\t0.0625..16\t1\n", "clipping\tswitch\ton|off\toff\n",
                             "window.scale\tswitch\tauto|1\t1\n",
                             "shape\tchoice\tplane|cube|cylinder|torus|sphere|model|ring\tring\n",
                             "model.normals\tchoice\tface|smooth\tsmooth\n",
                             "model\ttext\ta line of UTF-8 text (empty for none)\t\n",
                             "shape.slices\tinteger\t1..256\t16\n", "floor\tswitch\ton|off\toff\n",
                             "wireframe.overlay\tswitch\ton|off\toff\n"}) {
        EXPECT_NE(std::string::npos, out.find(line)) << line;
    }
}

TEST(CommandLineTest, SizeShapesTheWindowAndShaderNamesTheFile) {
    {
        RunOptions options;
        options.args = {"--size", "1024x700"};
        auto program = OrvanelProcess::Start(options);
        // The window has to be there before its size can be asked; what the program wrote to
        // standard error explains a failure.
        ASSERT_TRUE(program->WaitForWindow(kTimeout)) << program->Stderr();
        int width = 0, height = 0;
        ASSERT_TRUE(program->WindowSize(&width, &height));
        EXPECT_EQ(1024, width);
        EXPECT_EQ(700, height);
        EXPECT_TRUE(program->EndsOnEscape(kTimeout));
        // Looked at after the program has ended, so that a message written while closing counts as
        // well.
        EXPECT_EQ("", program->Stderr());
    }
    {
        // The file given is read, whatever lies in the working directory.
        RunOptions options;
        // Without a shader file supplied by the helper, the sphere looked for below can only come
        // from the file named by --shader.
        options.shaderFile = ShaderFile::kNone;
        options.args = {"--shader", ProgramShaderFile()};
        auto program = OrvanelProcess::Start(options);
        ASSERT_TRUE(program->WaitForWindow(kTimeout)) << program->Stderr();
        Image image;
        // Waits for a picture that fits, since the first ones may come before the scene is drawn.
        // The width test keeps the lambda from reading a pixel of an empty image. The point 136 to
        // the right of the middle is (536, 300) in an 800 x 600 window, inside the red sphere, and
        // its red must be over 60.
        EXPECT_TRUE(program->GrabWhen(
            [](const Image& i) { return i.width > 0 && i.At(i.width / 2 + 136, i.height / 2)[0] > 60; }, kTimeout,
            &image))
            << "no red sphere drawn with the shaders of " << ProgramShaderFile();
        ASSERT_TRUE(program->SendKey("Escape"));
        int status = -1;
        ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
        EXPECT_EQ("", program->Stderr());
    }
    {
        RunOptions options;
        // A file that cannot be opened is not a usage error: the window still opens, Escape still
        // ends the program, and the first line of standard error names the path just as it was
        // given.
        options.args = {"--shader", "elsewhere/mine.glsl"};
        auto program = OrvanelProcess::Start(options);
        ASSERT_TRUE(program->WaitForWindow(kTimeout));
        EXPECT_TRUE(program->EndsOnEscape(kTimeout));
        EXPECT_EQ("GlShaderMgr::LoadShaderSource: Failed to open shader source file elsewhere/mine.glsl.",
                  FirstLine(program->Stderr()));
    }
}

TEST(CommandLineTest, SetStatesArePicturedAsTheKeysReachThem) {
    // Twenty frames of motion, as the program adds them up.
    double angle = 0.0;
    // Added step by step because 20 * 0.02 in one product may round to another double than twenty
    // sums do, and the pictures below are compared byte by byte. The 0.02 is the start value of
    // the setting step.
    for (int i = 0; i < 20; i++) {
        angle += 0.02;
    }
    char angleText[40];
    // Seventeen significant digits bring any double back exactly when it is read again; fewer
    // could move the light by a trace. The longest such text has 24 characters, which with
    // "angle=" and the final zero fits in 40.
    std::snprintf(angleText, sizeof angleText, "angle=%.17g", angle);
    // Each row gives one state twice, as settings and as keys. In the first two, R at frame 1
    // pauses before the light has moved, to match paused=on at the start angle. In the third, R
    // comes at frame 21, after twenty steps of motion, so the angle must equal the sum made above.
    // M is pressed twice to reach the mesh of 8 by 8.
    const struct {
        std::vector<std::string> sets;
        const char* frames;
        const char* keys;
    } cases[] = {
        {{"paused=on", "shading=phong", "specular=off"}, "3", "1:R,1:P,1:S"},
        {{"paused=on", "wireframe=on", "light1.directional=on", "mesh.slices=8", "mesh.stacks=8"}, "3",
         "1:R,1:W,1:L,1:M,1:M"},
        {{angleText, "paused=on", "localviewer=off", "ambient=off"}, "22", "1:V,1:A,21:R"},
    };
    for (const auto& c : cases) {
        // Three frames do for every row, even where the keys need 22: each list of settings holds
        // paused=on, so the angle stays as it was set.
        std::vector<std::string> withSets = {"--frames", "3"};
        for (const std::string& set : c.sets) {
            // --set takes a single NAME=VALUE, so the option is repeated before each setting.
            withSets.insert(withSets.end(), {"--set", set});
        }
        RgbImage bySets, byKeys;
        ASSERT_TRUE(RunSnapshot(withSets, &bySets)) << c.keys;
        ASSERT_TRUE(RunSnapshot({"--frames", c.frames, "--keys", c.keys}, &byKeys)) << c.keys;
        // Two empty pictures would be equal, and the comparison below would then prove nothing.
        ASSERT_FALSE(bySets.rgb.empty());
        // Every byte must match, with no tolerance, so a setting that only comes close to what its
        // key does is found out.
        EXPECT_TRUE(bySets.rgb == byKeys.rgb) << "the state of --set differs from the keys " << c.keys;
    }
}

// The colours beyond the keys reach the picture: the first sphere of the
// ring, red at the start, made blue, and the global ambient light alone,
// made white, lighting the spheres' dark sides more.
TEST(CommandLineTest, TheMaterialsAndTheGlobalAmbientReachThePicture) {
    // The light is paused so that the pictures differ by their settings alone and not by its place
    // on the circle.
    const std::vector<std::string> start = {"--frames", "2", "--set", "paused=on"};
    RgbImage plain, blue, dim, bright;
    ASSERT_TRUE(RunSnapshot(start, &plain));
    std::vector<std::string> args = start;
    // Ambient and diffuse are changed together, for either one left red would mix with the blue at
    // the point measured.
    args.insert(args.end(), {"--set", "sphere1.ambient=0,0,0.5", "--set", "sphere1.diffuse=0,0,0.5"});
    ASSERT_TRUE(RunSnapshot(args, &blue));
    // The red sphere's middle, at (2.5, 0) of the 800 x 600 view.
    const std::uint8_t* before = &plain.rgb[3 * (300 * 800 + 536)];
    const std::uint8_t* after = &blue.rgb[3 * (300 * 800 + 536)];
    // The bytes are widened to int before 20 is added, so the margin cannot wrap past 255.
    EXPECT_GT(before[0], before[2] + 20);
    EXPECT_GT(after[2], after[0] + 20);
    // With emissive, diffuse and specular off, only ambient light is left to brighten the sphere.
    const std::vector<std::string> ambientOnly = {"--frames", "2", "--set", "paused=on", "--set", "emissive=off",
                                                  "--set", "diffuse=off", "--set", "specular=off"};
    ASSERT_TRUE(RunSnapshot(ambientOnly, &dim));
    // Starts again from the ambient list, which drops the blue of before: the sphere is red here,
    // and so its red byte is the one compared.
    args = ambientOnly;
    args.insert(args.end(), {"--set", "global.ambient=1,1,1"});
    ASSERT_TRUE(RunSnapshot(args, &bright));
    // The global ambient goes from its start of 0.2 to 1 in each colour, and the red must rise by
    // more than 40 of 255.
    EXPECT_GT(bright.rgb[3 * (300 * 800 + 536)], dim.rgb[3 * (300 * 800 + 536)] + 40);
}
