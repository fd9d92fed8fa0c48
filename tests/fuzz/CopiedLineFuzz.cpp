// libFuzzer target: arbitrary bytes as the program's command line, its
// arguments separated by NUL bytes. A line the option reader takes, once
// its settings are in effect, is printed as the panel's Copy command line
// prints it; that printed line, split as a shell splits it, must be taken
// too and print again the very same line: the same window, shader file,
// panel and every setting's value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "lab/Settings.h"
#include "tests/fuzz/CommandLineReading.h"

using reading::Require;

namespace {

// The program's line for a run of that shape whose settings are the
// start's changed by the assignments in order: every setting that differs
// from its start written with its value, so that two runs print the same
// line only when they start in one state.
std::string PrintedLine(const std::vector<Assignment>& assignments, const RunShape& shape) {
    ResetSettings();
    for (const Assignment& assignment : assignments) {
        ChangeSetting(*assignment.setting, assignment.value);
    }
    std::string printed = CommandLineFor(shape);
    ResetSettings();
    return printed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> args = reading::Arguments(data, size);
    const std::vector<const char*> argv = reading::Argv("Orvanel", args);
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(static_cast<int>(args.size()) + 1, argv.data(), &line, &error)) {
        return 0;
    }
    Require(reading::InRange(line));
    const std::string printed = PrintedLine(line.assignments, line);
    const std::vector<std::string> words = reading::ShellWords(printed);
    Require(!words.empty() && words[0] == "Orvanel");
    const std::vector<std::string> again(words.begin() + 1, words.end());
    const std::vector<const char*> againArgv = reading::Argv("Orvanel", again);
    CommandLine back;
    Require(ParseCommandLine(static_cast<int>(again.size()) + 1, againArgv.data(), &back, &error));
    Require(reading::SameShape(back, line) && back.action == CommandLine::Action::kRun);
    Require(PrintedLine(back.assignments, back) == printed);
    return 0;
}
