// The repair rules of a stored window placement, in twips, without any window.
#pragma once

#include <string>

namespace env {

struct Platzierung {
    int hoehe = 0, weite = 0, links = 0, oben = 0;
    bool maximiert = false;
};

// Applies the bounds one after the other, so a corrected size is used by the position
// tests; a placement of the whole screen's size means maximised.
Platzierung PlatzierungPruefen(Platzierung p, int bildschirmWeite, int bildschirmHoehe);

// The same for a window whose size is fixed (`hoehe`, `weite`): the stored size and
// "maximised" do not apply; the stored edges are used where the window then fits, else it is
// centred, and never placed with its top left corner off the screen.
Platzierung PlatzierungPruefenFest(Platzierung p, int hoehe, int weite, int bildschirmWeite,
                                   int bildschirmHoehe);

// The stored placement of a window, read with the prefix before each key; the defaults are
// the window's current size and -1 for both edges. A text that is not a number counts as 0.
Platzierung PlatzierungLesen(const std::string& praefix, int hoehe, int weite);

}  // namespace env
