#include "tests/support/PlatformRuntime.h"

std::string AssertionPattern(const std::string& where, const std::string& expression) {
    return where + ".*" + expression;
}
