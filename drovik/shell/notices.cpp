// Boxes that only inform, held back while the records change.
#include <utility>

#include "drovik/Unit1.h"

void TForm1::inform(const QString &text, platform::MessageIcon icon)
{
    if (notices_held_ > 0) {
        held_notices_.emplace_back(text, icon);
        return;
    }
    svc_.dialogs.message(text, icon, platform::MessageButtons::Ok);
}

void TForm1::release_notices()
{
    if (--notices_held_ > 0)
        return;
    for (const auto &[text, icon] : std::exchange(held_notices_, {}))
        svc_.dialogs.message(text, icon, platform::MessageButtons::Ok);
}
