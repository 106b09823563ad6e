// An editor over a training window, as the editor's window tests set it up: a home of its
// own, a scripted screen and fresh settings for every test.
#pragma once

#include <QWidget>
#include <cstdlib>
#include <functional>
#include <memory>

#include "env/nurlesen.h"
#include "private_cups.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"
#include "windows/textedit.h"

namespace testing_support {

class EditorUmgebung {
  protected:
    std::unique_ptr<TempHome> home;
    std::unique_ptr<ScriptedScreen> screen;
    std::unique_ptr<QWidget> training;
    std::unique_ptr<windows::TextEdit> editor;

    // `imHeim` runs once the test's home is set, before anything is made in it.
    void EditorAnlegen(const std::function<void()>& imHeim = {}) {
        home = std::make_unique<TempHome>();
        if (imHeim) imHeim();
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

// The same for tests whose print system is a private cupsd of the test class: the test home
// points the CUPS client at no server, so it is pointed at that server again.
class EditorBeiCups : protected EditorUmgebung {
  protected:
    std::unique_ptr<PrivateCups> cups;

    void EditorAnlegen() {
        EditorUmgebung::EditorAnlegen([this] {
            setenv("CUPS_SERVER", cups->socket().c_str(), 1);
            setenv("CUPS_SERVERROOT", (cups->root() / "client").c_str(), 1);
            setenv("HOME", cups->home().c_str(), 1);
        });
    }
};

}  // namespace testing_support
