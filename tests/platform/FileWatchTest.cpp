// The watch of the shader file in a real folder, through inotify and through
// stat, and the settling rule on its own. The time is the test's: a change is
// read at the moment given, so each case is exact whatever the machine's load.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/FileWatch.h"
#include "tests/support/TempFolder.h"

namespace {

// A case's folder, and the files it keeps open until the folder goes.
class Folder {
public:
    Folder() : dir_("orvanel-watch") {}
    ~Folder() {
        for (int fd : open_) {
            close(fd);
        }
    }
    bool Made() const { return dir_.Made(); }
    std::string Path(const std::string& name) const { return dir_.Path() + "/" + name; }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    // Writes over the start of the file and keeps it open until the folder goes.
    void WriteUnclosed(const std::string& name, const std::string& text) {
        const int fd = open(Path(name).c_str(), O_WRONLY);
        if (fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size())) {
            open_.push_back(fd);
        } else {
            ADD_FAILURE() << "could not write " << name;
        }
    }

private:
    TempFolder dir_;
    std::vector<int> open_;
};

}  // namespace

TEST(ChangeSettlerTest, EventsSettleIntoOneChangeAndAnEndedSaveIsDueAtOnce) {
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
    settler.Event(200.0);
    settler.SaveEnded(200.01);
    EXPECT_TRUE(settler.Due(200.01)) << "the writes closed: no settling";
    EXPECT_FALSE(settler.Due(200.02));
    settler.SaveEnded(300.0);
    settler.Event(300.01);  // the next write began: it settles
    EXPECT_FALSE(settler.Due(300.05));
    EXPECT_TRUE(settler.Due(300.11));
}

namespace {

// When a change is due: in the pass that reads it, once it has settled, or never.
enum class Due { kAtOnce, kSettled, kNever };

}  // namespace

// Each way the file changes, watched at its own name and through a link to
// it (the build's shader file is a link to the source's, which is edited),
// by inotify and by stat, which sees a change only as a new look of the file
// and so always lets it settle. The watch is read at 10.0 before the change
// and at 10.3 after it (stat looks at most every 250 ms), so a change seen
// then and settling is due at 10.4.
TEST(FileWatchTest, EveryWayTheFileChangesIsDueOnceAtItsTime) {
    const struct {
        const char* name;
        std::function<void(Folder&, const std::string& file)> change;
        Due inotify;
        bool there;  // the file is there when the watch starts (and then also tried through a link)
    } cases[] = {
        {"written in place and closed", [](Folder& f, const std::string& file) { f.Write(file, "changed, and longer"); },
         Due::kAtOnce, true},
        {"replaced by a rename",
         [](Folder& f, const std::string& file) {
             f.Write(file + ".tmp", "new");
             std::rename(f.Path(file + ".tmp").c_str(), f.Path(file).c_str());
         },
         Due::kAtOnce, true},
        {"written and not yet closed", [](Folder& f, const std::string& file) { f.WriteUnclosed(file, "half of it"); },
         Due::kSettled, true},
        {"deleted", [](Folder& f, const std::string& file) { std::remove(f.Path(file).c_str()); }, Due::kSettled,
         true},
        {"renamed away",
         [](Folder& f, const std::string& file) { std::rename(f.Path(file).c_str(), f.Path(file + "~").c_str()); },
         Due::kSettled, true},
        {"made where there was none", [](Folder& f, const std::string& file) { f.Write(file, "made"); }, Due::kAtOnce,
         false},
        {"another file of the folder", [](Folder& f, const std::string& file) { f.Write(file + ".other", "x"); },
         Due::kNever, true},
        {"only read", [](Folder& f, const std::string& file) { std::ifstream in(f.Path(file)); in.get(); },
         Due::kNever, true},
    };
    for (FileWatch::Method method : {FileWatch::Method::kBest, FileWatch::Method::kStat}) {
        for (const auto& c : cases) {
            for (bool linked : {false, true}) {
                if (linked && !c.there) {
                    continue;
                }
                SCOPED_TRACE(std::string(c.name) + (linked ? ", through a link" : "") +
                             (method == FileWatch::Method::kStat ? ", stat" : ", inotify"));
                Folder folder;
                ASSERT_TRUE(folder.Made());
                ASSERT_EQ(0, mkdir(folder.Path("source").c_str(), 0700));
                ASSERT_EQ(0, mkdir(folder.Path("build").c_str(), 0700));
                if (c.there) {
                    folder.Write("source/s.glsl", "original");
                }
                ASSERT_EQ(0, symlink("../source/s.glsl", folder.Path("build/s.glsl").c_str()));
                FileWatch watch(folder.Path(linked ? "build/s.glsl" : "source/s.glsl"), method);
                EXPECT_EQ(method == FileWatch::Method::kBest, watch.UsesNotifications());
                EXPECT_FALSE(watch.ChangeDue(10.0));
                c.change(folder, "source/s.glsl");
                const Due due = method == FileWatch::Method::kStat && c.inotify != Due::kNever ? Due::kSettled
                                                                                                 : c.inotify;
                EXPECT_EQ(due == Due::kAtOnce, watch.ChangeDue(10.3));
                EXPECT_FALSE(watch.ChangeDue(10.39));
                EXPECT_EQ(due == Due::kSettled, watch.ChangeDue(10.41));
                EXPECT_FALSE(watch.ChangeDue(10.5)) << "one change, one reload";
                EXPECT_FALSE(watch.ChangeDue(20.0));
            }
        }
    }
}

TEST(FileWatchTest, AFolderThatGoesAwayLeavesTheWatchOnStat) {
    Folder folder;
    ASSERT_TRUE(folder.Made());
    const std::string dir = folder.Path("sub");
    ASSERT_EQ(0, mkdir(dir.c_str(), 0700));
    const std::string file = dir + "/s.glsl";
    std::ofstream(file) << "x";
    FileWatch watch(file);
    ASSERT_TRUE(watch.UsesNotifications());
    std::remove(file.c_str());
    ASSERT_EQ(0, rmdir(dir.c_str()));
    watch.ChangeDue(1.0);
    EXPECT_TRUE(watch.ChangeDue(1.11));
    EXPECT_FALSE(watch.UsesNotifications());
    // The folder and the file come back: stat sees it.
    ASSERT_EQ(0, mkdir(dir.c_str(), 0700));
    std::ofstream(file) << "back";
    EXPECT_FALSE(watch.ChangeDue(1.5));
    EXPECT_TRUE(watch.ChangeDue(1.61));
}
