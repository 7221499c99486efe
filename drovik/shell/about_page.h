#pragma once

#include <QWidget>

class QLabel;

// "О программе": the product's picture and its name in large type over a grey shadow.
class AboutPage : public QWidget {
    Q_OBJECT

public:
    explicit AboutPage(QWidget *parent = nullptr);

private:
    QLabel *title_label_;
    QLabel *title_shadow_label_; // the same name in grey, two pixels lower and to the right, as its shadow
    QLabel *product_picture_;
};
