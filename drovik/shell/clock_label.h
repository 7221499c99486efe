#pragma once

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

// The status bar's clock. Its text changes every second: a label that may grow asks the whole
// window to lay itself out again each time, where one of fixed size only repaints itself. It is
// sized for the widest time it can show, again whenever its type changes.
class ClockLabel : public QLabel {
public:
    // `pattern`: the clock's text with each digit as '0'.
    ClockLabel(QString pattern, QWidget *parent) : QLabel(parent), pattern_(std::move(pattern))
    {
        // It paints its own background, so the second's repaint leaves the panels beneath alone.
        setAutoFillBackground(true);
        fit();
    }

protected:
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            fit();
    }

private:
    void fit()
    {
        const QFontMetrics metrics = fontMetrics();
        QChar widest = u'0';
        for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
            if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
                widest = QChar(digit);
        }
        const QString shown = text();
        setText(QString(pattern_).replace(u'0', widest));
        const QSize room = sizeHint();
        setText(shown);
        setFixedSize(room);
    }

    QString pattern_;
};
