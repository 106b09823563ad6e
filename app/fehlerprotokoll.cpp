#include "app/fehlerprotokoll.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/zahlen.h"
#include "platform/folders.h"
#include "platform/runtime_error.h"
#include "platform/safe_file.h"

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

// One entry per write to a file opened for appending, so that an entry is never torn apart
// by another program appending at the same time; an entry the disk could not take whole is
// cut off again, and another user's planted link is not followed (platform::appendEntry).
void FehlerProtokoll::Anhaengen(const std::string& text) const {
    if (const int fehler = platform::appendEntry(pfad_, text, 0644); fehler != 0) {
        errno = fehler;
        platform::throwFileError(pfad_);
    }
}

std::string FehlerProtokollPfad() {
    return platform::resolveNoCase(".", "Fehler.Txt");
}

}  // namespace app
