#pragma once

#include <QLatin1String>
#include <QFont>
#include <QLabel>
#include <QObject>
#include <QWidget>

// Gives a control the name the handlers and tests find it by.
template <class W>
W *named(W *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// A field's own label: a screen reader names the field by it (without one, Qt gives the field the
// title of its group box), and a mnemonic in the label's text moves the focus there.
inline QLabel *label_for(QWidget *field, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

// A page that carries many groups uses a smaller type, so the window can start at its designed size.
inline void use_small_type(QWidget *page)
{
    QFont small = page->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    page->setFont(small);
}
