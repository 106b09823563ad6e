// The mistakes log "Fehler.Txt": two lines per wrong answer, two lines at the end of a run.
// Every write opens the file for appending and closes it at once.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/encoding.h"

namespace app {

class FehlerProtokoll {
  public:
    // Each entry is encoded on its own and the log is never rewritten: a line that is valid
    // UTF-8 reads as UTF-8, any other line as Windows-1252. A Windows-1252 log takes
    // Windows-1252 entries, a UTF-8 log UTF-8 ones; a log with no letter beyond ASCII yet
    // follows the question file. An entry Windows-1252 cannot hold is written in UTF-8.
    explicit FehlerProtokoll(std::string pfad,
                             platform::Encoding fragen = platform::Encoding::Windows1252);

    // "Falsch :" + answer, "Richtig:" + question. Throws platform::RuntimeError on failure.
    void Fehler(const std::string& antwort, const std::string& frage) const;
    // "Das waren die N  Fragen vom <short date> <short time>", then an empty line.
    void Abschluss(int fragen, const platform::LocalTime& jetzt) const;

    static std::string FehlerZeilen(const std::string& antwort, const std::string& frage);
    static std::string AbschlussZeilen(int fragen, const platform::LocalTime& jetzt);

    // The log's form, from its first line beyond ASCII (or a BOM) within its first bytes,
    // else from its last bytes; Offen while nothing beyond ASCII decides it.
    enum class Form { Offen, Ansi, Utf8 };
    static Form KopfForm(std::string_view kopf, bool ganzesLog);
    static Form EndeForm(std::string_view ende);
    static Form LogForm(int fd);
    static std::string Eintrag(const std::string& text, Form log, platform::Encoding fragen);

  private:
    void Anhaengen(const std::string& text) const;
    std::string pfad_;
    platform::Encoding fragen_;
};

// The file "Fehler.Txt" in the current folder, its name's letter case ignored.
std::string FehlerProtokollPfad();

}  // namespace app
