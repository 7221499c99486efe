/*
 * Builds the "О программе" page: the product picture on the left, and the product name to its
 * right in large bold type over a grey copy of itself that serves as its shadow. Both name labels
 * sit in one grid cell, so they overlap and are offset only by their margins. Stretches push the
 * whole row to the top left, under fixed page margins.
 */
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
    product_picture_ = named(new QLabel(this), "Image1");
    product_picture_->setPixmap(pictures::product());
    product_picture_->setAccessibleName(tr("Эмблема %1").arg(product_caption()));

    // A copy of the page's own font, so the title keeps the desktop's type family and changes only
    // size and weight.
    QFont title_font = font();
    title_font.setPointSize(26);
    title_font.setBold(true);
    // The shadow first, so that the name is drawn over it; both share one cell, each kept two
    // pixels from the other by its margins.
    auto *title = new QGridLayout;
    title->setSpacing(0);
    title_shadow_label_ = named(new QLabel(product_caption(), this), "Label67");
    title_label_ = named(new QLabel(product_caption(), this), "Label66");
    title_shadow_label_->setStyleSheet(QStringLiteral("color: #9a9a9a;"));
    title_label_->setStyleSheet(QStringLiteral("color: #1e5aaa;"));
    title_shadow_label_->setContentsMargins(2, 2, 0, 0);
    title_label_->setContentsMargins(0, 0, 2, 2);
    for (QLabel *label : {title_shadow_label_, title_label_}) {
        label->setFont(title_font);
        title->addWidget(label, 0, 0);
    }

    auto *row = new QHBoxLayout;
    row->setSpacing(24);
    row->addWidget(product_picture_);
    row->addLayout(title);
    row->addStretch(1);
    auto *page = new QVBoxLayout(this);
    // Margins are left, top, right, bottom; the wide left and top ones place the row away from the
    // tab's corner.
    page->setContentsMargins(50, 60, 20, 20);
    page->addLayout(row);
    page->addStretch(1);
}
