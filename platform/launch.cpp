#include "platform/launch.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <thread>

extern char** environ;

namespace platform {
namespace {

class SpawnLauncher : public Launcher {
  public:
    bool start(const std::vector<std::string>& argv) override {
        if (argv.empty() || argv.front().empty()) return false;
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);

        // The child starts with default signal handling and an empty mask, whatever the
        // program has set up for itself.
        posix_spawnattr_t attr;
        if (posix_spawnattr_init(&attr) != 0) return false;
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &all);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
        posix_spawnattr_destroy(&attr);
        if (rc != 0) return false;

        // The program does not wait for the child, but someone has to reap it, or it would
        // stay behind as a zombie for the rest of the run.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return true;
    }
};

SpawnLauncher spawnLauncher;
Launcher* current = &spawnLauncher;

}  // namespace

Launcher& launcher() {
    return *current;
}
void setLauncher(Launcher* l) {
    current = l ? l : &spawnLauncher;
}

bool openAddress(const std::string& address) {
    // xdg-open reads any argument with a leading "-" as an option and has no "--" to end
    // its options, so such an address cannot be handed over safely.
    if (address.empty() || address.front() == '-') return false;
    return launcher().start({"xdg-open", address});
}

}  // namespace platform
