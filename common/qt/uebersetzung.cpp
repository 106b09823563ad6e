/*
 * Installs Qt's German catalogue for its own texts, and does so only for a German locale.
 */
#include "common/qt/uebersetzung.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace common {

bool QtUebersetzungLaden(QCoreApplication& app, const QLocale& sprache) {
    if (sprache.language() != QLocale::German) return false;
    // The application is the parent and deletes the translator at its end; installTranslator keeps
    // only the pointer.
    auto* uebersetzer = new QTranslator(&app);
    const QString ordner = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!uebersetzer->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                           ordner)) {
        delete uebersetzer;
        return false;
    }
    return QCoreApplication::installTranslator(uebersetzer);
}

}  // namespace common
