// GLib's headers name things "signals", which Qt's headers define away: GMime comes first.
#include <gmime/gmime.h>

#include <memory>

#include "mail_headers.h"

namespace {

template <class T>
struct Unref {
    void operator()(T *object) const { g_object_unref(object); }
};
template <class T>
using Ref = std::unique_ptr<T, Unref<T>>;

struct OptionsFree {
    void operator()(GMimeParserOptions *options) const { g_mime_parser_options_free(options); }
};

// GMime keeps its tables for the process; initialising it again is harmless.
void init_once()
{
    static const bool done = [] {
        g_mime_init();
        return true;
    }();
    (void)done;
}

QString text(const char *utf8)
{
    return utf8 != nullptr ? QString::fromUtf8(utf8) : QString();
}

// The first mailbox of a list: its address and its display name.
std::pair<QString, QString> first_mailbox(InternetAddressList *list)
{
    if (list == nullptr)
        return {};
    for (int i = 0; i < internet_address_list_length(list); ++i) {
        InternetAddress *address = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_MAILBOX(address)) {
            return {text(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address))),
                    text(internet_address_get_name(address))};
        }
        if (INTERNET_ADDRESS_IS_GROUP(address)) {
            const auto inner = first_mailbox(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)));
            if (!inner.first.isEmpty())
                return inner;
        }
    }
    return {};
}

} // namespace

platform::MailHeaders parse_headers(const QByteArray &raw)
{
    init_once();
    // Headers alone: the blank line that ends them makes the parser see an empty body.
    QByteArray message = raw;
    if (!message.endsWith("\r\n\r\n") && !message.endsWith("\n\n"))
        message += "\r\n\r\n";
    std::unique_ptr<GMimeParserOptions, OptionsFree> options(g_mime_parser_options_new());
    const char *fallback[] = {"utf-8", "windows-1251", nullptr};
    g_mime_parser_options_set_fallback_charsets(options.get(), fallback);
    Ref<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(message.constData(), static_cast<size_t>(message.size())));
    Ref<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    Ref<GMimeMessage> parsed(g_mime_parser_construct_message(parser.get(), options.get()));
    platform::MailHeaders headers;
    if (!parsed)
        return headers;
    headers.to = first_mailbox(g_mime_message_get_to(parsed.get())).first;
    std::tie(headers.from_address, headers.from_name) = first_mailbox(g_mime_message_get_from(parsed.get()));
    headers.sender = first_mailbox(g_mime_message_get_sender(parsed.get())).first;
    headers.subject = text(g_mime_message_get_subject(parsed.get()));
    return headers;
}
