// The training window's surroundings in a window test: a temporary home, a scripted screen,
// a manual clock, default settings and a fixed random start, all reset again at the end.
// The program's modal windows are shown non-modally: each is handed to a recorder as it
// shows, then the next scripted action runs on it (or its OK button is clicked), and it is
// hidden again.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <QtTest>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "app/hauptfenster.h"
#include "app/modal.h"
#include "env/nurlesen.h"
#include "platform/clock.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"

namespace testing_support {

// Key clicks for every character, umlauts included (keyClicks knows ASCII only).
// One event per character, so that a character outside the BMP arrives whole.
inline void Tippen(QWidget* feld, const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        if (c < 128)
            QTest::keyClick(feld, char(c));
        else
            QTest::sendKeyEvent(QTest::Click, feld, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                                Qt::NoModifier);
    }
}

class ModalLauf {
  public:
    using Aktion = std::function<void(QDialog&)>;

    ModalLauf(const platform::LocalTime& jetzt, std::uint32_t startwert, Aktion aufzeichnen)
        : uhr(platform::fromLocalTime(jetzt)), aufzeichnen_(std::move(aufzeichnen)) {
        platform::setClock(&uhr);
        settings::IniZuruecksetzen();
        env::NurLesen = 0;
        app::Main::ZufallsStartwert() = startwert;
        app::SetzeModalHandler([this](QDialog& d) { Zeigen(d); });
    }
    ~ModalLauf() {
        app::SetzeModalHandler(nullptr);
        app::Main::ZufallsStartwert().reset();
        platform::setClock(nullptr);
        settings::IniZuruecksetzen();
        env::NurLesen = 0;
    }
    ModalLauf(const ModalLauf&) = delete;
    ModalLauf& operator=(const ModalLauf&) = delete;

    TempHome home;
    ScriptedScreen screen;
    platform::ManualClock uhr;
    std::deque<Aktion> aktionen;

  private:
    void Zeigen(QDialog& d) {
        d.show();
        aufzeichnen_(d);
        if (!aktionen.empty()) {
            auto aktion = std::move(aktionen.front());
            aktionen.pop_front();
            aktion(d);
        } else if (auto* ok = d.findChild<QPushButton*>(QStringLiteral("BefOk"))) {
            QTest::mouseClick(ok, Qt::LeftButton);
        }
        if (d.isVisible()) d.hide();
    }

    Aktion aufzeichnen_;
};

}  // namespace testing_support
