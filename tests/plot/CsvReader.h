// A reader of the CSV the plot writer writes, by RFC 4180: fields split at
// commas and line ends, a quoted field may hold both, a doubled quote
// inside it is one quote. A quote left open at the end, or a last row
// without its line feed, fails the test that reads it.
#pragma once

#include <string>
#include <vector>

// The rows, each its fields.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text);
