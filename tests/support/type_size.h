#pragma once

#include <QApplication>
#include <QFont>

// The application's type at a multiple of its size while a test runs; windows made meanwhile
// take it.
class TypeSize {
public:
    explicit TypeSize(double factor) : before_(QApplication::font())
    {
        QFont larger = before_;
        larger.setPointSizeF(before_.pointSizeF() * factor);
        QApplication::setFont(larger);
    }
    ~TypeSize() { QApplication::setFont(before_); }
    TypeSize(const TypeSize &) = delete;
    TypeSize &operator=(const TypeSize &) = delete;

private:
    QFont before_;
};
