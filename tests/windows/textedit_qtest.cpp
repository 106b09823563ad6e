/*
 * Drives the editor window end to end: a test writes a file into the temporary folder, opens it by
 * name, sends keys, menu commands or close requests, and then compares the text area, the recorded
 * message boxes and the bytes on disk. Answers to boxes and prompts are queued on the scripted
 * screen before the action that needs them, because the key or trigger runs through to its end
 * before the next statement. The fixture builds a fresh editor ahead of each test function and
 * data row, and process-wide state such as the clipboard and the printer hooks is reset around it.
 */
#include <QtTest/qtestspontaneevent.h>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>
#include <QWindow>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "common/qt/hilfe.h"
#include "common/qt/ui_text.h"
#include "common/zahlen.h"
#include "editor_umgebung.h"
#include "env/nurlesen.h"
#include "hostile.h"
#include "platform/clock.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"
#include "ton_vor_box.h"
#include "windows/dateidialog.h"
#include "windows/textedit.h"

using testing_support::ScriptedScreen;
using testing_support::TempHome;
using windows::TextEdit;

namespace {

// Builds the expected character counts of statusLine through the program's own number formatting,
// so the test does not fix which group separator a count above 999 gets.
std::string Zahl(double n) {
    return common::Format(n, "#,###");
}

}  // namespace

// QtTest calls the private slots by itself: a slot named like a test plus "_data" supplies its
// rows, and init() and cleanup() surround each row. The helpers above the slots are plain methods,
// so they are not run as tests. The members home, screen, training and editor come from the
// private base.
class TextEditTest : public QObject, private testing_support::EditorUmgebung {
    Q_OBJECT

  private:
    // The default name has mixed case on purpose: the disk keeps "Daten.Txt" while captions and
    // messages are expected to say "DATEN.TXT".
    std::filesystem::path Pfad(const char* name = "Daten.Txt") { return home->work() / name; }
    // Looks the widget up by object name at each call, so no pointer outlives an editor that the
    // fixture has replaced. The result is null if the name changes in the window.
    QPlainTextEdit* Text() { return editor->findChild<QPlainTextEdit*>("Text"); }
    QLabel* Status() { return editor->findChild<QLabel*>("BezTxtInfo"); }
    // Finds a menu action by its object name. qFatal ends the whole run with the missing name in
    // the log, where a null return would crash later in trigger(). Names are read as UTF-8, since
    // one of them is "PulEinfügen".
    QAction* Befehl(const char* name) {
        auto* a = editor->findChild<QAction*>(QString::fromUtf8(name));
        if (!a) qFatal("no action %s", name);
        return a;
    }
    // toPlainText() gives a single "\n" for a line break whatever the file holds, so expected
    // texts use "\n" here and the real line ends are checked on the file instead.
    std::string Inhalt() { return common::VonQt(Text()->toPlainText()); }
    // Turns file bytes into the form Inhalt() returns. Each pass shortens the text by one
    // character, so the loop ends; a CR or LF standing alone is left as it is.
    static std::string ZeilenAusDatei(std::string text) {
        for (std::size_t p; (p = text.find("\r\n")) != std::string::npos;) text.replace(p, 2, "\n");
        return text;
    }

    // Shows the editor on `name` as the training window does and waits for the load.
    void Oeffnen(const char* name = "Daten.Txt") {
        // The name goes in before show(), because showing starts the load. A failed check in this
        // helper leaves just the helper: the test is marked as failed but its next statements
        // still run.
        editor->Datei->setText(QString::fromUtf8(name));
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        QTRY_COMPARE(editor->Geladen(), 1);
        // On a second opening the old caption already starts with "Bearbeite", so this wait can
        // pass early. Tests that open twice therefore wait for the new text or box themselves.
        QTRY_VERIFY(editor->windowTitle().startsWith("Bearbeite"));
        Text()->setFocus();
    }
    // The file has to exist before the window is shown, otherwise the load ends in the "nicht
    // gefunden" box.
    void OeffnenMit(const std::string& bytes) {
        TempHome::write(Pfad(), bytes);
        Oeffnen();
    }
    // Characters a keyboard layout or input method delivers as text with no key code.
    void Tippen(const QString& text) {
        // Key code 0 leaves the text as the sole content of the event, which is how "Ł" or an
        // emoji arrives. sendEvent() delivers at once and takes no ownership, so both events may
        // live on the stack.
        QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QKeyEvent los(QEvent::KeyRelease, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(Text(), &druck);
        QCoreApplication::sendEvent(Text(), &los);
    }
    // A letter key without Shift types the small letter: Qt::Key_X puts "x" at the caret, which
    // after loading "alt" gives "xalt". Shortcuts go the same way with a modifier.
    void Taste(int taste, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QTest::keyClick(Text(), Qt::Key(taste), mod);
    }
    // The window system's close request, as the close box sends it.
    void Schliessfeld() {
        // The spontaneous mark is what tells this request from editor->close(), for which
        // programEndClosesWithoutAsking expects no question. The window handle exists once the
        // window has been shown, so call this after Oeffnen().
        QCloseEvent ereignis;
        QSpontaneKeyEvent::setSpontaneous(&ereignis);
        QCoreApplication::sendEvent(editor->windowHandle(), &ereignis);
    }
    // The next print jobs go into an A4 PDF file of the test folder; returns its path.
    QString InsPdf(const char* name) {
        const QString pdf = QString::fromStdString((home->work() / name).string());
        // The path is captured by value because the hook runs at print time, after this helper has
        // returned. It stays in force for further jobs until cleanup() takes it out.
        windows::DruckerDialog::setVorbereiten([pdf](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            p.setPageSize(QPageSize(QPageSize::A4));
        });
        return pdf;
    }
    // Positions count UTF-16 units, and a line break counts as one: in "kopf\nz\ny" the "z" is at
    // 5. The caret ends at `bis`; equal values just place the caret and select nothing.
    void Markieren(int von, int bis) {
        QTextCursor c = Text()->textCursor();
        c.setPosition(von);
        c.setPosition(bis, QTextCursor::KeepAnchor);
        Text()->setTextCursor(c);
    }

  private slots:
    // The clipboard belongs to the whole process, so text left by an earlier test would otherwise
    // enable the paste command or end up in a later paste.
    void init() {
        EditorAnlegen();
        QGuiApplication::clipboard()->clear();
    }
    // Runs after a failed test too. Both hooks are static and some of the lambdas refer to local
    // variables of the test that set them, so they must be gone before another test prints.
    void cleanup() {
        EditorAbbauen();
        windows::DruckerDialog::setVorbereiten({});
        windows::DruckerDialog::setEinrichtenErsatz({});
    }

    // File names are UTF-8 from the file system and shown as they are, in capitals.
    void nameOutsideWindows1252IsShownAndLoaded() {
        Oeffnen("Łódź 😀.txt");
        QTRY_COMPARE(screen->boxes.size(), std::size_t(1));
        QCOMPARE(screen->boxes[0].text, std::string("Datei ŁÓDŹ 😀.TXT nicht gefunden!"));
        // Leaving the editor ends this opening, so that the same name can be opened anew once the
        // file exists.
        Befehl("PulEnde")->trigger();
        TempHome::write(Pfad("Łódź 😀.txt"), "Inhalt ř");
        Oeffnen("Łódź 😀.txt");
        QTRY_COMPARE(Inhalt(), std::string("Inhalt ř"));
        QCOMPARE(editor->windowTitle(), QString::fromUtf8("Bearbeite ŁÓDŹ 😀.TXT"));
        // Still the one box of the first opening: the second one found the file and had nothing to
        // report.
        QCOMPARE(screen->boxes.size(), std::size_t(1));
    }

    void missingFileIsReportedOncePerOpening() {
        Oeffnen("fehlt.txt");
        QTRY_COMPARE(screen->boxes.size(), std::size_t(1));
        QCOMPARE(screen->boxes[0].text, std::string("Datei FEHLT.TXT nicht gefunden!"));
        QCOMPARE(screen->boxes[0].icon, platform::Icon::Exclamation);
        QCOMPARE(screen->boxes[0].title, std::string("Memorato"));
        QCOMPARE(editor->NichtGefunden(), 1);
        // Painting again must not bring the message back. Both ways of asking for a paint are
        // used, and the wait gives the queued one time to happen.
        editor->repaint();
        editor->update();
        QTest::qWait(50);
        QCOMPARE(screen->boxes.size(), std::size_t(1));

        Befehl("PulEnde")->trigger();
        QVERIFY(editor->isHidden());
        // Leaving empties the file name. Naming the same missing file again is then a new opening
        // and reports it a second time.
        QCOMPARE(editor->Datei->text(), QString());
        Oeffnen("fehlt.txt");
        QTRY_COMPARE(screen->boxes.size(), std::size_t(2));
    }

    // Produces four boxes in a row: missing file, search text not found, count of replacements,
    // and the question at closing. Then it compares at which points a sound was played.
    void soundComesBeforeEachBox() {
        testing_support::TonVorBox ton(*screen);
        Oeffnen("fehlt.txt");
        QTRY_COMPARE(screen->boxes.size(), std::size_t(1));
        Befehl("PulEnde")->trigger();
        OeffnenMit("Hund");
        QTRY_COMPARE(Inhalt(), std::string("Hund"));  // the caption still names the last file
        // "Katze" does not occur in the text, so this search ends in the second box.
        screen->typeNext(std::string("Katze"));
        Taste(Qt::Key_F, Qt::ControlModifier);
        screen->typeNext(std::string("Hund"));
        screen->typeNext(std::string("Hunde"));
        Taste(Qt::Key_E, Qt::ControlModifier);
        // The replacement has changed "Hund" to "Hunde", so the close box has something to ask
        // about; "no" lets the window go.
        screen->answerNext(platform::IdNo);
        Schliessfeld();
        QCOMPARE(screen->boxes.size(), std::size_t(4));
        QVERIFY(screen->boxes[1].text.find("nicht gefunden") != std::string::npos);
        QCOMPARE(screen->boxes[2].text, std::string("1 Textteile ersetzt."));
        QCOMPARE(screen->boxes[3].icon, platform::Icon::Question);
        using platform::Alert;
        // The count of replacements is not preceded by a sound.
        const std::vector<std::pair<Alert, std::size_t>> erwartet = {
            {Alert::Exclamation, 0}, {Alert::Exclamation, 1}, {Alert::Question, 3}};
        // The number beside each sound is the index of the box that follows it. Indexes 0, 1 and 3
        // appear; 2 is the replacement count, which comes silently.
        QVERIFY(ton.alerts == erwartet);
    }

    // A "~" of a file name or a search text is part of it, not a line break of the message.
    void tildeOfNamesAndSearchTextsStaysInTheLine() {
        Oeffnen("alt~1.txt");
        QTRY_COMPARE(screen->boxes.size(), std::size_t(1));
        // In the shown message the tilde appears as "|" and the text stays on one line.
        QCOMPARE(screen->boxes[0].text, std::string("Datei ALT|1.TXT nicht gefunden!"));
        Befehl("PulEnde")->trigger();
        OeffnenMit("Hund");
        QTRY_COMPARE(Inhalt(), std::string("Hund"));
        screen->typeNext(std::string("a~b"));
        Taste(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(screen->boxes.size(), std::size_t(2));
        QCOMPARE(screen->boxes[1].text, std::string("»"
                                                    "a|b« nicht gefunden."));
        screen->typeNext(std::string("a~b"));
        // The second prompt gets no text, since the test needs just its wording and its proposal.
        screen->typeNext(std::nullopt);
        Taste(Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(screen->inputCalls.back().prompt,
                 std::string("Bitte einen Text eingeben, der Anstelle von »"
                             "a|b« "
                             "eingesetzt werden soll."));
        // The exchange for "|" is made for the message alone: the proposed text still holds the
        // tilde, so accepting it would search for the right characters.
        QCOMPARE(screen->inputCalls.back().proposal, std::string("a~b"));
    }

    void sizeLimit_data() {
        QTest::addColumn<int>("groesse");
        QTest::addColumn<bool>("geladen");
        // The limit is inclusive: 32000 bytes still load, one byte more is refused.
        QTest::newRow("exactly_32000_loads") << 32000 << true;
        QTest::newRow("32001_refused") << 32001 << false;
    }
    void sizeLimit() {
        QFETCH(int, groesse);
        QFETCH(bool, geladen);
        const std::string bytes(std::size_t(groesse), 'x');
        OeffnenMit(bytes);
        // Caption and file name are set in both rows. A refused file still counts as opened, with
        // a notice standing where its text would be.
        QCOMPARE(editor->windowTitle(), QString("Bearbeite DATEN.TXT"));
        QCOMPARE(editor->Datei->text(), QString("DATEN.TXT"));
        if (geladen) {
            QCOMPARE(Inhalt(), bytes);
            return;
        }
        QCOMPARE(Inhalt(), std::string("Textdatei zu groß..."));
        // Neither typing, a command nor saving may put that text into the file.
        Taste(Qt::Key_A);
        // The change typed just before must not get through either. The single box belongs to this
        // save, which is refused with the reason that the file was not loaded.
        Befehl("PulSpeichern")->trigger();
        QCOMPARE(screen->boxes.size(), std::size_t(1));
        QVERIFY(screen->boxes[0].text.find("nicht geladen") != std::string::npos);
        Befehl("PulEnde")->trigger();
        QVERIFY(editor->isHidden());
        // The decisive check: the 32001 bytes on disk are untouched, although the text area held a
        // different, much shorter text.
        QCOMPARE(TempHome::read(Pfad()), bytes);
    }

    // A text the editor would refuse at the next opening is saved only when the user says so;
    // "no" keeps the file and the text, and closing then still asks.
    void savingOverTheLoadLimitAsksFirst_data() {
        QTest::addColumn<int>("antwort");
        QTest::addRow("yes_saves") << int(platform::IdYes);
        QTest::addRow("no_keeps_file_and_text") << int(platform::IdNo);
    }
    void savingOverTheLoadLimitAsksFirst() {
        QFETCH(int, antwort);
        // 31990 bytes load without complaint, and the 20 characters typed below make 32010, which
        // is 10 over the limit.
        const std::string alt(31990, 'x');
        OeffnenMit(alt);
        Text()->moveCursor(QTextCursor::End);
        QTest::keyClicks(Text(), "0123456789abcdefghij");
        const std::string neu = alt + "0123456789abcdefghij";
        screen->answerNext(antwort);
        Taste(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(screen->boxes.size(), std::size_t(1));
        const auto& box = screen->boxes[0];
        QCOMPARE(box.text, std::string("Der Text ist 32010 Bytes lang. Der Editor öffnet nur "
                                       "Dateien bis 32000 Bytes und kann diese Datei danach "
                                       "nicht mehr laden.\r\n\r\nTrotzdem speichern?"));
        QCOMPARE(box.buttons, platform::Buttons::YesNo);
        QCOMPARE(box.icon, platform::Icon::Exclamation);
        if (antwort == platform::IdYes) {
            QCOMPARE(TempHome::read(Pfad()), neu);
            // After "yes" the over-long text counts as saved like any other, so the change mark is
            // gone.
            QCOMPARE(editor->Geaendert(), 0);
            return;
        }
        QCOMPARE(TempHome::read(Pfad()), alt);
        QCOMPARE(Inhalt(), neu);
        // The mark has to survive the "no", because the question at closing depends on it.
        QCOMPARE(editor->Geaendert(), 1);
        // Closing asks to save; the second "no" of the size question keeps the window open.
        screen->answerNext(platform::IdYes);
        screen->answerNext(platform::IdNo);
        Befehl("PulEnde")->trigger();
        // Closing depends on the save it asked for. Were the window to close here, the 20 new
        // characters would be lost although the user chose to save.
        QVERIFY(editor->isVisible());
        QCOMPARE(Inhalt(), neu);
        QCOMPARE(TempHome::read(Pfad()), alt);
    }

    void caretRulesAfterLoading_data() {
        QTest::addColumn<bool>("amEnde");
        QTest::addColumn<QString>("suche");
        QTest::addColumn<int>("anfang");
        QTest::addColumn<int>("ende");
        // The text used below has 600 + 4 + 402 = 1006 characters. "SucheNach" does not occur in
        // it, so the caret stays where the start-at-end choice puts it: 0 or 1006.
        QTest::newRow("start") << false << "SucheNach" << 0 << 0;
        QTest::newRow("end") << true << "SucheNach" << 1006 << 1006;
        // "Ziel" begins behind the 600 letters "a", so the selection runs from 600 to 604,
        // although the search text is in capitals.
        QTest::newRow("search_ignores_case") << false << "ZIEL" << 600 << 604;
        QTest::newRow("search_not_found_keeps_caret") << true << "fehlt" << 1006 << 1006;
    }
    void caretRulesAfterLoading() {
        QFETCH(bool, amEnde);
        QFETCH(QString, suche);
        QFETCH(int, anfang);
        QFETCH(int, ende);
        // Both choices are made before the opening, because they take effect with the load.
        editor->StarteAmEnde->setChecked(amEnde);
        editor->SucheNach->setText(suche);
        OeffnenMit(std::string(600, 'a') + "Ziel" + std::string(402, 'b'));
        QCOMPARE(Text()->textCursor().selectionStart(), anfang);
        QCOMPARE(Text()->textCursor().selectionEnd(), ende);
        // Placing the caret and selecting a match are no edits, so closing now would not ask.
        QCOMPARE(editor->Geaendert(), 0);
    }

    void readErrorGoesToTheErrorReportWithRetry() {
        // Reading this file fails although it opens: a read error as root sees it too.
        screen->answerNext(platform::IdRetry);
        screen->answerNext(platform::IdAbort);
        // The absolute path replaces the work folder. Opening this Linux file succeeds, but a read
        // from its beginning hits an unmapped address and fails. The first box is answered with
        // Retry, which leads to the same failure and a second box, and that one is aborted.
        Oeffnen("/proc/self/mem");
        QTRY_COMPARE(screen->boxes.size(), std::size_t(2));
        for (const auto& box : screen->boxes) {
            QCOMPARE(box.buttons, platform::Buttons::AbortRetryIgnore);
            QVERIFY2(box.text.find("Es ist ein Fehler beim Text-Laden aufgetreten.") !=
                         std::string::npos,
                     box.text.c_str());
        }
        QCOMPARE(Text()->toPlainText(), QString());
        // The pointer must be back to normal after an aborted load as well, otherwise a busy
        // pointer would stay over the window.
        QCOMPARE(screen->pointer(), int(platform::PointerDefault));
    }

    void paleYellowTurnsWhiteWhenAsked() {
        QCOMPARE(Text()->palette().color(QPalette::Base), QColor(255, 255, 224));
        // The editor was built in init(), before this setting is written, so the colour has to be
        // worked out again later than in the constructor.
        settings::IniSchreiben("", "Allgemein", "ImmerWeiss", "1");
        OeffnenMit("x");
        QTRY_COMPARE(Text()->palette().color(QPalette::Base), QColor(Qt::white));
    }

    void saveWritesTheBytesAsLoaded_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The literal is split because "e" is a hex digit and would be read as part of the escape
        // before it. That "e" behind \xDF also keeps the bytes from being valid UTF-8, although
        // \xE4\xA0\x84 taken alone would be a valid sequence: the encoding is decided for the file
        // as a whole.
        QTest::newRow("cp1252_crlf") << QByteArray(
            "Stra\xDF"
            "e\r\n\xE4\xA0\x84 \x80\r\nEnde");
        QTest::newRow("lf_only") << QByteArray("eins\nzwei\n");
        // Three kinds of line end in one file: each has to come back as it was, so a single line
        // end remembered for the whole file would not do.
        QTest::newRow("mixed_line_ends") << QByteArray("a\r\nb\nc\rd\r\n");
        QTest::newRow("utf8") << QByteArray(
            "Gr\xC3\xBC\xC3\x9F"
            "e \xE2\x82\xAC \xF0\x9F\x98\x80\r\n");
    }
    void saveWritesTheBytesAsLoaded() {
        QFETCH(QByteArray, bytes);
        OeffnenMit(bytes.toStdString());
        // Replacing the file after the load proves that the save really wrote: without this line a
        // save that did nothing would pass the comparison. It also shows that an unchanged text is
        // written when the user asks for it.
        TempHome::write(Pfad(), "overwritten");
        Taste(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(QByteArray::fromStdString(TempHome::read(Pfad())), bytes);
        QCOMPARE(editor->Geaendert(), 0);
    }

    void editedFileKeepsItsEncodingAndLineEnds_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("erwartet");
        // \xA0 is the no-break space, which toPlainText() returns as an ordinary space. A save
        // built on that text would lose it, so the row checks that the real character reaches the
        // file.
        QTest::newRow("cp1252") << QByteArray("\xE4\xA0\r\nb") << QByteArray("x\xE4\xA0\r\nb");
        QTest::newRow("lf") << QByteArray("\xE4\nb") << QByteArray("x\xE4\nb");
        QTest::newRow("utf8") << QByteArray("\xC3\xA4\xF0\x9F\x98\x80\r\nb")
                              << QByteArray("x\xC3\xA4\xF0\x9F\x98\x80\r\nb");
        // The byte order mark is not part of the text: "x" typed at the start lands behind its
        // three bytes, not in front of them. The literals are split because "a" and "b" are hex
        // digits.
        QTest::newRow("utf8_bom_kept") << QByteArray(
                                              "\xEF\xBB\xBF"
                                              "ab\r\nc")
                                       << QByteArray(
                                              "\xEF\xBB\xBF"
                                              "xab\r\nc");
    }
    void editedFileKeepsItsEncodingAndLineEnds() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, erwartet);
        OeffnenMit(bytes.toStdString());
        // The caret stands at the start after loading, so the expected bytes are the old ones with
        // a leading "x".
        Taste(Qt::Key_X);
        QCOMPARE(editor->Geaendert(), 1);
        Taste(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(QByteArray::fromStdString(TempHome::read(Pfad())), erwartet);
        QCOMPARE(editor->Geaendert(), 0);
    }

    // Every line keeps its own line end through an edit elsewhere, and U+2028 and U+2029
    // stay characters; a line the user makes takes the file's first line end.
    void eachLineKeepsItsOwnEnd_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("erwartet");
        // toPlainText() turns U+2028 and U+2029 into line feeds, just like real line ends. The
        // expected bytes therefore fail if the save takes its lines from there.
        QTest::newRow("utf8_mixed_and_separators")
            << QByteArray("eins\r\nzwei\nd\u2028rei\rvier\u2029f\u00fcnf\r\n")
            << QByteArray("xeins\r\nzwei\nd\u2028rei\rvier\u2029f\u00fcnf\r\n");
        QTest::newRow("cp1252_mixed")
            << QByteArray("a\r\nb\nc\rd\xE4") << QByteArray("xa\r\nb\nc\rd\xE4");
        // The second line ends in CR LF although the file's first line end is LF: an existing line
        // is not adjusted to the others.
        QTest::newRow("lf_file_crlf_line")
            << QByteArray("a\nb\r\nc\n") << QByteArray("xa\nb\r\nc\n");
    }
    void eachLineKeepsItsOwnEnd() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, erwartet);
        OeffnenMit(bytes.toStdString());
        Text()->moveCursor(QTextCursor::Start);
        Taste(Qt::Key_X);
        Taste(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(QByteArray::fromStdString(TempHome::read(Pfad())), erwartet);
    }

    void newLineTakesTheFirstLineEnd() {
        OeffnenMit("a\r\nb\nc");
        Text()->moveCursor(QTextCursor::Start);
        // Down and End put the caret behind "b". Return then makes a new line, and "x" is typed on
        // it.
        Taste(Qt::Key_Down);
        Taste(Qt::Key_End);
        Taste(Qt::Key_Return);
        Taste(Qt::Key_X);
        Taste(Qt::Key_S, Qt::ControlModifier);
        // "b" keeps its own LF, and the new line "x" gets CR LF, the first line end of the file.
        QCOMPARE(TempHome::read(Pfad()), std::string("a\r\nb\nx\r\nc"));
    }

    // Replace, sort, lower case and the DOS command rewrite lines, never their ends.
    void commandsKeepTheLineEnds() {
        // After the replacement the text begins "Katze\nb\nA\n", so "b" is at 6 and "A" at 8,
        // which gives the range 6 to 9 for sorting. The search text in small letters matches both
        // "Hund" and "HUND".
        OeffnenMit("Hund\nb\r\nA\rHUND\u2028x\u2029c");
        screen->typeNext(std::string("hund"));
        screen->typeNext(std::string("Katze"));
        Taste(Qt::Key_E, Qt::ControlModifier);
        Markieren(6, 9);  // "b\nA"
        Taste(Qt::Key_F5, Qt::ControlModifier);
        Markieren(0, 5);
        Befehl("mnuMarkLcase")->trigger();
        Taste(Qt::Key_S, Qt::ControlModifier);
        // Sorting swaps the contents "b" and "A" but leaves the ends in place: the second line
        // still ends in CR LF and the third in CR. Lower case was applied to the first word alone,
        // so the later "Katze" keeps its capital.
        QCOMPARE(TempHome::read(Pfad()), std::string("katze\nA\r\nb\rKatze\u2028x\u2029c"));
    }

    void saveKeepsTheFileMode() {
        OeffnenMit("alt");
        namespace fs = std::filesystem;
        // The mode is narrowed after the load, so the save has to look at the file as it is then.
        // A new file put in its place with default permissions would open the text to other users.
        fs::permissions(Pfad(), fs::perms::owner_read | fs::perms::owner_write);
        Taste(Qt::Key_X);
        Taste(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(TempHome::read(Pfad()), std::string("xalt"));
        QCOMPARE(fs::status(Pfad()).permissions() & fs::perms::all,
                 fs::perms::owner_read | fs::perms::owner_write);
    }

    // Saving an emptied text leaves the old file alone instead of cutting it to zero bytes.
    void emptyTextWritesNothing() {
        OeffnenMit("Inhalt");
        Text()->selectAll();
        Taste(Qt::Key_Delete);
        Taste(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(TempHome::read(Pfad()), std::string("Inhalt"));
    }

    // The rescue copy at the session's end is a new file: a link planted under its name, even
    // one that leads nowhere yet, is passed over, and the name returned holds the text.
    void rescueCopyNeverFollowsAPlantedLink() {
        namespace fs = std::filesystem;
        // The target's folder exists but the target does not. Writing through the link would
        // therefore create this file, which makes following the link visible.
        const fs::path opfer = home->root() / "opfer" / "autostart.sh";
        fs::create_directories(opfer.parent_path());
        // The permissions let another user reach these folders and create entries in them, so that
        // the link can come from a second user and a write through it would not fail for want of
        // rights. The leading 1 of 01777 is the sticky bit of shared folders.
        fs::permissions(opfer.parent_path(), fs::perms::all);
        fs::permissions(home->root(), fs::perms(0755));
        fs::permissions(home->work(), fs::perms(01777));
        const fs::path link = Pfad("Daten.Txt.gerettet");
        // With a second user at hand a child process makes the link and its exit status is
        // checked; otherwise the test makes the link itself, so the naming rule is tested either
        // way.
        const bool nobody = testing_support::secondUserAvailable();
        if (nobody)
            QCOMPARE(testing_support::runInChild(
                         [&] { return ::symlink(opfer.c_str(), link.c_str()) == 0 ? 0 : 1; },
                         std::chrono::seconds(20), true)
                         .status,
                     0);
        else
            fs::create_symlink(opfer, link);
        OeffnenMit("alt");
        Taste(Qt::Key_X);
        // Called on a changed text, without a save and without closing. The caller gets the name
        // that was really used.
        const QString gerettet = editor->Retten();
        // The plain name is taken by the link, so the copy moves on to the next one, ending in 2.
        QCOMPARE(QFileInfo(gerettet).absoluteFilePath(),
                 QString::fromStdString(Pfad("Daten.Txt.gerettet2").string()));
        // exists() follows the link and so proves that nothing was created at its far end, while
        // is_symlink() looks at the link itself, which must not have been replaced.
        QVERIFY(!fs::exists(opfer));
        QVERIFY(fs::is_symlink(link));
        QCOMPARE(TempHome::read(Pfad("Daten.Txt.gerettet2")), std::string("xalt"));
        // The rescue copy stands beside the user's file and does not count as a save: "alt" is
        // still there.
        QCOMPARE(TempHome::read(Pfad()), std::string("alt"));
    }

    // Read-only mode shows in the caption, and a save that is not done says so; "Ja" to the
    // close question keeps the window open with the text rather than dropping it unsaid.
    void readOnlyModeSavesNothing() {
        testing_support::TonVorBox ton(*screen);
        // Set before the opening, because the caption is expected to carry the mode as soon as the
        // file is loaded.
        env::NurLesen = 1;
        OeffnenMit("Inhalt");
        QCOMPARE(editor->windowTitle(),
                 QString::fromUtf8("Bearbeite DATEN.TXT (schreibgeschützt)"));
        Taste(Qt::Key_X);
        Taste(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(TempHome::read(Pfad()), std::string("Inhalt"));
        // Typing is still allowed. The mark stays set after the refused save, so closing asks
        // about the text.
        QCOMPARE(editor->Geaendert(), 1);
        QCOMPARE(screen->boxes.size(), std::size_t(1));
        const std::string meldung =
            "Memorato läuft schreibgeschützt: Die Datei DATEN.TXT wird nicht gespeichert.\r\n"
            "Die Änderungen stehen nur im Editor.";
        QCOMPARE(screen->boxes[0].text, meldung);
        QCOMPARE(screen->boxes[0].icon, platform::Icon::Exclamation);
        screen->answerNext(platform::IdYes);
        Befehl("PulEnde")->trigger();
        // Two boxes come from this one command: first the question, answered with yes, then the
        // same refusal as before.
        QCOMPARE(screen->boxes.back().text, meldung);
        QVERIFY(editor->isVisible());
        QCOMPARE(Inhalt(), std::string("xInhalt"));
        // Each of the three boxes had its sound: the two refusals and the question between them.
        QCOMPARE(ton.alerts.size(), screen->boxes.size());
    }

    // Adding a character Windows-1252 lacks can push the file past the load limit: the notice
    // that the file becomes UTF-8 comes before the size question it explains.
    void encodingNoticeComesBeforeTheSizeQuestion() {
        // 16000 bytes of \xE4 are not valid UTF-8, so they load as Windows-1252, one byte per
        // letter. In UTF-8 each takes two bytes and so does "Ł": 16000 * 2 + 2 = 32002, just over
        // the limit, although the text grew by one character.
        OeffnenMit(std::string(16000, '\xE4'));
        Tippen(QString::fromUtf8("Ł"));
        screen->answerNext(platform::IdOk);
        // The first answer belongs to the notice, the second to the size question. Were the boxes
        // to swap places, the answers would go to the wrong ones.
        screen->answerNext(platform::IdNo);
        Taste(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(screen->boxes.size(), std::size_t(2));
        QCOMPARE(screen->boxes[0].icon, platform::Icon::Information);
        QVERIFY(screen->boxes[0].text.find("UTF-8") != std::string::npos);
        QCOMPARE(screen->boxes[1].buttons, platform::Buttons::YesNo);
        QVERIFY(screen->boxes[1].text.starts_with("Der Text ist 32002 Bytes lang."));
        // The "no" comes after the encoding notice, and still no byte of the file has been
        // converted.
        QCOMPARE(TempHome::read(Pfad()), std::string(16000, '\xE4'));
    }

    void failedSaveKeepsOldFileTextAndChangeMark() {
        OeffnenMit("alt");
        namespace fs = std::filesystem;
        // The file is made read-only while its folder stays writable. The folder would still allow
        // a new file to take the old one's place, yet the save is expected to respect the mark and
        // fail.
        fs::permissions(Pfad(), fs::perms::owner_read | fs::perms::group_read);
        Taste(Qt::Key_X);
        Taste(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(TempHome::read(Pfad()), std::string("alt"));
        QCOMPARE(Inhalt(), std::string("xalt"));
        QCOMPARE(editor->Geaendert(), 1);
        QCOMPARE(screen->boxes.size(), std::size_t(1));
        // Either spelling of the name will do; what counts is that the message names the file.
        QVERIFY(screen->boxes[0].text.find("DATEN.TXT") != std::string::npos ||
                screen->boxes[0].text.find("Daten.Txt") != std::string::npos);
        QVERIFY(screen->boxes[0].text.find("nicht gespeichert") != std::string::npos);

        // Closing and answering Yes must not lose the text when the save fails.
        screen->answerNext(platform::IdYes);
        Befehl("PulEnde")->trigger();
        // The window stays because the save it asked for has failed again. The file still has its
        // read-only mode from above.
        QVERIFY(editor->isVisible());
        QCOMPARE(Inhalt(), std::string("xalt"));
    }

    // The disk fills up while the new text is written: the old file keeps every byte, no
    // temporary file is left beside it, the user is told in German, and the text stays in
    // the editor with its change mark.
    void fullDiskDuringSaveKeepsTheOldFileAndTheText() {
        // Two forms of the same 40 lines: `alt` holds the Windows-1252 bytes with CR LF for the
        // disk, `angezeigt` the UTF-8 text with "\n" for the text area.
        std::string alt, angezeigt;
        for (int i = 0; i < 40; ++i) {
            alt += "Zeile " + std::to_string(i) + " mit T\xFCr\r\n";
            angezeigt += "Zeile " + std::to_string(i) + " mit Tür\n";
        }
        OeffnenMit(alt);
        Taste(Qt::Key_X);
        {
            // The 40 lines make 710 bytes and the new text 711, so a limit of 355 stops the write
            // halfway. The block lifts the limit again before the second save.
            const testing_support::FileSizeLimit voll(alt.size() / 2);  // stops the new file
            QVERIFY(voll.active());
            Taste(Qt::Key_S, Qt::ControlModifier);
        }
        QVERIFY(TempHome::read(Pfad()) == alt);
        // A half-written helper file left in the folder would turn up here under another name.
        for (const auto& e : std::filesystem::directory_iterator(home->work()))
            QCOMPARE(e.path().filename().string(), std::string("Daten.Txt"));
        QCOMPARE(screen->boxes.size(), std::size_t(1));
        const std::string& meldung = screen->boxes[0].text;
        QVERIFY2(meldung.find("konnte nicht gespeichert werden") != std::string::npos,
                 meldung.c_str());
        QVERIFY2(meldung.find("Datenträger voll") != std::string::npos, meldung.c_str());
        QVERIFY2(meldung.find("Die Datei ist unverändert, der Text bleibt im Editor.") !=
                     std::string::npos,
                 meldung.c_str());
        QCOMPARE(Inhalt(), "x" + angezeigt);
        QCOMPARE(editor->Geaendert(), 1);

        // Room again: the same text is saved whole.
        Taste(Qt::Key_S, Qt::ControlModifier);
        // The failed attempt has left nothing behind that hinders the next one, and the change
        // mark was enough to try again with the same text.
        QCOMPARE(TempHome::read(Pfad()), "x" + alt);
        QCOMPARE(editor->Geaendert(), 0);
    }

    void saveIntoVanishedFolderReportsAndKeepsText() {
        std::filesystem::create_directories(home->work() / "weg");
        TempHome::write(home->work() / "weg" / "t.txt", "alt");
        // The name may carry a subfolder, taken relative to the work folder. That folder is
        // removed after the load, so the save finds neither the old file nor a place for a new
        // one.
        Oeffnen("weg/t.txt");
        std::filesystem::remove_all(home->work() / "weg");
        Taste(Qt::Key_X);
        Taste(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(screen->boxes.size(), std::size_t(1));
        QCOMPARE(editor->Geaendert(), 1);
        QCOMPARE(Inhalt(), std::string("xalt"));
    }

    void closeBoxAsksBeforeDiscarding_data() {
        QTest::addColumn<int>("antwort");
        QTest::addColumn<QByteArray>("datei");
        // Both answers close the window; the rows differ just in what the file holds afterwards.
        QTest::newRow("no_discards") << int(platform::IdNo) << QByteArray("alt");
        QTest::newRow("yes_saves") << int(platform::IdYes) << QByteArray("xalt");
    }
    void closeBoxAsksBeforeDiscarding() {
        QFETCH(int, antwort);
        QFETCH(QByteArray, datei);
        OeffnenMit("alt");
        Taste(Qt::Key_X);
        screen->answerNext(antwort);
        Schliessfeld();
        QCOMPARE(screen->boxes.size(), std::size_t(1));
        QCOMPARE(screen->boxes[0].text,
                 std::string("Text wurde verändert. Änderungen jetzt speichern ?"));
        QCOMPARE(screen->boxes[0].buttons, platform::Buttons::YesNo);
        QCOMPARE(screen->boxes[0].icon, platform::Icon::Question);
        QVERIFY(editor->isHidden());
        // A closed editor is emptied whichever answer was given: text, file name and loaded mark
        // go back to the start, so the next opening does not begin with this file.
        QCOMPARE(Text()->toPlainText(), QString());
        QCOMPARE(editor->Datei->text(), QString());
        QCOMPARE(editor->Geladen(), 0);
        QCOMPARE(QByteArray::fromStdString(TempHome::read(Pfad())), datei);
    }

    void modalOpeningReturnsWhenClosed() {
        TempHome::write(Pfad(), "x");
        editor->Datei->setText("Daten.Txt");
        // exec() does not return until the dialog closes, so the click has to come from a timer
        // that fires inside its event loop. It waits for the load first, then presses the button
        // for going back.
        QTimer::singleShot(0, this, [this] {
            QTRY_COMPARE(editor->Geladen(), 1);
            QTest::mouseClick(editor->findChild<QPushButton*>("Symbol_0"), Qt::LeftButton);
        });
        // A way out if that click does not close the dialog: exec() then returns 99 and the
        // comparison fails instead of hanging. With the editor as context the timer dies with it
        // and cannot reach a later test.
        QTimer::singleShot(5000, editor.get(), [this] { editor->done(99); });
        QCOMPARE(editor->exec(), int(QDialog::Accepted));
        QVERIFY(editor->isHidden());
        QCOMPARE(editor->Datei->text(), QString());
    }

    void helpOpensTheContents() {
        OeffnenMit("x");
        Befehl("PulAnleitung")->trigger();
        // The help window is looked for under the training window, not under the editor from which
        // it was opened.
        auto* hilfe = training->findChild<QWidget*>("Hilfe");
        QVERIFY(hilfe);
        QTRY_VERIFY(hilfe->isVisible());
    }

    // The editor is modal to the whole program; the help opened from it must still take
    // keys and clicks, as a user reads it beside the text.
    void helpOpenedFromTheModalEditorIsUsable() {
        // The training window's own help first: the window already exists when the editor asks.
        common::HilfeInhalt(training.get());
        // Qt applies a changed modality when the window is shown, so it is set before the opening.
        editor->setWindowModality(Qt::ApplicationModal);
        OeffnenMit("x");
        Befehl("PulAnleitung")->trigger();
        QTextBrowser* hilfe = nullptr;
        // Looks through the top-level windows by name, so the test does not depend on which window
        // is the parent of the help.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("Hilfe")) hilfe = qobject_cast<QTextBrowser*>(w);
        QVERIFY(hilfe);
        QTRY_VERIFY(hilfe->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(hilfe));
        QScrollBar* leiste = hilfe->verticalScrollBar();
        // Without something to scroll, Page Down could not move the bar and the check below would
        // say nothing.
        QTRY_VERIFY(leiste->maximum() > 0);
        QCOMPARE(leiste->value(), 0);
        QWindow* fenster = hilfe->windowHandle();
        // Click and key are sent to the native window, not to the widget. There Qt applies its
        // modal blocking, so input that the editor's modality shuts out would not arrive.
        QTest::mouseClick(fenster, Qt::LeftButton, {}, QPoint(40, 40));
        QTest::keyClick(fenster, Qt::Key_PageDown);
        QTRY_VERIFY(leiste->value() > 0);
        common::HilfeBeenden();
    }

    // A close from the program itself differs from the user's close box: the typed "x" is dropped
    // without a question.
    void programEndClosesWithoutAsking() {
        OeffnenMit("alt");
        Taste(Qt::Key_X);
        editor->close();
        QVERIFY(editor->isHidden());
        QVERIFY(screen->boxes.empty());
    }

    void replaceAll_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("suche");
        QTest::addColumn<QString>("ersatz");
        QTest::addColumn<QString>("erwartet");
        QTest::addColumn<int>("anzahl");
        // The replacement contains the search text. The count of 2 shows that inserted text is not
        // searched again, which would go on without end.
        QTest::newRow("replacement_contains_search") << "Hund und Hund"
                                                     << "Hund"
                                                     << "Hunde"
                                                     << "Hunde und Hunde" << 2;
        QTest::newRow("wildcard") << "Hund und Hand"
                                  << "H?nd"
                                  << "Tier"
                                  << "Tier und Tier" << 2;
        // Replacing ignores case for umlauts too. That is wider than the search, where the row
        // umlaut_caps_not_found expects no match.
        QTest::newRow("umlauts_without_case")
            << QString::fromUtf8("Ärger\närger") << QString::fromUtf8("ärger") << "Zorn"
            << "Zorn\nZorn" << 2;
        QTest::newRow("none") << "Katze"
                              << "Hund"
                              << "x"
                              << "Katze" << 0;
    }
    void replaceAll() {
        QFETCH(QString, text);
        QFETCH(QString, suche);
        QFETCH(QString, ersatz);
        QFETCH(QString, erwartet);
        QFETCH(int, anzahl);
        OeffnenMit(common::VonQt(text));
        // Puts the caret inside the text, to see below that the command leaves it at position 2
        // while the text around it changes.
        Markieren(2, 2);
        screen->typeNext(common::VonQt(suche));
        screen->typeNext(common::VonQt(ersatz));
        Taste(Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(Text()->toPlainText(), erwartet);
        QCOMPARE(Text()->textCursor().position(), 2);
        QVERIFY(!Text()->textCursor().hasSelection());
        QCOMPARE(screen->inputCalls.size(), std::size_t(2));
        QCOMPARE(screen->inputCalls[0].title, std::string("Ersetzen"));
        QCOMPARE(screen->inputCalls[0].prompt,
                 std::string("Bitte einen Suchtext eingeben, der ersetzt werden soll.\r\n\r\nAls "
                             "Platzhalter ist »?« erlaubt.\r\n\r\nGroß-/Kleinschrift "
                             "wird ignoriert."));
        QCOMPARE(screen->inputCalls[1].title, std::string("Ersetzen"));
        // The second prompt proposes the search text itself, so the user can change a letter or
        // two instead of typing it anew.
        QCOMPARE(screen->inputCalls[1].proposal, common::VonQt(suche));
        QCOMPARE(screen->inputCalls[1].prompt, "Bitte einen Text eingeben, der Anstelle von »" +
                                                   common::VonQt(suche) +
                                                   "« eingesetzt werden soll.");
        QCOMPARE(screen->boxes.back().text, std::to_string(anzahl) + " Textteile ersetzt.");
        QCOMPARE(screen->boxes.back().icon, platform::Icon::Information);
        // Holds for the row with no match as well: there the box says 0 and the text is the same,
        // yet the change mark is set.
        QCOMPARE(editor->Geaendert(), 1);
        QCOMPARE(editor->Suchtext(), common::VonQt(suche));
    }

    void replaceInUtf8FileKeepsOtherCharacters() {
        // The emoji does not exist in Windows-1252, so a detour through that character set during
        // the replacement would damage the first line.
        OeffnenMit("\xF0\x9F\x98\x80 Hund\r\n\xE2\x82\xAC Hund");
        screen->typeNext(std::string("hund"));
        screen->typeNext(std::string("Katze"));
        Taste(Qt::Key_E, Qt::ControlModifier);
        Taste(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(TempHome::read(Pfad()),
                 std::string("\xF0\x9F\x98\x80 Katze\r\n\xE2\x82\xAC Katze"));
    }

    void replaceWithEmptyAnswerChangesNothing() {
        OeffnenMit("Hund");
        screen->typeNext(std::string("Hund"));
        // An empty replacement counts as giving up, not as deleting the matches: no box, no
        // change, no change mark.
        screen->typeNext(std::string(""));
        Taste(Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(Inhalt(), std::string("Hund"));
        QVERIFY(screen->boxes.empty());
        QCOMPARE(editor->Geaendert(), 0);
    }

    void searchTwoPasses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("suche");
        QTest::addColumn<int>("gefunden");  // selection start, -1 for none
        // The caret is at 0 when the search begins. A first pass looks behind the caret; if it
        // finds nothing, a second one starts at the beginning of the text.
        QTest::newRow("ascii_case_ignored") << "xx Hund"
                                            << "hUND" << 3;
        QTest::newRow("wildcard") << "xx Hand"
                                  << "H?nd" << 3;
        // The capital "Ä" of the search text is not lowered. It matches neither "ä" as it stands
        // nor the lowered text of the second pass.
        QTest::newRow("umlaut_caps_not_found")
            << QString::fromUtf8("xx ärger") << QString::fromUtf8("ÄRGER") << -1;
        // "Ä" differs from the "ä" searched for in the first pass. The second pass lowers the text
        // and finds it, and the capitals "RGER" are ASCII letters, whose case does not count.
        QTest::newRow("second_pass_lowers_text")
            << QString::fromUtf8("xx Ärger") << QString::fromUtf8("äRGER") << 3;
        // The first pass begins behind the caret and so misses a match that starts right at it;
        // the second pass picks it up.
        QTest::newRow("match_at_caret_found_in_second_pass") << "Hund"
                                                             << "hund" << 0;
    }
    void searchTwoPasses() {
        QFETCH(QString, text);
        QFETCH(QString, suche);
        QFETCH(int, gefunden);
        OeffnenMit(common::VonQt(text));
        screen->typeNext(common::VonQt(suche));
        Taste(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(screen->inputCalls.size(), std::size_t(1));
        QCOMPARE(screen->inputCalls[0].title, std::string("Suchen"));
        QCOMPARE(screen->inputCalls[0].prompt,
                 std::string("Bitte einen Suchtext eingeben.\r\n\r\nAls Platzhalter ist »?« "
                             "erlaubt.\r\n\r\nGroß-/Kleinschrift wird ignoriert."));
        const QTextCursor c = Text()->textCursor();
        if (gefunden < 0) {
            QCOMPARE(screen->boxes.size(), std::size_t(1));
            QCOMPARE(screen->boxes[0].text, "»" + common::VonQt(suche) + "« nicht gefunden.");
            QCOMPARE(screen->boxes[0].title, std::string("Hinweis"));
            QCOMPARE(c.position(), 0);
            return;
        }
        QVERIFY(screen->boxes.empty());
        QCOMPARE(c.selectionStart(), gefunden);
        // In these rows each search character, the "?" included, stands for one character of the
        // text, so the match is as long as the search text.
        QCOMPARE(c.selectionEnd(), gefunden + int(suche.size()));
    }

    // Behind the caret the text is searched as it is; only the pass from the start lowers it.
    void searchLowersTheTextInTheSecondPassOnly() {
        // From caret 1 the first pass meets "Ärger" at 6 but compares it unlowered, so the match
        // is the word at 0. A first pass that lowered the text would select 6 to 11.
        OeffnenMit("\xE4rger \xC4rger");
        Markieren(1, 1);
        screen->typeNext(std::string("ärger"));
        Taste(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(screen->boxes.empty());
        QCOMPARE(Text()->textCursor().selectionStart(), 0);
        QCOMPARE(Text()->textCursor().selectionEnd(), 5);
    }

    // A "?" may match the line feed of a line break, and such a match is shown from the
    // start of the next line; continuing from it must still find the match that starts on
    // that line's first character.
    void continueSearchFindsTheMatchOnTheFirstCharacterOfALine() {
        // The text area holds "a\nbbb": the line break is at 1 and the letters "b" at 2, 3 and 4.
        OeffnenMit("a\r\nbbb");
        screen->typeNext(std::string("?b"));
        Taste(Qt::Key_F, Qt::ControlModifier);
        QString gefunden;
        // Continuing starts one character behind the start of the last match, not behind its end,
        // so overlapping matches are found: [1,3], [2,4], [3,5]. After those the search wraps
        // round to [1,3].
        for (int i = 0; i < 4; ++i) {
            const QTextCursor c = Text()->textCursor();
            gefunden += QStringLiteral("[%1,%2]").arg(c.selectionStart()).arg(c.selectionEnd());
            Taste(Qt::Key_F3);
        }
        // CR LF is one character: "?" takes the whole line break.
        QCOMPARE(gefunden, QStringLiteral("[1,3][2,4][3,5][1,3]"));
        QVERIFY(screen->boxes.empty());
    }

    void continueSearchSkipsThePromptAndWraps() {
        OeffnenMit("Hund und\r\nHund");
        screen->typeNext(std::string("hund"));
        Taste(Qt::Key_F, Qt::ControlModifier);
        // "Hund und" has 8 characters and the line break takes position 8, so the second word is
        // at 9. It comes first because the match at 0 starts at the caret and is left to the
        // second pass.
        QCOMPARE(Text()->textCursor().selectionStart(), 9);
        Taste(Qt::Key_F3);
        QCOMPARE(Text()->textCursor().selectionStart(), 0);
        Taste(Qt::Key_F3);
        QCOMPARE(Text()->textCursor().selectionStart(), 9);
        // Still the one prompt: F3 takes the remembered search text.
        QCOMPARE(screen->inputCalls.size(), std::size_t(1));
        // The next search proposes the last search text.
        screen->typeNext(std::nullopt);
        Taste(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(screen->inputCalls.back().proposal, std::string("hund"));
        QCOMPARE(editor->WeiterSuchen(), 0);
    }

    void sortSelection_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("three_lines") << "b\nA\nc"
                                     << "A\nb\nc";
        // The selection ends behind the last line end. The empty rest after it is not a line to be
        // sorted, or it would move to the front.
        QTest::newRow("whole_lines_keep_their_line_end") << "b\nA\nc\n"
                                                         << "A\nb\nc\n";
    }
    void sortSelection() {
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        OeffnenMit(common::VonQt(text));
        Text()->selectAll();
        Taste(Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(Text()->toPlainText(), erwartet);
        QVERIFY(!Text()->textCursor().hasSelection());
        // Sorting drops the selection and leaves the caret at the start of the sorted block.
        QCOMPARE(Text()->textCursor().position(), 0);
        QCOMPARE(editor->Geaendert(), 1);
    }

    // Every command on a UTF-8 file keeps the characters Windows-1252 lacks.
    void utf8FileKeepsEveryCharacterThroughTheCommands() {
        OeffnenMit("Dvořák x Łódź\r\nra → 3 € 😀\r\nłł e\xCC\x81\r\n");
        // "łł" is found as itself, never as "ra".
        screen->typeNext(std::string("łł"));
        Taste(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(screen->boxes.empty());
        QCOMPARE(Text()->textCursor().selectedText(), QString::fromUtf8("łł"));
        // "?" stands for one character, an emoji too.
        Markieren(0, 0);
        screen->typeNext(std::string("3 € ?"));
        Taste(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(Text()->textCursor().selectedText(), QString::fromUtf8("3 € 😀"));
        screen->typeNext(std::string("x"));
        screen->typeNext(std::string("ółw"));
        Taste(Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(screen->boxes.back().text, std::string("1 Textteile ersetzt."));
        // Runs the DOS conversion on a UTF-8 text, where it must change no character.
        Befehl("PulASCII2ANSI")->trigger();
        Text()->selectAll();
        Taste(Qt::Key_F5, Qt::ControlModifier);
        // The selection ends with a line end, which stays the block's last.
        const std::string erwartet = "Dvořák ółw Łódź\r\nłł e\xCC\x81\r\nra → 3 € 😀\r\n";
        QCOMPARE(Inhalt(), ZeilenAusDatei(erwartet));
        // The commands before have shown boxes of their own, so the save is judged by whether it
        // adds one.
        const auto boxen = screen->boxes.size();
        Taste(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(screen->boxes.size(), boxen);  // a UTF-8 file needs no notice
        QCOMPARE(TempHome::read(Pfad()), erwartet);
    }

    void windows1252FileStaysWhileEveryCharacterFits() {
        OeffnenMit("T\xFCr \x84zu\x93\r\n");
        // Both characters exist in Windows-1252, as \xE4 and \x80, so the file keeps its character
        // set and no notice is due.
        Tippen(QString::fromUtf8("ä€"));
        Taste(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(screen->boxes.empty());
        QCOMPARE(TempHome::read(Pfad()), std::string("\xE4\x80T\xFCr \x84zu\x93\r\n"));
    }

    void characterOutsideWindows1252SavesAsUtf8WithANotice() {
        OeffnenMit("T\xFCr \x84zu\x93\r\nzwei\r\n");
        // The caret is at the start of the text, so the three characters go before "Tür" and the
        // caret ends up behind them. The "x" typed later follows them for that reason.
        Tippen(QString::fromUtf8("Ł→😀"));
        Taste(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(screen->boxes.size(), std::size_t(1));
        QCOMPARE(screen->boxes[0].text,
                 std::string("Der Text enthält Zeichen, die im Zeichensatz Windows-1252 der Datei "
                             "DATEN.TXT nicht vorkommen.\r\nDie Datei wird deshalb im Format "
                             "UTF-8 gespeichert, damit kein Zeichen verloren geht."));
        QCOMPARE(screen->boxes[0].icon, platform::Icon::Information);
        // The whole file is converted, not just the new characters: "ü" and the quotation marks,
        // one byte each before, are now UTF-8 too. The line ends stay CR LF.
        QCOMPARE(TempHome::read(Pfad()), std::string("Ł→😀Tür „zu“\r\nzwei\r\n"));
        // From now on the file is UTF-8: saving again asks nothing.
        Taste(Qt::Key_X);
        Taste(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(screen->boxes.size(), std::size_t(1));
        QCOMPARE(TempHome::read(Pfad()), std::string("Ł→😀xTür „zu“\r\nzwei\r\n"));
    }

    // Lines selected with Shift+Down end at the next line's start: they are sorted and every
    // line keeps its own line break.
    void sortingWholeLinesKeepsEveryLineBoundary() {
        OeffnenMit("Rost\r\nEile\r\nDing\r\nAlt\r\nBrot\r\nGut Ding will Weile haben.\r\nEnde");
        Text()->moveCursor(QTextCursor::Start);
        // Five steps take in the lines "Rost" to "Brot" and stop at the start of the sixth. "Gut
        // Ding..." is not selected and keeps its place, although it would sort before "Rost".
        for (int i = 0; i < 5; ++i) Taste(Qt::Key_Down, Qt::ShiftModifier);
        Taste(Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(Text()->toPlainText(),
                 QString("Alt\nBrot\nDing\nEile\nRost\nGut Ding will Weile haben.\nEnde"));
        Taste(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(TempHome::read(Pfad()),
                 std::string("Alt\r\nBrot\r\nDing\r\nEile\r\nRost\r\nGut Ding will Weile "
                             "haben.\r\nEnde"));
    }

    // The search finds what the user sees: canonically equivalent forms are equal and a "?"
    // takes one user-perceived character, accents and skin tones included.
    void searchSeesWhatTheUserSees_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("suche");
        QTest::addColumn<int>("von");  // selection in the text area, -1 for none
        QTest::addColumn<int>("bis");
        // The selection covers the file's own form: "Cafe" and the separate accent are 5 units,
        // from 4 to 9, while the search text has 4 characters.
        QTest::newRow("precomposed_finds_decomposed")
            << QString::fromUtf8("ein Cafe\u0301") << QString::fromUtf8("Café") << 4 << 9;
        QTest::newRow("wildcard_takes_the_accent")
            << QString::fromUtf8("Cafe\u0301 x") << QString::fromUtf8("Caf? x") << 0 << 7;
        // The thumb and its skin tone take two units each, so the match is "x", four units and
        // "y": from 1 to 7. The "?" takes both together as one character.
        QTest::newRow("wildcard_takes_the_skin_tone")
            << QString::fromUtf8("-x👍🏽y") << QString::fromUtf8("x?y") << 1 << 7;
        // A match on "Cafe" would end between the "e" and its accent, that is, inside what the
        // user sees as one letter.
        QTest::newRow("no_match_inside_a_character")
            << QString::fromUtf8("Cafe\u0301") << QString::fromUtf8("Cafe") << -1 << -1;
    }
    void searchSeesWhatTheUserSees() {
        QFETCH(QString, text);
        QFETCH(QString, suche);
        QFETCH(int, von);
        QFETCH(int, bis);
        OeffnenMit(common::VonQt(text));
        screen->typeNext(common::VonQt(suche));
        Taste(Qt::Key_F, Qt::ControlModifier);
        const QTextCursor c = Text()->textCursor();
        if (von < 0) {
            QCOMPARE(screen->boxes.size(), std::size_t(1));
            return;
        }
        QVERIFY(screen->boxes.empty());
        QCOMPARE(c.selectionStart(), von);
        QCOMPARE(c.selectionEnd(), bis);
    }

    // Replacing keeps the file's form outside the matches and never leaves an accent behind.
    void replaceTakesWholeCharacters_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("suche");
        QTest::addColumn<QByteArray>("ersatz");
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<int>("anzahl");
        // Three matches in two spellings. In the last word the "s" behind the accent stays and
        // gives "Tees"; an accent left over would show up in the file's bytes.
        QTest::newRow("wildcard_takes_the_accent")
            << QByteArray("Cafe\u0301 und Café, Cafe\u0301s") << QByteArray("Caf?")
            << QByteArray("Tee") << QByteArray("Tee und Tee, Tees") << 3;
        // The "é" in two parts lies outside the match and is written back in two parts. Bringing
        // the whole text into one form for the search must not reach the file.
        QTest::newRow("decomposed_kept_outside")
            << QByteArray("x e\u0301 Hund") << QByteArray("HUND") << QByteArray("Katze")
            << QByteArray("x e\u0301 Katze") << 1;
    }
    void replaceTakesWholeCharacters() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, suche);
        QFETCH(QByteArray, ersatz);
        QFETCH(QByteArray, datei);
        QFETCH(int, anzahl);
        OeffnenMit(text.toStdString());
        screen->typeNext(suche.toStdString());
        screen->typeNext(ersatz.toStdString());
        Taste(Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(screen->boxes.back().text, std::to_string(anzahl) + " Textteile ersetzt.");
        Taste(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(QByteArray::fromStdString(TempHome::read(Pfad())), datei);
    }

    void sortButtonSortsTheSelectedLinesOnly() {
        OeffnenMit("kopf\r\nz\r\ny\r\nfuss");
        Markieren(5, 8);  // "z\ny"
        QTest::mouseClick(editor->findChild<QPushButton*>("Symbol_5"), Qt::LeftButton);
        QCOMPARE(Text()->toPlainText(), QString("kopf\ny\nz\nfuss"));
        // The caret goes to the start of the sorted block, here 5, and not to the start of the
        // text. "fuss" is not part of the selection and stays last.
        QCOMPARE(Text()->textCursor().position(), 5);
    }

    void pasteKeepsSelectionBehindAndClearsClipboard() {
        OeffnenMit("abc");
        QGuiApplication::clipboard()->setText("XY");
        Markieren(1, 2);
        Taste(Qt::Key_V, Qt::ControlModifier);
        // Pasting goes in front of the selection and does not replace it: with "b" selected, "XY"
        // lands before it and the caret behind "XY", at 3.
        QCOMPARE(Text()->toPlainText(), QString("aXYbc"));
        QCOMPARE(Text()->textCursor().position(), 3);
        // A paste uses the clipboard up, so the same key pressed again inserts nothing.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        Taste(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Text()->toPlainText(), QString("aXYbc"));
    }

    void cutAndCopy() {
        OeffnenMit("eins zwei");
        Markieren(0, 5);
        Taste(Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(Text()->toPlainText(), QString("zwei"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("eins "));
        QCOMPARE(Text()->textCursor().position(), 0);
        // Copy with nothing selected leaves an empty clipboard text.
        QTest::mouseClick(editor->findChild<QPushButton*>("Symbol_3"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        // Ctrl+A selects and copies in one step, so the clipboard is full again without a copy
        // command.
        Taste(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("zwei"));
        QCOMPARE(Text()->textCursor().selectedText(), QString("zwei"));
    }

    void editMenuFollowsSelectionAndClipboard() {
        OeffnenMit("abc");
        auto* menu = editor->findChild<QMenu*>("PulBearbeiten");
        // The menu works out which commands are available when it is about to open. Sending the
        // signal by hand triggers that without a popup, which would take over the input.
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QVERIFY(!Befehl("PulAusschneiden")->isEnabled());
        QVERIFY(!Befehl("PulKopieren")->isEnabled());
        QVERIFY(!editor->findChild<QMenu*>("mnuMark")->isEnabled());
        // Pasting is unavailable because init() has emptied the clipboard.
        QVERIFY(!Befehl("PulEinfügen")->isEnabled());
        Markieren(0, 1);
        QGuiApplication::clipboard()->setText("x");
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QVERIFY(Befehl("PulAusschneiden")->isEnabled());
        QVERIFY(editor->findChild<QMenu*>("mnuMark")->isEnabled());
        QVERIFY(Befehl("PulEinfügen")->isEnabled());
    }

    // The edit menu's availability follows the selection and the clipboard at every key,
    // not only as it was when the menu was last opened.
    void editShortcutsWorkAfterTheMenuWasOpened() {
        OeffnenMit("eins zwei");
        // Opens the edit menu through its mnemonic while nothing is selected, so cut and copy are
        // disabled at that moment. The shortcuts below work only if this state does not stick.
        QTest::keyClick(editor.get(), Qt::Key_B, Qt::AltModifier);
        auto* menu = editor->findChild<QMenu*>("PulBearbeiten");
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        Text()->setFocus();

        Markieren(0, 5);
        Taste(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("eins "));
        Taste(Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(Text()->toPlainText(), QString("zwei"));
        // The caret is at 0 after the cut, so pasting restores the old text.
        Taste(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Text()->toPlainText(), QString("eins zwei"));
        // With nothing selected the keys of cut and copy do nothing.
        QGuiApplication::clipboard()->setText("alt");
        // Here the shortcut leaves the clipboard alone, unlike the copy button in cutAndCopy,
        // which empties it when nothing is selected.
        Taste(Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(Text()->toPlainText(), QString("eins zwei"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("alt"));
    }

    void insertFileNameReplacesSelection() {
        OeffnenMit("a-b");
        Markieren(1, 2);
        // Sets the dialog's answer in advance, so no file dialog has to be operated.
        windows::DateiDialog::setNextFileName(QString("/tmp/Bilder/x.bmp"));
        Befehl("mnuEinfgDateiname")->trigger();
        // Unlike a paste from the clipboard, the file name takes the place of the selected "-".
        QCOMPARE(Text()->toPlainText(), QString("a/tmp/Bilder/x.bmpb"));
        const auto& wahl = windows::DateiDialog::letzteWahl();
        QCOMPARE(wahl.titel, QString::fromUtf8("Wähle Sie eine Datei"));
        QCOMPARE(wahl.filter.size(), 4);
        QCOMPARE(wahl.filter[1], QString("Programme (*.exe *.com *.bat)"));
        QCOMPARE(wahl.filter[3], QString("Bilder (*.bmp *.ico *.wmf *.pcx *.gif *.tif)"));
        QCOMPARE(wahl.modus, QFileDialog::ExistingFile);
        // No file chosen: the text stays as it is.
        windows::DateiDialog::setNextFileName(std::nullopt);
        Befehl("mnuEinfgDateiname")->trigger();
        QCOMPARE(Text()->toPlainText(), QString("a/tmp/Bilder/x.bmpb"));
    }

    void dosConversionAndLowerCase() {
        // These are umlaut codes of the DOS character sets: \x81 is "ü" there and \xE1 is "ß". The
        // literal is split because the "e" behind \xE1 is a hex digit.
        OeffnenMit(
            "Gr\x81\xE1"
            "e \x8E\x99\x9A");
        Markieren(2, 2);
        Befehl("PulASCII2ANSI")->trigger();
        QCOMPARE(Inhalt(), std::string("Grüß"
                                       "e ÄÖÜ"));
        QCOMPARE(Text()->textCursor().position(), 2);
        // The converted text has 9 characters, so this selects all of it. Lower case covers the
        // umlauts as well.
        Markieren(0, 9);
        Befehl("mnuMarkLcase")->trigger();
        QCOMPARE(Inhalt(), std::string("grüß"
                                       "e äöü"));
        Taste(Qt::Key_S, Qt::ControlModifier);
        // The file is saved in Windows-1252, so the DOS codes are gone for good: "ü" is now \xFC.
        QCOMPARE(TempHome::read(Pfad()), std::string("gr\xFC\xDF"
                                                     "e \xE4\xF6\xFC"));
    }

    void dosConversionLeavesWindows1252Typography() {
        // \xE1 is "á" here but became "ß" in the test before, so the text as a whole decides which
        // reading applies. Typographic quotes and a Windows "ä" speak against DOS.
        OeffnenMit("\x84Hallo\x93 \x85 m\xE1s \xE4");
        Befehl("PulASCII2ANSI")->trigger();
        QCOMPARE(Inhalt(), std::string("„Hallo“ … más ä"));
        // Doing nothing is said in a box.
        QCOMPARE(screen->boxes.size(), std::size_t(1));
        QCOMPARE(
            screen->boxes[0].text,
            std::string("Der Text sieht nicht nach DOS-Text aus: Es wurde nichts umgewandelt."));
        Taste(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(TempHome::read(Pfad()), std::string("\x84Hallo\x93 \x85 m\xE1s \xE4"));
    }

    // English typography without a German umlaut is no DOS text either.
    void dosConversionLeavesEnglishTypography() {
        // \x99 is "™" here, while dosConversionAndLowerCase reads it as "Ö". Single bytes cannot
        // settle the question.
        const std::string datei = "\x93Hello,\x94 said the caf\xE9 owner \x96 m\xE1s \x99";
        OeffnenMit(datei);
        Befehl("PulASCII2ANSI")->trigger();
        QCOMPARE(Inhalt(), std::string("“Hello,” said the café owner – más ™"));
        Taste(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(TempHome::read(Pfad()), datei);
    }

    void statusLine_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("erwartet");
        QTest::addColumn<bool>("rot");
        // Both numbers are one higher than the characters they count: the caret's place starts at
        // 1, and so does the total of an empty text.
        QTest::newRow("empty_text") << QByteArray() << 0 << "1. Zeile - 1 / 1 Zeichen" << false;
        // Caret 4 is between "c" and "d". Before it are "a", "b", CR, LF and "c", five characters,
        // so it shows 6; the total is 6 + 1 = 7.
        QTest::newRow("line_ends_count_two")
            << QByteArray("ab\r\ncd") << 4 << "2. Zeile - 6 / 7 Zeichen" << false;
        // Characters, not bytes: an emoji is one, and so is "é" (two bytes in UTF-8).
        QTest::newRow("utf8_counts_characters")
            << QByteArray("\xF0\x9F\x98\x80\xC3\xA9\r\n\xC5\x81") << 4 << "2. Zeile - 5 / 6 Zeichen"
            << false;
        // The two rows mark the threshold: 27000 characters show 27.001 or the like in black, one
        // more adds the fill notice in red. The numbers shown are again one higher than the text
        // is long.
        const QString n27 = common::ZuQt(Zahl(27001));
        QTest::newRow("27000_no_fill")
            << QByteArray(27000, 'x') << 0 << "1. Zeile - 1 / " + n27 + " Zeichen" << false;
        const QString n27b = common::ZuQt(Zahl(27002));
        QTest::newRow("27001_fill_red")
            << QByteArray(27001, 'x') << 0
            << "1. Zeile - 1 / " + n27b + " Zeichen - Speicher zu 90% voll" << true;
    }
    void statusLine() {
        QFETCH(QByteArray, text);
        QFETCH(int, caret);
        QFETCH(QString, erwartet);
        QFETCH(bool, rot);
        OeffnenMit(text.toStdString());
        QTextCursor c = Text()->textCursor();
        c.setPosition(caret);
        Text()->setTextCursor(c);
        QTRY_COMPARE(Status()->text(), erwartet);
        QCOMPARE(Status()->palette().color(QPalette::WindowText),
                 rot ? QColor(255, 0, 0) : QColor(0, 0, 0));
    }

    void toolbarHintsFollowTheSetting_data() {
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("hinweis");
        QTest::newRow("on") << "1" << QString::fromUtf8("Verlässt den Editor");
        QTest::newRow("off") << "0" << QString();
    }
    void toolbarHintsFollowTheSetting() {
        QFETCH(QString, wert);
        QFETCH(QString, hinweis);
        // The setting is written first and a second editor is built after it, because the
        // fixture's editor set up its buttons before the row's value was known.
        settings::IniWert(0, "HlpFahne", common::VonQt(wert));
        TextEdit e(training.get());
        QCOMPARE(e.findChild<QPushButton*>("Symbol_0")->toolTip(), hinweis);
        // A screen reader names every picture button and the text area, hints on or off.
        const std::pair<const char*, const char*> namen[] = {
            {"Symbol_0", "Zurück"},   {"Symbol_2", "Ausschneiden"}, {"Symbol_3", "Kopieren"},
            {"Symbol_4", "Einfügen"}, {"Symbol_5", "Sortieren"},    {"Symbol_8", "Suchen"},
            {"Symbol_10", "Drucken"}};
        // Picture buttons have no caption to be read out, so the names are checked in both rows:
        // turning the hints off must not take them away.
        for (const auto& [objekt, name] : namen) {
            QAccessibleInterface* a =
                QAccessible::queryAccessibleInterface(e.findChild<QPushButton*>(objekt));
            QCOMPARE(a->text(QAccessible::Name), QString::fromUtf8(name));
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(e.findChild<QPlainTextEdit*>("Text"))
                     ->text(QAccessible::Name),
                 QString("Text"));
        const auto* druck = e.findChild<QPushButton*>("Symbol_10");
        // Compares just whether there is a hint at all, since the wording for the print button is
        // not fixed here.
        QCOMPARE(druck->toolTip().isEmpty(), hinweis.isEmpty());
        QCOMPARE(druck->geometry(), QRect(176, 8, 25, 25));
    }

    void menuCaptionsAndShortcuts() {
        struct Eintrag {
            const char* name;
            const char* text;
            const char* kurz;
        };
        // Object name, caption with its mnemonic mark, and shortcut. An empty shortcut gives an
        // empty key sequence, so these entries are checked for having none.
        const Eintrag eintraege[] = {
            {"PulSpeichern", "&Speichern", "Ctrl+S"},
            {"PulDrucken", "&Drucken", "Ctrl+P"},
            {"PulDruckerEinrichten", "Druckerein&richtung...", ""},
            {"PulEnde", "&Zurück...", ""},
            {"PulAusschneiden", "&Ausschneiden", "Ctrl+X"},
            {"PulKopieren", "&Kopieren", "Ctrl+C"},
            {"PulEinfügen", "&Zwischenablage", "Ctrl+V"},
            {"mnuEinfgDateiname", "&Dateiname...", ""},
            {"PulASCII2ANSI", "von DOS-&ASCII zu WIN-ANSI", ""},
            {"PulMarkAll", "A&lles markieren und kopieren", "Ctrl+A"},
            {"PulSortMark", "&Sortieren", "Ctrl+F5"},
            {"mnuMarkLcase", "In &Kleinschrift", ""},
            {"PulSuchen", "&Suchen...", "Ctrl+F"},
            {"PulSuchenCont", "&Weitersuchen", "F3"},
            {"PulErsetzen", "&Ersetzen...", "Ctrl+E"},
            {"PulAnleitung", "&Anleitung...", ""},
        };
        for (const auto& e : eintraege) {
            QCOMPARE(Befehl(e.name)->text(), QString::fromUtf8(e.text));
            QCOMPARE(Befehl(e.name)->shortcut(), QKeySequence(QString::fromLatin1(e.kurz)));
        }
        QStringList oben;
        // The order of the menus in the bar is part of the check.
        for (QAction* a : editor->findChild<QMenuBar*>()->actions()) oben << a->text();
        QCOMPARE(oben, (QStringList{"&Datei", "&Bearbeiten", "&Suchen", "&Hilfe"}));
        QCOMPARE(editor->findChild<QMenu*>("mnuEinfg")->title(), QString::fromUtf8("&Einfügen"));
        QCOMPARE(editor->findChild<QMenu*>("mnuMark")->title(), QString("&Markierung"));
    }

    void centredOverTheTrainingWindow() {
        OeffnenMit("x");
        QCOMPARE(editor->size(), training->size());
        QCOMPARE(editor->frameGeometry().center(), training->frameGeometry().center());
        // After the resize the parts must follow the window: the status line is 8 narrower than
        // the window and the text area 16.
        editor->resize(600, 400);
        const auto* status = Status();
        QCOMPARE(status->width(), 600 - 8);
        QCOMPARE(Text()->width(), 600 - 16);
        QVERIFY(Text()->geometry().bottom() < editor->height());
    }

    void printerSetupFromMenuAndRightClick() {
        int aufrufe = 0;
        // Takes the place of the real setup dialog, which would wait for a user. It counts in a
        // local variable, and cleanup() removes it.
        windows::DruckerDialog::setEinrichtenErsatz([&](QPrinter&) { ++aufrufe; });
        OeffnenMit("x");
        Befehl("PulDruckerEinrichten")->trigger();
        QTest::mouseClick(editor->findChild<QPushButton*>("Symbol_10"), Qt::RightButton);
        QCOMPARE(aufrufe, 2);
    }

    // The text keeps 2 cm from every edge of the paper (and the printer's own border, where
    // that is wider), not the few points of a PDF's printable area.
    void printKeepsTheUsualMargins() {
        const QString pdf = InsPdf("rand.pdf");
        std::string text;
        // One paragraph without a line break, so the text wraps at the full width and the right
        // margin can be measured. About 14000 characters stay well below the load limit.
        for (int i = 0; i < 400; ++i)
            text += "Breite Zeile mit vielen Worten " + std::to_string(i) + " ";
        OeffnenMit(text);
        Taste(Qt::Key_P, Qt::ControlModifier);
        QProcess p;
        // Asks for the position of each word, in points from the upper left corner, on the first
        // page alone.
        p.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
        // Also fails when the tool cannot be started.
        QVERIFY(p.waitForFinished(30000));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        const QRegularExpression wort(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)")re");
        // The start values lie outside the page, so the first word replaces them. If no word is
        // found, `rechts` stays 0 and the last check of this test fails.
        double links = 1e9, oben = 1e9, rechts = 0, unten = 0;
        for (auto it = wort.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            links = std::min(links, m.captured(1).toDouble());
            oben = std::min(oben, m.captured(2).toDouble());
            rechts = std::max(rechts, m.captured(3).toDouble());
            unten = std::max(unten, m.captured(4).toDouble());
        }
        // 20 / 25.4 * 72 is about 56.7 points. An A4 page measures 595.3 by 841.9, so words may
        // reach about 538.6 to the right; one point is allowed for rounding.
        const double rand = 20 / 25.4 * 72;  // 2 cm in points
        QVERIFY2(links >= rand - 1 && oben >= rand - 1, qPrintable(QString::number(links)));
        QVERIFY2(rechts <= 595.3 - rand + 1 && unten <= 841.9 - rand + 1,
                 qPrintable(QString::number(rechts) + " " + QString::number(unten)));
        // The other side of the rule: a text squeezed into a narrow column would keep its margins
        // too. Some word must end beyond about 478.6.
        QVERIFY(rechts > 595.3 - rand - 60);  // the lines do use the width
    }

    void printsPagesWithHeaderAndNoWordLost() {
        const QString pdf = InsPdf("druck.pdf");
        std::string text;
        QStringList woerter;
        // Numbered words make each one unique, so a lost, repeated or misplaced word shows. Nine
        // go on a line, and 14000 bytes are enough for the three pages wanted below.
        for (int i = 0; text.size() < 14000; ++i) {
            const std::string wort = "Wort" + std::to_string(i);
            woerter << QString::fromStdString(wort);
            text += wort + ((i % 9 == 8) ? "\r\n" : " ");
        }
        OeffnenMit(text);
        Taste(Qt::Key_P, Qt::ControlModifier);
        QVERIFY(QFileInfo::exists(pdf));

        QProcess p;
        p.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(p.waitForFinished(30000));
        const QString alles = QString::fromUtf8(p.readAllStandardOutput());
        // The tool puts a form feed behind each page; the empty part after the last one is
        // skipped.
        const QStringList seiten = alles.split(u'\f', Qt::SkipEmptyParts);
        QVERIFY2(seiten.size() >= 3, qPrintable(QString::number(seiten.size())));
        const QString datum = common::ZuQt(common::KurzesDatum(platform::localNow()));
        QStringList gedruckt;
        for (int i = 0; i < seiten.size(); ++i) {
            QStringList zeilen = seiten[i].split(u'\n');
            // The first line of each page is the header with the page number counted from 1. The
            // words are collected from the line after it.
            QCOMPARE(zeilen[0].trimmed(),
                     "DATEN.TXT vom " + datum + " , Seite " + QString::number(i + 1));
            for (int z = 1; z < zeilen.size(); ++z)
                gedruckt << zeilen[z].split(u' ', Qt::SkipEmptyParts);
        }
        // Compares the sequence over all pages, so a line dropped or printed twice at a page break
        // is noticed.
        QCOMPARE(gedruckt, woerter);
    }

    // Letters outside Windows-1252 reach the page as themselves. (No font here has emoji
    // glyphs, so the emoji is checked by its absence of "?" rather than by its own text.)
    void printsEveryCharacterOfAUtf8File() {
        const QString pdf = QString::fromStdString((home->work() / "utf8.pdf").string());
        windows::DruckerDialog::setVorbereiten([&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
        });
        OeffnenMit("Dvořák spielt in Łódź → 3 € 😀\r\nCafe\xCC\x81 ΣΑΣ");
        Taste(Qt::Key_P, Qt::ControlModifier);
        QProcess p;
        p.start("pdftotext", {pdf, "-"});
        QVERIFY(p.waitForFinished(30000));
        const QString alles =
            QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_C);
        QVERIFY2(alles.contains(QString::fromUtf8("Dvořák spielt in Łódź → 3 €")),
                 qPrintable(alles));
        QVERIFY2(alles.contains(QString::fromUtf8("Café ΣΑΣ")), qPrintable(alles));
        QVERIFY2(!alles.contains(u'?'), qPrintable(alles));
    }

    void emptyTextPrintsNothing() {
        const QString pdf = QString::fromStdString((home->work() / "leer.pdf").string());
        windows::DruckerDialog::setVorbereiten([&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
        });
        OeffnenMit("");
        Befehl("PulDrucken")->trigger();
        // No file at all, not even a page with just the header.
        QVERIFY(!QFileInfo::exists(pdf));
    }
};

// Supplies main() with a QApplication, which the widgets need. Because the class with Q_OBJECT
// stands in this source file and not in a header, its generated meta-object code has to be
// included at the end.
QTEST_MAIN(TextEditTest)
#include "textedit_qtest.moc"
