#pragma once

#include <optional>
#include <set>
#include <utility>

#include <QString>

namespace platform {

// Notices a service gives the user once per run: each text is held until taken, and never
// held again after that.
class OnceNotices {
public:
    void tell(const QString &notice)
    {
        if (told_.insert(notice).second)
            pending_ = notice;
    }
    std::optional<QString> take() { return std::exchange(pending_, std::nullopt); }

private:
    std::optional<QString> pending_;
    std::set<QString> told_;
};

} // namespace platform
