// The editor's text between its file, the program's text and the text area: the text area
// holds one "\n" per line break, the program counts CR LF as two characters, and the file
// keeps the encoding and line ends it had.
#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace windows::editortext {

inline constexpr std::size_t kGroessteDatei = 32000;

// The text area's text as the program's text (UTF-8), each line break CR LF. Positions of
// the program count characters: CR and LF one each, a character outside the BMP one.
struct Spiegel {
    QString anzeige;
    std::string text;
    std::size_t laenge = 0;

    // The text-area position of the program's character `pos` (the end for any beyond it).
    int AnzeigePos(std::size_t pos) const;
    std::size_t Laenge() const { return laenge; }
};
Spiegel Spiegeln(const QString& anzeige);

// Each line of the text area keeps the line end it had in the file: the kinds below, kept
// as the line's block state; a line the user made has none (kNeu) and takes the file's first
// line end. U+2028 stays a character of its line; U+2029 ends a line as its own kind.
enum Zeilenende : int { kNeu = -1, kCrLf = 0, kLf = 1, kCr = 2, kAbsatz = 3 };

// A text with its own line ends as the text area's lines ("\n" between them) and the end of
// each but the last.
struct Zeilen {
    QString anzeige;
    std::vector<int> enden;
};
Zeilen Aufteilen(std::string_view text);
// The text with each line's own end; a line without one gets `standard`.
std::string Zusammenfuegen(const QString& anzeige, const std::vector<int>& enden,
                           std::string_view standard);

// The editor's search for `suche` in the text area's text: first behind the caret (program
// position `caret`; one character further where two are left) to the end, only A-Z without
// regard to case; failing that from the start in the lowered text. The match in program
// positions.
struct Treffer {
    std::size_t start = 0, laenge = 0;
    bool vonVorn = false;  // found by the pass from the start
};
std::optional<Treffer> Suchen(const QString& anzeige, std::size_t caret, const std::string& suche);

// The text area's lines with every match of `suche` replaced by `ersatz` (common::AllesErsetzen
// on the text with its own line ends, so a "?" that takes a line end takes that end);
// `anzahl` receives the number of replacements.
Zeilen Ersetzt(const Zeilen& text, std::string_view standard, const std::string& suche,
               const std::string& ersatz, std::size_t& anzahl);

// A block of the text area's lines sorted (common::ZeilenSortieren on the program's text).
QString Sortiert(const QString& block);

// The program's position of a text-area position.
std::size_t ProgrammPos(const QString& anzeige, int pos);

// A text rule that keeps the number of characters (lower case, DOS letters), applied to the
// text area's text.
QString Zeichenweise(const QString& text, std::string (*regel)(const std::string&));

// CR LF and lone CR as "\n".
QString ZeilenendenVereinheitlichen(QString text);

// What the file held and how the text area shows it.
struct Ladung {
    std::string bytes;
    bool utf8 = false;
    bool bom = false;
    std::string zeilenende = "\r\n";  // the file's first line end
    QString anzeige;
    std::vector<int> enden;
};
Ladung Entschluesseln(std::string bytes);

// The bytes to write for the text area's text and its lines' ends: the loaded bytes while
// both are as loaded, else the text in the file's encoding, each line with its own end and
// a new line with the file's first one. A Windows-1252 file
// whose text now holds a character Windows-1252 cannot hold is written as UTF-8
// (`umgestellt`), so that nothing is lost.
struct Gespeichert {
    std::string bytes;
    bool utf8 = false;
    bool umgestellt = false;
};
Gespeichert DateiBytes(const QString& anzeige, const std::vector<int>& enden, const Ladung* ladung);

// Throws the program's run-time error when the file cannot be read. A file larger than
// kGroessteDatei is not read: `zuGross` is set and the result is empty.
std::string DateiLesen(const QString& pfad, bool& zuGross);

// Writes through a temporary file renamed into place and syncs the folder (see
// platform::replaceFile), keeping the file's mode; a file without write permission for its
// owner is not replaced. Returns 0 or the errno of the failure.
int DateiSchreiben(const QString& pfad, const std::string& bytes);

// Creates a new file with `bytes` the same way; an entry of that name (a link, even one that
// leads nowhere) stays untouched and gives EEXIST.
int DateiNeuAnlegen(const QString& pfad, const std::string& bytes);

}  // namespace windows::editortext
