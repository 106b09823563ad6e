// Wall clock and tick count behind one seam, so that tests can set the time.
#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

struct LocalTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;  // 0 = Sunday
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::time_t now() const = 0;            // seconds since the epoch
    virtual std::int64_t milliseconds() const = 0;  // monotonic, for short waits
    virtual std::uint64_t tickCount() const = 0;    // ms since the system started
};

Clock& clock();
void setClock(Clock* clock);  // nullptr restores the system clock

LocalTime toLocalTime(std::time_t t);
// The C library's broken-down form of a local time (tm_isdst left to the library).
std::tm toTm(const LocalTime& t);
std::time_t fromLocalTime(const LocalTime& t);
inline LocalTime localNow() {
    return toLocalTime(clock().now());
}

// A clock that only moves when told; tests use it for counters, stamps and timers.
class ManualClock : public Clock {
  public:
    explicit ManualClock(std::time_t start = 0, std::uint64_t ticks = 3'600'000)
        : now_(start), ticks_(ticks) {}
    std::time_t now() const override { return now_; }
    std::int64_t milliseconds() const override { return ms_; }
    std::uint64_t tickCount() const override { return ticks_; }
    void set(std::time_t t) { now_ = t; }
    void advance(std::time_t seconds) {
        now_ += seconds;
        ms_ += seconds * 1000;
        ticks_ += static_cast<std::uint64_t>(seconds) * 1000;
    }
    void advanceMs(std::int64_t ms) {
        ms_ += ms;
        ticks_ += static_cast<std::uint64_t>(ms);
    }
    void setTickCount(std::uint64_t ticks) { ticks_ = ticks; }

  private:
    std::time_t now_;
    std::int64_t ms_ = 0;
    std::uint64_t ticks_;
};

}  // namespace platform
