#pragma once

#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QListView>
#include <QTableView>

namespace platform {

namespace detail {

// Qt makes the first row current on entry but leaves it unselected: the row looks unmarked, and
// the first Down then lands on the second. With the row selected, Down goes to the second row
// from a row the user can see.
class FirstRowOnEntry : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn &&
            static_cast<const QFocusEvent *>(event)->reason() != Qt::MouseFocusReason)
            select_first(*static_cast<QAbstractItemView *>(watched));
        return false;
    }

private:
    static bool row_hidden(const QAbstractItemView &view, int row)
    {
        if (const auto *list = qobject_cast<const QListView *>(&view))
            return list->isRowHidden(row);
        if (const auto *table = qobject_cast<const QTableView *>(&view))
            return table->isRowHidden(row);
        return false;
    }

    static int first_column(const QAbstractItemView &view, int columns)
    {
        const auto *table = qobject_cast<const QTableView *>(&view);
        int column = 0;
        while (table != nullptr && column < columns && table->isColumnHidden(column))
            ++column;
        return column;
    }

    static void select_first(QAbstractItemView &view)
    {
        const QAbstractItemModel *model = view.model();
        if (model == nullptr || view.currentIndex().isValid())
            return;
        const QModelIndex root = view.rootIndex();
        const int column = first_column(view, model->columnCount(root));
        for (int row = 0; row < model->rowCount(root); ++row) {
            const QModelIndex first = model->index(row, column, root);
            if (!row_hidden(view, row) && first.isValid() && (first.flags() & Qt::ItemIsEnabled)) {
                view.setCurrentIndex(first);
                return;
            }
        }
    }
};

} // namespace detail

// How every list and table of the program and its libraries takes the keyboard: Tab and
// Shift+Tab leave it for the next control (cell by cell, Tab would never get past a table, and
// Shift+Tab would scroll it sideways), the arrow keys move in it, and entering it with no row
// current selects the first row.
inline void keys_as_a_list(QAbstractItemView *view)
{
    view->setTabKeyNavigation(false);
    view->installEventFilter(new detail::FirstRowOnEntry(view));
}

} // namespace platform
