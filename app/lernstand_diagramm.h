// The chart of the learning progress: mistakes per question for each run (or day), drawn
// with QPainter. Its figures are the same as those of the window's table of runs, which is
// the way to reach them by keyboard and screen reader.
#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

#include "app/lernstand_log.h"

class QPainter;

namespace app {

class LernDiagramm : public QWidget {
  public:
    explicit LernDiagramm(QWidget* eltern = nullptr);

    // `balken` stays the caller's and must outlive the chart.
    void Setzen(const std::vector<LernBalken>* balken, bool jeTag);
    // The chart as a picture of `groesse`, for saving; white background.
    QImage Bild(QSize groesse) const;

    QSize sizeHint() const override { return {640, 240}; }

  protected:
    void paintEvent(QPaintEvent* ereignis) override;

  private:
    void Zeichnen(QPainter& maler, const QRect& flaeche) const;
    void AchsenZeichnen(QPainter& maler, const QRect& feld, double hoechst, std::size_t von) const;
    void BalkenZeichnen(QPainter& maler, const QRect& feld, double hoechst, std::size_t von) const;
    std::size_t ErsterSichtbarer(int breite) const;

    const std::vector<LernBalken>* balken_ = &keine_;
    std::vector<LernBalken> keine_;
    bool jeTag_ = false;
};

// "Fehler je Frage pro Lauf" or "... pro Tag".
QString DiagrammTitel(bool jeTag);
// A date in the system's short form; "ohne Datum" for a run cut off without its summary.
QString DatumText(const std::optional<platform::LocalTime>& datum, bool mitZeit);

}  // namespace app
