/*
 * Only the arguments need work here, copied byte for byte from argv; the rest does nothing.
 */
#include "platform/ProgramStart.h"

void SetUpStandardStreams() {}

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return {argv, argv + argc}; }

void EnterProgramFolder(const std::string& /*shaderFile*/) {}

void KeepWindowSystemLibraries() {}

void ShowStartFailure(const std::string& /*text*/) {}
