// The watch of the shader file in a real folder, through inotify and through
// stat, and the settling rule on its own. The time is the test's: a change is
// read at the moment given, so each case is exact whatever the machine's load.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "FileWatch.h"

namespace {

class Folder {
public:
    Folder() {
        char name[] = "/tmp/orvanel-watch-XXXXXX";
        dir_ = mkdtemp(name) != nullptr ? name : "";
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
    }

private:
    std::string dir_;
};

}  // namespace

TEST(ChangeSettlerTest, EventsSettleIntoOneChange) {
    ChangeSettler settler;
    EXPECT_FALSE(settler.Due(0.0));
    settler.Event(1.0);
    settler.Event(1.05);  // an editor's second write moves the due time on
    EXPECT_FALSE(settler.Due(1.1));
    EXPECT_FALSE(settler.Due(1.14));
    EXPECT_TRUE(settler.Due(1.16));
    EXPECT_FALSE(settler.Due(1.2)) << "one change, one reload";
    EXPECT_FALSE(settler.Due(100.0));
    settler.Event(100.0);
    EXPECT_TRUE(settler.Due(130.0)) << "a pass long after is just as due";
}

// Each way a file changes, seen by either method; and what is not a change.
TEST(FileWatchTest, EveryWayTheFileChangesIsSeenOnce) {
    const struct {
        const char* name;
        std::function<void(const Folder&)> change;
        bool seen;
    } cases[] = {
        {"written in place", [](const Folder& f) { f.Write("s.glsl", "changed, and longer than before"); }, true},
        {"replaced by a rename",
         [](const Folder& f) {
             f.Write("s.glsl.tmp", "new");
             std::rename(f.Path("s.glsl.tmp").c_str(), f.Path("s.glsl").c_str());
         },
         true},
        {"deleted", [](const Folder& f) { std::remove(f.Path("s.glsl").c_str()); }, true},
        {"another file of the folder", [](const Folder& f) { f.Write("other.glsl", "x"); }, false},
        {"only read", [](const Folder& f) { std::ifstream in(f.Path("s.glsl")); in.get(); }, false},
    };
    for (FileWatch::Method method : {FileWatch::Method::kBest, FileWatch::Method::kStat}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (method == FileWatch::Method::kStat ? ", stat" : ", inotify"));
            Folder folder;
            folder.Write("s.glsl", "original");
            FileWatch watch(folder.Path("s.glsl"), method);
            EXPECT_EQ(method == FileWatch::Method::kBest, watch.UsesInotify());
            EXPECT_FALSE(watch.ChangeDue(10.0));
            c.change(folder);
            // Seen at 10.3 (stat looks at most every 250 ms), due 100 ms later.
            EXPECT_FALSE(watch.ChangeDue(10.3));
            EXPECT_FALSE(watch.ChangeDue(10.39));
            EXPECT_EQ(c.seen, watch.ChangeDue(10.41));
            EXPECT_FALSE(watch.ChangeDue(10.5));
            EXPECT_FALSE(watch.ChangeDue(20.0));
        }
    }
}

TEST(FileWatchTest, AFileThatIsNotThereYetIsSeenWhenItComes) {
    for (FileWatch::Method method : {FileWatch::Method::kBest, FileWatch::Method::kStat}) {
        Folder folder;
        FileWatch watch(folder.Path("s.glsl"), method);
        EXPECT_FALSE(watch.ChangeDue(1.0));
        folder.Write("s.glsl", "made");
        EXPECT_FALSE(watch.ChangeDue(1.3));
        EXPECT_TRUE(watch.ChangeDue(1.41));
    }
}

// The build's shader file is a link to the source's, which is edited.
TEST(FileWatchTest, AnEditOfTheFileALinkLeadsToIsSeen) {
    Folder folder;
    ASSERT_EQ(0, mkdir(folder.Path("source").c_str(), 0700));
    ASSERT_EQ(0, mkdir(folder.Path("build").c_str(), 0700));
    folder.Write("source/s.glsl", "original");
    ASSERT_EQ(0, symlink("../source/s.glsl", folder.Path("build/s.glsl").c_str()));
    for (FileWatch::Method method : {FileWatch::Method::kBest, FileWatch::Method::kStat}) {
        FileWatch watch(folder.Path("build/s.glsl"), method);
        EXPECT_FALSE(watch.ChangeDue(1.0));
        folder.Write("source/s.glsl", method == FileWatch::Method::kStat ? "edited by stat" : "edited");
        EXPECT_FALSE(watch.ChangeDue(1.3));
        EXPECT_TRUE(watch.ChangeDue(1.41));
        folder.Write("source/other.glsl", "x");
        EXPECT_FALSE(watch.ChangeDue(2.0));
        EXPECT_FALSE(watch.ChangeDue(2.5));
    }
}

TEST(FileWatchTest, AFolderThatGoesAwayLeavesTheWatchOnStat) {
    Folder folder;
    const std::string dir = folder.Path("sub");
    ASSERT_EQ(0, mkdir(dir.c_str(), 0700));
    const std::string file = dir + "/s.glsl";
    std::ofstream(file) << "x";
    FileWatch watch(file);
    ASSERT_TRUE(watch.UsesInotify());
    std::remove(file.c_str());
    ASSERT_EQ(0, rmdir(dir.c_str()));
    watch.ChangeDue(1.0);
    EXPECT_TRUE(watch.ChangeDue(1.11));
    EXPECT_FALSE(watch.UsesInotify());
    // The folder and the file come back: stat sees it.
    ASSERT_EQ(0, mkdir(dir.c_str(), 0700));
    std::ofstream(file) << "back";
    EXPECT_FALSE(watch.ChangeDue(1.5));
    EXPECT_TRUE(watch.ChangeDue(1.61));
}
