#include "about_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "drovik/shell/pictures.h"
#include "drovik/shell/product.h"
#include "drovik/shell/widgets.h"

AboutPage::AboutPage(QWidget *parent) : QWidget(parent)
{
    Image1 = named(new QLabel(this), "Image1");
    Image1->setPixmap(pictures::product());
    Image1->setAccessibleName(QStringLiteral("Эмблема ") + product_caption());

    QFont title_font = font();
    title_font.setPointSize(26);
    title_font.setBold(true);
    // The shadow first, so that the name is drawn over it; both share one cell, each kept two
    // pixels from the other by its margins.
    auto *title = new QGridLayout;
    title->setSpacing(0);
    Label67 = named(new QLabel(product_caption(), this), "Label67");
    Label66 = named(new QLabel(product_caption(), this), "Label66");
    Label67->setStyleSheet(QStringLiteral("color: #9a9a9a;"));
    Label66->setStyleSheet(QStringLiteral("color: #1e5aaa;"));
    Label67->setContentsMargins(2, 2, 0, 0);
    Label66->setContentsMargins(0, 0, 2, 2);
    for (QLabel *label : {Label67, Label66}) {
        label->setFont(title_font);
        title->addWidget(label, 0, 0);
    }

    auto *row = new QHBoxLayout;
    row->setSpacing(24);
    row->addWidget(Image1);
    row->addLayout(title);
    row->addStretch(1);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(50, 60, 20, 20);
    page->addLayout(row);
    page->addStretch(1);
}
