// Reading a trace that apitrace's GLX wrapper wrote of the real program.
#pragma once

#include <string>
#include <vector>

struct Call {
    std::string name;
    std::string args;  // what follows the name's "(": the arguments, then ") = result" if any
};

// The calls of a trace, in order, from apitrace dump.
std::vector<Call> Dump(const std::string& trace);
