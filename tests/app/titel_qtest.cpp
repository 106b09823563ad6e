#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <string>
#include <vector>

#include "app/titel.h"
#include "common/fehlertexte.h"
#include "platform/clock.h"
#include "platform/runtime_error.h"
#include "programm.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"

using testing_support::ScriptedScreen;
using testing_support::TempHome;

namespace {

// The ~ comes out as a line break in the box, as loadErrorIsReportedAndAbortEndsTheProgram
// expects.
const char* const kFehlerText =
    "Die Fragendatei /tmp/ordner/Daten.Txt kann nicht gelesen werden:~Die Datei wurde nicht "
    "gefunden.";

// Stands in for the training window: counts its loads, can fail, and closes the title as
// the last step of a successful load.
struct Trainingsfenster {
    QWidget fenster;
    // Set after construction by Anlegen, since the title needs the loader first; the loader must
    // not run before that.
    app::Titel* titel = nullptr;
    // One entry for each call of the loader, failed ones included, so its size is the number of
    // attempts.
    std::vector<Qt::WindowStates> zustaende;
    // How many of the next loads still fail; with 1, the first throws and a retry succeeds.
    int fehlschlaege = 0;

    app::Titel::Laden Lader() {
        // The function keeps a pointer to this object, so it must outlive the title that holds the
        // function.
        return [this](Qt::WindowStates zustand) {
            zustaende.push_back(zustand);
            if (fehlschlaege > 0) {
                --fehlschlaege;
                throw platform::RuntimeError(53, kFehlerText);
            }
            fenster.setWindowState(zustand);
            fenster.show();
            titel->close();
        };
    }
};

// Counts the times a window was shown.
class ZeigenZaehler : public QObject {
  public:
    int gezeigt = 0;
    // Returning false lets the event go on to the window, which behaves as if nobody were
    // counting.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) ++gezeigt;
        return false;
    }
};

// A box that stays up for a while with the event loop running, as a real modal box does:
// the title's timer keeps ticking meanwhile.
class WartenderBildschirm : public ScriptedScreen {
  public:
    // Called after the wait, before the box is answered, to look at the title's state while the
    // box is still up.
    std::function<void()> waehrendDerBox;
    int messageBox(const platform::MessageBox& box) override {
        QTest::qWait(400);
        if (waehrendDerBox) waehrendDerBox();
        return ScriptedScreen::messageBox(box);
    }
};

// Empty lines stay in the list, so the gaps between the paragraphs of a box are compared too.
QStringList Zeilen(const std::string& text) {
    return QString::fromLatin1(text.c_str()).split(QStringLiteral("\r\n"));
}

}  // namespace

// Each test and each data row gets a new home, screen, training window and title from init, and
// cleanup takes them down again. Starten is left to the tests, so they can first set options, the
// clock, failures and answers.
class TitelTest : public QObject {
    Q_OBJECT

    TempHome* home_ = nullptr;
    ScriptedScreen* bildschirm_ = nullptr;
    // A member, not made anew by init, so it is still there when cleanup unhooks it.
    platform::ManualClock uhr_;  // one hour since the system started
    Trainingsfenster* training_ = nullptr;
    app::Titel* titel_ = nullptr;

    // Title and training window need each other: the title takes the loader when it is built, the
    // loader needs the title to close it. So the training window comes first and its pointer is
    // filled in last.
    void Anlegen() {
        training_ = new Trainingsfenster;
        titel_ = new app::Titel(training_->Lader());
        training_->titel = titel_;
    }

  private slots:
    void init() {
        home_ = new TempHome;
        settings::IniZuruecksetzen();
        bildschirm_ = new ScriptedScreen;
        platform::setClock(&uhr_);
        // 3,600,000 ms, far beyond the 40 s below which the title is skipped, so tests show it
        // unless they ask otherwise.
        uhr_.setTickCount(3'600'000);
        Anlegen();
    }
    void cleanup() {
        // The title goes before the training window, because its loader points into that one.
        delete titel_;
        delete training_;
        platform::setClock(nullptr);
        delete bildschirm_;
        settings::IniZuruecksetzen();
        delete home_;
    }

    void showsCentredWithNameEmblemAndStatusLine() {
        titel_->Starten();
        QVERIFY(titel_->isVisible());
        QVERIFY(titel_->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(titel_->size(), QSize(369, 228));
        const QRect flaeche = titel_->screen()->geometry();
        QCOMPARE(titel_->geometry().center().x(), flaeche.center().x());
        QCOMPARE(titel_->geometry().center().y(), flaeche.center().y());

        auto* info = titel_->findChild<QLabel*>(QStringLiteral("bezInfoDo"));
        QVERIFY(info);
        // The build number is padded with zeros to four digits: 7 would show as 0007.
        QCOMPARE(info->text(), QStringLiteral("Lade Programm Memorato %1.%2")
                                   .arg(QString::fromLatin1(programm::kVersion))
                                   .arg(programm::kBuildNummer, 4, 10, QLatin1Char('0')));
        // The status line shows its whole caption.
        QVERIFY(info->fontMetrics().horizontalAdvance(info->text()) <= info->width());

        const int gewaehlt = app::EmblemFuerFarbtiefe(titel_->screen()->depth());
        auto* emblem = titel_->findChild<QLabel*>(QStringLiteral("Emblem%1").arg(gewaehlt));
        // The emblems are numbered 0 and 1, so 1 - gewaehlt names the one that must stay hidden.
        auto* anderes = titel_->findChild<QLabel*>(QStringLiteral("Emblem%1").arg(1 - gewaehlt));
        QVERIFY(emblem && anderes);
        QVERIFY(emblem->isVisible());
        QVERIFY(!anderes->isVisible());
        QCOMPARE(emblem->pixmap().size(), gewaehlt ? QSize(98, 109) : QSize(98, 104));
        QCOMPARE(emblem->x(), 12);
        // bottom() is the last row inside the rectangle, hence the + 1. 100 / 15 is a whole-number
        // division giving 6, so the emblem ends at 222, six pixels above the lower border.
        QCOMPARE(emblem->geometry().bottom() + 1, 228 - 100 / 15);
        auto* symbol = titel_->findChild<QLabel*>(QStringLiteral("Anzeige"));
        QVERIFY(symbol && !symbol->isVisible());
        QCOMPARE(symbol->pixmap().size(), QSize(32, 32));
    }

    // The switch lies at 8 bits: 7 still gives emblem 0.
    void emblemFollowsTheColourDepth() {
        QCOMPARE(app::EmblemFuerFarbtiefe(1), 0);
        QCOMPARE(app::EmblemFuerFarbtiefe(4), 0);
        QCOMPARE(app::EmblemFuerFarbtiefe(7), 0);
        QCOMPARE(app::EmblemFuerFarbtiefe(8), 1);
        QCOMPARE(app::EmblemFuerFarbtiefe(24), 1);
    }

    // The option is taken out of the caller's vector and the rest keeps its order. Case matters:
    // "-Iconic" stays in place and the start is a normal one.
    void iconicOptionMeansMinimisedAndLeavesTheCommandLine() {
        std::vector<std::string> argumente{"5", "-iconic", "readonly"};
        QCOMPARE(app::StartzustandEntnehmen(argumente), Qt::WindowStates(Qt::WindowMinimized));
        QCOMPARE(argumente, (std::vector<std::string>{"5", "readonly"}));
        std::vector<std::string> ohne{"3", "-Iconic"};
        QCOMPARE(app::StartzustandEntnehmen(ohne), Qt::WindowStates(Qt::WindowNoState));
        QCOMPARE(ohne, (std::vector<std::string>{"3", "-Iconic"}));
    }

    void nameFillsTheWidthCentredAndNeverAbove55Points() {
        QFont basis(QStringLiteral("Liberation Sans"));
        basis.setPointSizeF(8.25);
        basis.setBold(true);
        for (const QString& name :
             {QStringLiteral("Memorato"), QStringLiteral("Mem"),
              QStringLiteral("Ein sehr langer Programmname f\u00fcr den Titel")}) {
            const auto satz = app::NamenSetzen(name, 369, basis);
            const QFontMetricsF m(satz.schrift);
            const double breite = m.horizontalAdvance(name);
            QVERIFY2(satz.schrift.pointSizeF() <= 55.0, qPrintable(name));
            // The text starts at x, so x plus half its width must be the middle of the window,
            // 184.5.
            QVERIFY2(qAbs(satz.grundlinie.x() + breite / 2 - 369 / 2.0) < 0.5, qPrintable(name));
            // The text reaches from ascent above the baseline to descent below it; its middle must
            // lie at 80. With ascent 50 and descent 12, the baseline would be at 99.
            const double mitte = satz.grundlinie.y() - (m.ascent() - m.descent()) / 2;
            QVERIFY2(qAbs(mitte - 80) < 0.5, qPrintable(name));
            // Below the cap, the name fills 369 - 106.7, about 262 pixels, give or take 5 percent
            // of its width.
            if (satz.schrift.pointSizeF() < 55.0)
                QVERIFY2(qAbs(breite - (369 - 1600 / 15.0)) < 0.05 * breite, qPrintable(name));
        }
        // A short name stops at the cap.
        QCOMPARE(app::NamenSetzen(QStringLiteral("Mem"), 369, basis).schrift.pointSizeF(), 55.0);
    }

    void firstTickHandsOverToTheTrainingWindow() {
        QSignalSpy ende(titel_, &app::Titel::ProgrammEnde);
        titel_->Starten();
        QTRY_VERIFY(training_->fenster.isVisible());
        QCOMPARE(training_->zustaende, std::vector<Qt::WindowStates>{Qt::WindowNoState});
        QTRY_COMPARE(titel_->Schritt(), 2);
        QVERIFY(!titel_->isVisible());
        // Leaves time for further ticks; a timer still running would show up as a second load.
        QTest::qWait(300);
        QCOMPARE(training_->zustaende.size(), std::size_t(1));
        QCOMPARE(ende.count(), 0);
        QCOMPARE(titel_->Endstatus(), 0);
        QVERIFY(bildschirm_->boxes.empty());
    }

    void startedMinimisedOpensTheTrainingWindowMinimised() {
        titel_->Starten(Qt::WindowMinimized);
        QVERIFY(titel_->isVisible());
        // The title itself opens normally; the minimised state is only handed on to the loader.
        QCOMPARE(titel_->windowState(), Qt::WindowStates(Qt::WindowNoState));
        QTRY_VERIFY(training_->fenster.isVisible());
        QCOMPARE(training_->zustaende, std::vector<Qt::WindowStates>{Qt::WindowMinimized});
        QVERIFY(training_->fenster.isMinimized());
    }

    // The title is skipped when the option reads as 1, blanks aside, or when the system has been
    // up for less than 40 s; 39 and 40 test both sides of that limit.
    void titleOffOrFreshSystemSkipsTheTitle_data() {
        QTest::addColumn<QString>("titelAus");
        QTest::addColumn<int>("sekundenSeitStart");
        QTest::addColumn<bool>("uebersprungen");
        QTest::addRow("titel_aus_1") << "1" << 3600 << true;
        QTest::addRow("titel_aus_with_blank") << " 1" << 3600 << true;
        QTest::addRow("titel_aus_0") << "0" << 3600 << false;
        QTest::addRow("titel_aus_2") << "2" << 3600 << false;
        QTest::addRow("system_up_39_s") << "0" << 39 << true;
        QTest::addRow("system_up_40_s") << "0" << 40 << false;
    }
    void titleOffOrFreshSystemSkipsTheTitle() {
        QFETCH(QString, titelAus);
        QFETCH(int, sekundenSeitStart);
        QFETCH(bool, uebersprungen);
        settings::IniSchreiben("", "", "TitelAus", titelAus.toStdString());
        uhr_.setTickCount(std::uint64_t(sekundenSeitStart) * 1000);
        ZeigenZaehler zaehler;
        titel_->installEventFilter(&zaehler);

        titel_->Starten(Qt::WindowMinimized);
        if (uebersprungen) {
            // Loaded before Starten returned, in normal state, and the title never shown.
            QVERIFY(training_->fenster.isVisible());
            QCOMPARE(training_->zustaende, std::vector<Qt::WindowStates>{Qt::WindowNoState});
            QCOMPARE(titel_->Schritt(), 2);
            QCOMPARE(zaehler.gezeigt, 0);
        } else {
            // With the title shown, nothing is loaded inside Starten; the load waits for the event
            // loop.
            QVERIFY(training_->zustaende.empty());
            QVERIFY(zaehler.gezeigt > 0);
            QTRY_VERIFY(training_->fenster.isVisible());
        }
    }

    // A title that is never seen is never built: no controls, no pictures, no window of the
    // window system.
    void titleOffBuildsNoTitleWindow() {
        settings::IniSchreiben("", "", "TitelAus", "1");
        titel_->Starten();
        QVERIFY(training_->fenster.isVisible());
        QCOMPARE(titel_->findChildren<QLabel*>().size(), 0);
        // Without the timer, the load cannot have waited for a tick: it ran inside Starten.
        QVERIFY(titel_->findChild<QTimer*>(QStringLiteral("Zeit")) == nullptr);
        // The attribute is set once the widget has its window in the window system.
        QVERIFY(!titel_->testAttribute(Qt::WA_WState_Created));
    }

    void holdingCtrlKeepsTheTitle() {
        titel_->Starten();
        // The key goes to the title, so the test waits until it is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(titel_));
        QTest::keyPress(titel_, Qt::Key_Control, Qt::ControlModifier);
        // Long enough for a tick that would load without the key held; the step must still be 0.
        QTest::qWait(400);
        QVERIFY(training_->zustaende.empty());
        QVERIFY(titel_->isVisible());
        QCOMPARE(titel_->Schritt(), 0);
        QTest::keyRelease(titel_, Qt::Key_Control, Qt::NoModifier);
        QTRY_VERIFY(training_->fenster.isVisible());
        QTRY_COMPARE(titel_->Schritt(), 2);
    }

    void loadErrorIsReportedAndAbortEndsTheProgram() {
        QSignalSpy ende(titel_, &app::Titel::ProgrammEnde);
        training_->fehlschlaege = 1;
        // Answers are queued before Starten, as the box asks for one as soon as the load fails.
        bildschirm_->answerNext(platform::IdAbort);
        titel_->Starten();
        QTRY_COMPARE(ende.count(), 1);
        QCOMPARE(ende.at(0).at(0).toInt(), 1);
        QCOMPARE(titel_->Endstatus(), 1);
        // Abort does not load again: the one attempt is the failed one.
        QCOMPARE(training_->zustaende.size(), std::size_t(1));
        QVERIFY(!titel_->isVisible());
        QVERIFY(!training_->fenster.isVisible());

        QCOMPARE(bildschirm_->boxes.size(), std::size_t(1));
        const auto& box = bildschirm_->boxes.front();
        // The loader's message fills two lines, split at its ~; after a gap follow the system's
        // text for error 53 and a tip for that error.
        const QStringList erwartet{
            QStringLiteral("Es ist ein Fehler beim Aufbau des Titelbildes aufgetreten #1"),
            QString(),
            QStringLiteral("Die Fragendatei /tmp/ordner/Daten.Txt kann nicht gelesen werden:"),
            QStringLiteral("Die Datei wurde nicht gefunden."),
            QString(),
            QString::fromLatin1((common::SystemText(53) + " (53).").c_str()),
            QString(),
            QStringLiteral("Tipp: Ist der Dateiname in Ordnung?")};
        QCOMPARE(Zeilen(box.text), erwartet);
        QCOMPARE(box.title, std::string("Fehler in MEMORATO"));
        // The error number is also kept in the settings.
        QCOMPARE(settings::IniLesen("", "Fehler", "Nummer", ""), std::string("53"));
    }

    void retryLoadsTheTrainingWindowAgain() {
        QSignalSpy ende(titel_, &app::Titel::ProgrammEnde);
        training_->fehlschlaege = 1;
        bildschirm_->answerNext(platform::IdRetry);
        titel_->Starten();
        QTRY_VERIFY(training_->fenster.isVisible());
        // The failed load and the repeated one.
        QCOMPARE(training_->zustaende.size(), std::size_t(2));
        QTRY_COMPARE(titel_->Schritt(), 2);
        QTest::qWait(200);
        QCOMPARE(ende.count(), 0);
        QCOMPARE(bildschirm_->boxes.size(), std::size_t(1));
    }

    // Ignore does not load again. With no training window open there is nothing to go on with, so
    // the program ends, once and without a second box.
    void ignoreGoesOnAndWithoutWindowTheProgramEnds() {
        QSignalSpy ende(titel_, &app::Titel::ProgrammEnde);
        training_->fehlschlaege = 1;
        bildschirm_->answerNext(platform::IdIgnore);
        titel_->Starten();
        QTRY_COMPARE(ende.count(), 1);
        QCOMPARE(training_->zustaende.size(), std::size_t(1));
        QCOMPARE(bildschirm_->boxes.size(), std::size_t(1));
        QVERIFY(!titel_->isVisible());
    }

    void ticksWhileTheBoxIsUpDoNotRunTheNextStep_data() {
        QTest::addColumn<QString>("titelAus");
        QTest::addRow("title_shown") << "0";
        QTest::addRow("title_off") << "1";
    }
    void ticksWhileTheBoxIsUpDoNotRunTheNextStep() {
        QFETCH(QString, titelAus);
        settings::IniSchreiben("", "", "TitelAus", titelAus.toStdString());
        // The old screen is deleted before the new one is made, and bildschirm_ takes over the new
        // one so that cleanup deletes it.
        delete bildschirm_;
        auto* wartend = new WartenderBildschirm;
        bildschirm_ = wartend;
        // -1 is no step reached here, so it would reveal that the box never came up.
        int schrittUnterDerBox = -1;
        wartend->waehrendDerBox = [&] { schrittUnterDerBox = titel_->Schritt(); };
        QSignalSpy ende(titel_, &app::Titel::ProgrammEnde);
        training_->fehlschlaege = 1;
        wartend->answerNext(platform::IdRetry);
        titel_->Starten();
        QTRY_VERIFY(training_->fenster.isVisible());
        // Still 1 after 400 ms of running events: ticks under the box must not move the title on
        // to the next step, or the program would end while the user is still deciding.
        QCOMPARE(schrittUnterDerBox, 1);
        QCOMPARE(training_->zustaende.size(), std::size_t(2));
        QTRY_COMPARE(titel_->Schritt(), 2);
        // The retried load succeeded: the program goes on.
        QTest::qWait(200);
        QCOMPARE(ende.count(), 0);
        QCOMPARE(titel_->Endstatus(), 0);
    }

    void errorWithTitleOffIsReportedWithoutTheTitle() {
        settings::IniSchreiben("", "", "TitelAus", "1");
        QSignalSpy ende(titel_, &app::Titel::ProgrammEnde);
        ZeigenZaehler zaehler;
        titel_->installEventFilter(&zaehler);
        training_->fehlschlaege = 1;
        bildschirm_->answerNext(platform::IdAbort);
        titel_->Starten();
        // Checked without waiting: with the title off, load, box and end all happen before Starten
        // returns.
        QCOMPARE(bildschirm_->boxes.size(), std::size_t(1));
        QCOMPARE(ende.count(), 1);
        QCOMPARE(zaehler.gezeigt, 0);
    }
};

QTEST_MAIN(TitelTest)
#include "titel_qtest.moc"
