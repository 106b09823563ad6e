// The question file: counted once, read again up to the chosen line for every question.
// The texts are never kept in memory, so a file edited during the run is read as it is now;
// every read streams, so memory stays small whatever the file's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/encoding.h"

namespace app {

// The counter of the original program is 16 bits wide; longer files are refused.
inline constexpr int kHoechstZeilen = 32767;
// A line is kept up to this many bytes; the rest of a longer line is no text anyone types.
inline constexpr std::size_t kHoechstZeilenLaenge = 64 * 1024;

class FragenDatei {
  public:
    explicit FragenDatei(std::string pfad);

    // Counts the lines (a last line without line end counts; a line ends at CR LF, LF or a
    // lone CR) and notes the file's encoding. Throws platform::RuntimeError with a German
    // text when the file is missing, unreadable, longer than kHoechstZeilen lines or larger
    // than such lines can be.
    int ZeilenZaehlen();

    // Line n (from 1) as stored, without its line end; std::nullopt when the file now ends
    // before line n. Throws platform::RuntimeError when the file cannot be read.
    std::optional<std::string> RoheZeile(int n) const;

    // Hands every line (number from 1, as stored, without its line end, cut at
    // kHoechstZeilenLaenge) to `zeile` in one streaming pass, until it returns false.
    // Throws like RoheZeile.
    void Durchgehen(const std::function<bool(int, const std::string&)>& zeile) const;

    // Hands the lines numbered in `nummern` (ascending) to `zeile` in one pass, passing over
    // the others without copying them, until `zeile` returns false. False when the file ends
    // before a wanted line. Throws like RoheZeile.
    bool Besuchen(const std::vector<int>& nummern,
                  const std::function<bool(int, const std::string&)>& zeile) const;

    // Line n converted to a program text and trimmed of blanks: what is shown and compared.
    std::optional<std::string> Zeile(int n) const;

    // A stored line as program text: UTF-8 (composed) when the line is valid UTF-8, else
    // Windows-1252, or Windows-1252 with DOS umlauts where ZeilenZaehlen found the file's
    // other lines to be DOS text. So one stray byte spoils no other line.
    std::string Umwandeln(const std::string& roh) const;

    // The file's encoding as a whole; UTF-8 also when only some of its lines are UTF-8.
    platform::Encoding Kodierung() const { return kodierung_; }
    bool IstUtf8() const { return platform::isUtf8(kodierung_); }
    const std::string& Pfad() const { return pfad_; }

  private:
    std::string pfad_;
    platform::Encoding kodierung_ = platform::Encoding::Windows1252;
    platform::Encoding achtBit_ = platform::Encoding::Windows1252;
};

std::string OhneRandLeerzeichen(const std::string& text);

// A line that is asked: not a comment (first character after blanks is "."), not empty, with
// something a user can type, and with a blank when whole sentences are required (laenge 0).
bool IstFrage(const std::string& text, int laenge);

// The file "Daten.Txt" in the current folder, its name's letter case ignored.
std::string FragenDateiPfad();

}  // namespace app
