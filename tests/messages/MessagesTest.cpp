// The sink's routing: each kind reaches its stream of the console, file
// lines only once asked for, notes at once and output when flushed, and
// collectors, nested, each keep what was reported while they lived and
// pass it on unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "messages/Messages.h"
#include "platform/Files.h"
#include "tests/support/TempFolder.h"

namespace {

// The console's two streams as files of the case. What a file holds is
// read by name, as a reader at the other end of a pipe would: only what
// left the stream's buffer.
class ConsoleFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.Made());
        out_ = OpenFile(folder_.Utf8("out"), "wb");
        err_ = OpenFile(folder_.Utf8("err"), "wb");
        ASSERT_NE(out_, nullptr);
        ASSERT_NE(err_, nullptr);
        previous_ = SetConsole(Console{out_, err_});
    }
    void TearDown() override {
        SetConsole(previous_);
        PrintFileLines(false);
        if (out_ != nullptr) std::fclose(out_);
        if (err_ != nullptr) std::fclose(err_);
    }

    std::string Held(const char* name) const {
        std::ifstream in(folder_.Utf8(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Everything written so far, buffered or not.
    std::string Out() {
        std::fflush(out_);
        return Held("out");
    }
    std::string Err() {
        std::fflush(err_);
        return Held("err");
    }

    TempFolder folder_{"messages"};
    std::FILE* out_ = nullptr;
    std::FILE* err_ = nullptr;
    Console previous_;
};

}  // namespace

TEST_F(ConsoleFiles, EachKindGoesToItsStream) {
    const struct {
        MessageKind kind;
        bool fileLinesOn;
        const char* text;
        const char* out;
        const char* err;
    } routes[] = {
        {MessageKind::kMessage, false, "GlShaderMgr: a message.\n", "", "GlShaderMgr: a message.\n"},
        // GLFW's text as it comes: no line feed added.
        {MessageKind::kMessage, true, "no feed", "", "no feed"},
        {MessageKind::kFileLine, false, "DurEdodu.glsl:3: error: x", "", ""},
        {MessageKind::kFileLine, true, "DurEdodu.glsl:3: error: x", "", "DurEdodu.glsl:3: error: x\n"},
        {MessageKind::kOutput, false, "Renderer: llvmpipe\n", "Renderer: llvmpipe\n", ""},
        {MessageKind::kOutput, true, "OpenGL ERROR: GL_INVALID_ENUM.\n", "OpenGL ERROR: GL_INVALID_ENUM.\n", ""},
        {MessageKind::kNote, false, "Saved orvanel-1.png\n", "Saved orvanel-1.png\n", ""},
    };
    for (const auto& r : routes) {
        const std::string outBefore = Out(), errBefore = Err();
        PrintFileLines(r.fileLinesOn);
        Report(r.kind, r.text);
        EXPECT_EQ(outBefore + r.out, Out()) << r.text;
        EXPECT_EQ(errBefore + r.err, Err()) << r.text;
    }
}

// A note is written through at once, and takes the output before it along;
// output is held as printf holds it (glibc, in the stream's buffer, until
// FlushOutput, as the start-up report waits for its key guide; Windows'
// runtime sends it on as printed).
TEST_F(ConsoleFiles, NotesGoOutAtOnceAndOutputWhenFlushed) {
    ASSERT_EQ(0, std::setvbuf(out_, nullptr, _IOFBF, 1 << 16));
#ifdef _WIN32
    const bool held = false;
#else
    const bool held = true;
#endif
    ReportOutput("Renderer: x\n");
    EXPECT_EQ(held ? "" : "Renderer: x\n", Held("out"));
    ReportNote("Saved a.png\n");
    EXPECT_EQ("Renderer: x\nSaved a.png\n", Held("out"));
    ReportOutput("------\n");
    EXPECT_EQ(held ? "Renderer: x\nSaved a.png\n" : "Renderer: x\nSaved a.png\n------\n", Held("out"));
    FlushOutput();
    EXPECT_EQ("Renderer: x\nSaved a.png\n------\n", Held("out"));
}

TEST_F(ConsoleFiles, CollectorsNestedEachKeepTheirPartAndPassItOn) {
    PrintFileLines(true);
    MessageCollector outer;
    ReportMessage("before\n");
    std::vector<std::string> innerLines;
    {
        MessageCollector inner;
        ReportMessage("during\n");
        ReportFileLine("f.glsl:1: error: y");
        ReportOutput("out\n");
        ReportNote("note\n");
        EXPECT_EQ("during\n", inner.Messages());
        EXPECT_EQ("out\nnote\n", inner.Output());
        innerLines = inner.FileLines();
    }
    ReportMessage("after\n");
    EXPECT_EQ(std::vector<std::string>{"f.glsl:1: error: y"}, innerLines);
    EXPECT_EQ("before\nduring\nafter\n", outer.Messages());
    EXPECT_EQ(std::vector<std::string>{"f.glsl:1: error: y"}, outer.FileLines());
    EXPECT_EQ("out\nnote\n", outer.Output());
    // The console saw each once, in order, whatever collected it.
    EXPECT_EQ("before\nduring\nf.glsl:1: error: y\nafter\n", Err());
    EXPECT_EQ("out\nnote\n", Out());
}

// A collector's file lines are kept whether or not the console prints them.
TEST_F(ConsoleFiles, FileLinesAreCollectedEvenWhenNotPrinted) {
    MessageCollector collector;
    ReportFileLine("f.glsl:9: error: z");
    EXPECT_EQ(std::vector<std::string>{"f.glsl:9: error: z"}, collector.FileLines());
    EXPECT_EQ("", Err());
}

// An installed sink takes everything, and the console nothing, until the
// sink it replaced is put back.
TEST_F(ConsoleFiles, AnInstalledSinkTakesEveryKind) {
    std::vector<std::pair<MessageKind, std::string>> heard;
    const MessageSink previous = SetMessageSink(MessageSink{
        [](void* user, MessageKind kind, std::string_view text) {
            static_cast<std::vector<std::pair<MessageKind, std::string>>*>(user)->emplace_back(kind, text);
        },
        &heard});
    ReportMessage("m");
    ReportFileLine("l");
    ReportOutput("o");
    ReportNote("n");
    SetMessageSink(previous);
    ReportMessage("back\n");
    const std::vector<std::pair<MessageKind, std::string>> expected = {
        {MessageKind::kMessage, "m"}, {MessageKind::kFileLine, "l"}, {MessageKind::kOutput, "o"},
        {MessageKind::kNote, "n"}};
    EXPECT_EQ(expected, heard);
    EXPECT_EQ("back\n", Err());
    EXPECT_EQ("", Out());
}

TEST(FirstLinesTest, KeepsUpToThatManyLinesWithoutTheirEndingFeeds) {
    const struct {
        const char* text;
        int lines;
        const char* first;
    } cases[] = {
        {"", 4, ""},
        {"one\n", 4, "one"},
        {"one", 1, "one"},
        {"one\ntwo\nthree\n", 2, "one\ntwo"},
        {"one\ntwo\nthree", 3, "one\ntwo\nthree"},
        {"one\n\n\n", 4, "one"},
        {"one\n\ntwo\n", 2, "one"},
        {"one\ntwo\n", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.first, FirstLines(c.text, c.lines)) << c.text << " / " << c.lines;
    }
}
