#include "app/fehlerprotokoll.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/zahlen.h"
#include "platform/folders.h"
#include "platform/runtime_error.h"

namespace app {

FehlerProtokoll::FehlerProtokoll(std::string pfad) : pfad_(std::move(pfad)) {}

std::string FehlerProtokoll::FehlerZeilen(const std::string& antwort, const std::string& frage) {
    return "Falsch :" + antwort + "\r\n" + "Richtig:" + frage + "\r\n";
}

std::string FehlerProtokoll::AbschlussZeilen(int fragen, const platform::LocalTime& jetzt) {
    return "Das waren die " + std::to_string(fragen) + "  Fragen vom " +
           common::KurzesDatum(jetzt) + " " + common::KurzeZeit(jetzt) + "\r\n\r\n";
}

void FehlerProtokoll::Fehler(const std::string& antwort, const std::string& frage) const {
    Anhaengen(FehlerZeilen(antwort, frage));
}

void FehlerProtokoll::Abschluss(int fragen, const platform::LocalTime& jetzt) const {
    Anhaengen(AbschlussZeilen(fragen, jetzt));
}

// One write per entry to a file opened for appending, so that an entry is never torn apart
// by another program appending at the same time.
void FehlerProtokoll::Anhaengen(const std::string& text) const {
    const int fd = ::open(pfad_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) platform::throwFileError(pfad_);
    std::size_t geschrieben = 0;
    while (geschrieben < text.size()) {
        const ssize_t n = ::write(fd, text.data() + geschrieben, text.size() - geschrieben);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int fehler = errno;
            ::close(fd);
            errno = fehler;
            platform::throwFileError(pfad_);
        }
        geschrieben += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) platform::throwFileError(pfad_);
}

std::string FehlerProtokollPfad() {
    return platform::resolveNoCase(".", "Fehler.Txt");
}

}  // namespace app
