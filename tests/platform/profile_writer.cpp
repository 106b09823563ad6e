// Writer process for the concurrency tests.
//   profile_writer keys <id> <keys> <rounds>  writes keys P<id>K<j> of the family file
//   profile_writer count <file>                counts A/Zaehler up until it is killed
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "settings/ini.h"

namespace {

int writeKeys(int id, int keys, int rounds) {
    const std::string section = "Prozess" + std::to_string(id % 3);
    for (int r = 0; r < rounds; ++r)
        for (int k = 0; k < keys; ++k) {
            const std::string key = "P" + std::to_string(id) + "K" + std::to_string(k);
            const std::string value = "R" + std::to_string(r) + "-" + std::to_string(id);
            if (settings::IniSchreiben("", section, key, value) != value) return 1;
        }
    return 0;
}

int count(const char* file) {
    std::vector<char> buf(32);
    platform::GetPrivateProfileString("A", "Zaehler", "0", buf.data(), 32, file);
    for (long i = std::atol(buf.data()) + 1;; ++i)
        if (!platform::WritePrivateProfileString("A", "Zaehler", std::to_string(i).c_str(), file))
            return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "keys" && argc == 5)
        return writeKeys(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    if (mode == "count" && argc == 3) return count(argv[2]);
    std::fprintf(stderr, "usage: profile_writer keys <id> <keys> <rounds> | count <file>\n");
    return 2;
}
