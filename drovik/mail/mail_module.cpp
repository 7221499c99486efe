// The entries of the mail module, which the program loads the first time mail is checked.
#include "drovik/mail/mail_headers.h"
#include "platform/linux/linux_pop3.h"

#define MAIL_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

MAIL_MODULE_EXPORT platform::Pop3Client *velmora_mail_client(const char *root)
{
    return new platform::LinuxPop3Client(root);
}

MAIL_MODULE_EXPORT void velmora_mail_headers(const QByteArray &raw, platform::MailHeaders &headers)
{
    headers = parse_headers(raw);
}
