// A private CUPS server for one test: cupsd in the foreground in a temporary folder,
// listening on a socket there, with queues added by lpadmin from a small PPD of its own
// (PageSize A4/Letter and custom sizes, Duplex, ColorModel, Resolution, InputSlot). The
// client side points at it: CUPS_SERVER names the socket, HOME and CUPS_SERVERROOT are
// folders of the test, so the user's own defaults (lpoptions) land there. Ended by its PID.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Builds a folder under /tmp, fills it with configuration, a filter and a PPD, and runs a print
// server from it for as long as one object lives. The constructor writes all files and redirects
// the CUPS environment variables before it spawns the server, then waits until the socket accepts
// a connection. Queue commands are spawned as separate programs that find the server through those
// inherited variables. Driverless queues add helper processes, a message bus and then a printer,
// whose PIDs are kept for the end. The destructor goes backwards: processes first, then the
// environment, then the folder.
extern char** environ;

namespace testing_support {

// Owns processes, a folder and changes to the environment, so it can't be copied: two owners would
// end the same PIDs and delete the same tree. The environment belongs to the whole process, so
// objects that overlap must be destroyed in reverse order of creation for the first values to come
// back.
class PrivateCups {
  public:
    PrivateCups() {
        char pattern[] = "/tmp/memorato-cups-XXXXXX";
        // On failure root_ stays empty and nothing is spawned or saved, so running() is false and
        // the destructor finds nothing to stop or restore.
        if (mkdtemp(pattern) == nullptr) return;
        root_ = pattern;
        // mkdtemp creates the folder with mode 0700, which would lock out any user but its owner.
        chmod(root_.c_str(), 0755);  // cupsd's filters run as lp
        for (const char* sub : {"conf", "spool", "spool/tmp", "cache", "state", "log", "client",
                                "home", "bin/filter", "jobs"})
            std::filesystem::create_directories(root_ / sub);
        for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log"}) ownByLp(sub);
        // Set by chmod after creation, since the umask would take bits away from a mode given when
        // the folder is made.
        chmod((root_ / "jobs").c_str(), 0777);
        // ServerBin points at the test's own bin folder, so the server's stock helper programs are
        // linked in from the system. The filter folder is a real one, and holds just the filter
        // that writeFilter() puts there.
        for (const char* part : {"daemon", "backend", "notifier"})
            std::filesystem::create_directory_symlink(std::filesystem::path("/usr/lib/cups") / part,
                                                      root_ / "bin" / part);
        writeFilter();
        writeConfiguration();
        writePpd(root_ / "conf" / "test.ppd");
        // Must come before start(): the server inherits the environment as it is at the spawn, and
        // the later lpadmin calls rely on it too.
        pointClientsHere();
        start();
    }
    // The processes go first, as they may still write into the folder. The error_code overload of
    // remove_all keeps a failed deletion from throwing out of the destructor.
    ~PrivateCups() {
        stopServer();
        stopHelpers();
        restoreClients();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Tells whether start() succeeded, since a server that never answered has its PID reset to -1.
    // It doesn't probe the process, so a server that dies later still counts as running.
    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    std::filesystem::path root() const { return root_; }
    std::filesystem::path socket() const { return root_ / "cups.sock"; }
    std::filesystem::path home() const { return root_ / "home"; }
    std::filesystem::path ppd() const { return root_ / "conf" / "test.ppd"; }
    // A file: device that writes into the test's folder.
    std::filesystem::path jobFile(const std::string& name) const { return root_ / "jobs" / name; }

    // Adds an enabled queue on `device` with the test PPD; false when lpadmin fails.
    bool addQueue(const std::string& name, const std::string& device = "file:///dev/null") {
        // The place of -E matters: after -p it enables the queue and lets it accept jobs, while
        // before -p lpadmin would read it as a demand for encryption.
        return run({"lpadmin", "-p", name, "-E", "-v", device, "-P", ppd().string()}) == 0;
    }
    // Adds a driverless IPP Everywhere queue (`lpadmin -m everywhere`) for a printer of its
    // own: ippeveprinter on a free local port, with a private bus standing in for the system
    // bus its service announcement needs. False when any step fails.
    bool addEverywhereQueue(const std::string& name) {
        if (!startBus()) return false;
        const int port = freePort();
        const std::string uri = "ipp://localhost:" + std::to_string(port) + "/ipp/print";
        const std::string portText = std::to_string(port);
        const std::string program = tool("ippeveprinter");
        std::vector<std::string> args = {"ippeveprinter", "-p", portText, "-r", "off", "-k", name};
        std::vector<char*> argv;
        // The pointers refer to the strings in args, which must stay unchanged until the spawn is
        // done.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Set just around the spawn: the printer receives a copy of the environment, and the
        // lpadmin call below no longer sees the variable.
        setenv("DBUS_SYSTEM_BUS_ADDRESS", bus_.c_str(), 1);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (root_ / "log" / "ippeveprinter.out").string();
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT, 0600);
        // File actions run in the order they were added, so descriptor 1 is already the log file
        // when it is copied to 2.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t printer = -1;
        const int spawned =
            posix_spawn(&printer, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        if (spawned != 0) return false;
        // Recorded before the checks that follow, so that the destructor ends the printer even
        // when one of them fails.
        helpers_.push_back(printer);
        // With "-m everywhere" lpadmin asks the printer itself for its capabilities, so the
        // printer has to be listening by then.
        if (!takesTcp(port)) return false;
        return run({"lpadmin", "-p", name, "-E", "-v", uri, "-m", "everywhere"}) == 0;
    }

    // The server's own default queue.
    bool setServerDefault(const std::string& name) { return run({"lpadmin", "-d", name}) == 0; }

    // Runs a CUPS command by its argument list and returns what it printed (stdout).
    std::string output(const std::vector<std::string>& args) const {
        std::string text;
        run(args, &text);
        return text;
    }
    // The exit status of a command, its output into `text` when asked for.
    int run(const std::vector<std::string>& args, std::string* text = nullptr) const {
        int fds[2];
        if (pipe(fds) != 0) return -1;
        std::vector<char*> argv;
        // posix_spawn takes char* for historical reasons but doesn't change the strings, so
        // casting away const is sound here.
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        pid_t child = -1;
        const std::string program = tool(args.front());
        const int spawned =
            posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to give up its write end, or the read loop below would never see the end
        // of the output.
        close(fds[1]);
        char buffer[4096];
        ssize_t n;
        // Reads even when no text is wanted, because a child that prints more than the pipe holds
        // would otherwise block and never exit. After a failed spawn no writer is left, so the
        // loop ends at once.
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
            if (text != nullptr) text->append(buffer, static_cast<std::size_t>(n));
        close(fds[0]);
        if (spawned != 0) return -1;
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The server stops answering, and answers again.
    void freeze() {
        // SIGSTOP can't be caught or ignored. The listening socket stays open meanwhile, so a
        // client can still connect and then waits for a reply that doesn't come until thaw().
        if (pid_ > 0) kill(pid_, SIGSTOP);
    }
    void thaw() {
        if (pid_ > 0) kill(pid_, SIGCONT);
    }

    // The test PPD.
    static void writePpd(const std::filesystem::path& file) {
        std::ofstream out(file, std::ios::binary);
        out << kPpd;
    }

  private:
    // Looks through fixed folders because posix_spawn, unlike posix_spawnp, doesn't search PATH,
    // and the sbin folders are often missing from a user's PATH anyway. A name found nowhere comes
    // back bare and is then taken relative to the current folder.
    static std::string tool(const std::string& name) {
        for (const char* folder : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"})
            if (access((folder + name).c_str(), X_OK) == 0) return folder + name;
        return name;
    }

    // Giving a folder away takes root. Without root the server runs as the test's user, who owns
    // these folders already. Where no user lp exists the owner stays as it is.
    void ownByLp(const char* sub) const {
        if (getuid() != 0) return;
        if (const passwd* lp = getpwnam("lp"))
            (void)!chown((root_ / sub).c_str(), lp->pw_uid, lp->pw_gid);
    }

    // Jobs pass unchanged to the device: the output file holds what the application sent.
    void writeFilter() const {
        // The name must match the *cupsFilter line in kPpd. CUPS hands a filter the file to read
        // as its sixth argument, or leaves it out when the data comes on stdin, hence the two
        // cases in the script.
        const auto filter = root_ / "bin" / "filter" / "pagicopy";
        // The stream is a temporary, so the script is written out and closed at the end of this
        // statement, before it becomes executable.
        std::ofstream(filter)
            << "#!/bin/sh\nif [ -n \"$6\" ]; then exec cat \"$6\"; fi\nexec cat\n";
        chmod(filter.c_str(), 0755);
    }

    void writeConfiguration() const {
        const std::string r = root_.string();
        // The limits name no Require line and authentication is off, so lpadmin can add queues
        // without asking for a password.
        std::ofstream(root_ / "conf" / "cupsd.conf")
            << "LogLevel warn\nListen " << r << "/cups.sock\nBrowsing No\nWebInterface No\n"
            << "DefaultAuthType None\nMaxJobs 0\n"
            << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
        std::ofstream files(root_ / "conf" / "cups-files.conf");
        // cupsd refuses to run its filters as root.
        if (getuid() == 0) {
            files << "User lp\nGroup lp\nSystemGroup root\n";
        } else if (const group* g = getgrgid(getgid())) {
            files << "SystemGroup " << g->gr_name << "\n";
        }
        // Every path the server writes to lies under the test's folder. FileDevice lets queues
        // print to ordinary files, which the devices from jobFile() need.
        files << "ServerRoot " << r << "/conf\nServerBin " << r << "/bin\nRequestRoot " << r
              << "/spool\nTempDir " << r << "/spool/tmp\nCacheDir " << r << "/cache\nStateDir " << r
              << "/state\nErrorLog " << r << "/log/error_log\nAccessLog " << r
              << "/log/access_log\nPageLog " << r << "/log/page_log\nPrintcap " << r
              << "/state/printcap\nFileDevice Yes\n";
    }

    void pointClientsHere() {
        for (const char* name : {"CUPS_SERVER", "CUPS_SERVERROOT", "HOME", "LPDEST", "PRINTER"}) {
            const char* value = std::getenv(name);
            // Keeps "unset" apart from "set but empty", so that restoreClients() can bring back
            // either one exactly.
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        setenv("CUPS_SERVER", socket().c_str(), 1);
        setenv("CUPS_SERVERROOT", (root_ / "client").c_str(), 1);
        setenv("HOME", home().c_str(), 1);
        // Both variables name a default queue and would take precedence over the one set by
        // setServerDefault() or lpoptions.
        unsetenv("LPDEST");
        unsetenv("PRINTER");
    }

    void restoreClients() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    void start() {
        const std::string conf = (root_ / "conf" / "cupsd.conf").string();
        const std::string files = (root_ / "conf" / "cups-files.conf").string();
        const std::string log = (root_ / "log" / "cupsd.out").string();
        const std::string program = tool("cupsd");
        // -f keeps cupsd in the foreground, so the spawned PID is the server's own and can be
        // signalled and waited for.
        char* argv[] = {const_cast<char*>("cupsd"),
                        const_cast<char*>("-f"),
                        const_cast<char*>("-c"),
                        const_cast<char*>(conf.c_str()),
                        const_cast<char*>("-s"),
                        const_cast<char*>(files.c_str()),
                        nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // The PID variable has no defined value after a failed spawn, so it is put back to the
        // value that means no server.
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (pid_ > 0 && !answers()) stopServer();
    }

    // True once the socket takes connections (at most ten seconds).
    bool answers() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // A socket path has room for about a hundred characters. This one has 35: 25 for the
            // folder, such as /tmp/memorato-cups-AbCdEf, and 10 for /cups.sock.
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket().c_str());
            const bool connected =
                connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            close(fd);
            if (connected) return true;
            // A server that has already exited, for instance over its configuration, ends the wait
            // early instead of using up the ten seconds.
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // dbus-daemon forks and its parent prints address and PID; the output goes to a file,
    // since the daemon keeps a pipe open for good.
    bool startBus() {
        // One bus serves all printers of the object, so a second driverless queue reuses it.
        if (!bus_.empty()) return true;
        const std::string out = (root_ / "log" / "bus.out").string();
        const std::string program = tool("dbus-daemon");
        char* argv[] = {const_cast<char*>("dbus-daemon"),   const_cast<char*>("--session"),
                        const_cast<char*>("--fork"),        const_cast<char*>("--print-address=1"),
                        const_cast<char*>("--print-pid=1"), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t parent = -1;
        const int spawned = posix_spawn(&parent, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return false;
        // The parent exits after printing, so once it is reaped the file can be read without
        // polling.
        waitpid(parent, nullptr, 0);
        std::ifstream in(out);
        std::string pid;
        if (!std::getline(in, bus_) || !std::getline(in, pid) || bus_.empty()) return false;
        // atoi gives 0 for a line that isn't a number, which the check below reports as failure.
        helpers_.push_back(static_cast<pid_t>(std::atoi(pid.c_str())));
        return helpers_.back() > 0;
    }

    // Binds to port 0, for which the kernel picks a free port, and reads the choice back with
    // getsockname. The number arrives in network byte order, hence ntohs.
    static int freePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        close(fd);
        return ntohs(address.sin_port);
    }

    // True once the port takes connections (at most ten seconds).
    static bool takesTcp(int port) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const bool connected =
                connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            close(fd);
            if (connected) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    void stopHelpers() {
        for (pid_t pid : helpers_) {
            // A PID of 0 would make kill() signal the test's whole process group, and -1 nearly
            // every process it may reach.
            if (pid <= 0) continue;
            kill(pid, SIGTERM);
            // A child gets up to two seconds, 200 rounds of 10 ms, to end by itself; waitpid
            // returns its PID once it has been reaped and the loop stops.
            for (int i = 0; i < 200 && waitpid(pid, nullptr, WNOHANG) == 0 && kill(pid, 0) == 0;
                 ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (kill(pid, 0) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
        helpers_.clear();
    }

    void stopServer() {
        if (pid_ <= 0) return;
        // A server stopped by freeze() wouldn't act on SIGTERM until it is continued.
        kill(pid_, SIGCONT);
        kill(pid_, SIGTERM);
        // Waits up to five seconds, 500 rounds of 10 ms, and reaps the server as soon as it exits.
        // A reaped PID no longer answers signal 0, so SIGKILL below is for a server that is still
        // there.
        for (int i = 0; i < 500 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (kill(pid_, 0) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    // Sizes are in points, 72 to the inch: A4 is 595 by 842, and custom widths run from 72 to 864,
    // or 1 to 12 inches. The printable areas follow from the margins of 18 at the sides and 36 at
    // top and bottom, for A4 595 - 18 = 577 and 842 - 36 = 806. Change a size and its PageSize,
    // PageRegion, ImageableArea and PaperDimension entries must change together.
    static constexpr const char* kPpd =
        "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
        "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"RANOVA.PPD\"\n"
        "*Manufacturer: \"Ranova\"\n*Product: \"(Testdrucker)\"\n"
        "*ModelName: \"Ranova Testdrucker\"\n*ShortNickName: \"Ranova Testdrucker\"\n"
        "*NickName: \"Ranova Testdrucker\"\n*PSVersion: \"(3010.000) 0\"\n"
        "*LanguageLevel: \"3\"\n*ColorDevice: True\n*DefaultColorSpace: RGB\n"
        "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
        "*TTRasterizer: Type42\n*cupsFilter: \"application/pdf 0 pagicopy\"\n"
        "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
        "*DefaultPageSize: A4\n*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
        "*PageSize Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
        "*CloseUI: *PageSize\n*OpenUI *PageRegion: PickOne\n"
        "*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: A4\n"
        "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
        "*PageRegion Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
        "*CloseUI: *PageRegion\n*VariablePaperSize: True\n*MaxMediaWidth: \"864\"\n"
        "*MaxMediaHeight: \"1296\"\n*HWMargins: 18 36 18 36\n"
        "*CustomPageSize True: \"pop pop pop <</PageSize[5 -2 roll]>>setpagedevice\"\n"
        "*ParamCustomPageSize Width: 1 points 72 864\n"
        "*ParamCustomPageSize Height: 2 points 72 1296\n"
        "*ParamCustomPageSize WidthOffset: 3 points 0 0\n"
        "*ParamCustomPageSize HeightOffset: 4 points 0 0\n"
        "*ParamCustomPageSize Orientation: 5 int 0 0\n"
        "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"18 36 577 806\"\n"
        "*ImageableArea Letter/Letter: \"18 36 594 756\"\n*DefaultPaperDimension: A4\n"
        "*PaperDimension A4/A4: \"595 842\"\n*PaperDimension Letter/Letter: \"612 792\"\n"
        "*OpenUI *Duplex/Two-Sided: PickOne\n*OrderDependency: 20 AnySetup *Duplex\n"
        "*DefaultDuplex: None\n*Duplex None/Off: \"<</Duplex false>>setpagedevice\"\n"
        "*Duplex DuplexNoTumble/Long Edge: \"<</Duplex true/Tumble false>>setpagedevice\"\n"
        "*Duplex DuplexTumble/Short Edge: \"<</Duplex true/Tumble true>>setpagedevice\"\n"
        "*CloseUI: *Duplex\n*OpenUI *ColorModel/Color Mode: PickOne\n"
        "*OrderDependency: 30 AnySetup *ColorModel\n*DefaultColorModel: RGB\n"
        "*ColorModel Gray/Grayscale: \"<</ProcessColorModel/DeviceGray>>setpagedevice\"\n"
        "*ColorModel RGB/Color: \"<</ProcessColorModel/DeviceRGB>>setpagedevice\"\n"
        "*CloseUI: *ColorModel\n*OpenUI *Resolution/Resolution: PickOne\n"
        "*OrderDependency: 40 AnySetup *Resolution\n*DefaultResolution: 600dpi\n"
        "*Resolution 300dpi/300 DPI: \"<</HWResolution[300 300]>>setpagedevice\"\n"
        "*Resolution 600dpi/600 DPI: \"<</HWResolution[600 600]>>setpagedevice\"\n"
        "*Resolution 1200x600dpi/1200x600 DPI: \"<</HWResolution[1200 600]>>setpagedevice\"\n"
        "*CloseUI: *Resolution\n*OpenUI *InputSlot/Media Source: PickOne\n"
        "*OrderDependency: 50 AnySetup *InputSlot\n*DefaultInputSlot: Auto\n"
        "*InputSlot Auto/Automatic: \"\"\n*InputSlot Manual/Manual Feed: \"\"\n"
        "*CloseUI: *InputSlot\n*DefaultFont: Courier\n"
        "*Font Courier: Standard \"(001.004)\" Standard ROM\n";

    std::filesystem::path root_;
    // Above 0 only while a server is owned; -1 makes stopServer(), freeze() and thaw() do nothing.
    pid_t pid_ = -1;
    // Names with their former values, nullopt for a variable that wasn't set.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    std::string bus_;             // the private bus of ippeveprinter
    std::vector<pid_t> helpers_;  // that bus and the printers, ended by their PIDs
};

}  // namespace testing_support
