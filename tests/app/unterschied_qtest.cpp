// The wrong-answer window with the marked difference, and what a screen reader gets from
// the training and message windows (through Qt's accessibility interfaces, offscreen).
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>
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
        QCOMPARE(f->accessibleDescription(),
                 QString::fromUtf8("Der Vogel f[\u201Ea\u201C statt \u201E\u00E4\u201C]ngt "
                                   "[fehlt: den] Wurm"));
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
        QCOMPARE(f->accessibleDescription(),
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
        QCOMPARE(f->accessibleDescription(),
                 QString::fromUtf8("H[\u201Ex\u201C statt \u201Ea\u201C]us"));
    }

    void messageWindowsAnnounceThemselvesOnTheirButton_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("ansage");
        QTest::addRow("memorise") << int(app::MeldungsFenster::Art::InfoText)
                                  << QStringLiteral("Das Haus am See");
        QTest::addRow("right") << int(app::MeldungsFenster::Art::InfoRichtig)
                               << QStringLiteral("Sehr gut, das ist richtig.");
        QTest::addRow("wrong") << int(app::MeldungsFenster::Art::InfoFalsch)
                               << QString::fromUtf8(
                                      "Oh nein, das ist leider falsch. "
                                      "Das [\u201EHaus\u201C statt \u201EBoot\u201C]");
    }
    void messageWindowsAnnounceThemselvesOnTheirButton() {
        QFETCH(int, art);
        QFETCH(QString, ansage);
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
        QCOMPARE(Zugang(ok, QAccessible::Description), ansage);
        QCOMPARE(Zugang(f.BezEingabe, QAccessible::Name), f.BezEingabe->text());
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(f.BezEingabe)->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), f.BezEingabe->text());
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
