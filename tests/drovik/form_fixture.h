#pragma once

#include <filesystem>
#include <memory>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "drovik/main_window.h"
#include "drovik/adapters/network_page.h"
#include "drovik/mail/mail_page.h"
#include "drovik/monitor/modem_page.h"
#include "drovik/monitor/session_monitor.h"
#include "platform/fake/fake_services.h"
#include "support/control.h"
#include "support/qt_print.h"

// A control of the window (or of one of its pages) by its object name.
template <class Control>
Control *child(const QObject &window, const char *name)
{
    return control<Control>(window, QLatin1String(name));
}

// The real main window over fake services and a data folder of its own.
class FormTest : public ::testing::Test {
protected:
    platform::FakeServices fakes;
    platform::RealParts real; // real services in place of fakes, set before start()
    QTemporaryDir temp;
    std::filesystem::path folder() const { return temp.path().toStdString(); }

    // Files written before this are what the window finds at start.
    MainWindow &start()
    {
        form = std::make_unique<MainWindow>(fakes.services(real), folder());
        return *form;
    }

    template <class Record>
    void store(const Record &rec)
    {
        ASSERT_FALSE(datastore::save_record(rec, folder()).has_value());
    }

    std::unique_ptr<MainWindow> form;
};
