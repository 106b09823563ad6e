/*
 * Reads wall time and elapsed time from the system and converts between epoch seconds and local
 * calendar fields. Callers reach the time through one replaceable pointer, so a swapped clock
 * counts from the next clock() call on.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace platform {
namespace {

class SystemClock : public Clock {
  public:
    std::time_t now() const override { return std::time(nullptr); }
    std::int64_t milliseconds() const override {
        using namespace std::chrono;
        return duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch())
            .count();
    }
    // CLOCK_BOOTTIME goes on counting while the machine is suspended; 12 s and 345678901 ns give
    // 12345.
    std::uint64_t tickCount() const override {
        timespec ts{};
        clock_gettime(CLOCK_BOOTTIME, &ts);
        return static_cast<std::uint64_t>(ts.tv_sec) * 1000 +
               static_cast<std::uint64_t>(ts.tv_nsec / 1'000'000);
    }
};

SystemClock systemClock;
Clock* current = &systemClock;

}  // namespace

Clock& clock() {
    return *current;
}
// The pointer is kept without ownership, so the clock passed in must outlive its use here.
void setClock(Clock* c) {
    current = c ? c : &systemClock;
}

LocalTime toLocalTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
            tm.tm_min,         tm.tm_sec,     tm.tm_wday};
}

std::tm toTm(const LocalTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_wday = t.weekday;
    // -1 makes mktime work out whether summer time applies; 0 would shift summer times by an hour.
    tm.tm_isdst = -1;
    return tm;
}

std::time_t fromLocalTime(const LocalTime& t) {
    std::tm tm = toTm(t);
    return std::mktime(&tm);
}

}  // namespace platform
