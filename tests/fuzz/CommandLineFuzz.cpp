// libFuzzer target: arbitrary bytes as a command line, its arguments
// separated by NUL bytes, read by both programs' option readers. Each
// reader must take exactly the lines the second reading takes and leave
// the state it expects, every value within its range. (That a line printed
// for a state reads back to it is CopiedLineFuzz's, whose every input costs
// the whole settings table twice.)
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/fuzz/CommandLineReading.h"

using reading::Require;

namespace {

// Reads the line with the program's reader, which must take it exactly
// when the second reading does and say why not when it does not.
template <typename Line, typename Parse>
bool Taken(const std::vector<std::string>& args, const char* program, Parse parse, bool snapshot, Line* line,
           reading::Expected* expected) {
    const std::vector<const char*> argv = reading::Argv(program, args);
    std::string error;
    const bool taken = parse(static_cast<int>(args.size()) + 1, argv.data(), line, &error);
    Require(taken == reading::Read(args, snapshot, expected));
    Require(taken || !error.empty());
    return taken;
}

void CheckProgram(const std::vector<std::string>& args) {
    CommandLine line;
    reading::Expected expected;
    if (!Taken(args, "Orvanel", ParseCommandLine, false, &line, &expected)) {
        return;
    }
    Require(reading::InRange(line));
    Require(reading::SameShape(line, expected.shape) && line.action == expected.action);
    Require(reading::SameAssignments(line.assignments, reading::InEffect(expected.settings)));
}

void CheckSnapshot(const std::vector<std::string>& args) {
    SnapshotCommandLine line;
    reading::Expected expected;
    if (!Taken(args, "orvanel-snapshot", ParseSnapshotCommandLine, true, &line, &expected)) {
        return;
    }
    Require(reading::InRange(line) && line.frames >= 1 && line.frames <= kMaxSnapshotFrames && !line.out.empty());
    for (const KeyPress& press : line.keys) {
        Require(press.frame >= 1 && press.frame <= kMaxSnapshotFrames);
    }
    Require(reading::SameShape(line, expected.shape) && reading::SameKeys(line.keys, expected.keys) &&
            line.frames == expected.frames && line.out == expected.out && line.help == expected.help);
    Require(reading::SameAssignments(line.assignments, reading::InEffect(expected.settings)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> args = reading::Arguments(data, size);
    CheckProgram(args);
    CheckSnapshot(args);
    return 0;
}
