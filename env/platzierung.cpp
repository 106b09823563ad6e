/*
 * Reads a window's stored size and position and fits them to the area bw by bh. PlatzierungLesen
 * gives -1 for a missing position, which either check turns into a centred one.
 */
#include "env/platzierung.h"

#include "common/zahlen.h"
#include "settings/ini.h"

namespace env {
namespace {

int Zahl(const std::string& text) {
    const double wert = common::Zahlwert(text);
    // Converting a double outside the range of int is undefined, so it is limited first.
    if (wert > 2147483647.0) return 2147483647;
    if (wert < -2147483647.0) return -2147483647;
    return static_cast<int>(wert);
}

int Lesen(const std::string& schluessel, int vorgabe) {
    return Zahl(settings::IniLesen("", "", schluessel, std::to_string(vorgabe)));
}

}  // namespace

Platzierung PlatzierungPruefen(Platzierung p, int bw, int bh) {
    // The size is settled first because the position tests use it.
    if (p.hoehe < 2000 || p.hoehe > bh) p.hoehe = bh;
    if (p.weite < 2000 || p.weite > bw) p.weite = bw;
    // The sum is formed in long long, as a huge stored position would overflow int.
    if (p.links < 0 || static_cast<long long>(p.links) + p.weite > bw) p.links = (bw - p.weite) / 2;
    if (p.oben < 0 || static_cast<long long>(p.oben) + p.hoehe > bh) p.oben = (bh - p.hoehe) / 2;
    p.maximiert = p.hoehe == bh && p.weite == bw;
    return p;
}

Platzierung PlatzierungPruefenFest(Platzierung p, int hoehe, int weite, int bw, int bh) {
    p.hoehe = hoehe;
    p.weite = weite;
    if (p.links < 0 || static_cast<long long>(p.links) + p.weite > bw) p.links = (bw - p.weite) / 2;
    if (p.oben < 0 || static_cast<long long>(p.oben) + p.hoehe > bh) p.oben = (bh - p.hoehe) / 2;
    // A fixed size larger than the area makes the centred position negative; the top left corner
    // stays visible instead.
    if (p.links < 0) p.links = 0;
    if (p.oben < 0) p.oben = 0;
    p.maximiert = false;
    return p;
}

Platzierung PlatzierungLesen(const std::string& praefix, int hoehe, int weite) {
    Platzierung p;
    p.hoehe = Lesen(praefix + "Form_Höhe", hoehe);
    p.weite = Lesen(praefix + "Form_Weite", weite);
    p.links = Lesen(praefix + "Form_Links", -1);
    p.oben = Lesen(praefix + "Form_Oben", -1);
    return p;
}

}  // namespace env
