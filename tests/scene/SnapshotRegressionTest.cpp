// Rendering regression: the states listed in docs/pictures.txt are drawn
// again with orvanel-snapshot and compared with the committed pictures.
//
// Mesa's llvmpipe draws the same picture bit for bit on one machine, so on
// the machine that made the references every pixel matches. On another CPU
// its vector code may round the last bit of a colour differently, or give a
// pixel on a triangle's edge to the other triangle. The tolerance allows
// that and nothing more: a pixel differs when a channel is off by more than
// 16, at most 0.1 % of the pixels may differ (an 800 x 600 picture has about
// 300 edge pixels per 1 % of its sphere outlines), and the mean difference
// over all channels stays below 0.5. A change of any lighting term, of the
// program, of the mesh or of the light's place moves thousands of pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lab/Png.h"
#include "tests/support/OrvanelProcess.h"

namespace {

struct Picture {
    std::string name, frames, size, keys;
};

std::vector<Picture> Pictures() {
    std::vector<Picture> pictures;
    std::ifstream list(std::string(ORVANEL_SOURCE_DIR) + "/docs/pictures.txt");
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line);
        Picture p;
        if (line.empty() || line[0] == '#' || !(words >> p.name >> p.frames >> p.size >> p.keys)) {
            continue;
        }
        pictures.push_back(p);
    }
    return pictures;
}

// Runs orvanel-snapshot in a fresh working directory; its PNG, read back.
bool Snapshot(const std::vector<std::string>& args, RgbImage* image, int* status, std::string* err) {
    RunOptions options;
    options.executable = SnapshotExecutable();
    options.args = args;
    auto tool = OrvanelProcess::Start(options);
    if (!tool || !tool->WaitForExit(60, status)) {
        return false;
    }
    *err = tool->Stderr();
    return *status != 0 || ReadPng(tool->WorkDir() + "/shot.png", image);
}

struct Difference {
    int differing = 0;
    double meanAbs = 0;
};

Difference Compare(const RgbImage& a, const RgbImage& b) {
    Difference d;
    long total = 0;
    for (size_t p = 0; p + 2 < a.rgb.size(); p += 3) {
        int worst = 0;
        for (int c = 0; c < 3; c++) {
            const int diff = std::abs(int(a.rgb[p + c]) - int(b.rgb[p + c]));
            worst = std::max(worst, diff);
            total += diff;
        }
        d.differing += worst > 16 ? 1 : 0;
    }
    d.meanAbs = a.rgb.empty() ? 0 : static_cast<double>(total) / static_cast<double>(a.rgb.size());
    return d;
}

}  // namespace

TEST(SnapshotRegressionTest, PicturesMatchTheCommittedOnes) {
    const std::vector<Picture> pictures = Pictures();
    ASSERT_EQ(4u, pictures.size());
    std::vector<RgbImage> drawn;
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        std::vector<std::string> args = {"--frames", p.frames, "--size", p.size, "--out", "shot.png"};
        if (p.keys != "-") {
            args.push_back("--keys");
            args.push_back(p.keys);
        }
        RgbImage image, reference;
        int status = -1;
        std::string err;
        ASSERT_TRUE(Snapshot(args, &image, &status, &err));
        ASSERT_EQ(0, status) << err;
        EXPECT_EQ("", err);
        ASSERT_TRUE(ReadPng(std::string(ORVANEL_SOURCE_DIR) + "/docs/" + p.name + ".png", &reference));
        ASSERT_EQ(reference.width, image.width);
        ASSERT_EQ(reference.height, image.height);
        const Difference d = Compare(image, reference);
        EXPECT_LE(d.differing, image.width * image.height / 1000) << "pixels off by more than 16";
        EXPECT_LT(d.meanAbs, 0.5);
        drawn.push_back(image);
    }
    // The tolerance tells the states apart.
    const Difference gouraudPhong = Compare(drawn[0], drawn[1]);
    EXPECT_GT(gouraudPhong.differing, 800 * 600 / 1000) << "Gouraud and Phong would pass for each other";
}

TEST(SnapshotRegressionTest, TheToolRefusesAMalformedCommandLine) {
    const std::vector<std::vector<std::string>> bad = {
        {"--keys", "P"}, {"--keys", "0:P"}, {"--keys", "5:?"}, {"--frames", "0"},
        {"--size", "800"}, {"--bogus", "1"}, {"--out"},
    };
    for (const auto& args : bad) {
        RgbImage image;
        int status = -1;
        std::string err;
        ASSERT_TRUE(Snapshot(args, &image, &status, &err));
        EXPECT_EQ(1, status) << args[0];
        EXPECT_NE(std::string::npos, err.find("usage: orvanel-snapshot")) << args[0];
    }
}
