// What a window test of the program starts from: a temporary home, a scripted screen,
// default settings and the program not read-only; the settings are reset again at the end.
#pragma once

#include "env/nurlesen.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"

namespace testing_support {

class FensterUmgebung {
  public:
    FensterUmgebung() {
        settings::IniZuruecksetzen();
        env::NurLesen = 0;
    }
    ~FensterUmgebung() { settings::IniZuruecksetzen(); }
    FensterUmgebung(const FensterUmgebung&) = delete;
    FensterUmgebung& operator=(const FensterUmgebung&) = delete;

    TempHome home;
    ScriptedScreen screen;
};

}  // namespace testing_support
