#include "platform/printer/lpoptions.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/safe_file.h"

namespace platform::lpoptions {

namespace {

// A file of the user's destinations is a few lines per queue; anything near this is not one.
constexpr std::size_t kLargestFile = 1 << 20;

struct Line {
    bool isDefault = false;
    std::string name, instance, options;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view word(std::string_view& rest) {
    std::size_t start = 0;
    while (start < rest.size() && isBlank(rest[start])) ++start;
    std::size_t end = start;
    while (end < rest.size() && !isBlank(rest[end])) ++end;
    const std::string_view result = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return result;
}

// A "Dest" or "Default" line, as libcups reads it; std::nullopt for any other line.
std::optional<Line> parse(std::string_view text) {
    std::string_view rest = text;
    const std::string_view keyword = word(rest);
    Line line;
    if (keyword.size() == 7 && strncasecmp(keyword.data(), "default", 7) == 0)
        line.isDefault = true;
    else if (keyword.size() != 4 || strncasecmp(keyword.data(), "dest", 4) != 0)
        return std::nullopt;
    const std::string_view name = word(rest);
    if (name.empty()) return std::nullopt;
    const std::size_t slash = name.find('/');
    line.name = std::string(name.substr(0, slash));
    if (slash != std::string_view::npos) line.instance = std::string(name.substr(slash + 1));
    line.options = std::string(rest);
    return line;
}

Options parseOptions(const std::string& text) {
    cups_option_t* parsed = nullptr;
    const int count = cupsParseOptions(text.c_str(), 0, &parsed);
    Options options;
    for (int i = 0; i < count; ++i)
        options.emplace_back(parsed[i].name, parsed[i].value != nullptr ? parsed[i].value : "");
    cupsFreeOptions(count, parsed);
    return options;
}

// The options as libcups's parser reads them back: blanks, quotes and backslashes escaped.
std::string formatOptions(const Options& options) {
    std::string text;
    for (const auto& [name, value] : options) {
        text += ' ';
        text += name;
        if (value.empty()) continue;
        text += '=';
        for (char c : value) {
            if (c == ' ' || c == '\t' || c == '\\' || c == '\'' || c == '"') text += '\\';
            text += c;
        }
    }
    return text;
}

std::string format(const Line& line) {
    std::string text = line.isDefault ? "Default " : "Dest ";
    text += line.name;
    if (!line.instance.empty()) text += "/" + line.instance;
    return text + line.options;
}

// Calls `visit` for every line of the file (without its line end) and joins what it returns;
// a line it returns std::nullopt for is dropped.
template <typename Visit>
std::string rewriteLines(std::string_view file, Visit visit) {
    std::string out;
    while (!file.empty()) {
        const std::size_t end = file.find('\n');
        const std::string_view text = file.substr(0, end);
        file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
        if (std::optional<std::string> kept = visit(text)) out += *kept + "\n";
    }
    return out;
}

bool sameQueue(const Line& line, std::string_view queue) {
    return line.instance.empty() && strcasecmp(line.name.c_str(), std::string(queue).c_str()) == 0;
}

std::string serverRoot() {
    const char* root = std::getenv("CUPS_SERVERROOT");
    return root != nullptr && *root != '\0' ? root : "/etc/cups";
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file behind a link the user keeps there (a dotfile set-up), so that the rename replaces
// the file and not the link; a link another user planted is not followed.
std::optional<std::string> target(const std::string& path) {
    std::string resolved;
    if (writeTarget(path, resolved) != 0) return std::nullopt;
    return resolved;
}

bool readFile(const std::string& path, std::string& text, mode_t& mode) {
    text.clear();
    const int fd = openRegular(path, O_RDONLY);
    if (fd < 0) return errno == ENOENT;
    struct stat st {};
    bool cut = false;
    const bool ok = fstat(fd, &st) == 0 && readBounded(fd, kLargestFile, text, &cut) && !cut;
    if (ok) mode = st.st_mode & 07777;
    close(fd);
    return ok;
}

// The toolkit's replacing write: a temporary file renamed into place, and temporary files
// that this user's killed writes left beside the file are cleared on the next write. Like
// libcups, a file without its owner's write permission is still replaced.
bool replace(const std::string& path, const std::string& text, mode_t mode) {
    ReplaceOptions options;
    options.newMode = mode;
    options.refuseWriteProtected = false;
    return replaceFile(path, text, options) == 0;
}

// The lock beside the file, held for the life of the object. flock belongs to the open file
// description, so two threads of one process exclude each other as two processes do.
class FileLock {
  public:
    FileLock(const std::string& path, std::chrono::steady_clock::time_point deadline) {
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
        if (fd_ < 0) return;
        struct stat st {};
        if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            release();
            return;
        }
        while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) ||
                std::chrono::steady_clock::now() >= deadline) {
                release();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        held_ = true;
    }
    ~FileLock() { release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return held_; }

  private:
    void release() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        held_ = false;
    }
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace

std::string systemFile() {
    return serverRoot() + "/lpoptions";
}

std::string userFile() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return getuid() == 0 ? systemFile() : std::string();
    return std::string(home) + "/.cups/lpoptions";
}

std::string defaultQueue(std::string_view file) {
    std::string queue;
    rewriteLines(file, [&](std::string_view text) -> std::optional<std::string> {
        if (const auto line = parse(text); line && line->isDefault && line->instance.empty())
            queue = line->name;
        return std::nullopt;
    });
    return queue;
}

Options optionsOf(std::string_view file, std::string_view queue) {
    Options options;
    rewriteLines(file, [&](std::string_view text) -> std::optional<std::string> {
        if (const auto line = parse(text); line && sameQueue(*line, queue))
            options = parseOptions(line->options);
        return std::nullopt;
    });
    return options;
}

std::string withDefault(std::string_view file, std::string_view queue) {
    bool found = false;
    std::string out = rewriteLines(file, [&](std::string_view text) -> std::optional<std::string> {
        auto line = parse(text);
        if (!line) return std::string(text);
        if (sameQueue(*line, queue)) {
            found = true;
            line->isDefault = true;
            return format(*line);
        }
        if (!line->isDefault) return std::string(text);
        line->isDefault = false;
        if (line->instance.empty() && parseOptions(line->options).empty()) return std::nullopt;
        return format(*line);
    });
    if (!found && !queue.empty()) out += "Default " + std::string(queue) + "\n";
    return out;
}

std::string withOptions(std::string_view file, std::string_view queue, const Options& set,
                        const std::vector<std::string>& remove) {
    auto changed = [&](Options options) {
        for (auto it = options.begin(); it != options.end();) {
            bool drop = false;
            for (const std::string& name : remove)
                drop = drop || strcasecmp(name.c_str(), it->first.c_str()) == 0;
            for (const auto& s : set)
                drop = drop || strcasecmp(s.first.c_str(), it->first.c_str()) == 0;
            it = drop ? options.erase(it) : it + 1;
        }
        options.insert(options.end(), set.begin(), set.end());
        return formatOptions(options);
    };
    bool found = false;
    std::string out = rewriteLines(file, [&](std::string_view text) -> std::optional<std::string> {
        auto line = parse(text);
        if (!line || !sameQueue(*line, queue)) return std::string(text);
        found = true;
        line->options = changed(parseOptions(line->options));
        return format(*line);
    });
    if (!found) out += "Dest " + std::string(queue) + changed({}) + "\n";
    return out;
}

namespace {

std::string readNamed(const std::string& file) {
    std::string text;
    mode_t mode = 0;
    const auto path = target(file);
    if (!path || !readFile(*path, text, mode)) return {};
    return text;
}

}  // namespace

std::string readUserFile() {
    return readNamed(userFile());
}

std::string readSystemFile() {
    return readNamed(systemFile());
}

bool updateText(std::string (*change)(std::string_view, const void*), const void* context,
                std::chrono::steady_clock::time_point deadline) {
    const std::string file = userFile();
    const std::string folder = folderOf(file);
    // libcups creates the folder the same way for its own first write.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    FileLock lock(folder + "/lpoptions.lock", deadline);
    if (!lock.held()) return false;
    const auto path = target(file);
    if (!path) return false;
    std::string before;
    mode_t mode = 0644;
    if (!readFile(*path, before, mode)) return false;
    const std::string after = change(before, context);
    return after == before || replace(*path, after, mode);
}

}  // namespace platform::lpoptions
