// Runs a copy of the running test program from a folder of the test's choosing: the program
// folder, the program file's permissions and the user the copy runs as are what the
// behaviour under test depends on, and none of them can be changed inside one process.
// The copy runs one disabled test of its own (the child's part) and reports through a file.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace umgebung_test {

namespace fs = std::filesystem;

inline constexpr uid_t kNiemand = 65534;

inline bool IstRoot() {
    return geteuid() == 0;
}

// Whether a child can run as a user without root's rights: as root it must be able to
// become nobody (a user namespace may not map that user).
inline bool NiemandMoeglich() {
    if (!IstRoot()) return true;
    const pid_t pid = fork();
    if (pid == 0)
        _exit(setgroups(0, nullptr) == 0 && setgid(kNiemand) == 0 && setuid(kNiemand) == 0 ? 0 : 1);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Makes a folder unwritable for the user the child runs as: root ignores permission bits,
// so as root the child runs as nobody and the folder simply belongs to root.
inline void Schreibschutz(const fs::path& ordner) {
    fs::permissions(ordner, IstRoot() ? fs::perms(0755) : fs::perms(0555));
}

// A folder the child may write to, whoever it runs as.
inline void FuerAlleBeschreibbar(const fs::path& ordner) {
    fs::create_directories(ordner);
    fs::permissions(ordner, fs::perms(0777));
}

// A copy of `quelle` (this test program unless told otherwise) in `ordner`.
inline fs::path KopieDiesesProgramms(const fs::path& ordner, const std::string& name,
                                     const fs::path& quelle = "/proc/self/exe") {
    fs::create_directories(ordner);
    const fs::path ziel = ordner / name;
    const fs::path echt = fs::is_symlink(quelle) ? fs::read_symlink(quelle) : quelle;
    fs::copy_file(echt, ziel, fs::copy_options::overwrite_existing);
    fs::permissions(ziel, fs::perms(0755));
    return ziel;
}

// Starts `programm` with `argumente` in `arbeitsordner`, its output to `protokoll` (empty:
// this program's output); as nobody when `alsNiemand` and the test runs as root. Returns
// the child's process id, or -1.
inline pid_t Starten(const fs::path& programm, const std::vector<std::string>& argumente,
                     const std::vector<std::pair<std::string, std::string>>& umgebung,
                     const fs::path& arbeitsordner, bool alsNiemand, const fs::path& protokoll) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const auto& [name, wert] : umgebung) env.push_back(name + "=" + wert);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<std::string> args{programm.string()};
    args.insert(args.end(), argumente.begin(), argumente.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const std::string ausgabe = protokoll.string();
    std::error_code ec;
    if (!protokoll.empty()) fs::remove(protokoll, ec);
    const bool wechseln = alsNiemand && IstRoot();
    const pid_t pid = fork();
    if (pid == 0) {
        if (!ausgabe.empty()) {
            const int fd = open(ausgabe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(124);
            close(fd);
        }
        if (chdir(arbeitsordner.c_str()) != 0) _exit(126);
        if (wechseln &&
            (setgroups(0, nullptr) != 0 || setgid(kNiemand) != 0 || setuid(kNiemand) != 0))
            _exit(125);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

// The exit status of a child that ended normally, or -1.
inline int Warten(pid_t pid) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

struct Kind {
    fs::path programm;
    std::string test;  // e.g. "Kind.DISABLED_Journal"
    std::vector<std::pair<std::string, std::string>> umgebung;
    fs::path arbeitsordner;
    bool alsNiemand = false;  // only takes effect when the test runs as root
    fs::path protokoll;       // the child's own test output; empty: this program's output

    // Returns the child's exit status, or -1 when it did not end normally.
    int Ausfuehren() const {
        return Warten(Starten(programm,
                              {"--gtest_filter=" + test, "--gtest_also_run_disabled_tests"},
                              umgebung, arbeitsordner, alsNiemand, protokoll));
    }
};

inline std::string Lesen(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void Schreiben(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string Umgebung(const char* name, const char* sonst = "") {
    const char* wert = std::getenv(name);
    return wert ? wert : sonst;
}

}  // namespace umgebung_test
