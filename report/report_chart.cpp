// The chart under the listing, in place of the table while "Таблица / График" is pressed.
#include <algorithm>

#include <QChart>
#include <QGraphicsLayout>
#include <QtMath>
#include <QChartView>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <QValueAxis>

// Beside this file, not from the root: lupdate reads the sources without an include path and
// needs the class to name the translation context.
#include "report_window.h"

namespace report {
namespace {

QValueAxis *value_axis(QChart *chart, const QString &title, Qt::Alignment side)
{
    auto *axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(QStringLiteral("%.2f"));
    // An empty range still shows its scale.
    axis->setRange(0, 1);
    chart->addAxis(axis, side);
    return axis;
}

} // namespace

void ReportWindow::build_chart()
{
    chart_view_ = new QChartView(new QChart, this);
    chart_view_->setObjectName(QStringLiteral("chart_view"));
    chart_view_->setAccessibleName(tr("График отчета"));
    chart_view_->setRenderHint(QPainter::Antialiasing);
    chart_view_->hide();
}

void ReportWindow::build_chart_toggle()
{
    chart_toggle_button_ = new QPushButton(tr("Таблица / График"), this);
    chart_toggle_button_->setObjectName(QStringLiteral("chart_toggle"));
    chart_toggle_button_->setCheckable(true);
    connect(chart_toggle_button_, &QPushButton::toggled, this, [this](bool chart) {
        chart_view_->setVisible(chart);
        listing_table_->setVisible(!chart);
    });
}

void ReportWindow::draw_chart(const ChartData &data)
{
    auto *chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto *days = new QDateTimeAxis;
    days->setFormat(QStringLiteral("dd.MM.yyyy"));
    const DayAxis span = day_axis(first_day_edit_->date(), last_day_edit_->date());
    days->setRange(span.from, span.to);
    days->setTickCount(span.ticks);
    chart->addAxis(days, Qt::AlignBottom);
    QValueAxis *left = value_axis(chart, data.left_title, Qt::AlignLeft);
    QValueAxis *right = data.right_title.isEmpty() ? nullptr : value_axis(chart, data.right_title, Qt::AlignRight);
    for (const ChartSeries &s : data.series) {
        auto *line = new QLineSeries;
        line->setName(s.name);
        line->setPointsVisible(true);
        for (const auto &[when, value] : s.points)
            line->append(static_cast<qreal>(when.toMSecsSinceEpoch()), value);
        chart->addSeries(line);
        line->attachAxis(days);
        QValueAxis *axis = s.right_axis && right != nullptr ? right : left;
        line->attachAxis(axis);
        for (const auto &[when, value] : s.points)
            axis->setMax(std::max(axis->max(), value * 1.1));
    }
    QChart *old = chart_view_->chart();
    chart_view_->setChart(chart);
    delete old;
    fit_chart_height();
}

// Qt Charts shortens a vertical axis's title, and its labels, to the height of the plot: with the
// panel unfolded the window would squeeze the chart until "Стоимость" read "Стоимос...". The chart
// is never lower than its frame (margins, legend, the days under the plot) around a plot that
// holds them whole.
void ReportWindow::fit_chart_height()
{
    QChart *chart = chart_view_->chart();
    qreal plot = 0;
    for (const QAbstractAxis *axis : chart->axes(Qt::Vertical)) {
        const QFontMetricsF title(axis->titleFont());
        const QFontMetricsF labels(axis->labelsFont());
        const auto *values = qobject_cast<const QValueAxis *>(axis);
        const int ticks = values != nullptr ? values->tickCount() : 2;
        plot = std::max({plot, title.horizontalAdvance(axis->titleText()) + title.height(),
                         ticks * labels.height() * 1.5});
    }
    // The frame, measured on a chart laid out at a height that leaves the plot room.
    const QSizeF before = chart->size();
    const QSizeF probe(std::max<qreal>(before.width(), 400), 1000);
    chart->resize(probe);
    chart->layout()->activate();
    const qreal frame = probe.height() - chart->plotArea().height();
    chart->resize(before);
    chart->layout()->activate();
    chart_view_->setMinimumHeight(qCeil(frame + plot));
}

} // namespace report
