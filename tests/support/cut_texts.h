#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QWidget>

// The texts of a shown window that do not fit the room their control has, each as
// "objectName: text" (the class for a control without a name). A label or button is cut when it is smaller than its own size hint (a
// wrapped label: when its lines need more height than it has), a group box when its title is
// wider than the box, a header section when its text and margins are wider than the section.
inline QStringList cut_texts(const QWidget &window)
{
    QStringList cut;
    auto report = [&](const QWidget *w, const QString &text) {
        const QString name = w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName();
        cut << name + u": " + text;
    };
    for (const QWidget *w : window.findChildren<const QWidget *>()) {
        if (!w->isVisibleTo(&window))
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(w)) {
            if (label->text().isEmpty())
                continue;
            const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                                : label->sizeHint().width() <= label->width() &&
                                                      label->sizeHint().height() <= label->height();
            if (!fits)
                report(label, label->text());
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            if (!button->text().isEmpty() && (button->sizeHint().width() > button->width() ||
                                              button->sizeHint().height() > button->height()))
                report(button, button->text());
        } else if (const auto *group = qobject_cast<const QGroupBox *>(w)) {
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxLabel;
            // The style places the title's rectangle from the title's width.
            const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
            if (!group->title().isEmpty() && title.right() > group->rect().right())
                report(group, group->title());
        } else if (const auto *header = qobject_cast<const QHeaderView *>(w)) {
            const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int i = 0; i < header->count(); ++i) {
                const QString text = header->model()->headerData(i, header->orientation()).toString();
                if (header->orientation() == Qt::Horizontal && !header->isSectionHidden(i) &&
                    header->fontMetrics().horizontalAdvance(text) + margins > header->sectionSize(i))
                    report(header, text);
            }
        }
    }
    return cut;
}
