// What the watch does with what notices tell it, the same on every system:
// notices given by the case stand in for the system's, over a real file
// that the case changes or leaves. Promised notices (inotify's) decide
// alone; others (Windows') only have the file looked at, and the look
// decides. The time is the case's, so each is exact whatever the load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileWatch.h"
#include "platform/FolderNotices.h"
#include "tests/support/TempFolder.h"

namespace {

// What the case has the notices say at their next read, and what became of them.
struct Script {
    FolderNotices::News next;
    bool released = false;
};

class ScriptedNotices final : public FolderNotices {
public:
    ScriptedNotices(Script* script, bool promised) : script_(script), promised_(promised) {}
    ~ScriptedNotices() override { script_->released = true; }
    News Read() override {
        const News news = script_->next;
        script_->next = News{};
        return news;
    }
    bool Promised() const override { return promised_; }

private:
    Script* script_;
    bool promised_;
};

FolderNotices::News Heard(bool saveEnded) {
    FolderNotices::News news;
    news.heard = true;
    news.saveEnded = saveEnded;
    return news;
}

FolderNotices::News Lost() {
    FolderNotices::News news;
    news.lost = true;
    return news;
}

const FolderNotices::News kNothing;

// The path is UTF-8, as the watch's is.
void Write(const std::string& path, const char* text) {
    std::ofstream(std::filesystem::u8path(path), std::ios::binary) << text;
}

}  // namespace

// The watch is read at 10.0, then the file changes (or not) and the notices
// say what the case has them say at 10.01; the watch is then read at each
// of kTimes. A change heard at 10.01 settles by 10.11; a look every 250 ms
// after 10.0 next looks at 10.27, and what it sees settles by 10.37.
TEST(FileWatchNoticesTest, NoticesDecideWhenPromisedAndElseTheLookDecides) {
    const double kTimes[] = {10.01, 10.05, 10.12, 10.2, 10.27, 10.3, 10.4, 10.5, 20.0};
    const double kNever = 0.0;
    const struct {
        const char* name;
        bool promised;
        bool fileChanges;
        FolderNotices::News news;
        double due;  // the one time of kTimes at which the change is due
        bool stillNoticed;
    } cases[] = {
        {"promised: a save that ended", true, true, Heard(true), 10.01, true},
        {"promised: a write not yet closed", true, true, Heard(false), 10.12, true},
        {"promised: nothing heard, nothing looked at", true, true, kNothing, kNever, true},
        {"promised: the folder went away", true, false, Lost(), 10.12, false},
        {"a change heard, and seen by the look", false, true, Heard(false), 10.12, true},
        {"a rename onto the name, seen by the look", false, true, Heard(true), 10.01, true},
        {"a rename heard, the file as it was", false, false, Heard(true), kNever, true},
        {"a change not heard, seen by the next look", false, true, kNothing, 10.4, true},
        {"the folder went away", false, true, Lost(), 10.12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder("orvanel-notices");
        ASSERT_TRUE(folder.Made());
        const std::string file = folder.Utf8("s.glsl");
        Write(file, "original");
        Script script;
        FileWatch watch(file, std::make_unique<ScriptedNotices>(&script, c.promised));
        ASSERT_TRUE(watch.UsesNotifications());
        EXPECT_FALSE(watch.ChangeDue(10.0));
        if (c.fileChanges) {
            Write(file, "changed, and longer");
        }
        script.next = c.news;
        for (double t : kTimes) {
            EXPECT_EQ(t == c.due, watch.ChangeDue(t)) << "at " << t;
        }
        EXPECT_EQ(c.stillNoticed, watch.UsesNotifications());
        EXPECT_EQ(!c.stillNoticed, script.released) << "notices that are lost are let go";
    }
}

// Once the folder is lost the file is looked at every 250 ms, as in the
// stat mode, and a change it sees settles.
TEST(FileWatchNoticesTest, AfterTheFolderIsLostTheFileIsLookedAt) {
    TempFolder folder("orvanel-notices");
    ASSERT_TRUE(folder.Made());
    const std::string file = folder.Utf8("s.glsl");
    Write(file, "original");
    Script script;
    FileWatch watch(file, std::make_unique<ScriptedNotices>(&script, true));
    script.next = Lost();
    watch.ChangeDue(1.0);
    EXPECT_TRUE(watch.ChangeDue(1.11));
    Write(file, "changed, and longer");
    EXPECT_FALSE(watch.ChangeDue(1.2)) << "the next look is at 1.25";
    EXPECT_FALSE(watch.ChangeDue(1.26));
    EXPECT_TRUE(watch.ChangeDue(1.37));
}
