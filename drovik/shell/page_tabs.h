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
    explicit PageTabs(QWidget *parent)
        : QTabWidget(parent), pages_(findChild<const QStackedWidget *>(QStringLiteral("qt_tabwidget_stackedwidget"),
                                                                      Qt::FindDirectChildrenOnly))
    {
    }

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
        return {tabBar()->sizeHint(), pages_ != nullptr ? pages_->sizeHint() : QSize(),
                pages_ != nullptr ? pages_->minimumSizeHint() : QSize()};
    }

    // The tab widget's own stack of pages, made with it.
    const QStackedWidget *pages_;
    Needs laid_out_for_;
};
