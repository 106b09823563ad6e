/*
 * Turns the errno left by a failed file operation into a thrown RuntimeError. throwFileError saves
 * errno, checks for ENOENT whether the folder exists, and joins the mapped number with the path
 * and the C library's message. It must run before any other call can change errno.
 */
#include "platform/runtime_error.h"

#include <locale.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <filesystem>

#include "platform/utf8.h"

namespace platform {

int errorNumberFromErrno(int err, bool pathMissing) {
    switch (err) {
        case 0:
            return 0;
        case ENOENT:
            return pathMissing ? 76 : 53;
        case ENOTDIR:
            return 76;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
            return 70;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return 61;
        case ENAMETOOLONG:
            return 64;
        case EISDIR:
            return 75;
        case EEXIST:
            return 58;
        case EMFILE:
        case ENFILE:
            return 67;
        case EIO:
            return 57;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return 71;
        case ENOMEM:
            return 7;
        default:
            return 75;
    }
}

namespace {

// The C library's text in the language of LC_MESSAGES, always in UTF-8: with LC_CTYPE "C"
// (as a bare program starts) the library would turn every umlaut into "?".
std::string errorText(int err) {
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    locale_t loc = newlocale(LC_MESSAGES_MASK, messages ? messages : "C", locale_t(0));
    if (loc) {
        // On success newlocale takes over the base loc, so the old handle may be neither used nor
        // freed; on failure loc stays valid and is kept.
        if (locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", loc)) loc = utf8;
    }
    if (!loc) return utf8::fromSystem(std::strerror(err));
    std::string text = utf8::fromSystem(strerror_l(err, loc));
    freelocale(loc);
    return text;
}

}  // namespace

void throwFileError(const std::string& path) {
    const int err = errno;
    bool pathMissing = false;
    if (err == ENOENT) {
        std::error_code ec;
        const auto parent = std::filesystem::path(path).parent_path();
        // For "a/b.ini" a missing "a" gives 76, an existing one 53; a bare name has no parent and
        // gives 53. Passing ec keeps a failed check from throwing its own exception.
        pathMissing = !parent.empty() && !std::filesystem::is_directory(parent, ec);
    }
    throw RuntimeError(errorNumberFromErrno(err, pathMissing),
                       utf8::fromSystem(path) + ": " + errorText(err));
}

}  // namespace platform
