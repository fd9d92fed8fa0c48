// The errors of several programs at the file's lines: each listed once,
// after every other message of the builds, naming the programs that met it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "messages/Messages.h"
#include "shaders/ProgramErrorLines.h"

namespace {

// Everything reported to it, in order, a file line marked by "@".
struct Recording {
    // Makes this object the sink and keeps the one it replaces. The sink holds a pointer to this
    // object, so a Recording must stay where it was built and must not be copied.
    Recording() { previous = SetMessageSink(MessageSink{&Write, this}); }
    // Puts the earlier sink back, so sinks have to be undone in the reverse order of their
    // setting.
    ~Recording() { SetMessageSink(previous); }
    // Static, because the sink takes a plain function and a user pointer; the object comes back
    // through that pointer. The text is copied, as a string_view does not own it.
    static void Write(void* user, MessageKind kind, std::string_view text) {
        static_cast<Recording*>(user)->heard.push_back((kind == MessageKind::kFileLine ? "@" : "") + std::string(text));
    }
    MessageSink previous;
    std::vector<std::string> heard;
};

// One step of a build: a program named (program set), or a message or a
// file line reported.
struct Step {
    // A step sets one of the three fields and leaves the others null. The loop tests program, then
    // fileLine, and takes message without a test, so a step with the first two null must have a
    // message.
    const char* program;
    const char* fileLine;
    const char* message;
};

}  // namespace

TEST(ProgramErrorLinesTest, EachLineIsListedOnceAfterTheLogsWithItsPrograms) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        // The order is that of the first report, not of the line numbers: f:9 met before f:3 is
        // listed before it. Lines count as the same when their whole text is equal, and a note
        // gets no program names.
        std::vector<std::string> heard;
    } cases[] = {
        {"a shared block's error, met by both",
         {{"Gouraud", nullptr, nullptr}, {nullptr, nullptr, "log G\n"}, {nullptr, "f:3: error: x", nullptr},
          {"Phong", nullptr, nullptr}, {nullptr, nullptr, "log P\n"}, {nullptr, "f:3: error: x", nullptr}},
         {"log G\n", "log P\n", "@f:3: error: x (Gouraud and Phong programs)"}},
        {"errors of one program each, in the order first met",
         {{"Gouraud", nullptr, nullptr}, {nullptr, "f:9: error: g", nullptr}, {nullptr, "f:3: error: x", nullptr},
          {"Phong", nullptr, nullptr}, {nullptr, "f:2: error: p", nullptr}, {nullptr, "f:3: error: x", nullptr}},
         {"@f:9: error: g (Gouraud program)", "@f:3: error: x (Gouraud and Phong programs)",
          "@f:2: error: p (Phong program)"}},
        {"a line met twice by one program is one line, naming it once",
         {{"Phong", nullptr, nullptr}, {nullptr, "f:4: note: float dot(float, float)", nullptr},
          {nullptr, "f:4: note: float dot(float, float)", nullptr}},
         {"@f:4: note: float dot(float, float)"}},
        {"a note follows its error without the programs",
         {{"Gouraud", nullptr, nullptr}, {nullptr, "f:4: error: no match", nullptr},
          {nullptr, "f:4: note: float dot(float, float)", nullptr}, {"Phong", nullptr, nullptr},
          {nullptr, "f:4: error: no match", nullptr}, {nullptr, "f:4: note: float dot(float, float)", nullptr}},
         {"@f:4: error: no match (Gouraud and Phong programs)", "@f:4: note: float dot(float, float)"}},
        {"three programs",
         {{"A", nullptr, nullptr}, {nullptr, "f:1: error: e", nullptr}, {"B", nullptr, nullptr},
          {nullptr, "f:1: error: e", nullptr}, {"C", nullptr, nullptr}, {nullptr, "f:1: error: e", nullptr}},
         {"@f:1: error: e (A, B and C programs)"}},
        {"a line before any program is named stands alone",
         {{nullptr, "f:1: error: e", nullptr}, {nullptr, nullptr, "m\n"}}, {"m\n", "@f:1: error: e"}},
        {"no file lines: the messages only", {{"Gouraud", nullptr, nullptr}, {nullptr, nullptr, "m\n"}}, {"m\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the inner block so that it is still the sink when ProgramErrorLines
        // ends and passes its lines on.
        Recording recording;
        {
            // Nothing hands this object the reports directly: they go through the usual report
            // functions while it exists, and it lists the held lines when the block ends.
            ProgramErrorLines lines;
            for (const Step& step : c.steps) {
                if (step.program != nullptr) {
                    // The lines that follow count for this program until the next one is named.
                    lines.Building(step.program);
                } else if (step.fileLine != nullptr) {
                    ReportFileLine(step.fileLine);
                } else {
                    ReportMessage(step.message);
                }
            }
            // The messages pass at once; the lines wait for the end.
            for (const std::string& heard : recording.heard) {
                // Runs while the lines are still held back, so a file line here would have been
                // passed on too early. None of the messages in the cases begins with "@" itself.
                EXPECT_NE('@', heard[0]) << heard;
            }
        }
        // Has to stand after the inner block, since the file lines arrive only when that ends.
        EXPECT_EQ(c.heard, recording.heard);
    }
}

// Twenty thousand errors of a shared block: each is listed once, in order.
TEST(ProgramErrorLinesTest, ThousandsOfSharedErrorsAreListedOnceEach) {
    // Both programs report the same texts, so 40000 reports must shrink to 20000 lines. The number
    // is large enough for a slow search through the earlier lines to be felt.
    const int kErrors = 20000;
    Recording recording;
    {
        ProgramErrorLines lines;
        for (const char* program : {"Gouraud", "Phong"}) {
            lines.Building(program);
            for (int i = 0; i < kErrors; i++) {
                ReportFileLine("f:" + std::to_string(i) + ": error: e");
            }
        }
    }
    // An assertion, because the loop below indexes the list up to this size.
    ASSERT_EQ(static_cast<std::size_t>(kErrors), recording.heard.size());
    // Checks every 997th line, 21 in all from 0 to 19940. Since line i must stand at index i, a
    // lost or swapped line at a sampled place shows up.
    for (int i = 0; i < kErrors; i += 997) {
        EXPECT_EQ("@f:" + std::to_string(i) + ": error: e (Gouraud and Phong programs)", recording.heard[i]);
    }
}
