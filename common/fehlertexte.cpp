/*
 * Looks up the German text for a run-time error number in a fixed table that is built on first use
 * and then shared by all calls. SystemText is the only way in and falls back to a general text, so
 * callers get a text for whatever number they pass.
 */
#include "common/fehlertexte.h"

#include <map>

namespace common {
namespace {

const std::map<int, std::string>& Texte() {
    // A function-local static is initialised once, on the first call, even when several threads
    // arrive together. It is const, so lookups can share it without a lock.
    static const std::map<int, std::string> texte = [] {
        // The map holds one entry per number: a number listed twice would silently lose one of its
        // texts.
        const std::map<int, std::string> tabelle = {
            {3, "Return ohne GoSub"},
            {5, "Unzulässiger Funktionsaufruf"},
            {6, "Überlauf"},
            {7, "Nicht genügend Arbeitsspeicher"},
            {9, "Index außerhalb des gültigen Bereichs"},
            {10, "Datenfeld ist unveränderlich oder vorübergehend gesperrt"},
            {11, "Division durch Null"},
            {13, "Typen unverträglich"},
            {14, "Nicht genügend Speicher für Zeichenfolgen"},
            {28, "Nicht genügend Stapelspeicher"},
            {35, "Prozedur nicht definiert"},
            {48, "Fehler beim Laden einer Bibliothek"},
            {51, "Interner Fehler"},
            {52, "Dateiname oder Dateinummer ungültig"},
            {53, "Datei nicht gefunden"},
            {54, "Dateimodus ungültig"},
            {55, "Datei bereits geöffnet"},
            {57, "Ein-/Ausgabefehler des Geräts"},
            {58, "Datei existiert bereits"},
            {59, "Datensatzlänge ungültig"},
            {61, "Datenträger voll"},
            {62, "Lesen über das Dateiende hinaus"},
            {63, "Datensatznummer ungültig"},
            {64, "Dateiname ungültig"},
            {67, "Zu viele Dateien geöffnet"},
            {68, "Gerät nicht verfügbar"},
            {70, "Zugriff verweigert"},
            {71, "Datenträger nicht bereit"},
            {74, "Umbenennen über Laufwerksgrenzen hinweg nicht möglich"},
            {75, "Fehler beim Zugriff auf Pfad oder Datei"},
            {76, "Pfad nicht gefunden"},
            {91, "Objektvariable nicht gesetzt"},
            {94, "Unzulässige Verwendung von Null"},
            {321, "Ungültiges Dateiformat"},
            {380, "Unzulässiger Eigenschaftswert"},
            {481, "Ungültiges Bild"},
            {482, "Druckerfehler"},
        };
        return tabelle;
    }();
    return texte;
}

}  // namespace

std::string SystemText(int nummer) {
    const auto& texte = Texte();
    const auto it = texte.find(nummer);
    // 53 finds its entry; 12, 0 or a negative number has none and gets the general text.
    return it != texte.end() ? it->second : "Anwendungsdefinierter Fehler";
}

}  // namespace common
