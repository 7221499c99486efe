#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QCoreApplication>
#include <QLibrary>

#include "platform/pop3.h"

namespace platform {

// The mail stack (POP3 over Qt Network and TLS, headers decoded with GMime) is a module of its
// own, "velmora-mail.so" beside the program, loaded the first time mail is checked: a start that
// checks no mail loads neither library. Once loaded it stays.
class MailModule {
    Q_DECLARE_TR_FUNCTIONS(MailModule)

public:
    // The module's entries, resolved once.
    using MakeClient = Pop3Client *(*)(const char *root);
    using DecodeHeaders = void (*)(const QByteArray &raw, MailHeaders &headers);

    // The module in `folder` (empty: the program's own folder).
    explicit MailModule(QString folder = {}) : folder_(std::move(folder)) {}
    // The program's one module.
    static MailModule &shared();

    // A POP3 client of the module over the system under `root`; null with the reason in `error`
    // when the module cannot be loaded. The module stays loaded while the program runs.
    std::unique_ptr<Pop3Client> make_client(const std::filesystem::path &root, QString &error);
    // A message's headers as the mail page lists them; nothing without the module.
    std::optional<MailHeaders> headers(const QByteArray &raw);

private:
    bool load(QString &error);

    QString folder_;
    QLibrary library_;
    MakeClient new_client_ = nullptr;
    DecodeHeaders decode_headers_ = nullptr;
};

// The POP3 client of the program: the module's, loaded when the first conversation starts. A
// module that cannot be loaded ends each conversation with the reason.
class OnDemandPop3Client : public Pop3Client {
public:
    explicit OnDemandPop3Client(std::filesystem::path root, MailModule &module = MailModule::shared())
        : root_(std::move(root)), module_(module)
    {
    }
    void run(const Pop3Endpoint &endpoint, Pop3Dialogue &dialogue, std::function<void(const QString &)> done) override;
    void cancel() override;
    bool busy() const override { return client_ != nullptr && client_->busy(); }

private:
    std::filesystem::path root_;
    MailModule &module_;
    // Ends with the program's services, while the application and its sockets still exist.
    std::unique_ptr<Pop3Client> client_;
};

} // namespace platform
