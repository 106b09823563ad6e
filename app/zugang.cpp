/*
 * Offers the text of a QLabel to screen readers as readable, read-only text. ZugangEinrichten
 * registers a factory with QAccessible, which asks it for an interface when a widget is first
 * queried; the factory wraps plain labels and declines the rest. The wrapper keeps no copy of the
 * text but derives it from the label at each call, so a changed label is read correctly.
 * GrauerGrund is independent of this and only sets a window's colours.
 */
#include "app/zugang.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QPalette>
#include <QTextDocument>

namespace app {
namespace {

class LesbareBezeichnung : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit LesbareBezeichnung(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType art) override {
        // The cast moves the pointer to the second base; a bare this would lose that offset once
        // it is a void pointer.
        if (art == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(art);
    }

    QString text(QAccessible::Text art) const override {
        // An empty label (the grade before the first answer) is named by what it stands for.
        if (art == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Inhalt().isEmpty() ? widget()->accessibleDescription() : Inhalt();
        return QAccessibleWidget::text(art);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    // The end is exclusive: 2 to 5 asks mid for 3 characters from position 2.
    QString text(int von, int bis) const override { return Inhalt().mid(von, bis - von); }
    int characterCount() const override { return static_cast<int>(Inhalt().size()); }

    void selection(int, int* von, int* bis) const override { *von = *bis = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* von, int* bis) const override {
        *von = 0;
        *bis = characterCount();
        return {};
    }

  private:
    // Markup is reduced to plain text, so offsets and length count what is seen: "<b>Gut</b>" has
    // 3 characters.
    QString Inhalt() const {
        const auto* label = static_cast<const QLabel*>(widget());
        const bool reich =
            label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (!reich) return label->text();
        QTextDocument doc;
        doc.setHtml(label->text());
        return doc.toPlainText();
    }
};

// Returning nullptr leaves the object to other factories and Qt's own.
QAccessibleInterface* Fabrik(const QString& klasse, QObject* objekt) {
    if (klasse != QLatin1String("QLabel")) return nullptr;
    auto* label = qobject_cast<QLabel*>(objekt);
    // A label that is a link (the information window's mail and web lines) has its own.
    if (!label || label->property("verweis").toBool()) return nullptr;
    return new LesbareBezeichnung(label);
}

}  // namespace

void GrauerGrund(QWidget* fenster) {
    QPalette p = fenster->palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    p.setColor(QPalette::WindowText, Qt::black);
    // Must follow the line above, which sets the colour for every group, Disabled included.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(64, 64, 64));
    fenster->setPalette(p);
    fenster->setAutoFillBackground(true);
}

void ZugangEinrichten() {
    // The static initialiser runs once, so repeated calls install one factory.
    static const bool einmal = (QAccessible::installFactory(Fabrik), true);
    (void)einmal;
}

}  // namespace app
