// The training window driven by key and mouse events on the offscreen platform. The modal
// windows are shown non-modally by a scripted handler that records them and presses OK.
#include <unistd.h>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/abschaltung.h"
#include "app/hauptfenster.h"
#include "app/modal.h"
#include "app/titel.h"
#include "common/dateien.h"
#include "common/qt/ui_text.h"
#include "common/zahlen.h"
#include "env/nurlesen.h"
#include "hostile.h"
#include "modal_lauf.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/folders.h"
#include "platform/locale.h"
#include "platform/runtime_error.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"
#include "windows/textedit.h"

using testing_support::ScriptedScreen;
using testing_support::TempHome;
using testing_support::Tippen;

namespace {

// Expected texts with umlauts pass through here as they stand in the source, while the question
// files below write the same letters as single bytes such as \xFC. A test that compares the two
// therefore also checks the conversion on loading.
QString Q(const char* bytes) {
    return common::ZuQt(bytes);
}

// A question file of `anzahl` lines: a heading, comments, and the given texts by line number.
std::string Datei(int anzahl, const std::vector<std::pair<int, std::string>>& texte) {
    std::vector<std::string> zeilen{"Kopfzeile ohne Punkt"};
    for (int i = 2; i <= anzahl; ++i) zeilen.push_back(". Kommentar " + std::to_string(i));
    // Line numbers count from 1 and must lie in 1..anzahl, because the index is not checked. {9,
    // text} replaces zeilen[8]; the order of the pairs does not matter, and of two pairs for one
    // line the later one wins.
    for (const auto& [nr, text] : texte) zeilen[nr - 1] = text;
    std::string bytes;
    // The last line gets its line end as well; a test that needs a file without one has to cut it
    // off itself.
    for (const auto& z : zeilen) bytes += z + "\r\n";
    return bytes;
}

// What a window looked like while it was open, held by value. The handler closes windows right
// after recording them, and the same window may be shown again later with another text, so a
// pointer to the dialog would not do.
struct Anzeige {
    QString name, text;
    QRect rahmen;
    QFont schrift;
    QColor grund;
};

// One complete training run with its own folders, clock and scripted screen, which tests reach
// through the inherited members home, uhr, screen and aktionen. The clock starts at 10:15 and
// moves when a test advances it, so displayed times and log entries can be compared exactly.
class Lauf : public testing_support::ModalLauf {
  public:
    // Both files are written before Main is constructed, so the settings and questions are in
    // place for whatever reads them first. An empty daten creates no question file at all, which
    // the tests of error 53 rely on, and an empty ini leaves the defaults in force. The callback
    // captures this while the base class is being constructed, before gezeigt exists, so it may
    // run only once a window is shown.
    explicit Lauf(const std::string& daten, const std::string& befehlszeile = {},
                  const std::string& ini = {}, const std::string& name = "Daten.Txt")
        : ModalLauf({2026, 12, 19, 10, 15, 0, 6}, 42u, [this](QDialog& d) { Aufzeichnen(d); }) {
        if (!daten.empty()) TempHome::write(home.work() / name, daten);
        if (!ini.empty()) TempHome::write(home.familyFile(), "[Memorato]\r\n" + ini);
        main = std::make_unique<app::Main>(befehlszeile);
    }
    // The windows go first, while gezeigt and the base class's clock, screen and folders still
    // exist for anything that closing them touches.
    ~Lauf() { main.reset(); }

    // Looks a child up by its object name, at any depth below the window. A wrong name gives null,
    // and Text, Knopf and most callers dereference the result at once, so a renamed widget shows
    // up as a crash rather than as a failed comparison.
    template <typename T>
    T* Teil(const char* name) const {
        return main->findChild<T*>(QString::fromLatin1(name));
    }
    QString Text(const char* label) const { return Teil<QLabel>(label)->text(); }
    QString Knopf() const { return Teil<QPushButton>("Abbruch")->text(); }

    // The box is cleared first because a wrong answer stays in it and the new text would be added
    // to the old. When the call returns, the windows it caused are already recorded: an answer
    // that is judged adds two entries to gezeigt, the verdict and then the next InfoText, so the
    // size goes 1, 3, 5. A blank answer adds none.
    void Antworten(const QString& antwort) {
        main->Eingabe->clear();
        Tippen(main->Eingabe, antwort);
        QTest::keyClick(main->Eingabe, Qt::Key_Return);
    }
    // This and Protokoll read the file anew on each call, so a test sees what is on disk at that
    // moment, including changes made while the window is still open.
    std::string Ini() const { return TempHome::read(home.familyFile()); }
    std::string Protokoll() const { return TempHome::read(home.work() / "Fehler.Txt"); }

    // In the order of showing: index 0 is the first memorise window, and after a first answer
    // index 1 is the verdict and index 2 the text to memorise next.
    std::vector<Anzeige> gezeigt;
    std::unique_ptr<app::Main> main;

  private:
    // Runs before the window's scripted action, so a window opened from inside another one is
    // recorded after it: Setup comes before Schrift. The text is taken from BezEingabe or, failing
    // that, from Bezeichnung1; a window with neither is recorded with an empty text, a default
    // font and an invalid colour.
    void Aufzeichnen(QDialog& d) {
        QLabel* label = d.findChild<QLabel*>(QStringLiteral("BezEingabe"));
        if (!label) label = d.findChild<QLabel*>(QStringLiteral("Bezeichnung1"));
        gezeigt.push_back({d.objectName(), label ? label->text() : QString(), d.frameGeometry(),
                           label ? label->font() : QFont(),
                           label ? label->palette().color(QPalette::Window) : QColor()});
    }
};

// Shows the window and waits for the first memorise window.
#define STARTEN(lauf)                         \
    do {                                      \
        (lauf).main->Laden();                 \
        (lauf).main->show();                  \
        QTRY_VERIFY(!(lauf).gezeigt.empty()); \
    } while (0)

// QRect::center works in whole pixels: a width of 4 starting at 0 gives x = 1, not 1.5.
// Comparisons of two centres therefore allow a distance of 2 instead of asking for equality.
QPoint Mitte(const QRect& r) {
    return r.center();
}

}  // namespace

// Each test function builds a Lauf of its own, so no questions, settings or log entries pass from
// one to the next. A slot ending in _data supplies the rows for the function of the same name,
// which then runs once per row with a new Lauf.
class TrainingTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs once, ahead of the first window, since several tests compare font families and sizes or
    // measure texts in the window's font.
    void initTestCase() { app::SchriftenEinrichten(); }

    // A UTF-8 question file: the memorise window shows every character, a precomposed "é"
    // answers a decomposed one, and the log gets the wrong answer in UTF-8.
    void utf8QuestionIsShownComparedAndLoggedIntact() {
        // The last word is written as a plain e followed by the combining accent U+0301, while the
        // expected texts below contain the single character é. Window, comparison and log must all
        // arrive at the composed form.
        const std::string frage = "Dvořák spielt in Łódź → 3 € 😀 Cafe\u0301";
        Lauf lauf(Datei(20, {{9, frage}}));
        STARTEN(lauf);
        QCOMPARE(lauf.gezeigt[0].text, QString::fromUtf8("Dvořák spielt in Łódź → 3 € 😀 Café"));
        lauf.Antworten(QString::fromUtf8("Łódź 😀"));
        QCOMPARE(lauf.gezeigt[1].name, QStringLiteral("InfoFalsch"));
        lauf.Antworten(QString::fromUtf8("Dvořák spielt in Łódź → 3 € 😀 Café"));
        QCOMPARE(lauf.gezeigt[3].name, QStringLiteral("InfoRichtig"));
        // The run has not ended yet, so the log holds no summary, find returns npos and substr
        // yields the whole log. Were a summary present, the comparison would stop in front of it.
        QCOMPARE(lauf.Protokoll().substr(0, lauf.Protokoll().find("Das waren")),
                 std::string("Falsch :Łódź 😀\r\nRichtig:Dvořák spielt in Łódź → 3 € 😀 Café\r\n"));
    }

    void fullCycleCountsGradesAndLogs() {
        Lauf lauf(Datei(20, {{9, "Die T\xFCr, Nr. 12!"}}));
        STARTEN(lauf);
        QCOMPARE(lauf.gezeigt.size(), size_t(1));
        const Anzeige& merken = lauf.gezeigt[0];
        QCOMPARE(merken.name, QStringLiteral("InfoText"));
        QCOMPARE(merken.text, Q("Die Tür, Nr. 12!"));
        QCOMPARE(merken.schrift.pointSizeF(), lauf.main->Eingabe->font().pointSizeF());
        QCOMPARE(QFontInfo(merken.schrift).family(),
                 QFontInfo(lauf.main->Eingabe->font()).family());
        // The same colour turns up in the Schrift entry checked below as 14745599, which is 224 *
        // 65536 + 255 * 256 + 255: blue is the highest byte and red the lowest.
        QCOMPARE(merken.grund, QColor(255, 255, 224));
        QVERIFY((Mitte(merken.rahmen) - Mitte(lauf.main->frameGeometry())).manhattanLength() <= 2);
        QCOMPARE(lauf.Text("BezHinweis"),
                 QStringLiteral("Bitte jetzt den gezeigten Text wieder eingeben."));
        QCOMPARE(lauf.Text("BezAnzahl"), QStringLiteral("Die 1. Frage"));
        // There is no grade before the first answer, so the label is empty rather than showing a
        // default.
        QCOMPARE(lauf.Text("BezNote"), QString());
        QCOMPARE(lauf.Knopf(), Q("Tschüß"));
        QCOMPARE(lauf.Text("BezZeit"), QStringLiteral("10:15"));

        // Case counts by default: wrong; the same text again, the answer still in the box.
        lauf.Antworten(Q("DIE TÜR"));
        // One window from the start plus two for the wrong answer. The question number stays at 1
        // below, because the same text is shown again instead of a new one being drawn.
        QCOMPARE(lauf.gezeigt.size(), size_t(3));
        QCOMPARE(lauf.gezeigt[1].name, QStringLiteral("InfoFalsch"));
        QCOMPARE(lauf.gezeigt[1].text, Q("Oh nein, das ist leider falsch."));
        QCOMPARE(lauf.gezeigt[2].text, Q("Die Tür, Nr. 12!"));
        QCOMPARE(lauf.main->Eingabe->text(), Q("DIE TÜR"));
        QCOMPARE(lauf.Text("BezAnzahl"), QStringLiteral("Die 1. Frage"));
        QCOMPARE(lauf.Text("BezNote"), QStringLiteral("Note : 6"));

        // Punctuation and blanks do not count: right; a new question starts.
        lauf.Antworten(Q("Die TürNr"));
        // "Die TürNr" passes for "Die Tür, Nr. 12!": besides the blanks and the marks, the number
        // 12 may be missing too. Only the letters are compared here, and their case must match.
        QCOMPARE(lauf.gezeigt.size(), size_t(5));
        QCOMPARE(lauf.gezeigt[3].name, QStringLiteral("InfoRichtig"));
        QCOMPARE(lauf.gezeigt[3].text, Q("Sehr gut, das ist richtig."));
        QCOMPARE(lauf.gezeigt[4].name, QStringLiteral("InfoText"));
        QCOMPARE(lauf.main->Eingabe->text(), QString());
        QCOMPARE(lauf.Text("BezAnzahl"), QStringLiteral("Die 2. Frage"));
        QCOMPARE(lauf.Text("BezNote"), QStringLiteral("Note : 5"));
        // The colour of the grade follows its value: dark red for 5 here, bright green for 1 in
        // lastLineWithoutLineEndIsAskedAndNothingElse.
        QCOMPARE(lauf.Teil<QLabel>("BezNote")->palette().color(QPalette::WindowText),
                 QColor(128, 0, 0));

        // Moves the run's end to 10:16. The window is made active before F12 is sent to it, since
        // Qt fires window shortcuts only in an active window.
        lauf.uhr.advance(60);
        lauf.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(lauf.main.get()));
        QTest::keyClick(lauf.main.get(), Qt::Key_F12);
        QVERIFY(lauf.main->Beendet());
        QVERIFY(!lauf.main->isVisible());
        // Reading the time after the end is good enough: the clock stands still between two calls
        // of advance, so this is the minute the summary was written in.
        const auto jetzt = platform::localNow();
        // The question file holds single-byte umlauts and the log follows it, with \xDC for the
        // typed Ü, unlike the UTF-8 log of the first test. The wrong answer is logged in its typed
        // case. The second question was shown but not answered, so the summary counts 1.
        QCOMPARE(lauf.Protokoll(),
                 "Falsch :DIE T\xDCR\r\n"
                 "Richtig:Die T\xFCr, Nr. 12!\r\n"
                 "Das waren die 1  Fragen vom " +
                     common::KurzesDatum(jetzt) + " " + common::KurzeZeit(jetzt) + "\r\n\r\n");
        const std::string ini = lauf.Ini();
        // Numbers are written with a blank after the equals sign, the font entry without one. For
        // the two positions just the key is checked, because their values depend on where the
        // window was placed on the screen.
        for (const char* zeile :
             {"Level= 9", "GrossKlein= 1", "Leerzeichen= 0", "Satzzeichen= 0", "Laenge= 1",
              "Schrift=MS Sans Serif;12;0;0;0;0;14745599;", "Form_Links= ", "Form_Oben= "})
            QVERIFY2(ini.find(zeile) != std::string::npos, zeile);
        QVERIFY(ini.find("Dir=" + platform::cp1252::lower(common::Programmordner())) !=
                std::string::npos);
    }

    // The wrong-answer window shows the difference under the rules of the run, and the
    // next wrong answer shows its own.
    void wrongAnswerWindowShowsTheDifference() {
        Lauf lauf(Datei(20, {{9, "Die T\xFCr, Nr. 12!"}}));
        STARTEN(lauf);
        QStringList beschreibungen;
        // This action has to press OK itself. It serves a single window: queued just before an
        // answer, it meets the wrong-answer window, and the InfoText that follows gets the plain
        // OK. That is why it is queued again for the second answer.
        const auto merken = [&](QDialog& d) {
            beschreibungen
                << d.findChild<QTextEdit*>(QStringLiteral("Richtig"))->accessibleDescription();
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BefOk")), Qt::LeftButton);
        };
        lauf.aktionen.push_back(merken);
        lauf.Antworten(QString::fromUtf8("Die T\u00DCr Nr"));
        lauf.aktionen.push_back(merken);
        lauf.Antworten(QStringLiteral("Die Tor"));
        // In each bracket the typed text comes first and the expected one second, so an Ü in place
        // of ü is marked while case counts. The unmarked 12 shows that parts the rules ignore are
        // not reported as missing, whereas the absent Nr in the second answer is.
        QCOMPARE(beschreibungen,
                 QStringList({QString::fromUtf8("Die T[\u201E\u00DC\u201C statt "
                                                "\u201E\u00FC\u201C]r, Nr. 12!"),
                              QString::fromUtf8("Die T[\u201Eo\u201C statt \u201E\u00FC\u201C]r, "
                                                "[fehlt: Nr]. 12!")}));
    }

    // The disk fills up while the log takes a wrong answer's entry or the run's summary: the
    // user is told in German that the log could not be written and why, and the log keeps
    // its bytes without half an entry. After a wrong answer the training goes on (the
    // wrong-answer window, the same text again), and the next wrong answer is logged once
    // there is room.
    void fullDiskUnderTheLogIsReportedAndLeavesItAsItWas_data() {
        QTest::addColumn<bool>("amEnde");
        QTest::addRow("wrong_answer") << false;
        QTest::addRow("end_of_the_run") << true;
    }
    void fullDiskUnderTheLogIsReportedAndLeavesItAsItWas() {
        QFETCH(bool, amEnde);
        Lauf lauf(Datei(20, {{9, "Zwei Worte"}}));
        std::string vorher;
        // Each round adds two lines of 13 bytes, so the log starts with 2000 * 26 = 52000 bytes.
        for (int i = 0; i < 2000; ++i) vorher += "Falsch :T\xFCr\r\nRichtig:Tor\r\n";
        TempHome::write(lauf.home.work() / "Fehler.Txt", vorher);
        STARTEN(lauf);
        // Every other file of the run is far smaller than the log: only the log hits the
        // limit, with room for a part of the entry.
        {
            // The limit is 52020 bytes. The Falsch line alone needs 8 + 40 + 2 = 50 bytes and the
            // summary more than 28, so either entry starts to fit and then fails part way. The
            // limit ends with this block; the checks and the next answer run without it.
            const testing_support::FileSizeLimit voll(vorher.size() + 20);
            QVERIFY(voll.active());
            if (amEnde)
                lauf.main->close();
            else
                lauf.Antworten(QStringLiteral("Eine ganz andere und recht lange Antwort"));
        }
        QCOMPARE(lauf.screen.boxes.size(), size_t(1));
        const std::string& meldung = lauf.screen.boxes[0].text;
        QVERIFY2(meldung.starts_with("Das Fehlerprotokoll kann nicht geschrieben werden."),
                 meldung.c_str());
        QVERIFY2(meldung.find("Fehler.Txt") != std::string::npos, meldung.c_str());
        QVERIFY2(meldung.find("Datenträger voll") != std::string::npos, meldung.c_str());
        QVERIFY(lauf.Protokoll() == vorher);
        // A summary that cannot be written must not keep the window open: the run counts as ended
        // all the same.
        if (amEnde) {
            QVERIFY(lauf.main->Beendet());
            return;
        }
        // The window sequence and the grade are those of an ordinary wrong answer, so the failed
        // log entry costs neither the verdict nor the count.
        QCOMPARE(lauf.gezeigt.size(), size_t(3));
        QCOMPARE(lauf.gezeigt[1].name, QStringLiteral("InfoFalsch"));
        QCOMPARE(lauf.gezeigt[2].text, QStringLiteral("Zwei Worte"));
        QCOMPARE(lauf.Text("BezNote"), QStringLiteral("Note : 6"));

        // Room again: the next wrong answer is logged whole after the old lines.
        lauf.Antworten(QStringLiteral("zwei"));
        // The entry that failed is not made up for later: after the old bytes comes the new answer
        // alone.
        QVERIFY(lauf.Protokoll() == vorher + "Falsch :zwei\r\nRichtig:Zwei Worte\r\n");
    }

    // A screen reader names the end button by what it shows: the answers still required.
    void endButtonIsNamedByTheAnswersStillRequired() {
        // The number on the command line is the count of right answers required before the run may
        // end.
        Lauf lauf(Datei(20, {{9, "Zwei Worte"}}), "2");
        STARTEN(lauf);
        auto* knopf = lauf.Teil<QPushButton>("Abbruch");
        // The name is queried anew on each call, so the second comparison sees the change after
        // the answer and not a stored string.
        const auto name = [&] {
            return QAccessible::queryAccessibleInterface(knopf)->text(QAccessible::Name);
        };
        QCOMPARE(name(), QStringLiteral("2 Fragen"));
        lauf.Antworten(QStringLiteral("Zwei Worte"));
        // The visible text breaks the line after the number, while the accessible name has one
        // blank in place of the break and the blank behind it.
        QCOMPARE(knopf->text(), QStringLiteral("1\n Frage"));
        QCOMPARE(name(), QStringLiteral("1 Frage"));
    }

    // The journal goes where the program file lies; a test keeps it in its own folder, so
    // that nothing beside the test program grows from run to run.
    void theJournalStaysInTheTestsOwnFolder() {
        const std::filesystem::path nebenDemTest =
            std::filesystem::path(platform::programFile()).parent_path() / "MEMORATO.Use";
        // Read before the run and compared after it. The last check goes further: the file must
        // not exist there at all, so a leftover from elsewhere also fails the test.
        const auto vorher = TempHome::read(nebenDemTest);
        {
            // The inner block destroys the run before the folder beside the test program is looked
            // at, so that anything written while the window is torn down is caught too.
            Lauf lauf(Datei(20, {{9, "Ein Satz mit Worten."}}));
            STARTEN(lauf);
            lauf.main->close();
            QVERIFY(lauf.main->Beendet());
            const std::string journal = TempHome::read(lauf.home.program() / "MEMORATO.Use");
            QVERIFY2(journal.find("  Start\r\n") != std::string::npos, journal.c_str());
            QVERIFY2(journal.find("  Das waren 0 Fragen\r\n") != std::string::npos,
                     journal.c_str());
        }
        QCOMPARE(TempHome::read(nebenDemTest), vorher);
        QVERIFY(!std::filesystem::exists(nebenDemTest));
    }

    void tooFewLines_data() {
        QTest::addColumn<int>("zeilen");
        QTest::addColumn<bool>("beendet");
        // The two rows lie on either side of the limit: 20 lines are enough, 19 are not. The
        // heading and the comments count towards it, as the file holds a single question.
        QTest::addRow("twenty_lines_accepted") << 20 << false;
        QTest::addRow("nineteen_lines_refused") << 19 << true;
    }
    void tooFewLines() {
        QFETCH(int, zeilen);
        QFETCH(bool, beendet);
        Lauf lauf(Datei(zeilen, {{2, "Zwei Worte"}}));
        // The window is never shown here: Laden alone decides, reports and ends the run.
        lauf.main->Laden();
        QCOMPARE(lauf.main->Beendet(), beendet);
        QCOMPARE(lauf.screen.boxes.size(), size_t(beendet ? 1 : 0));
        if (!beendet) return;
        QCOMPARE(lauf.screen.boxes[0].text, std::string("Leider nicht genügend Daten vorhanden!"));
        QCOMPARE(lauf.screen.boxes[0].title, std::string("Fehler"));
        QVERIFY(lauf.screen.boxes[0].buttons == platform::Buttons::Ok);
        // rfind with start position 0 can match only at the beginning, so this asks whether the
        // log starts with the summary. Even a refused run leaves one, with 0 questions.
        QVERIFY(lauf.Protokoll().rfind("Das waren die 0  Fragen vom ", 0) == 0);
    }

    // The load runs in the title window's step runner, as at a real start; its report names
    // the file and its folder, not only the number.
    void loadErrorsNameTheFileAndItsFolder_data() {
        QTest::addColumn<int>("zeilen");  // 0: no question file
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("erklaerung");
        QTest::addRow("forty_thousand_lines")
            << 40000 << 6 << QStringLiteral(" hat mehr als 32767 Zeilen.");
        QTest::addRow("no_question_file")
            << 0 << 53 << QStringLiteral(" kann nicht gelesen werden:");
    }
    void loadErrorsNameTheFileAndItsFolder() {
        QFETCH(int, zeilen);
        QFETCH(int, nummer);
        QFETCH(QString, erklaerung);
        // Zero lines become an empty string, for which Lauf writes no file; that is how the second
        // row gets its missing question file.
        Lauf lauf(zeilen ? Datei(zeilen, {}) : std::string(), {}, "TitelAus=1\r\n");
        // The reply has to be queued before the start, because the report appears during the load,
        // which the title window carries out as one of its steps. The comparison of the box count
        // below waits for the same reason.
        lauf.screen.answerNext(platform::IdAbort);
        app::Titel titel([&](Qt::WindowStates) { lauf.main->Laden(); });
        titel.Starten();
        QTRY_COMPARE(lauf.screen.boxes.size(), size_t(1));
        const QString text = QString::fromLatin1(lauf.screen.boxes[0].text.c_str());
        // lexically_normal works on the path text alone and does not touch the disk, so it also
        // serves the row in which the file does not exist.
        const QString datei =
            QString::fromStdString((lauf.home.work() / "Daten.Txt").lexically_normal().string());
        QVERIFY2(text.contains(QStringLiteral("Die Fragendatei ") + datei + erklaerung),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(" (%1).").arg(nummer)), qPrintable(text));
    }

    // The training window's size is fixed: a stored size or "maximised" must not decide where
    // it goes.
    void storedSizeDoesNotMoveTheFixedSizeWindow_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<int>("links");  // pixels from the usable area's corner, -1: centred
        QTest::addColumn<int>("oben");
        // Stored positions count 15 to the pixel, so 1500 has to come out as 100 pixels from the
        // corner of the usable area. The height of 1999 differs from the window's own and must not
        // spoil that.
        QTest::addRow("height_1999_keeps_the_edges")
            << QString::fromLatin1("Form_H\xF6he=1999\r\nForm_Links=1500\r\nForm_Oben=1500\r\n")
            << 100 << 100;
        // A stored size far beyond the screen must not lead to a maximised window, and edges of -1
        // stand for no usable position, so the window is centred.
        QTest::addRow("beyond_the_screen_not_maximised")
            << QString::fromLatin1(
                   "Form_H\xF6he=99999\r\nForm_Weite=99999\r\nForm_Links=-1\r\n"
                   "Form_Oben=-1\r\n")
            << -1 << -1;
    }
    void storedSizeDoesNotMoveTheFixedSizeWindow() {
        QFETCH(QString, ini);
        QFETCH(int, links);
        QFETCH(int, oben);
        Lauf lauf(Datei(20, {{5, "Zwei Worte"}}), {}, ini.toLatin1().toStdString());
        // Taken before the window is shown, so it is the built-in size, which has to survive both
        // the stored values and the showing.
        const QSize groesse = lauf.main->size();
        STARTEN(lauf);
        QVERIFY(!lauf.main->isMaximized());
        QCOMPARE(lauf.main->size(), groesse);
        const QRect flaeche = lauf.main->screen()->availableGeometry();
        const QRect rahmen = lauf.main->frameGeometry();
        if (links < 0) {
            QVERIFY(std::abs(rahmen.center().x() - flaeche.center().x()) <= 2);
            QVERIFY(std::abs(rahmen.center().y() - flaeche.center().y()) <= 2);
        } else {
            QCOMPARE(lauf.main->x() - flaeche.left(), links);
            QCOMPARE(lauf.main->y() - flaeche.top(), oben);
        }
    }

    void lastLineWithoutLineEndIsAskedAndNothingElse() {
        std::string daten = Datei(20, {});
        daten.erase(daten.rfind(". Kommentar 20"));
        daten += "Letzte Zeile";
        Lauf lauf(daten);
        STARTEN(lauf);
        // Five right answers leave 11 records: the first InfoText, then five pairs of verdict and
        // InfoText. The loop below checks the six InfoText windows, which matches the sixth
        // question in the label.
        for (int i = 0; i < 5; ++i) lauf.Antworten(QStringLiteral("Letzte Zeile"));
        for (const Anzeige& a : lauf.gezeigt)
            if (a.name == QStringLiteral("InfoText"))
                QCOMPARE(a.text, QStringLiteral("Letzte Zeile"));
        QCOMPARE(lauf.Text("BezAnzahl"), QStringLiteral("Die 6. Frage"));
        QCOMPARE(lauf.Text("BezNote"), QStringLiteral("Note : 1"));
        QCOMPARE(lauf.Teil<QLabel>("BezNote")->palette().color(QPalette::WindowText),
                 QColor(0, 255, 0));
    }

    void noQualifyingLineEndsTheRun_data() {
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<QByteArray>("ini");
        QTest::addRow("all_comments") << QByteArray::fromStdString(Datei(25, {})) << QByteArray();
        // These two lines do not start with a dot, but each is a single word, and with Laenge=0
        // such a line does not qualify. The run must end as it does for a file of comments.
        QTest::addRow("laenge_0_single_words")
            << QByteArray::fromStdString(Datei(25, {{3, "Eins"}, {7, "Zwei"}}))
            << QByteArray("Laenge=0\r\n");
    }
    void noQualifyingLineEndsTheRun() {
        QFETCH(QByteArray, daten);
        QFETCH(QByteArray, ini);
        Lauf lauf(daten.toStdString(), {}, ini.toStdString());
        lauf.main->Laden();
        lauf.main->show();
        // STARTEN cannot be used here, since it waits for a first memorise window and the point is
        // that none comes. The end arrives through the event loop, hence the waiting check.
        QTRY_VERIFY(lauf.main->Beendet());
        QVERIFY(lauf.gezeigt.empty());
        QCOMPARE(lauf.screen.boxes.size(), size_t(1));
        QVERIFY(lauf.screen.boxes[0].text.find("keine Zeile") != std::string::npos);
    }

    void compulsorySeriesCountsAndRefusesToEnd() {
        Lauf lauf(Datei(20, {{4, "Zwei Worte"}}), "3");
        STARTEN(lauf);
        QCOMPARE(lauf.Knopf(), QStringLiteral("3 Fragen"));
        lauf.Antworten(QStringLiteral("falsch"));
        // A wrong answer raises the number still required by one, from 3 to 4. Three right ones
        // then bring it to 1, and a fourth releases the button.
        QCOMPARE(lauf.Knopf(), QStringLiteral("4 Fragen"));

        QMenu* fragen = lauf.Teil<QMenu>("PulDatei");
        // The menu updates its entries when it is about to open. Emitting the signal does that
        // without opening the menu, and it has to be repeated after the series, or the old states
        // would be read.
        QMetaObject::invokeMethod(fragen, "aboutToShow");
        QVERIFY(!lauf.Teil<QAction>("mnuSetup")->isEnabled());
        QVERIFY(!lauf.Teil<QAction>("PulFragenEdit")->isEnabled());
        QVERIFY(lauf.Teil<QAction>("mnuShowAgain")->isEnabled());

        // The three ways out, menu entry, button and closing the window, are each tried and must
        // leave the window open.
        lauf.Teil<QAction>("PulEnde")->trigger();
        QTest::mouseClick(lauf.Teil<QPushButton>("Abbruch"), Qt::LeftButton);
        QVERIFY(!lauf.main->close());
        QVERIFY(!lauf.main->Beendet());
        QVERIFY(lauf.main->isVisible());

        for (int i = 0; i < 3; ++i) lauf.Antworten(QStringLiteral("Zwei Worte"));
        QCOMPARE(lauf.Knopf(), QStringLiteral("1\n Frage"));
        lauf.Antworten(QStringLiteral("Zwei Worte"));
        QCOMPARE(lauf.Knopf(), Q("Tschüß"));
        QMetaObject::invokeMethod(fragen, "aboutToShow");
        QVERIFY(lauf.Teil<QAction>("mnuSetup")->isEnabled());
        QVERIFY(lauf.main->close());
        QVERIFY(lauf.main->Beendet());
    }

    void shutdownEndsEvenACompulsorySeries() {
        Lauf lauf(Datei(20, {{4, "Zwei Worte"}}), "5");
        STARTEN(lauf);
        // This path does not ask whether answers are still required, yet settings and summary are
        // stored as at a normal end. The question on display was not answered, so it counts as 0.
        lauf.main->Herunterfahren();
        QVERIFY(lauf.main->Beendet());
        QVERIFY(lauf.Ini().find("GrossKlein= 1") != std::string::npos);
        QVERIFY(lauf.Protokoll().rfind("Das waren die 0  Fragen vom ", 0) == 0);
    }

    void enterIsSwallowedAndBlankAnswersDoNothing() {
        Lauf lauf(Datei(20, {{4, "Zwei Worte"}}));
        STARTEN(lauf);
        // Blanks alone are no answer: neither Return nor the keypad's Enter shows a window, clears
        // the box or brings up a message.
        Tippen(lauf.main->Eingabe, QStringLiteral("   "));
        QTest::keyClick(lauf.main->Eingabe, Qt::Key_Return);
        QTest::keyClick(lauf.main->Eingabe, Qt::Key_Enter);
        QCOMPARE(lauf.gezeigt.size(), size_t(1));
        QCOMPARE(lauf.main->Eingabe->text(), QStringLiteral("   "));
        QCOMPARE(lauf.screen.boxes.size(), size_t(0));
    }

    void counterAndClockFollowTheTime() {
        Lauf lauf(Datei(20, {{4, "Zwei Worte"}}));
        STARTEN(lauf);
        auto* irq = lauf.main->findChild<QTimer*>(QStringLiteral("IRQ"));
        QVERIFY(irq && irq->isActive());
        // The timer runs in real time, while the clock it reads is the scripted one. An advance
        // becomes visible at the latest after 5 real seconds, or at once when an action refreshes
        // the display.
        QCOMPARE(irq->interval(), 5000);

        // Below an hour the time is given in minutes. Showing the text again refreshes the label
        // but does not count as a new question.
        lauf.uhr.advance(59 * 60);
        QTest::mouseClick(lauf.Teil<QPushButton>("Nochmal"), Qt::LeftButton);
        QCOMPARE(lauf.gezeigt.size(), size_t(2));
        QCOMPARE(lauf.gezeigt[1].text, QStringLiteral("Zwei Worte"));
        QCOMPARE(lauf.Text("BezAnzahl"), QStringLiteral("Die 1. Frage seit 59 Minuten"));

        // 59 + 31 = 90 minutes since the start, shown as 1.5 hours with the decimal separator of
        // the regional settings, and 10:15 has become 11:45.
        lauf.uhr.advance(31 * 60);
        lauf.Teil<QAction>("mnuShowAgain")->trigger();
        const QChar trenner = QLatin1Char(platform::regionalSettings().decimalSeparator);
        QCOMPARE(lauf.Text("BezAnzahl"),
                 QStringLiteral("Die 1. Frage seit 1") + trenner + QStringLiteral("5 Stunden"));
        QCOMPARE(lauf.Text("BezZeit"), QStringLiteral("11:45"));

        // The timer keeps the display going while a window is open, and counts nothing.
        lauf.aktionen.push_back([&lauf](QDialog& d) {
            // The wrong-answer window is still open while this waits. The limit of 7000 ms has to
            // stay above the timer's 5000 ms, or the wait could end before the next tick.
            lauf.uhr.advance(60);
            QTRY_COMPARE_WITH_TIMEOUT(lauf.Text("BezZeit"), QStringLiteral("11:46"), 7000);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BefOk")), Qt::LeftButton);
        });
        lauf.Antworten(QStringLiteral("falsch"));
        QCOMPARE(lauf.Text("BezNote"), QStringLiteral("Note : 6"));
        // After two repeats and several timer ticks there is still just the one wrong answer.
        QCOMPARE(lauf.main->Runde().AnzahlFalsch, 1);
    }

    void settingsWindowRoundTrip() {
        Lauf lauf(Datei(20, {{6, "Die T\xFCr, Nr. 12!"}}));
        STARTEN(lauf);
        lauf.aktionen.push_back([&lauf](QDialog& d) {
            QCOMPARE(d.objectName(), QStringLiteral("Setup"));
            QCOMPARE(d.windowTitle(), QStringLiteral("Einstellungen"));
            QVERIFY(
                (Mitte(d.frameGeometry()) - Mitte(lauf.main->frameGeometry())).manhattanLength() <=
                2);
            auto* gross = d.findChild<QCheckBox*>(QStringLiteral("StrgGrossKlein"));
            QVERIFY(d.findChild<QCheckBox*>(QStringLiteral("StrgLaenge"))->isChecked());
            QVERIFY(gross->isChecked());
            QVERIFY(!d.findChild<QCheckBox*>(QStringLiteral("StrgSatzzeichen"))->isChecked());
            QVERIFY(!d.findChild<QCheckBox*>(QStringLiteral("StrgLeerzeichen"))->isChecked());
            // Switches off the distinction of case. The answer in small letters further down is
            // then right, which proves that the change reaches the running training and not just
            // the file.
            QTest::mouseClick(gross, Qt::LeftButton);
            QVERIFY(!gross->isChecked());
            // Closed from its title bar rather than with "&Ok": the ticks count all the same.
            d.close();
        });
        lauf.Teil<QAction>("mnuSetup")->trigger();
        QCOMPARE(lauf.gezeigt.back().name, QStringLiteral("Setup"));

        lauf.Antworten(Q("die tür nr"));
        QCOMPARE(lauf.gezeigt.back().name, QStringLiteral("InfoText"));
        // The last record is the next InfoText, so the verdict is the one before it.
        QCOMPARE(lauf.gezeigt[lauf.gezeigt.size() - 2].name, QStringLiteral("InfoRichtig"));

        lauf.Teil<QAction>("PulEnde")->trigger();
        QVERIFY(lauf.Ini().find("GrossKlein= 0") != std::string::npos);
        QVERIFY(lauf.Ini().find("Laenge= 1") != std::string::npos);
    }

    // Keys as on the original platform: Escape does not close a window without a cancel
    // button, and Enter presses the button that has the focus.
    void keysInTheSettingsWindow() {
        Lauf lauf(Datei(20, {{6, "Zwei Worte"}}));
        STARTEN(lauf);
        // Starts as false so that the check after the trigger also fails if the action never ran.
        bool offenNachEscape = false;
        lauf.aktionen.push_back([&](QDialog& d) {
            auto* laenge = d.findChild<QCheckBox*>(QStringLiteral("StrgLaenge"));
            QTest::keyClick(laenge, Qt::Key_Escape);
            offenNachEscape = d.isVisible();
            // Space switches Laenge from its default 1 to 0, the value checked at the end.
            QTest::keyClick(laenge, Qt::Key_Space);
            auto* schrift = d.findChild<QPushButton*>(QStringLiteral("BefSchrift"));
            // With the focus on BefSchrift, Return opens the font window instead of pressing OK.
            // That window has no action of its own, so it is closed by the handler and recorded
            // third, and the settings window must still be open afterwards.
            QTest::keyClick(schrift, Qt::Key_Return);
            QVERIFY(d.isVisible());
            QTest::keyClick(laenge, Qt::Key_Return);  // the default button, "&Ok"
            QVERIFY(!d.isVisible());
        });
        lauf.Teil<QAction>("mnuSetup")->trigger();
        QVERIFY(offenNachEscape);
        QCOMPARE(lauf.gezeigt.size(), size_t(3));
        QCOMPARE(lauf.gezeigt[1].name, QStringLiteral("Setup"));
        QCOMPARE(lauf.gezeigt[2].name, QStringLiteral("Schrift"));
        QCOMPARE(lauf.main->Runde().Regeln.Laenge, 0);
    }

    void enterPressesTheFocusedButtonOfTheTrainingWindow() {
        Lauf lauf(Datei(20, {{6, "Zwei Worte"}}));
        STARTEN(lauf);
        lauf.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(lauf.main.get()));
        // Tab moves on from the widget that has the focus, so the test first waits until that is
        // the input box. The next widget is the button that repeats the text: a second InfoText
        // appears and the question number stays at 1.
        QTRY_COMPARE(QApplication::focusWidget(), lauf.main->Eingabe);
        QTest::keyClick(lauf.main->Eingabe, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(lauf.gezeigt.size(), size_t(2));
        QCOMPARE(lauf.gezeigt[1].text, QStringLiteral("Zwei Worte"));
        QCOMPARE(lauf.Text("BezAnzahl"), QStringLiteral("Die 1. Frage"));

        lauf.Teil<QPushButton>("Abbruch")->setFocus();
        QTest::keyClick(lauf.Teil<QPushButton>("Abbruch"), Qt::Key_Return);
        QVERIFY(lauf.main->Beendet());
    }

    void questionIsShownAsWrittenNotAsMarkup() {
        const std::string text = "Wenn a<b> ist, gilt <i>b</i> & c";
        Lauf lauf(Datei(20, {{6, text}}));
        STARTEN(lauf);
        // The window stays a child of the main window after OK, so its label can still be
        // examined.
        auto* merken = lauf.main->findChild<QDialog*>(QStringLiteral("InfoText"));
        auto* label = merken->findChild<QLabel*>(QStringLiteral("BezEingabe"));
        QCOMPARE(label->text(), QString::fromStdString(text));
        // Confirms that Qt would take this text for markup by itself. Without that, the check for
        // PlainText would prove nothing about such questions.
        QVERIFY(Qt::mightBeRichText(label->text()));
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void startedMinimisedAsksOnlyOnceRestored() {
        Lauf lauf(Datei(20, {{6, "Zwei Worte"}}));
        lauf.main->Laden();
        lauf.main->setWindowState(Qt::WindowMinimized);
        lauf.main->show();
        // The wait lets pending events run, so that the empty list means no question was asked and
        // not merely that none was asked yet.
        QTest::qWait(50);
        QVERIFY(lauf.gezeigt.empty());
        lauf.main->setWindowState(Qt::WindowNoState);
        QTRY_COMPARE(lauf.gezeigt.size(), size_t(1));
        QCOMPARE(lauf.gezeigt[0].text, QStringLiteral("Zwei Worte"));
        // Minimising and restoring a second time must not show the text again: the first question
        // belongs to the first restore alone.
        lauf.main->showMinimized();
        lauf.main->showNormal();
        QTest::qWait(50);
        QCOMPARE(lauf.gezeigt.size(), size_t(1));
    }

    void storedSettingsAndPlacementAreUsed() {
        // Positions again count 15 to the pixel: 1500 and 1200 become 100 and 80. In the font
        // entry the tests below find 14 as the point size, -1 as bold and 16777215 as the white
        // background.
        Lauf lauf(Datei(20, {{6, "Die T\xFCr, Nr. 12!"}}), {},
                  "Form_Links=1500\r\nForm_Oben=1200\r\nSatzzeichen=1\r\nGrossKlein=0\r\n"
                  "Schrift=Arial;14;-1;0;0;255;16777215;\r\n");
        STARTEN(lauf);
        const QRect flaeche = lauf.main->screen()->availableGeometry();
        QCOMPARE(lauf.main->pos() - flaeche.topLeft(), QPoint(100, 80));
        QCOMPARE(lauf.main->Eingabe->font().pointSizeF(), 14.0);
        QVERIFY(lauf.main->Eingabe->font().bold());
        QCOMPARE(lauf.gezeigt[0].schrift.pointSizeF(), 14.0);
        QCOMPARE(lauf.gezeigt[0].grund, QColor(255, 255, 255));

        lauf.Antworten(Q("die tür nr 12"));  // punctuation counts now
        QCOMPARE(lauf.gezeigt[1].name, QStringLiteral("InfoFalsch"));
        // The previous answer lacked the comma, the period and the exclamation mark and was wrong.
        // This one has them and differs in case alone, which GrossKlein=0 ignores.
        lauf.Antworten(Q("DIE TÜR, NR. 12!"));
        QCOMPARE(lauf.gezeigt[3].name, QStringLiteral("InfoRichtig"));

        // Moved by the user: the message windows follow; the place is stored at the end.
        lauf.main->move(flaeche.topLeft() + QPoint(40, 30));
        // The window was moved after the last message, so the repeated text must be centred on the
        // new place rather than on the old one.
        QTest::mouseClick(lauf.Teil<QPushButton>("Nochmal"), Qt::LeftButton);
        QVERIFY((Mitte(lauf.gezeigt.back().rahmen) - Mitte(lauf.main->frameGeometry()))
                    .manhattanLength() <= 2);
        lauf.main->close();
        // The new place is stored relative to the usable area: 40 * 15 = 600 and 30 * 15 = 450.
        // Changed values get the blank after the equals sign; the unchanged ones below keep their
        // form without it.
        QVERIFY(lauf.Ini().find("Form_Links= 600\r\n") != std::string::npos);
        QVERIFY(lauf.Ini().find("Form_Oben= 450\r\n") != std::string::npos);
        // An unchanged value is not rewritten: the file keeps its own spelling.
        QVERIFY(lauf.Ini().find("Satzzeichen=1\r\n") != std::string::npos);
        QVERIFY(lauf.Ini().find("Schrift=Arial;14;-1;0;0;255;16777215;") != std::string::npos);
    }

    void readOnlyWritesNothing() {
        Lauf lauf(Datei(20, {{6, "Zwei Worte"}}), "ReadOnly", "GrossKlein=0\r\n");
        STARTEN(lauf);
        QCOMPARE(env::NurLesen, 1);
        const QRect flaeche = lauf.main->screen()->availableGeometry();
        // Centred, as no stored position is used in this mode.
        QVERIFY((Mitte(lauf.main->frameGeometry()) - Mitte(flaeche)).manhattanLength() <= 2);
        lauf.Antworten(QStringLiteral("zwei worte"));  // case counts: stored value not read
        QCOMPARE(lauf.gezeigt[1].name, QStringLiteral("InfoFalsch"));
        lauf.main->close();
        QVERIFY(lauf.main->Beendet());
        // A wrong answer and the end of the run would each have written to the log; neither
        // creates it. The settings file likewise keeps its one entry and gains no others.
        QVERIFY(!std::filesystem::exists(lauf.home.work() / "Fehler.Txt"));
        QVERIFY(lauf.Ini().find("GrossKlein=0\r\n") != std::string::npos);
        QVERIFY(lauf.Ini().find("Laenge") == std::string::npos);
    }

    void longTextStaysReadable() {
        std::string lang;
        for (int i = 0; i < 30; ++i) lang += "Wortreich" + std::to_string(i) + " ";
        const std::string wort(40, 'W');
        Lauf lauf(Datei(20, {{3, lang}}));
        STARTEN(lauf);
        auto* merken = lauf.main->findChild<QDialog*>(QStringLiteral("InfoText"));
        auto* label = merken->findChild<QLabel*>(QStringLiteral("BezEingabe"));
        // 2385 / 15 = 159 pixels is the height that a long text has to push the window beyond.
        QVERIFY(merken->height() > 2385 / 15);
        // heightForWidth gives the height the wrapped text needs at the label's present width. If
        // it exceeded the label's height, the last lines would be cut off.
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
        const QRect ok = merken->findChild<QPushButton*>(QStringLiteral("BefOk"))->geometry();
        QVERIFY(ok.top() >= label->geometry().bottom());
        QVERIFY(ok.bottom() <= merken->height());

        // The text is replaced in the closed window, so showing it must compute the layout anew. A
        // word of 40 wide letters cannot be wrapped; the label has to be at least as wide as the
        // word.
        label->setText(QString::fromStdString(wort + " " + wort));
        merken->show();
        QVERIFY(QFontMetrics(label->font()).horizontalAdvance(QString::fromStdString(wort)) <=
                label->width());
        merken->hide();
    }

    // Texts larger than the screen allows: the window stays on the screen and the whole text
    // can be scrolled into view, a 5000-character line as well as one very long word.
    void overlongTextsCanBeReadToTheEnd_data() {
        QTest::addColumn<QString>("text");
        QString zeile;
        for (int i = 0; zeile.size() < 5000; ++i) zeile += QStringLiteral("Wort%1 ").arg(i);
        QTest::addRow("line_of_5000_characters") << zeile.trimmed();
        // A single word has no place to wrap, so this row tests sideways scrolling where the other
        // row tests downward scrolling.
        QTest::addRow("one_very_long_word") << QString(600, QLatin1Char('W'));
    }
    void overlongTextsCanBeReadToTheEnd() {
        QFETCH(QString, text);
        // The row with one long word is asked under the default Laenge= 1, whereas the single
        // words in noQualifyingLineEndsTheRun are refused with Laenge=0.
        Lauf lauf(Datei(20, {{3, common::VonQt(text)}}));
        // Held open: the test looks at the window while it is shown.
        lauf.aktionen.push_back([](QDialog&) {});
        STARTEN(lauf);
        auto* merken = lauf.main->findChild<QDialog*>(QStringLiteral("InfoText"));
        auto* label = merken->findChild<QLabel*>(QStringLiteral("BezEingabe"));
        QCOMPARE(label->text(), text);
        merken->show();
        QVERIFY(QTest::qWaitForWindowExposed(merken));
        QVERIFY(merken->screen()->availableGeometry().contains(merken->frameGeometry()));
        auto* rolle = merken->findChild<QScrollArea*>();
        QVERIFY(rolle && rolle->isVisible());
        QCOMPARE(rolle->widget(), label);
        // Every line of the text lies inside the label, and the label inside the scroll range.
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
        // Wrapping takes place between words, so the label must be at least as wide as the first
        // word. For the 600 letters that makes it wider than the visible part.
        QVERIFY(QFontMetrics(label->font()).horizontalAdvance(text.section(' ', 0, 0)) <=
                label->width());
        // A label taller than the visible part is scrolled vertically; otherwise the excess must
        // be in its width. The rest of the test uses the bar chosen here.
        QScrollBar* leiste = label->height() > rolle->viewport()->height()
                                 ? rolle->verticalScrollBar()
                                 : rolle->horizontalScrollBar();
        QVERIFY(leiste->maximum() > 0);
        // The range has to be exactly the hidden part: a label 900 pixels high in a viewport of
        // 500 needs a maximum of 400. Less would hide the end of the text, more would scroll past
        // it.
        QCOMPARE(leiste->maximum(), leiste == rolle->verticalScrollBar()
                                        ? label->height() - rolle->viewport()->height()
                                        : label->width() - rolle->viewport()->width());
        // The keyboard reaches the end: Tab to the text, then End.
        QTest::keyClick(merken, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(rolle));
        QTest::keyClick(rolle,
                        leiste == rolle->verticalScrollBar() ? Qt::Key_PageDown : Qt::Key_Right);
        QVERIFY(leiste->value() > 0);
        merken->hide();
    }

    void editorGetsTheQuestionFileAndTheLinesAreCountedAgain() {
        std::string lang = Datei(40, {{30, "Satz in Zeile dreissig"}, {5, "Zwei Worte"}});
        Lauf lauf(lang);
        STARTEN(lauf);
        QCOMPARE(lauf.main->Runde().Zeilenzahl, 40);
        lauf.aktionen.push_back([&lauf](QDialog& d) {
            QCOMPARE(d.objectName(), QStringLiteral("TextEdit"));
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("Datei"))->text(),
                     QStringLiteral("Daten.Txt"));
            TempHome::write(lauf.home.work() / "Daten.Txt", Datei(20, {{5, "Zwei Worte"}}));
        });
        lauf.Teil<QAction>("PulFragenEdit")->trigger();
        QCOMPARE(lauf.gezeigt.back().name, QStringLiteral("TextEdit"));
        QCOMPARE(lauf.main->Runde().Zeilenzahl, 20);
        // Which of the two lines was drawn first is not known, so the answer is taken from the
        // first record. It stays valid although its line may no longer be in the file.
        lauf.Antworten(lauf.gezeigt.front().text);  // the pending text, then only line 5
        for (int i = 0; i < 5; ++i) lauf.Antworten(QStringLiteral("Zwei Worte"));
        QCOMPARE(lauf.gezeigt.back().text, QStringLiteral("Zwei Worte"));
    }

    void editorOpensAndSavesTheQuestionFileWhateverItsLetterCase_data() {
        QTest::addColumn<QString>("name");
        QTest::addRow("capitals") << QStringLiteral("DATEN.TXT");
        QTest::addRow("small_letters") << QStringLiteral("daten.txt");
    }
    void editorOpensAndSavesTheQuestionFileWhateverItsLetterCase() {
        QFETCH(QString, name);
        const std::filesystem::path datei = std::filesystem::path(name.toStdString());
        const std::string inhalt = Datei(20, {{5, "Zwei Worte"}});
        // The file is created under the spelling of the row, whereas the other tests use
        // Daten.Txt; opening and saving must both find the existing file.
        Lauf lauf(inhalt, {}, {}, datei.string());
        STARTEN(lauf);
        lauf.aktionen.push_back([](QDialog& d) {
            auto* editor = static_cast<windows::TextEdit*>(&d);
            // The text is loaded after the window opens, and the title starts this way once that
            // is done. Typing earlier could be lost or end up in front of the loaded text.
            QTRY_VERIFY(editor->windowTitle().startsWith(QStringLiteral("Bearbeite ")));
            auto* text = d.findChild<QPlainTextEdit*>(QStringLiteral("Text"));
            // The file ends with a line end, so the cursor now stands on an empty last line. The
            // typed text becomes that line, and the saved file is the old content with the text
            // added and no line end after it.
            text->moveCursor(QTextCursor::End);
            QTest::keyClicks(text, "Neue Zeile mit Worten");
            QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(editor->Geaendert(), 0);
        });
        lauf.Teil<QAction>("PulFragenEdit")->trigger();
        QCOMPARE(lauf.gezeigt.back().name, QStringLiteral("TextEdit"));
        // A message box would mean that opening or saving failed; its text is then the reason
        // given for the failure.
        for (const auto& box : lauf.screen.boxes) QFAIL(box.text.c_str());
        QCOMPARE(TempHome::read(lauf.home.work() / datei), inhalt + "Neue Zeile mit Worten");
        // Counts the files whose name differs from daten.txt at most in case. Saving under another
        // spelling would leave two of them on a file system that distinguishes case.
        int dateien = 0;
        for (const auto& e : std::filesystem::directory_iterator(lauf.home.work()))
            if (platform::cp1252::lower(e.path().filename().string()) == "daten.txt") ++dateien;
        QCOMPARE(dateien, 1);
    }

    // SIGTERM while the editor holds unsaved changes: no question holds up the end, the file
    // stays as it was saved, and the text is kept in a copy beside it.
    void sessionEndKeepsTheEditorsUnsavedText() {
        const std::string inhalt = Datei(20, {{5, "Zwei Worte"}});
        Lauf lauf(inhalt);
        // The name for the rescue copy is already taken. The old copy must stay untouched, so the
        // new one goes to the name with a 2 added.
        TempHome::write(lauf.home.work() / "Daten.Txt.gerettet", "eine alte Rettung");
        // The shutdown handler stays installed beyond this test, while the window ends with it.
        // QPointer turns null when the window is deleted, so a late signal finds nothing to close.
        QPointer<app::Main> fenster = lauf.main.get();
        app::AbschaltungEinrichten([fenster] {
            if (fenster) fenster->Herunterfahren();
        });
        STARTEN(lauf);
        lauf.aktionen.push_back([&lauf](QDialog& d) {
            QTRY_VERIFY(d.windowTitle().startsWith(QStringLiteral("Bearbeite ")));
            auto* text = d.findChild<QPlainTextEdit*>(QStringLiteral("Text"));
            text->moveCursor(QTextCursor::End);
            QTest::keyClicks(text, "Noch nicht gespeichert");
            ::kill(::getpid(), SIGTERM);
            // The end comes through the event loop some time after the signal, so this waits for
            // it with the editor still open and its text unsaved.
            QTRY_VERIFY(lauf.main->Beendet());
        });
        lauf.Teil<QAction>("PulFragenEdit")->trigger();
        for (const auto& box : lauf.screen.boxes) QFAIL(box.text.c_str());
        QCOMPARE(TempHome::read(lauf.home.work() / "Daten.Txt"), inhalt);
        QCOMPARE(TempHome::read(lauf.home.work() / "Daten.Txt.gerettet"),
                 std::string("eine alte Rettung"));
        QCOMPARE(TempHome::read(lauf.home.work() / "Daten.Txt.gerettet2"),
                 inhalt + "Noch nicht gespeichert");
        const std::string journal = TempHome::read(lauf.home.program() / "MEMORATO.Use");
        // The journal names the full path of the copy, including the added 2, so the text can be
        // found again.
        QVERIFY2(journal.find("  Ungespeicherter Text gesichert in " +
                              (lauf.home.work() / "Daten.Txt.gerettet2").string() + "\r\n") !=
                     std::string::npos,
                 journal.c_str());
    }

    void missingQuestionFileIsARuntimeError() {
        Lauf lauf("");
        try {
            // Called directly, the load lets its error through to the caller. In
            // loadErrorsNameTheFileAndItsFolder the title window's runner stands in between and
            // turns it into a message box.
            lauf.main->Laden();
            QFAIL("no error");
        } catch (const platform::RuntimeError& e) {
            QCOMPARE(e.nummer(), 53);
            QVERIFY(std::string(e.what()).find("Daten.Txt") != std::string::npos);
        }
        // A session ending now stores nothing of a run that never started.
        lauf.main->Herunterfahren();
        QVERIFY(!std::filesystem::exists(lauf.home.work() / "Fehler.Txt"));
        QVERIFY(lauf.Ini().find("GrossKlein") == std::string::npos);
    }
};

// QTEST_MAIN creates the QApplication that widgets need and runs the slots. The moc file has to be
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TrainingTest)
#include "training_qtest.moc"
