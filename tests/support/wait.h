#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

// Runs the event loop until `done` holds or `ms` pass, and says whether it held. Unlike
// QTest::qWaitFor it does not sleep between rounds, so a conversation of many short exchanges
// runs at its own pace.
inline bool wait_until(const std::function<bool()> &done, int ms)
{
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > ms)
            loop.quit();
    });
    poll.start(1);
    if (!done())
        loop.exec();
    return done();
}
