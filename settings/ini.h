// Settings access: every setting and statistic the program keeps between runs goes
// through these operations. Texts are Windows-1252 bytes.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace settings {

// The fixed read buffer of IniLesen: a longer stored value comes back cut to this length.
inline constexpr int kLesePuffer = 4096;

std::string IniLesen(const std::string& datei, const std::string& abschnitt,
                     const std::string& schluessel, const std::string& vorgabe);
// The value as written. A write the file system refuses is a platform::RuntimeError naming
// the file; an empty key is refused with a message and gives an empty result.
std::string IniSchreiben(const std::string& datei, const std::string& abschnitt,
                         const std::string& schluessel, const std::string& wert);
std::string IniWert(int lesen, const std::string& schluessel, const std::string& wert);
// Several keys of the family file's section written as IniSchreiben writes each, but in one
// replacement of the file: all of them or, with the same error, none.
void IniSchreibenMehrere(const std::string& abschnitt,
                         const std::vector<std::pair<std::string, std::string>>& werte);

// Runs `arbeit` under the family file's write lock: its reads and writes of the family file
// are one step for every other program. False, and nothing run, when the lock was not had.
bool IniUnterSperre(const std::function<void()>& arbeit);

// Runs once per run, at the first settings access or before it on a thread of its own: fixes
// the settings folder, copies the older family file, counts the start.
void IniOrdnerBestimmen();

// Starts IniOrdnerBestimmen on a thread of its own, so that a start builds its first window
// while the start is counted. Every settings call waits for it first, and the first of them
// gets the error it raised; nothing when the folder is fixed already.
void IniOrdnerImHintergrundBestimmen();
// Waits for that work (at the program's end, when no settings call came); its error is
// thrown here when no call has had it.
void IniHintergrundAbwarten();

// The settings folder fixed for this run (empty until the first access).
const std::string& IniOrdner();
// The family settings file, IniOrdner() + "/Ranova16.ini".
std::string FamilienDatei();

// Counting a start is the last step of fixing the settings folder; the user-environment
// service fills it in (StartZaehlen) when the program starts.
using StartZaehler = void (*)();
void SetzeStartZaehler(StartZaehler zaehler);

// Where fixing the settings folder notes what it left out (the usage journal, filled in
// at program start like the start counter).
using Protokoll = void (*)(const std::string& text);
void SetzeProtokoll(Protokoll protokoll);

// Forgets the settings folder, so that the next access determines it anew (tests).
void IniZuruecksetzen();

}  // namespace settings
