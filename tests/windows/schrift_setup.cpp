// "&Schrift" of the settings window: the answer box's description goes into the sample and
// comes back only when the fonts and colours window was not cancelled.
#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include "app/modal.h"
#include "app/setup.h"
#include "common/qt/schrift.h"
#include "scripted_screen.h"
#include "windows/schrift.h"

// Runs the settings window once per data row, with the fonts window it opens operated by a modal
// handler instead of a user. The handler checks what the window shows, ticks one box and ends it
// in the row's way. The answer box's description, read before and after, then shows whether the
// change was carried back.
class SchriftSetupTest : public QObject {
    Q_OBJECT

  private slots:
    // The handler captures the test's locals by reference, so it is removed after each row, failed
    // ones included.
    void cleanup() { app::SetzeModalHandler(nullptr); }

    void answer_box_takes_the_choice_unless_cancelled_data() {
        QTest::addColumn<QString>("ende");
        QTest::addColumn<bool>("uebernommen");
        QTest::addRow("ok") << "BefOk" << true;
        QTest::addRow("cancel") << "BefAbbruch" << false;
        // An empty name makes the handler call close() instead of clicking a button.
        QTest::addRow("close_box") << "" << false;
    }
    void answer_box_takes_the_choice_unless_cancelled() {
        QFETCH(QString, ende);
        QFETCH(bool, uebernommen);
        testing_support::ScriptedScreen screen;
        QMainWindow training;
        auto* eingabe = new QLineEdit(&training);
        common::SetzeSchrift(eingabe, "MS Sans Serif;12;0;0;0;0;14745599;", "Alles");
        const std::string vorher = common::SchriftText(eingabe);
        training.show();
        app::Setup setup(&training, eingabe);

        std::string imBeispiel;
        int anzeigen = 0;
        app::SetzeModalHandler([&](QDialog& fenster) {
            ++anzeigen;
            auto* schrift = qobject_cast<windows::Schrift*>(&fenster);
            QVERIFY(schrift);
            QCOMPARE(fenster.parentWidget(), &training);
            fenster.show();
            imBeispiel = common::SchriftText(schrift->Wahl);
            auto* kursiv = fenster.findChild<QCheckBox*>(QStringLiteral("kursiv"));
            // A check box reacts only over its indicator and label, so the click lands near the
            // left edge, not in the middle of a possibly wider widget.
            QTest::mouseClick(kursiv, Qt::LeftButton, {}, QPoint(6, kursiv->height() / 2));
            if (ende.isEmpty())
                fenster.close();
            else
                QTest::mouseClick(fenster.findChild<QPushButton*>(ende), Qt::LeftButton);
        });

        QTest::mouseClick(setup.findChild<QPushButton*>(QStringLiteral("BefSchrift")),
                          Qt::LeftButton);

        // Without this count the two cancelling rows would also pass if the window had never
        // opened.
        QCOMPARE(anzeigen, 1);
        QCOMPARE(QString::fromStdString(imBeispiel), QString::fromStdString(vorher));
        // Ticking the box turns the fourth field from 0 to -1; the other fields must come through
        // unchanged.
        QCOMPARE(QString::fromStdString(common::SchriftText(eingabe)),
                 uebernommen ? QStringLiteral("MS Sans Serif;12;0;-1;0;0;14745599;")
                             : QString::fromStdString(vorher));
    }
};

QTEST_MAIN(SchriftSetupTest)
#include "schrift_setup.moc"
