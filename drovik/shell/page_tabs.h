#pragma once

#include <QEvent>
#include <QSize>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

// The frame's page control. Each text a page changes asks the tab widget to lay itself out again,
// and QTabWidget repaints itself whole each time it does: every second while a session runs. It
// lays out only when what its tabs and pages need has changed; a resize, a new tab or a style
// lays it out as before.
class PageTabs : public QTabWidget {
public:
    using QTabWidget::QTabWidget;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest && isVisible()) {
            const Needs now = needs();
            if (now == laid_out_for_)
                return QWidget::event(event);
            laid_out_for_ = now;
        }
        return QTabWidget::event(event);
    }

private:
    struct Needs {
        QSize tabs;
        QSize pages;
        QSize least_pages;
        bool operator==(const Needs &) const = default;
    };

    Needs needs() const
    {
        const auto *pages = findChild<const QStackedWidget *>(QStringLiteral("qt_tabwidget_stackedwidget"),
                                                              Qt::FindDirectChildrenOnly);
        return {tabBar()->sizeHint(), pages != nullptr ? pages->sizeHint() : QSize(),
                pages != nullptr ? pages->minimumSizeHint() : QSize()};
    }

    Needs laid_out_for_;
};
