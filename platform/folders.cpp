#include "platform/folders.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/utf8.h"

extern char** environ;

namespace platform {
namespace {

// The root survives: "///" shrinks to "/", while "/a//" becomes "/a".
std::string dropTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

// ${XDG_CONFIG_HOME:-~/.config}/ranova: an empty XDG_CONFIG_HOME counts as unset.
std::string familyConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string base = (xdg && *xdg) ? std::string(xdg) : homeFolder() + "/.config";
    return dropTrailingSlash(base) + "/ranova";
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

std::optional<std::string> environment(const std::string& name) {
    if (name.empty()) return std::nullopt;
    // A variable set to nothing yields an empty string, not nullopt, so callers that want a
    // fallback test for empty too.
    if (const char* exact = std::getenv(name.c_str())) return std::string(exact);
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (!eq) continue;
        // The name ends at the first "=": with "Path=a=b", a lookup of PATH gives "a=b".
        if (utf8::equalsNoCase(std::string_view(*e, eq - *e), name)) return std::string(eq + 1);
    }
    return std::nullopt;
}

std::string settingsFolder() {
    if (auto appdata = environment("APPDATA"); appdata && !appdata->empty())
        return dropTrailingSlash(*appdata);
    return familyConfigFolder();
}

std::string windowsFolder() {
    if (auto windir = environment("WINDIR"); windir && !windir->empty())
        return dropTrailingSlash(*windir);
    return familyConfigFolder() + "/windows";
}

std::string systemFolder() {
    return resolveNoCase(windowsFolder(), "SYSTEM");
}

std::string programFile() {
    std::string buffer(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0) return {};
    // readlink writes no terminating zero; its count alone tells where the path ends.
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
}

namespace {
std::string& programFolderStandIn() {
    static std::string folder;
    return folder;
}
}  // namespace

void setProgramFolder(const std::string& folder) {
    programFolderStandIn() = folder;
}

std::string programFolder() {
    if (!programFolderStandIn().empty()) return programFolderStandIn();
    const std::string file = programFile();
    const auto slash = file.rfind('/');
    if (slash == std::string::npos) return {};
    // For "/prog" the slash is at 0 and substr would give an empty string, the result for an
    // unknown folder.
    return slash == 0 ? std::string("/") : file.substr(0, slash);
}

std::optional<std::string> findNoCase(const std::string& folder, const std::string& name) {
    if (name.empty()) return std::nullopt;
    const std::string exact = join(folder, name);
    struct stat st;
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    if (lstat(exact.c_str(), &st) == 0) return exact;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = readdir(dir)) {
        // Among entries that differ only in case, the first that readdir delivers wins, in no
        // sorted order.
        if (utf8::equalsNoCase(entry->d_name, name)) {
            found = join(folder, entry->d_name);
            break;
        }
    }
    closedir(dir);
    return found;
}

std::string resolveNoCase(const std::string& folder, const std::string& name) {
    if (auto found = findNoCase(folder, name)) return *found;
    return join(folder, name);
}

}  // namespace platform
