// The tariff and balance editor on the real dialog, its boxes answered by the fake dialogs, its
// files in a folder of the test's own.
#pragma once

#include <filesystem>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "datastore/data_files.h"
#include "kolvane/tariff_window.h"
#include "platform/fake/fake_dialogs.h"
#include "support/control.h"
#include "support/qt_print.h"

namespace editor_test {

namespace fs = std::filesystem;
using namespace datastore;
using platform::Answer;

constexpr int kP = 2;

// The window's controls by their names; rows are numbered from 1.
inline QDateTimeEdit *row_start_edit(const QWidget &f, int row)
{
    return control<QDateTimeEdit>(f, QStringLiteral("AH%1").arg(row));
}
inline QDateTimeEdit *row_end_edit(const QWidget &f, int row)
{
    return control<QDateTimeEdit>(f, QStringLiteral("AE%1").arg(row));
}
inline QLineEdit *hour_price_edit(const QWidget &f, int row)
{
    return control<QLineEdit>(f, QStringLiteral("pay%1").arg(row));
}
inline QCheckBox *box(const QWidget &f, const char *name) { return control<QCheckBox>(f, name); }
inline QLineEdit *field(const QWidget &f, const char *name) { return control<QLineEdit>(f, name); }
inline QRadioButton *radio(const QWidget &f, const char *name) { return control<QRadioButton>(f, name); }
inline QPushButton *button(const QWidget &f, const char *name) { return control<QPushButton>(f, name); }

inline double tod(int h, int m, int s) { return encode_time({h, m, s, 0}); }
inline QTime qt(int h, int m, int s) { return QTime(h, m, s); }

class Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_dir_ = fs::current_path();
        fs::current_path(dir_.path().toStdString());
        data = make_data_set();
        provider_texts(data->providers, kP).name.assign(QStringLiteral("Работа"));
        provider_numbers(data->providers, kP).balance = 100;
        set_next_call(data->providers, kP, 4);
        row_end(data->tariff, kP, 1) = tod(23, 59, 59);
        hour_price(data->tariff, kP, 1) = 1;
        call_start(data->calls, kP, 1) = 46000.5;
        call_start(data->calls, 1, 1) = 46001.5;
        call_cost(data->calls, kP, 1) = 3;
    }
    void TearDown() override { fs::current_path(old_dir_); }

    // Writes the records and opens the window over them.
    kolvane::TariffWindow &open()
    {
        EXPECT_TRUE(save_all(*data, {}).empty());
        form = std::make_unique<kolvane::TariffWindow>(nullptr, kP, dialogs);
        EXPECT_TRUE(form->fill_from_files());
        return *form;
    }
    // Opened and shown as the active window, so that keys go where the focus is.
    kolvane::TariffWindow &open_shown()
    {
        kolvane::TariffWindow &f = open();
        f.show();
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }
    std::unique_ptr<DataSet> on_disk()
    {
        auto d = make_data_set();
        EXPECT_TRUE(load_all(*d, {}).empty());
        return d;
    }
    static void type(QLineEdit *box, const QString &text)
    {
        box->setText(text);
        emit box->textEdited(text);
    }
    // Typed from the keyboard over the box's whole text.
    static void key_in(QWidget *box, const QString &text)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    static void set_time(QDateTimeEdit *picker, QTime t) { picker->setTime(t); }
    QString last_message() const { return dialogs.messages.empty() ? QString() : dialogs.messages.back().text; }

    QTemporaryDir dir_;
    fs::path old_dir_;
    std::unique_ptr<DataSet> data;
    platform::FakeDialogs dialogs;
    std::unique_ptr<kolvane::TariffWindow> form;
};

} // namespace editor_test
