#include "platform/runtime_error.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/utf8.h"

namespace platform {

int errorNumberFromErrno(int err, bool pathMissing) {
    switch (err) {
        case 0: return 0;
        case ENOENT: return pathMissing ? 76 : 53;
        case ENOTDIR: return 76;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY: return 70;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return 61;
        case ENAMETOOLONG: return 64;
        case EISDIR: return 75;
        case EEXIST: return 58;
        case EMFILE:
        case ENFILE: return 67;
        case EIO: return 57;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM: return 71;
        case ENOMEM: return 7;
        default: return 75;
    }
}

void throwFileError(const std::string& path) {
    const int err = errno;
    bool pathMissing = false;
    if (err == ENOENT) {
        std::error_code ec;
        const auto parent = std::filesystem::path(path).parent_path();
        pathMissing = !parent.empty() && !std::filesystem::is_directory(parent, ec);
    }
    throw RuntimeError(errorNumberFromErrno(err, pathMissing), utf8::fromSystem(path) + ": " + utf8::fromSystem(std::strerror(err)));
}

}  // namespace platform
