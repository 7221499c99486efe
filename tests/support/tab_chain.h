#pragma once

#include <QString>
#include <QWidget>

// The object names of a window's controls in the order Tab visits them (enabled or not), with
// spaces between; a control's own inner parts (Qt's "qt_" children, and those that hand their
// focus on to another, as a view's viewport) are left out.
inline QString tab_chain(const QWidget &window)
{
    QString chain;
    for (const QWidget *w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) == 0 || w->focusProxy() != nullptr ||
            w->objectName().startsWith(QStringLiteral("qt_")))
            continue;
        if (!chain.isEmpty())
            chain += u' ';
        chain += w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName();
    }
    return chain;
}
