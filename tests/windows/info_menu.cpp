// The training window's menu: "&Info..." shows the information window, and "&Schrift" of
// "&Einstellungen..." changes the answer box at once and keeps the font to the next run.
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "app/hauptfenster.h"
#include "app/modal.h"
#include "common/qt/schrift.h"
#include "common/qt/ui_text.h"
#include "env/nurlesen.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"

using testing_support::TempHome;

namespace {

// Every modal window is shown non-modally and handed to the next scripted action.
class Ablauf {
  public:
    // Both files are written before Main is built, so that loading finds the thirty numbered
    // sentences and the settings under test. The handler is in place before Main as well, so a
    // dialog opened during start would already come to it.
    explicit Ablauf(const std::string& ini) {
        std::string daten = "Kopfzeile\r\n";
        for (int i = 1; i <= 30; ++i) daten += "Satz Nummer " + std::to_string(i) + ".\r\n";
        TempHome::write(home.work() / "Daten.Txt", daten);
        // The caller's text lands below [Memorato], so it must be whole lines, each with its own
        // line end; an empty string leaves that section without entries.
        TempHome::write(home.familyFile(), "[Allgemein]\r\nUser=Tester\r\n[Memorato]\r\n" + ini);
        settings::IniZuruecksetzen();
        env::NurLesen = 0;
        // Works in place of a modal loop: the dialog is shown, its name and caption are noted, and
        // the next action runs on it before control goes back to the code that wanted it shown.
        // With no action left the dialog is just hidden again.
        app::SetzeModalHandler([this](QDialog& d) {
            d.show();
            gezeigt.push_back(d.objectName() + ": " + d.windowTitle());
            if (!aktionen.empty()) {
                // The action leaves the queue before it runs, because it may open a further dialog
                // and so enter this handler again. The nested call must then find the following
                // action at the front, not the one still running.
                auto aktion = std::move(aktionen.front());
                aktionen.erase(aktionen.begin());
                aktion(d);
            }
            if (d.isVisible()) d.hide();
        });
        main = std::make_unique<app::Main>(std::string());
        main->Laden();
        // A box at this point means that the start reported something. qFatal ends the whole run;
        // a QVERIFY would leave only this constructor and let the test go on with a broken window.
        if (!screen.boxes.empty()) qFatal("the training window did not start");
    }
    ~Ablauf() {
        // The window goes first, while the handler can still serve it. The handler holds this
        // object's address, so it has to be taken out before the members are destroyed.
        main.reset();
        app::SetzeModalHandler(nullptr);
        settings::IniZuruecksetzen();
    }
    void Menue(const char* name) {
        // trigger() is synchronous: when it returns, the scripted actions for the dialogs it
        // opened have already run.
        main->findChild<QAction*>(QString::fromLatin1(name))->trigger();
    }

    TempHome home;
    testing_support::ScriptedScreen screen;
    std::vector<std::function<void(QDialog&)>> aktionen;
    QStringList gezeigt;
    std::unique_ptr<app::Main> main;
};

template <class T>
T* Teil(QWidget& w, const char* name) {
    return w.findChild<T*>(QString::fromLatin1(name));
}

}  // namespace

class InfoMenuTest : public QObject {
    Q_OBJECT

  private slots:
    void info_item_shows_the_information_window() {
        Ablauf ablauf("");
        // Noted inside the action, because the handler hides a dialog that is still open
        // afterwards; a look at it after Menue returns could not tell whether Escape had closed
        // it.
        bool geschlossen = false;
        ablauf.aktionen.push_back([&](QDialog& d) {
            QTest::keyClick(&d, Qt::Key_Escape);
            geschlossen = !d.isVisible();
        });
        ablauf.Menue("PulInfo");
        QCOMPARE(ablauf.gezeigt, QStringList{QString::fromUtf8("Info: Info über Memorato")});
        QVERIFY(geschlossen);
    }

    void font_choice_reaches_the_answer_box_and_the_settings() {
        // The last number is the background colour as red + 256 * green + 65536 * blue: 14745599
        // is (255, 255, 224).
        Ablauf ablauf("Schrift=MS Sans Serif;12;0;0;0;0;14745599;\r\n");
        QLineEdit* eingabe = ablauf.main->Eingabe;
        QCOMPARE(common::SchriftText(eingabe), std::string("MS Sans Serif;12;0;0;0;0;14745599;"));
        // The click on BefSchrift opens the font window and returns only after the second action
        // has finished with it. BefOk of the settings window is therefore clicked last, when the
        // new font has been chosen.
        ablauf.aktionen.push_back([&](QDialog& setup) {
            QTest::mouseClick(Teil<QPushButton>(setup, "BefSchrift"), Qt::LeftButton);
            QTest::mouseClick(Teil<QPushButton>(setup, "BefOk"), Qt::LeftButton);
        });
        ablauf.aktionen.push_back([&](QDialog& schrift) {
            auto* fett = Teil<QCheckBox>(schrift, "Fett");
            QTest::mouseClick(fett, Qt::LeftButton, {}, QPoint(6, fett->height() / 2));
            // Farbe36 is the light yellow (255, 255, 224) that the answer box already has, so the
            // last number of the description stays 14745599.
            QTest::mouseClick(Teil<QPushButton>(schrift, "Farbe36"), Qt::LeftButton);
            QTest::mouseClick(Teil<QPushButton>(schrift, "BefOk"), Qt::LeftButton);
        });

        ablauf.Menue("mnuSetup");

        QCOMPARE(ablauf.gezeigt.size(), 2);
        QVERIFY(ablauf.gezeigt[1].startsWith(QStringLiteral("Schrift: Schriften und Farben")));
        // Against the starting text only the third field differs: bold went from 0 to -1, the
        // value for a set attribute.
        const std::string neu = "MS Sans Serif;12;-1;0;0;0;14745599;";
        QCOMPARE(common::SchriftText(eingabe), neu);
        QVERIFY(eingabe->font().bold());
        ablauf.Menue("PulEnde");
        // The answer box was compared while the program was still open; the stored entry is read
        // after PulEnde has been triggered.
        QCOMPARE(QString::fromStdString(settings::IniLesen("", "", "Schrift", "")),
                 QString::fromStdString(neu));
    }
};

QTEST_MAIN(InfoMenuTest)
#include "info_menu.moc"
