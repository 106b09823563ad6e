#include "app/unterschiedanzeige.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <algorithm>

#include "common/qt/ui_text.h"

namespace app {
namespace {

QTextCharFormat Format(Abweichung art) {
    QTextCharFormat f;
    f.setForeground(Qt::black);
    switch (art) {
        case Abweichung::Gleich:
            break;
        case Abweichung::Zuviel:
            f.setForeground(QColor(170, 0, 0));
            f.setBackground(QColor(255, 180, 180));
            f.setFontStrikeOut(true);
            break;
        case Abweichung::Fehlt:
            f.setForeground(QColor(0, 0, 170));
            f.setBackground(QColor(160, 205, 255));
            f.setFontWeight(QFont::Bold);
            f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
            break;
        case Abweichung::Anders:
            f.setForeground(QColor(120, 0, 120));
            f.setBackground(QColor(255, 225, 120));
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
    schrift.setPointSizeF(10);
    feld->setFont(schrift);
    QPalette p = feld->palette();
    p.setColor(QPalette::Base, Qt::white);
    feld->setPalette(p);
    return feld;
}

void UnterschiedFuellen(QTextEdit* feld, const char* ueberschrift,
                        const std::vector<MarkiertesZeichen>& seite,
                        const std::vector<int>& luecken) {
    feld->clear();
    QTextCursor cursor(feld->document());
    QTextCharFormat grau;
    grau.setForeground(QColor(80, 80, 80));
    cursor.insertText(common::ZuQt(ueberschrift) + QLatin1Char(' '), grau);
    const auto luecke = [&](int stelle) {
        if (std::find(luecken.begin(), luecken.end(), stelle) != luecken.end())
            cursor.insertText(QStringLiteral("\u2038"), Format(Abweichung::Fehlt));
    };
    for (int k = 0; k < static_cast<int>(seite.size()); ++k) {
        const MarkiertesZeichen& z = seite[k];
        luecke(k);
        // A marked blank would be invisible: it shows as the open-box sign.
        const char32_t zeichen =
            z.zeichen == U' ' && z.art != Abweichung::Gleich ? U'\u2423' : z.zeichen;
        cursor.insertText(QString::fromUcs4(&zeichen, 1), Format(z.art));
    }
    luecke(static_cast<int>(seite.size()));
    feld->moveCursor(QTextCursor::Start);
}

}  // namespace app
