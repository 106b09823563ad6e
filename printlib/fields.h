// The splitting rule of the printer entries of WIN.INI, and the default-printer entry.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/profile.h"

namespace pagino {

// The fields of a comma-separated text, one after the other: a run of commas is one
// separator and commas at the start are skipped, so no field is ever empty; blanks stay.
class Fields {
  public:
    explicit Fields(std::string_view text) : rest_(text) {}

    // False when no field is left.
    bool next(std::string_view& field) {
        const std::size_t start = rest_.find_first_not_of(',');
        if (start == std::string_view::npos) {
            rest_ = {};
            return false;
        }
        rest_.remove_prefix(start);
        const std::size_t end = rest_.find(',');
        field = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
        return true;
    }

  private:
    std::string_view rest_;
};

// Copies text into a buffer of `size` bytes, cut to size - 1 characters, NUL-terminated.
inline void copyText(char* buffer, std::size_t size, std::string_view text) {
    const std::size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The default-printer entry ("windows", "device"), read into a buffer of Size bytes and
// split; each field NUL-terminated, so that it can go to a driver or into a message.
template <std::size_t Size>
struct DefaultPrinter {
    // Room for a field of the entry, and for a CUPS queue's name (CUPS allows 127 bytes),
    // which may stand in for the entry.
    static constexpr std::size_t kField = Size > 128 ? Size : 128;
    char device[kField] = {};
    char driver[kField] = {};
    char port[kField] = {};
    bool complete = false;  // all three fields there

    DefaultPrinter() {
        char entry[Size] = {};
        platform::GetProfileStringUncached("windows", "device", "", entry, Size);
        entry[Size - 1] = '\0';
        Fields fields{std::string_view(entry)};
        std::string_view field;
        char* targets[] = {device, driver, port};
        int found = 0;
        for (; found < 3 && fields.next(field); ++found) copyText(targets[found], Size, field);
        complete = found == 3;
    }
};

}  // namespace pagino
