// The real program traced by apitrace's GLX wrapper, and reading the trace
// it wrote.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/OrvanelProcess.h"

struct Call {
    std::string name;
    std::string args;  // what follows the name's "(": the arguments, then ") = result" if any
};

// The calls of a trace, in order, from apitrace dump.
std::vector<Call> Dump(const std::string& trace);

// Starts the program with the arguments under the wrapper (preloaded; the
// trace goes to Orvanel.trace in its working folder) and waits for its
// window and its scene. Null, with the test's failure added, when either
// did not come within the time-out.
std::unique_ptr<OrvanelProcess> StartTraced(const std::vector<std::string>& args, double timeoutSeconds);
