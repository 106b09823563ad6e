#include "windows/druckmodul/vorgaben.h"

#include <charconv>

namespace windows::druckmodul {
namespace {

// The most copies a CUPS queue accepts by default (MaxCopies).
constexpr int kMeisteKopien = 9999;

std::optional<int> Ganzzahl(const std::string& text) {
    int wert = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    if (fehler != std::errc() || ende != text.data() + text.size()) return std::nullopt;
    return wert;
}

std::optional<Seiten> SeitenAus(const std::string& wert) {
    if (wert == "one-sided" || wert == "None") return Seiten::Einseitig;
    if (wert == "two-sided-long-edge" || wert == "DuplexNoTumble") return Seiten::LangeKante;
    if (wert == "two-sided-short-edge" || wert == "DuplexTumble") return Seiten::KurzeKante;
    return std::nullopt;
}

}  // namespace

Vorgaben VorgabenAus(const Optionen& optionen) {
    Vorgaben v;
    // The IPP names first, then the PPD's and the older short forms: where a queue has both,
    // the IPP name is the one its clients set.
    for (const auto& [name, wert] : optionen) {
        if (name == "copies") {
            if (const auto n = Ganzzahl(wert); n && *n >= 1 && *n <= kMeisteKopien) v.kopien = n;
        } else if (name == "orientation-requested") {
            // 3 portrait, 4 landscape, 5 reverse landscape, 6 reverse portrait.
            if (const auto n = Ganzzahl(wert); n && *n >= 3 && *n <= 6) v.quer = *n == 4 || *n == 5;
        } else if (name == "sides") {
            if (const auto s = SeitenAus(wert); s) v.seiten = s;
        } else if (name == "print-color-mode") {
            if (wert == "monochrome" || wert == "process-monochrome" || wert == "auto-monochrome")
                v.grau = true;
            else if (wert == "color")
                v.grau = false;
        }
    }
    for (const auto& [name, wert] : optionen) {
        if (name == "landscape" && !v.quer) {
            v.quer = wert.empty() || wert == "true" || wert == "yes" || wert == "on";
        } else if (name == "Duplex" && !v.seiten) {
            v.seiten = SeitenAus(wert);
        } else if (name == "ColorModel" && !v.grau) {
            if (wert == "Gray" || wert == "Grayscale" || wert == "KGray" || wert == "Black")
                v.grau = true;
            else if (wert == "RGB" || wert == "CMYK" || wert == "Color")
                v.grau = false;
        }
    }
    return v;
}

}  // namespace windows::druckmodul
