#pragma once

#include <stdexcept>
#include <string>

#include <QObject>
#include <QString>

// A window's control by its object name. A missing one fails the test that asked (GoogleTest
// reports the exception) instead of ending every test with a null pointer.
template <class Control>
Control *control(const QObject &window, const QString &name)
{
    auto *found = window.findChild<Control *>(name);
    if (found == nullptr)
        throw std::runtime_error("no control " + name.toStdString() + " of that type");
    return found;
}

template <class Control>
Control *control(const QObject &window, const char *name)
{
    return control<Control>(window, QString::fromLatin1(name));
}
