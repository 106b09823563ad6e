// A read-only table over the figures of the learning progress, sortable by each column. It
// keeps only an order of row numbers beside the data, so a log of many runs costs little.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace app {

class LernTabelle : public QAbstractTableModel {
  public:
    // A cell's text and the key it sorts by (a number, a date's digits, a text).
    struct Zelle {
        QString text;
        QVariant schluessel;
    };
    using Inhalt = std::function<Zelle(int zeile, int spalte)>;

    LernTabelle(QStringList spalten, int zeilen, Inhalt inhalt, QObject* eltern = nullptr);

    int rowCount(const QModelIndex& eltern = {}) const override;
    int columnCount(const QModelIndex& eltern = {}) const override;
    QVariant data(const QModelIndex& index, int rolle) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle) const override;
    void sort(int spalte, Qt::SortOrder ordnung) override;

    // What is shown, in the order shown: the header, then every row.
    QString Text(int zeile, int spalte) const;
    const QStringList& Spalten() const { return spalten_; }

  private:
    QStringList spalten_;
    std::vector<int> reihenfolge_;
    Inhalt inhalt_;
};

}  // namespace app
