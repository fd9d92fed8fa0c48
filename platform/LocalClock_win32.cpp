#include "platform/LocalClock.h"

// localtime_s is the C runtime's thread-safe twin of localtime_r, with its
// arguments the other way round.
std::tm LocalTime(std::time_t moment) {
    std::tm local{};
    localtime_s(&local, &moment);
    return local;
}
