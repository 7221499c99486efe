#include "linux_clock.h"

#include <QThread>

#include <ctime>

#include "datastore/tdatetime.h"

namespace platform {

datastore::TDateTime LinuxClock::now()
{
    // The zone is looked up again each time (a user may change it while the program runs), and
    // the tariff library's pricing takes it from here.
    ::tzset();
    return datastore::local_now();
}

void LinuxClock::wait(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

} // namespace platform
