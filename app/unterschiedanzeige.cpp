#include "app/unterschiedanzeige.h"

#include <QTextCharFormat>
#include <QTextCursor>

#include "common/qt/ui_text.h"

namespace app {
namespace {

QTextCharFormat Format(Abweichung art) {
    QTextCharFormat f;
    f.setForeground(Qt::black);
    switch (art) {
        case Abweichung::Gleich: break;
        case Abweichung::Zuviel:
            f.setForeground(QColor(170, 0, 0));
            f.setBackground(QColor(255, 215, 215));
            f.setFontStrikeOut(true);
            break;
        case Abweichung::Fehlt:
            f.setForeground(QColor(0, 0, 170));
            f.setBackground(QColor(210, 228, 255));
            f.setFontWeight(QFont::Bold);
            f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
            break;
        case Abweichung::Anders:
            f.setForeground(QColor(120, 0, 120));
            f.setBackground(QColor(255, 240, 180));
            f.setFontWeight(QFont::Bold);
            f.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            f.setUnderlineColor(QColor(120, 0, 120));
            break;
    }
    return f;
}

}  // namespace

QTextEdit* UnterschiedFeld(QWidget* eltern, const char* name, const char* zugangsName) {
    auto* feld = new QTextEdit(eltern);
    feld->setObjectName(QString::fromLatin1(name));
    feld->setAccessibleName(common::ZuQt(zugangsName));
    feld->setReadOnly(true);
    // Enter and Space stay with the OK button.
    feld->setFocusPolicy(Qt::NoFocus);
    feld->setFrameShape(QFrame::NoFrame);
    feld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    feld->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    feld->document()->setDocumentMargin(2);
    QFont schrift(QStringLiteral("MS Sans Serif"));
    schrift.setPointSizeF(9);
    feld->setFont(schrift);
    QPalette p = feld->palette();
    p.setColor(QPalette::Base, QColor(232, 232, 232));
    feld->setPalette(p);
    return feld;
}

void UnterschiedFuellen(QTextEdit* feld, const char* ueberschrift,
                        const std::vector<MarkiertesZeichen>& seite) {
    feld->clear();
    QTextCursor cursor(feld->document());
    QTextCharFormat grau;
    grau.setForeground(QColor(80, 80, 80));
    cursor.insertText(common::ZuQt(ueberschrift) + QLatin1Char(' '), grau);
    for (const MarkiertesZeichen& z : seite) {
        // A marked blank would be invisible: it shows as the open-box sign.
        const char32_t zeichen =
            z.zeichen == U' ' && z.art != Abweichung::Gleich ? U'\u2423' : z.zeichen;
        cursor.insertText(QString::fromUcs4(&zeichen, 1), Format(z.art));
    }
    feld->moveCursor(QTextCursor::Start);
}

}  // namespace app
