// Boxes that only inform, held back while the records change.
#include "drovik/shell/notices.h"

void Notices::inform(const QString &text, platform::MessageIcon icon)
{
    if (held_ > 0) {
        waiting_.emplace_back(text, icon);
        return;
    }
    dialogs_.message(text, icon, platform::MessageButtons::Ok);
}

void Notices::release()
{
    if (--held_ > 0)
        return;
    for (const auto &[text, icon] : std::exchange(waiting_, {}))
        dialogs_.message(text, icon, platform::MessageButtons::Ok);
}
