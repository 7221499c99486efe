#pragma once

#include <QLabel>
#include <QShowEvent>
#include <QStyle>

// The desktop's warning sign, looked up when it is first shown: the look-up reads the icon
// theme, which most starts of the program never need.
class WarningPicture : public QLabel {
public:
    WarningPicture(int size, QWidget *parent) : QLabel(parent), size_(size) { hide(); }

protected:
    void showEvent(QShowEvent *event) override
    {
        if (pixmap().isNull())
            setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size_, size_));
        QLabel::showEvent(event);
    }

private:
    int size_;
};
