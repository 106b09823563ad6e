// The window "Lernstand": the runs of the mistakes log as a chart and a table, the texts
// answered wrongly most often, the totals, and the way into a practice of those texts.
#pragma once

#include <QDialog>

#include "app/lernstand_log.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace app {

class LernDiagramm;
class LernTabelle;

// Bars per run up to this many runs; more runs are shown per day.
inline constexpr std::size_t kBalkenJeLauf = 40;

class LernstandFenster : public QDialog {
    Q_OBJECT
  public:
    // `ueben`: whether a practice may start now; `speichern`: whether files may be written
    // (not in read-only mode).
    LernstandFenster(Lernstand stand, bool ueben, bool speichern, QWidget* eltern = nullptr);

    const Lernstand& Stand() const { return stand_; }

    // The user chose "Fehler üben"; the window is closed then.
    bool UebenGewaehlt() const { return ueben_; }

    // A table as shown, as CSV: semicolons, UTF-8 with BOM, CR LF, as spreadsheets read it.
    static QByteArray TabelleAlsCsv(const LernTabelle& tabelle);

  private slots:
    void BildSpeichern();
    void TabelleSpeichern();

  private:
    void SummeAnlegen();
    void TabellenAnlegen();
    void KnoepfeAnlegen(bool ueben, bool speichern);
    QTableView* Ansicht(const char* name, LernTabelle* tabelle, const QString& beschreibung);
    QString Ziel(const QString& titel, const QString& filter, const QString& endung);
    bool Schreiben(const QString& pfad, const QByteArray& daten);

    Lernstand stand_;
    std::vector<LernBalken> balken_;
    bool jeTag_ = false;
    LernDiagramm* diagramm_ = nullptr;
    QLabel* summe_ = nullptr;
    QTabWidget* reiter_ = nullptr;
    std::vector<LernTabelle*> tabellen_;
    bool ueben_ = false;
};

}  // namespace app
