// A loaded model as the program shows it, judged by what its picture must
// show: a box written in each format stands where the centring and the
// scaling put it, whatever its place and size in the file; a refused file
// leaves the picture as it was and is named in one line; flat shading and
// the overlay work on the model as on the other shapes; a model of
// Debian's assimp-testmodels shows centred; and a save over the file in a
// running program shows the new model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ModelFiles.h"
#include "tests/support/SnapshotRun.h"
#include "tests/support/StartPaused.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Wait.h"

namespace {

const double kTimeout = 30.0;  // a load and a frame on a software driver, on a loaded machine

// A picture as rows of RGB from the top, the tool's or the window's.
struct Picture {
    int width = 0, height = 0;
    const unsigned char* rgb = nullptr;

    explicit Picture(const RgbImage& image) : width(image.width), height(image.height), rgb(image.rgb.data()) {}
    explicit Picture(const Image& image) : width(image.width), height(image.height), rgb(image.rgb.data()) {}

    const unsigned char* At(int x, int y) const { return &rgb[3 * (static_cast<std::size_t>(y) * width + x)]; }
    int Red(int x, int y) const { return At(x, y)[0]; }
    // The first ring sphere's red, which the model wears.
    bool IsRed(int x, int y) const {
        const unsigned char* p = At(x, y);
        return p[0] > 20 && p[0] > p[1] + 15 && p[0] > p[2] + 15;
    }
    // The scene's square of half-size 5.5 fills the shorter side, its
    // origin at the centre.
    double Unit() const { return std::min(width, height) / 11.0; }
    int ColumnOf(double x) const { return static_cast<int>(std::lround(width / 2.0 + x * Unit() - 0.5)); }
    int RowOf(double y) const { return static_cast<int>(std::lround(height / 2.0 - y * Unit() - 0.5)); }
};

struct Bounds {
    int pixels = 0;
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

Bounds RedBounds(const Picture& p) {
    Bounds b;
    for (int y = 0; y < p.height; y++) {
        for (int x = 0; x < p.width; x++) {
            if (p.IsRed(x, y)) {
                b.pixels++;
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
        }
    }
    return b;
}

// Where a box of these extents stands seen from above: centred on the
// origin, scaled so that its half diagonal is the large sphere's radius.
struct Silhouette {
    double halfX, halfY;
};
Silhouette SilhouetteOf(const BoxCorners& box) {
    const double ex = box.max[0] - box.min[0], ey = box.max[1] - box.min[1], ez = box.max[2] - box.min[2];
    const double scale = 2.5 / (std::sqrt(ex * ex + ey * ey + ez * ez) / 2);
    return {ex * scale / 2, ey * scale / 2};
}

// The red is one rectangle, the silhouette's, to within the pixel its
// edges fall in.
::testing::AssertionResult ShowsSilhouette(const Picture& p, const Silhouette& s) {
    const Bounds b = RedBounds(p);
    const int left = p.ColumnOf(-s.halfX), right = p.ColumnOf(s.halfX);
    const int top = p.RowOf(s.halfY), bottom = p.RowOf(-s.halfY);
    // Filled, within a pixel's row or column more or less at each edge.
    const int area = (right - left + 1) * (bottom - top + 1);
    const int least = (right - left - 1) * (bottom - top - 1), most = (right - left + 3) * (bottom - top + 3);
    if (std::abs(b.left - left) > 2 || std::abs(b.right - right) > 2 || std::abs(b.top - top) > 2 ||
        std::abs(b.bottom - bottom) > 2 || b.pixels < least || b.pixels > most) {
        return ::testing::AssertionFailure() << "red from " << b.left << "," << b.top << " to " << b.right << ","
                                             << b.bottom << " (" << b.pixels << " pixels), not from " << left << ","
                                             << top << " to " << right << "," << bottom << " (" << area << ")";
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> Frame(const std::vector<std::string>& settings) {
    std::vector<std::string> args = {"--frames", "2", "--size", "800x600", "--set", "paused=on", "--set", "angle=0"};
    for (const std::string& s : settings) {
        args.insert(args.end(), {"--set", s});
    }
    return args;
}

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// A box off the origin and of its own size: 4 x 2 x 1 from (10, -3, 0).
const BoxCorners kWideBox = {{10, -3, 0}, {14, -1, 1}};
// Another, for a save over the first: 1 x 3 x 1 from the origin.
const BoxCorners kTallBox = {{0, 0, 0}, {1, 3, 1}};

class ModelProgramTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) { return WriteFileIn(folder, name, bytes); }
    // How most editors save: a new file, renamed over the old one.
    void SaveOver(const std::string& path, const std::string& bytes) {
        Write(std::filesystem::u8path(path).filename().u8string() + ".new", bytes);
        ASSERT_EQ(0, std::rename((path + ".new").c_str(), path.c_str()));
    }
    TempFolder folder{"orvanel-model-program"};
};

}  // namespace

// Each format's box, wherever and however large the file has it, stands
// centred with its half diagonal the large sphere's radius; the start's
// line says where it was centred and how it was scaled.
TEST_F(ModelProgramTest, EachFormatsBoxStandsCentredAndScaledToTheScene) {
    for (ModelFormat format : {ModelFormat::kObj, ModelFormat::kPly, ModelFormat::kStl, ModelFormat::kGltf}) {
        const std::string path = Write(std::string("box") + ModelExtension(format), BoxFile(format, kWideBox));
        SCOPED_TRACE(path);
        RgbImage image;
        SnapshotText text;
        ASSERT_TRUE(RunSnapshot(Frame({"model=" + path}), &image, &text)) << text.err;
        EXPECT_TRUE(ShowsSilhouette(Picture(image), SilhouetteOf(kWideBox)));
        EXPECT_NE(std::string::npos, text.out.find("Orvanel: model " + path + ": 12 triangles"));
        EXPECT_NE(std::string::npos,
                  text.out.find("centred on (12, -2, 0.5) and scaled by 1.09109 to fit a sphere of radius 2.5.\n"))
            << text.out;
        EXPECT_EQ("", text.err);
    }
}

// A file that is missing, not a model, empty, over 64 MiB or over 2 million
// triangles is named with why in one line, and the picture is the one
// before it: the model loaded before, or the shape.
TEST_F(ModelProgramTest, ARefusedFileLeavesThePictureAsItWasAndSaysWhyInOneLine) {
    const std::string box = Write("box.obj", BoxFile(ModelFormat::kObj, kWideBox));
    const std::string big = Write("big.stl", "");
    std::filesystem::resize_file(std::filesystem::u8path(big), (64ull << 20) + 1);
    // One polygon of 2 000 003 corners: 2 000 001 triangles in 4 MB.
    std::string corners = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf";
    for (int k = 0; k < 2000003; k++) {
        corners += k % 3 == 0 ? " 1" : k % 3 == 1 ? " 2" : " 3";
    }
    const std::string many = Write("many.obj", corners + "\n");
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {folder.Utf8("missing.obj"), "could not be opened"},
        {Write("words.ply", "These are words, not a model.\n"), "is not a model that can be read"},
        {Write("words.obj", "These are words, not a model.\n"), "has no triangles"},
        {Write("empty.ply", ""), ""},
        {big, "is 67108865 bytes, over the limit of 67108864 bytes (64 MiB); not read."},
        {many, "has 2000001 triangles, over the limit of 2000000; not loaded."},
    };
    for (const std::vector<std::string>& before :
         {std::vector<std::string>{"model=" + box}, std::vector<std::string>{"shape=cube"}}) {
        RgbImage expected;
        ASSERT_TRUE(RunSnapshot(Frame(before), &expected));
        for (const auto& c : cases) {
            SCOPED_TRACE(before[0] + " then " + c.path);
            std::vector<std::string> settings = before;
            settings.push_back("model=" + c.path);
            RgbImage image;
            SnapshotText text;
            ASSERT_TRUE(RunSnapshot(Frame(settings), &image, &text)) << text.err;
            EXPECT_TRUE(image.rgb == expected.rgb) << "the picture changed";
            const std::string start = "LoadModelFile: Model file " + c.path + " ";
            EXPECT_EQ(start, text.err.substr(0, start.size()));
            EXPECT_NE(std::string::npos, text.err.find(c.why)) << text.err;
            EXPECT_EQ(1, Lines(text.err)) << text.err;
        }
    }
}

// With its normals turned across each face (a corner's the direction to
// it), the box's top shades across under Phong and is one colour under
// flat shading; the overlay draws its diagonal over it.
TEST_F(ModelProgramTest, FlatShadingAndTheOverlayWorkOnTheModel) {
    std::string obj = BoxFile(ModelFormat::kObj, {{-1, -1, -1}, {1, 1, 1}});
    std::string withNormals;
    for (int k = 0; k < 8; k++) {
        withNormals += "vn " + std::string(k & 1 ? "1" : "-1") + (k & 2 ? " 1" : " -1") + (k & 4 ? " 1" : " -1") + "\n";
    }
    std::size_t at = 0;
    while ((at = obj.find("f ", at)) != std::string::npos) {
        const std::size_t end = obj.find('\n', at);
        std::string face = "f";
        std::size_t pos = at + 2;
        while (pos < end) {
            const std::size_t space = std::min(obj.find(' ', pos), end);
            const std::string v = obj.substr(pos, space - pos);
            face += " " + v + "//" + v;
            pos = space + 1;
        }
        obj.replace(at, end - at, face);
        at += face.size();
    }
    const std::string path = Write("rounded.obj", obj + withNormals);
    const std::vector<std::string> light = {"model=" + path, "angle=0.6", "light1.directional=on",
                                            "localviewer=off", "specular=off"};
    // The top face's half-size: 1 of the file's 2, scaled by 2.5 / sqrt 3.
    const double half = 2.5 / std::sqrt(3.0);
    const struct {
        const char* setting;
        bool uniform;
    } cases[] = {{"shading=phong", false}, {"shading=gouraud", false}, {"shading=flat", true}};
    for (const auto& c : cases) {
        std::vector<std::string> settings = light;
        settings.push_back(c.setting);
        RgbImage image;
        SnapshotText text;
        ASSERT_TRUE(RunSnapshot(Frame(settings), &image, &text)) << c.setting << text.err;
        const Picture p(image);
        // Off the diagonal of the face's two triangles, where flat shading
        // may change colour.
        int least = 255, most = 0;
        for (double x = -0.8 * half; x <= 0.8 * half; x += 0.1) {
            for (double y = -0.8 * half; y <= 0.8 * half; y += 0.1) {
                if (std::fabs(x - y) < 0.1) {
                    continue;
                }
                ASSERT_TRUE(p.IsRed(p.ColumnOf(x), p.RowOf(y))) << c.setting << " at " << x << "," << y;
                least = std::min(least, p.Red(p.ColumnOf(x), p.RowOf(y)));
                most = std::max(most, p.Red(p.ColumnOf(x), p.RowOf(y)));
            }
        }
        if (c.uniform) {
            EXPECT_LE(most - least, 2) << c.setting;
        } else {
            EXPECT_GT(most - least, 15) << c.setting;
        }
    }
    RgbImage plain, edges;
    ASSERT_TRUE(RunSnapshot(Frame(light), &plain));
    std::vector<std::string> overlaid = light;
    overlaid.push_back("wireframe.overlay=on");
    ASSERT_TRUE(RunSnapshot(Frame(overlaid), &edges));
    const Picture before(plain), after(edges);
    int tried = 0, dark = 0;
    // The top's diagonal from its corner (-1, -1) to (1, 1).
    for (double t = -0.8 * half; t <= 0.8 * half; t += 0.2) {
        const int x = after.ColumnOf(t), y = after.RowOf(t);
        bool met = false;
        for (int dx = -1; dx <= 1; dx++) {
            met = met || after.Red(x + dx, y) < 8;
        }
        EXPECT_TRUE(before.IsRed(x, y)) << t;
        tried++;
        dark += met ? 1 : 0;
    }
    EXPECT_EQ(tried, dark);
}

// The package's box, a unit cube about the origin, shows as a square
// centred in the picture.
TEST_F(ModelProgramTest, APackageModelStandsCentred) {
    const std::string root = ORVANEL_ASSIMP_MODELS;
    if (root.empty() || !std::filesystem::exists(root + "/OBJ/box.obj")) {
        GTEST_SKIP() << "assimp-testmodels is not installed (scripts/install-deps.sh check installs it)";
    }
    RgbImage image;
    SnapshotText text;
    ASSERT_TRUE(RunSnapshot(Frame({"model=" + root + "/OBJ/box.obj"}), &image, &text)) << text.err;
    EXPECT_TRUE(ShowsSilhouette(Picture(image), SilhouetteOf({{-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}})));
}

// A save over the model's file while the program runs shows the new
// model; a save of a file that is refused keeps the model that draws and
// says why once.
TEST_F(ModelProgramTest, ASaveOverTheFileReloadsIt) {
    const std::string path = Write("live.obj", BoxFile(ModelFormat::kObj, kWideBox));
    const auto shows = [](const BoxCorners& box) {
        return [box](const Image& image) { return image.width > 0 && ShowsSilhouette(Picture(image), SilhouetteOf(box)); };
    };
    auto program = StartPaused({"--set", "angle=0", "--set", "model=" + path}, nullptr, ShaderFile::kProgramCopy,
                               [](const Image& image) { return RedBounds(Picture(image)).pixels > 0; });
    ASSERT_NE(nullptr, program);
    Image image;
    ASSERT_TRUE(program->GrabWhen(shows(kWideBox), kTimeout, &image));

    SaveOver(path, BoxFile(ModelFormat::kObj, kTallBox));
    EXPECT_TRUE(program->GrabWhen(shows(kTallBox), kTimeout, &image))
        << ShowsSilhouette(Picture(image), SilhouetteOf(kTallBox)).message();
    EXPECT_TRUE(program->WaitForStdout("Orvanel: model " + path + ": 12 triangles (normals made), centred on (0.5, 1.5, "
                                       "0.5)",
                                       kTimeout));

    SaveOver(path, "Not a model any more.\n");
    const std::string refused = "LoadModelFile: Model file " + path + " has no triangles; not loaded.\n";
    ASSERT_TRUE(WaitUntil([&] { return program->Stderr().find(refused) != std::string::npos; }, kTimeout))
        << program->Stderr();
    ASSERT_TRUE(program->Grab(&image));
    EXPECT_TRUE(ShowsSilhouette(Picture(image), SilhouetteOf(kTallBox)));
    EXPECT_EQ(1, Lines(program->Stderr())) << program->Stderr();
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
}
