/*
 * Recognises pale yellow and decides from two settings and the colour count whether it must turn
 * white.
 */
#include "env/hintergrund.h"

#include "common/zahlen.h"
#include "settings/ini.h"

namespace env {
namespace {

constexpr long kHellgelbUntergrenze = 0xDFFFFF;  // above it: blue 224 or more
constexpr long kRotUndGruen = 0xFFFF;            // red 255 and green 255

bool Eingeschaltet(const char* schluessel) {
    return common::Zahlwert(settings::IniLesen("", "Allgemein", schluessel, "0")) != 0;
}

}  // namespace

bool IstHellgelb(long farbe) {
    return farbe > kHellgelbUntergrenze && (farbe & kRotUndGruen) == kRotUndGruen;
}

bool HintergrundWeissNoetig(double farbanzahl) {
    // "ImmerWeiss" wins over the colour count; "Ignore256" matters only at 256 colours or fewer.
    if (Eingeschaltet("ImmerWeiss")) return true;
    if (farbanzahl > 256) return false;
    return !Eingeschaltet("Ignore256");
}

}  // namespace env
