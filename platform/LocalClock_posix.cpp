/*
 * localtime_r fills the caller's own struct, so threads share no static result.
 */
#include "platform/LocalClock.h"

std::tm LocalTime(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return local;
}
