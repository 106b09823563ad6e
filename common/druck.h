// Printing a long text with word wrap, written against a small printer interface so that
// the wrapping rules run without a printer. Texts are UTF-8, and a text is only ever cut
// between user-perceived characters; all positions and sizes are in the printer's current
// scale units.
#pragma once

#include <string>

namespace common {

class Drucker {
  public:
    virtual ~Drucker() = default;
    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual void setzeX(double x) = 0;
    virtual void setzeY(double y) = 0;
    virtual double textBreite(const std::string& text) const = 0;
    virtual double textHoehe(const std::string& text) const = 0;
    // Prints `text` (no line ends) at the current position; x moves behind it.
    virtual void drucke(const std::string& text) = 0;
    // x to the start of the line, y one line further down.
    virtual void neueZeile() = 0;
    // The printable area of the page.
    virtual double seitenBreite() const = 0;
    virtual double seitenHoehe() const = 0;
};

// Prints `text` with word wrap inside the bounds (negative = not given) and returns the part
// that did not fit, beginning with the word that did not fit; empty when all was printed.
// Words stay whole and keep their separator (blank, "-", CR) at their end, except a word wider
// than a whole line, which is broken at the right bound between two characters; LF is
// dropped; a CR starts a new line at `links`. A failing printer step is left out.
std::string DruckeUmbrochen(Drucker& drucker, const std::string& text, double links, double oben,
                            double rechts, double unten);

}  // namespace common
