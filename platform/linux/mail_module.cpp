/*
 * Loads velmora-mail.so on first use and keeps its two entries. make_client and headers each call
 * load first, which returns at once once new_client_ is set. OnDemandPop3Client makes one client
 * from the module at its first run and reuses it afterwards.
 */
#include "mail_module.h"

#include "library_loading.h"

namespace platform {

MailModule &MailModule::shared()
{
    static MailModule module;
    return module;
}

bool MailModule::load(QString &error)
{
    // new_client_ is set only after both entries resolve, so it alone marks the module as loaded.
    if (new_client_ != nullptr)
        return true;
    if (!load_from_folder(library_, folder_, QStringLiteral("velmora-mail.so"), error))
        return false;
    const auto make = reinterpret_cast<MakeClient>(library_.resolve("velmora_mail_client"));
    const auto decode = reinterpret_cast<DecodeHeaders>(library_.resolve("velmora_mail_headers"));
    if (make == nullptr || decode == nullptr) {
        error = missing_entry(library_);
        // A module missing an entry is unloaded, and the next call tries to load it again.
        library_.unload();
        return false;
    }
    new_client_ = make;
    decode_headers_ = decode;
    return true;
}

std::unique_ptr<Pop3Client> MailModule::make_client(const std::filesystem::path &root, QString &error)
{
    if (!load(error))
        return nullptr;
    return std::unique_ptr<Pop3Client>(new_client_(root.c_str()));
}

std::optional<MailHeaders> MailModule::headers(const QByteArray &raw)
{
    QString error;
    // The load error is dropped here; the caller sees only an empty result.
    if (!load(error))
        return std::nullopt;
    MailHeaders headers;
    decode_headers_(raw, headers);
    return headers;
}

void OnDemandPop3Client::run(const Pop3Endpoint &endpoint, Pop3Dialogue &dialogue,
                             std::function<void(const QString &)> done)
{
    QString error;
    // A failed load leaves client_ null, so the next run tries again.
    if (client_ == nullptr)
        client_ = module_.make_client(root_, error);
    if (client_ == nullptr) {
        done(MailModule::tr("Не удалось загрузить модуль почты: %1").arg(error));
        return;
    }
    client_->run(endpoint, dialogue, std::move(done));
}

void OnDemandPop3Client::cancel()
{
    if (client_ != nullptr)
        client_->cancel();
}

} // namespace platform
