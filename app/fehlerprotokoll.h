// The mistakes log "Fehler.Txt": two lines per wrong answer, two lines at the end of a run.
// Every write opens the file for appending and closes it at once.
#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/encoding.h"

namespace app {

class FehlerProtokoll {
  public:
    // The log is written in Windows-1252 while the question file is Windows-1252 and every
    // entry fits; otherwise in UTF-8, and a Windows-1252 log with letters beyond ASCII is
    // then rewritten in UTF-8 once, so that the file holds one encoding and loses nothing.
    explicit FehlerProtokoll(std::string pfad,
                             platform::Encoding fragen = platform::Encoding::Windows1252);

    // "Falsch :" + answer, "Richtig:" + question. Throws platform::RuntimeError on failure.
    void Fehler(const std::string& antwort, const std::string& frage) const;
    // "Das waren die N  Fragen vom <short date> <short time>", then an empty line.
    void Abschluss(int fragen, const platform::LocalTime& jetzt) const;

    static std::string FehlerZeilen(const std::string& antwort, const std::string& frage);
    static std::string AbschlussZeilen(int fragen, const platform::LocalTime& jetzt);

  private:
    void Anhaengen(const std::string& text) const;
    std::string Kodieren(const std::string& text) const;
    std::string pfad_;
    platform::Encoding fragen_;
};

// The file "Fehler.Txt" in the current folder, its name's letter case ignored.
std::string FehlerProtokollPfad();

}  // namespace app
