#pragma once

#include <QGroupBox>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>

// A group box titled with a name of any length (a network card's description) that must not widen
// the window: a title wider than the box ends in "…", and the whole of it is a hover away.
class ElidingGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

    void set_full_title(const QString &title)
    {
        full_title_ = title;
        setToolTip(title);
        fit_title();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QGroupBox::resizeEvent(event);
        fit_title();
    }
    void showEvent(QShowEvent *event) override
    {
        QGroupBox::showEvent(event);
        fit_title();
    }

private:
    void fit_title()
    {
        // A box not shown has no width of its own yet.
        if (!isVisible()) {
            setTitle(full_title_);
            return;
        }
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        option.text = full_title_;
        // The style's room around the text, as it places the whole title.
        const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
        const int padding = label.width() - fontMetrics().horizontalAdvance(full_title_);
        const int room = rect().right() - label.left() + 1 - padding;
        setTitle(fontMetrics().elidedText(full_title_, Qt::ElideRight, room));
    }

    QString full_title_;
};
