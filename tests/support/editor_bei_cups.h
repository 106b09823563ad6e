// An editor over a training window for tests whose print system is a private cupsd of the
// test class: each test gets a home of its own, and the CUPS client is pointed at that
// server again, since the test home points it at none.
#pragma once

#include <QWidget>
#include <cstdlib>
#include <memory>

#include "env/nurlesen.h"
#include "private_cups.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"
#include "windows/textedit.h"

namespace testing_support {

class EditorBeiCups {
  protected:
    std::unique_ptr<TempHome> home;
    std::unique_ptr<PrivateCups> cups;
    std::unique_ptr<ScriptedScreen> screen;
    std::unique_ptr<QWidget> training;
    std::unique_ptr<windows::TextEdit> editor;

    void EditorAnlegen() {
        home = std::make_unique<TempHome>();
        setenv("CUPS_SERVER", cups->socket().c_str(), 1);
        setenv("CUPS_SERVERROOT", (cups->root() / "client").c_str(), 1);
        setenv("HOME", cups->home().c_str(), 1);
        screen = std::make_unique<ScriptedScreen>();
        settings::IniZuruecksetzen();
        env::NurLesen = 0;
        training = std::make_unique<QWidget>();
        training->setGeometry(100, 80, 720, 540);
        training->show();
        editor = std::make_unique<windows::TextEdit>(training.get());
    }
    void EditorAbbauen() {
        editor.reset();
        training.reset();
        screen.reset();
        home.reset();
    }
};

}  // namespace testing_support
