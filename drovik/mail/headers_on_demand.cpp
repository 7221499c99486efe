// The program decodes headers in the mail module, loaded by the check that listed them.
#include "drovik/mail/mail_headers.h"
#include "platform/linux/mail_module.h"

platform::MailHeaders parse_headers(const QByteArray &raw)
{
    return platform::MailModule::shared().headers(raw).value_or(platform::MailHeaders{});
}
