// The window "Lernstand": the runs of the mistakes log as a chart and a table, the texts
// answered wrongly most often, the totals, and the way into a practice of those texts.
#pragma once

#include <QDialog>

#include "app/lernstand_log.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace app {

class LernDiagramm;

// Bars per run up to this many runs; more runs are shown per day.
inline constexpr std::size_t kBalkenJeLauf = 40;

class LernstandFenster : public QDialog {
    Q_OBJECT
  public:
    // `ueben`: whether a practice may start now; `speichern`: whether files may be written
    // (not in read-only mode).
    LernstandFenster(const Lernstand& stand, bool ueben, bool speichern, QWidget* eltern = nullptr);

    // The user chose "Fehler üben"; the window is closed then.
    bool UebenGewaehlt() const { return ueben_; }

    // The two tables as CSV: semicolons, UTF-8 with BOM, CR LF, as spreadsheets read it.
    QByteArray TabelleAlsCsv(const QTableWidget& tabelle) const;

  private slots:
    void BildSpeichern();
    void TabelleSpeichern();

  private:
    void SummeAnlegen(const Lernstand& stand);
    void TabellenAnlegen(const Lernstand& stand);
    void KnoepfeAnlegen(bool ueben, bool speichern);
    QTableWidget* Tabelle(const char* name, const QStringList& spalten);
    bool Schreiben(const QString& pfad, const QByteArray& daten);

    LernDiagramm* diagramm_ = nullptr;
    QLabel* summe_ = nullptr;
    QTabWidget* reiter_ = nullptr;
    QTableWidget* fehler_ = nullptr;
    QTableWidget* laeufe_ = nullptr;
    bool ueben_ = false;
};

}  // namespace app
