/*
 * Serves cells from a callback to Qt's views and lets them be reordered while the data behind
 * stays put. Each entry of reihenfolge_ names the data row shown at that place, and Text goes
 * through it before asking inhalt_. Sorting rewrites this mapping alone and then moves the views'
 * persistent indexes to match. The number of rows is fixed at construction.
 */
#include "app/lernstand_tabelle.h"

#include <algorithm>
#include <numeric>

namespace app {
namespace {

// Only the type of a decides the kind of comparison, so the keys of one column should share a
// type. Texts follow the user's locale; values that cannot be ordered are not less either way
// round.
bool Kleiner(const QVariant& a, const QVariant& b) {
    if (a.typeId() == QMetaType::QString)
        return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}

}  // namespace

// A negative row count becomes an empty table; cast to size_t unchecked, it would ask for a huge
// vector.
LernTabelle::LernTabelle(QStringList spalten, int zeilen, Inhalt inhalt, QObject* eltern)
    : QAbstractTableModel(eltern),
      spalten_(std::move(spalten)),
      reihenfolge_(std::size_t(std::max(zeilen, 0))),
      inhalt_(std::move(inhalt)) {
    std::iota(reihenfolge_.begin(), reihenfolge_.end(), 0);
}

int LernTabelle::rowCount(const QModelIndex& eltern) const {
    // A valid parent is a cell, and cells of a table have no children.
    return eltern.isValid() ? 0 : int(reihenfolge_.size());
}

int LernTabelle::columnCount(const QModelIndex& eltern) const {
    return eltern.isValid() ? 0 : int(spalten_.size());
}

QVariant LernTabelle::data(const QModelIndex& index, int rolle) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (rolle == Qt::DisplayRole || rolle == Qt::AccessibleTextRole)
        return Text(index.row(), index.column());
    // Each column but the last is aligned right: of four columns these are 0 to 2.
    if (rolle == Qt::TextAlignmentRole && index.column() < spalten_.size() - 1)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant LernTabelle::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const {
    if (richtung == Qt::Horizontal && rolle == Qt::DisplayRole && abschnitt < spalten_.size())
        return spalten_[abschnitt];
    return {};
}

// Stable, so that rows of equal keys keep the order they had.
void LernTabelle::sort(int spalte, Qt::SortOrder ordnung) {
    if (spalte < 0 || spalte >= spalten_.size()) return;
    // This signal has to come before any change and before persistentIndexList is read, because
    // views may create persistent indexes in answer to it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The current row of a view stays on its data, wherever the data moves.
    const QModelIndexList vorher = persistentIndexList();
    // Notes the data row under each persistent index now; after the sort reihenfolge_ no longer
    // tells.
    std::vector<int> daten;
    for (const QModelIndex& i : vorher) daten.push_back(reihenfolge_[std::size_t(i.row())]);
    // Keys are fetched once per data row and stored by data row, which spares a call of inhalt_ in
    // each comparison.
    std::vector<QVariant> schluessel(reihenfolge_.size());
    for (std::size_t i = 0; i < schluessel.size(); ++i)
        schluessel[i] = inhalt_(int(i), spalte).schluessel;
    std::stable_sort(reihenfolge_.begin(), reihenfolge_.end(), [&](int a, int b) {
        // Descending order swaps the operands instead of negating the result; a negated "less"
        // would call equal keys less than each other and break the sort's precondition.
        return ordnung == Qt::AscendingOrder
                   ? Kleiner(schluessel[std::size_t(a)], schluessel[std::size_t(b)])
                   : Kleiner(schluessel[std::size_t(b)], schluessel[std::size_t(a)]);
    });
    // The inverse of reihenfolge_, from data row to shown row: the order {2, 0, 1} gives {1, 2,
    // 0}, so data row 2 is now found in row 0.
    std::vector<int> platz(reihenfolge_.size());
    for (std::size_t i = 0; i < reihenfolge_.size(); ++i)
        platz[std::size_t(reihenfolge_[i])] = int(i);
    QModelIndexList nachher;
    for (int k = 0; k < vorher.size(); ++k)
        nachher << index(platz[std::size_t(daten[std::size_t(k)])], vorher[k].column());
    changePersistentIndexList(vorher, nachher);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString LernTabelle::Text(int zeile, int spalte) const {
    return inhalt_(reihenfolge_[std::size_t(zeile)], spalte).text;
}

}  // namespace app
