#include "app/unterschiedanzeige.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <algorithm>

#include "common/qt/schrift.h"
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
    // Reached with Tab and read with the arrow keys (a caret a screen reader follows);
    // Enter, Escape and Tab are left to the window, so Enter still presses OK.
    feld->setFocusPolicy(Qt::StrongFocus);
    feld->setTabChangesFocus(true);
    feld->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    feld->setFrameShape(QFrame::NoFrame);
    feld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    feld->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    feld->document()->setDocumentMargin(2);
    feld->document()->setUndoRedoEnabled(false);
    common::FormSchriftSetzen(feld, QStringLiteral("MS Sans Serif"), 10);
    QPalette p = feld->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    feld->setPalette(p);
    return feld;
}

// The whole field in one edit: one change of the document, so one layout and one text
// event for a screen reader, however long the answer. Runs of one mark go in as one piece.
void UnterschiedFuellen(QTextEdit* feld, const char* ueberschrift,
                        const std::vector<MarkiertesZeichen>& seite,
                        const std::vector<int>& luecken) {
    QTextCursor cursor(feld->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    QTextCharFormat grau;
    grau.setForeground(QColor(80, 80, 80));
    cursor.insertText(common::ZuQt(ueberschrift) + QLatin1Char(' '), grau);

    std::u32string lauf;
    Abweichung laufArt = Abweichung::Gleich;
    const auto ausgeben = [&] {
        if (lauf.empty()) return;
        cursor.insertText(QString::fromStdU32String(lauf), Format(laufArt));
        lauf.clear();
    };
    std::size_t naechsteLuecke = 0;
    std::vector<int> stellen = luecken;
    std::sort(stellen.begin(), stellen.end());
    const auto luecke = [&](int stelle) {
        bool gesetzt = false;
        for (; naechsteLuecke < stellen.size() && stellen[naechsteLuecke] <= stelle;
             ++naechsteLuecke)
            if (stellen[naechsteLuecke] == stelle && !gesetzt) {
                ausgeben();
                cursor.insertText(QStringLiteral("\u2038"), Format(Abweichung::Fehlt));
                gesetzt = true;
            }
    };
    for (int k = 0; k < static_cast<int>(seite.size()); ++k) {
        const MarkiertesZeichen& z = seite[k];
        luecke(k);
        if (z.art != laufArt) ausgeben();
        laufArt = z.art;
        // A marked blank would be invisible: it shows as the open-box sign.
        lauf += z.zeichen == U' ' && z.art != Abweichung::Gleich ? U'\u2423' : z.zeichen;
    }
    ausgeben();
    luecke(static_cast<int>(seite.size()));
    cursor.endEditBlock();
    feld->moveCursor(QTextCursor::Start);
}

}  // namespace app
