// The wrong-answer window with the marked difference, and what a screen reader gets from
// the training and message windows (through Qt's accessibility interfaces, offscreen).
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>
#include <cctype>
#include <memory>

#include "app/hauptfenster.h"
#include "app/meldung.h"
#include "app/modal.h"
#include "app/unterschied.h"
#include "app/zugang.h"
#include "env/nurlesen.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"

using testing_support::ScriptedScreen;
using testing_support::TempHome;

namespace {

app::Einstellungen Regeln(int gross) {
    app::Einstellungen e;
    e.GrossKlein = gross;
    return e;
}

// What a reader sees of one character of a field: struck, underlined (and how), bold.
struct Aussehen {
    bool gestrichen = false;
    QTextCharFormat::UnderlineStyle linie = QTextCharFormat::NoUnderline;
    bool fett = false;
};

Aussehen ZeichenBei(const QTextEdit* feld, int stelle) {
    QTextCursor c(feld->document());
    c.setPosition(stelle + 1);  // the format of the character before the cursor
    const QTextCharFormat f = c.charFormat();
    return {f.fontStrikeOut(), f.underlineStyle(), f.fontWeight() >= QFont::Bold};
}

// A sentence of about `laenge` characters with three mistakes spread over it: a letter,
// a missing word and a wrong case, the last one near the end.
std::pair<std::string, std::string> LangeAntwort(int laenge) {
    std::string richtig, eingabe;
    const std::string satz = "Der fruehe Vogel faengt den Wurm und singt am Morgen. ";
    while (static_cast<int>(richtig.size()) < laenge) richtig += satz;
    richtig.resize(laenge);
    eingabe = richtig;
    eingabe[5] = 'x';              // a letter
    eingabe.erase(laenge / 2, 4);  // a missing piece
    eingabe[eingabe.size() - 10] = static_cast<char>(std::toupper(eingabe[eingabe.size() - 10]));
    return {eingabe, richtig};
}

QString Zugang(QObject* o, QAccessible::Text art) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    return i ? i->text(art) : QStringLiteral("<none>");
}

}  // namespace

class UnterschiedFensterTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TempHome> home_;
    std::unique_ptr<ScriptedScreen> screen_;
    std::unique_ptr<app::Main> main_;

    std::unique_ptr<app::MeldungsFenster> Falsch(const char* eingabe, const char* richtig,
                                                 int gross) {
        auto f = std::make_unique<app::MeldungsFenster>(app::MeldungsFenster::Art::InfoFalsch,
                                                        main_.get());
        f->UnterschiedZeigen(app::UnterschiedBilden(eingabe, richtig, Regeln(gross)));
        f->show();
        return f;
    }
    static QTextEdit* Feld(QWidget* f, const char* name) {
        return f->findChild<QTextEdit*>(QString::fromLatin1(name));
    }

  private slots:
    void initTestCase() {
        app::SchriftenEinrichten();
        app::ZugangEinrichten();
    }
    void init() {
        home_ = std::make_unique<TempHome>();
        screen_ = std::make_unique<ScriptedScreen>();
        settings::IniZuruecksetzen();
        env::NurLesen = 0;
        main_ = std::make_unique<app::Main>(std::string());
    }
    void cleanup() {
        main_.reset();
        app::SetzeModalHandler(nullptr);
        screen_.reset();
        settings::IniZuruecksetzen();
        home_.reset();
    }

    void bothSidesMarkedWithinTheDesignedWindow() {
        auto f = Falsch("Der Vogel fangt Wurm", "Der Vogel f\u00E4ngt den Wurm", 1);
        QCOMPARE(f->size(), QSize(4230 / 15, 2235 / 15));
        QCOMPARE(f->BezEingabe->text(), QStringLiteral("Oh nein, das ist leider falsch."));
        QCOMPARE(f->BezEingabe->geometry(), QRect(8, 16, 265, 65));

        QTextEdit* eingabe = Feld(f.get(), "Eingegeben");
        QTextEdit* richtig = Feld(f.get(), "Richtig");
        QVERIFY(eingabe && richtig);
        // The caret mark stands where "den" is missing.
        QCOMPARE(eingabe->toPlainText(), QString::fromUtf8("Eingabe: Der Vogel fangt \u2038Wurm"));
        QCOMPARE(richtig->toPlainText(),
                 QString::fromUtf8("Richtig: Der Vogel f\u00E4ngt den Wurm"));
        const int vorn = QStringLiteral("Eingabe: ").size();
        QCOMPARE(ZeichenBei(eingabe, vorn + 11).linie, QTextCharFormat::WaveUnderline);    // a
        QCOMPARE(ZeichenBei(eingabe, vorn + 10).linie, QTextCharFormat::NoUnderline);      // f
        QCOMPARE(ZeichenBei(eingabe, vorn + 16).linie, QTextCharFormat::SingleUnderline);  // mark
        const int vornR = QStringLiteral("Richtig: ").size();
        for (int k = 16; k < 19; ++k) {  // "den"
            QCOMPARE(ZeichenBei(richtig, vornR + k).linie, QTextCharFormat::SingleUnderline);
            QVERIFY(ZeichenBei(richtig, vornR + k).fett);
        }
        QCOMPARE(ZeichenBei(richtig, vornR + 15).linie, QTextCharFormat::NoUnderline);

        // Inside the window, clear of the message and of the OK button.
        const QRect ok = f->findChild<QPushButton*>(QStringLiteral("BefOk"))->geometry();
        for (QTextEdit* feld : {eingabe, richtig}) {
            QVERIFY(f->rect().contains(feld->geometry()));
            QVERIFY(!feld->geometry().intersects(ok));
            QVERIFY(!feld->geometry().intersects(f->BezEingabe->geometry()));
            QVERIFY(feld->isVisible());
        }
        QCOMPARE(Feld(f.get(), "Richtig")->accessibleDescription(),
                 QString::fromUtf8("Der Vogel f[\u201Ea\u201C statt \u201E\u00E4\u201C]ngt "
                                   "[fehlt: den] Wurm"));
    }

    // One edit per field: the text control sends a screen reader one text event per change
    // of its document, so one change, not one per character (nor a clearing before).
    void fieldsAreFilledInOneEdit() {
        auto f = Falsch("Hans", "Haus", 1);
        QTextEdit* eingabe = Feld(f.get(), "Eingegeben");
        QTextEdit* richtigFeld = Feld(f.get(), "Richtig");
        const auto [antwort, richtig] = LangeAntwort(315);
        QSignalSpy aenderungenE(eingabe->document(), &QTextDocument::contentsChange);
        QSignalSpy aenderungenR(richtigFeld->document(), &QTextDocument::contentsChange);
        f->UnterschiedZeigen(app::UnterschiedBilden(antwort, richtig, Regeln(1)));
        QCOMPARE(aenderungenE.size(), 1);
        QCOMPARE(aenderungenR.size(), 1);
        QCOMPARE(richtigFeld->toPlainText(),
                 QStringLiteral("Richtig: ") + QString::fromStdString(richtig));
        QCOMPARE(eingabe->toPlainText().count(QChar(0x2038)), 1);
    }

    // A long comparison: the window grows within a share of the screen, the whole text of
    // both sides shows, each field is reached with Tab and read with the arrow keys, and
    // Enter still closes the window from a field.
    void longAnswerIsReadWithoutTheMouse_data() {
        QTest::addColumn<int>("laenge");
        QTest::addColumn<bool>("rollt");
        QTest::addRow("sixty") << 60 << false;
        QTest::addRow("three_hundred") << 300 << false;
        QTest::addRow("five_thousand") << 5000 << true;
    }
    void longAnswerIsReadWithoutTheMouse() {
        QFETCH(int, laenge);
        QFETCH(bool, rollt);
        main_->show();
        const auto [antwort, richtig] = LangeAntwort(laenge);
        auto f = Falsch(antwort.c_str(), richtig.c_str(), 1);
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        const QRect schirm = f->screen()->availableGeometry();
        QVERIFY(f->width() > 4230 / 15);
        QVERIFY(f->width() <= schirm.width() * 2 / 3);
        QVERIFY(f->height() <= schirm.height() * 2 / 3);

        auto* ok = f->findChild<QPushButton*>(QStringLiteral("BefOk"));
        QTRY_COMPARE(QApplication::focusWidget(), ok);
        for (const char* name : {"Eingegeben", "Richtig"}) {
            QTextEdit* feld = Feld(f.get(), name);
            QVERIFY(f->rect().contains(feld->geometry()));
            QVERIFY(!feld->geometry().intersects(ok->geometry()));
            QVERIFY(!feld->geometry().intersects(f->BezEingabe->geometry()));
            QCOMPARE(feld->verticalScrollBar()->maximum() > 0, rollt);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), feld);
            // The caret walks to the last character, and the view follows it.
            QTest::keyClick(feld, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(feld->textCursor().position(), feld->document()->characterCount() - 1);
            QVERIFY(feld->viewport()->rect().contains(feld->cursorRect()));
            QTest::keyClick(feld, Qt::Key_Left);
            QCOMPARE(feld->textCursor().position(), feld->document()->characterCount() - 2);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ok);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!f->isVisible());
    }

    void extraTextIsStruckThrough() {
        auto f = Falsch("Der alte Hund", "Der Hund", 1);
        QTextEdit* eingabe = Feld(f.get(), "Eingegeben");
        const int vorn = QStringLiteral("Eingabe: ").size();
        for (int k = 4; k < 8; ++k) QVERIFY(ZeichenBei(eingabe, vorn + k).gestrichen);
        QVERIFY(!ZeichenBei(eingabe, vorn + 9).gestrichen);
    }

    void caseRuleDecidesWhatIsMarked_data() {
        QTest::addColumn<int>("gross");
        QTest::addColumn<bool>("markiert");
        QTest::addRow("case_counts") << 1 << true;
        QTest::addRow("case_ignored") << 0 << false;
    }
    void caseRuleDecidesWhatIsMarked() {
        QFETCH(int, gross);
        QFETCH(bool, markiert);
        auto f = Falsch("haus", "Haus", gross);
        const int vorn = QStringLiteral("Eingabe: ").size();
        QCOMPARE(
            ZeichenBei(Feld(f.get(), "Eingegeben"), vorn).linie != QTextCharFormat::NoUnderline,
            markiert);
        QCOMPARE(Feld(f.get(), "Richtig")->accessibleDescription(),
                 markiert ? QString::fromUtf8("[\u201Eh\u201C statt \u201EH\u201C]aus")
                          : QStringLiteral("Haus"));
    }

    // The next wrong answer replaces the marking of the last one.
    void markingFollowsEachAnswer() {
        auto f = Falsch("Hans", "Haus", 1);
        f->hide();
        f->UnterschiedZeigen(app::UnterschiedBilden("Hxus", "Haus", Regeln(1)));
        f->show();
        QCOMPARE(Feld(f.get(), "Eingegeben")->toPlainText(), QStringLiteral("Eingabe: Hxus"));
        QCOMPARE(Feld(f.get(), "Richtig")->accessibleDescription(),
                 QString::fromUtf8("H[\u201Ex\u201C statt \u201Ea\u201C]us"));
    }

    // The message is said once: the dialog reads its label (and, after a wrong answer, the
    // spoken difference as its description); the focused OK button adds nothing to it.
    void messageWindowsSayTheirMessageOnce_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("beschreibung");
        QTest::addRow("memorise") << int(app::MeldungsFenster::Art::InfoText) << QString();
        QTest::addRow("right") << int(app::MeldungsFenster::Art::InfoRichtig) << QString();
        QTest::addRow("wrong") << int(app::MeldungsFenster::Art::InfoFalsch)
                               << QString::fromUtf8("Das [„Haus“ statt „Boot“]");
    }
    void messageWindowsSayTheirMessageOnce() {
        QFETCH(int, art);
        QFETCH(QString, beschreibung);
        main_->show();
        app::MeldungsFenster f(static_cast<app::MeldungsFenster::Art>(art), main_.get());
        if (art == int(app::MeldungsFenster::Art::InfoText))
            f.BezEingabe->setText(QStringLiteral("Das Haus am See"));
        else
            f.UnterschiedZeigen(app::UnterschiedBilden("Das Haus", "Das Boot", Regeln(1)));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        auto* ok = f.findChild<QPushButton*>(QStringLiteral("BefOk"));
        QTRY_COMPARE(QApplication::focusWidget(), ok);
        QCOMPARE(Zugang(ok, QAccessible::Name), QStringLiteral("OK"));
        QCOMPARE(Zugang(ok, QAccessible::Description), QString());
        QCOMPARE(Zugang(&f, QAccessible::Description), beschreibung);
        QCOMPARE(Zugang(f.BezEingabe, QAccessible::Name), f.BezEingabe->text());
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(f.BezEingabe)->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), f.BezEingabe->text());
    }

    // A case mistake is heard: the spoken form names the case; the field keeps the marks.
    void caseMistakeIsNamedInTheSpokenForm() {
        auto f = Falsch("der Hund bellt", "Der Hund bellt laut", 1);
        QCOMPARE(Zugang(f.get(), QAccessible::Description),
                 QString::fromUtf8("[kleines d statt großes D]er Hund bellt [„laut“ fehlt]"));
        QCOMPARE(Zugang(Feld(f.get(), "Richtig"), QAccessible::Description),
                 QString::fromUtf8("[„d“ statt „D“]er Hund bellt [fehlt: laut]"));
    }

    // The prompt above the answer box labels it, so a screen reader reads both together.
    void promptLabelsTheAnswerBox() {
        auto* hinweis = main_->findChild<QLabel*>(QStringLiteral("BezHinweis"));
        QAccessibleInterface* antwort = QAccessible::queryAccessibleInterface(main_->Eingabe);
        const auto beschriftet = antwort->relations(QAccessible::Label);
        QCOMPARE(beschriftet.size(), 1);
        QCOMPARE(beschriftet.front().first->object(), hinweis);
    }

    void trainingWindowControlsHaveGermanNames() {
        QCOMPARE(Zugang(main_->Eingabe, QAccessible::Name), QStringLiteral("Antwort"));
        QCOMPARE(
            Zugang(main_->findChild<QPushButton*>(QStringLiteral("Nochmal")), QAccessible::Name),
            QStringLiteral("Frage noch einmal sehen"));
        QCOMPARE(
            Zugang(main_->findChild<QPushButton*>(QStringLiteral("Abbruch")), QAccessible::Name),
            QString::fromUtf8("Tsch\u00FC\u00DF"));
        // Labels are named by their text; the grade, empty before the first answer, by
        // what it stands for.
        auto* note = main_->findChild<QLabel*>(QStringLiteral("BezNote"));
        note->clear();
        QCOMPARE(Zugang(note, QAccessible::Name), QStringLiteral("Note"));
        note->setText(QStringLiteral("Note : 2"));
        QCOMPARE(Zugang(note, QAccessible::Name), QStringLiteral("Note : 2"));
        QCOMPARE(Zugang(main_->findChild<QLabel*>(QStringLiteral("BezAnzahl")),
                        QAccessible::Description),
                 QString::fromUtf8("Fragenz\u00E4hler"));
    }
};

QTEST_MAIN(UnterschiedFensterTest)
#include "unterschied_qtest.moc"
