#pragma once

#include <QListWidget>
#include <QStringList>
#include <QStyle>

// The texts of a list's items that are not wholly in view: outside the list's visible area, or
// wider than the room their cell gives the text (the style's margins taken off).
inline QStringList items_not_in_view(const QListWidget &list)
{
    QStringList hidden;
    const int margins = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    for (int i = 0; i < list.count(); ++i) {
        const QListWidgetItem *item = list.item(i);
        const QRect cell = list.visualItemRect(item);
        if (!list.viewport()->rect().contains(cell) ||
            list.fontMetrics().horizontalAdvance(item->text()) + margins > cell.width())
            hidden << item->text();
    }
    return hidden;
}
