/*
 * Sets up and tears down a private POP3 server for a test. The constructor makes an authority and
 * a server certificate with openssl and builds a maildir owned by nobody with a passwd-file
 * account. Then, up to five times, it picks two loopback ports, writes the Dovecot config and
 * launches it, and finally waits until the plain port accepts connections. ok() tells whether
 * every step succeeded. deliver() and messages() work on the maildir files directly, and the
 * destructor sends the stop command through the same config only if a start succeeded.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// A private POP3 server for one test: Dovecot from a throwaway folder on two free loopback ports
// (plain with STLS, and implicit TLS), with a certificate from a throwaway authority, one mailbox
// ("user", password "secret") that the test fills, ended by its own stop command.
class PrivateDovecot {
public:
    PrivateDovecot()
    {
        namespace fs = std::filesystem;
        // The folder and everything in it go when the object is destroyed, which is after the
        // destructor body has stopped Dovecot.
        dir_.setAutoRemove(true);
        root_ = dir_.path().toStdString();
        // Others get read and search rights so that Dovecot, serving as nobody, can pass through
        // the root to the home folder and files beneath it.
        fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        // Certificates and mailbox are made once; only the ports and the config change between
        // attempts.
        ok_ = make_certificates() && make_mailbox();
        // Stops at the first successful start or after five failures, and is skipped when the
        // certificates or mailbox failed.
        for (int attempt = 0; ok_ && attempt < 5 && !started_; ++attempt) {
            choose_ports();
            started_ = write_config() && start();
        }
        // start() only waits for the launching command, so listening() is also required before the
        // server counts as ready.
        ok_ = ok_ && started_ && listening();
    }
    ~PrivateDovecot()
    {
        // Only a successful start leaves a server to stop.
        if (started_)
            QProcess::execute(QStringLiteral("/usr/sbin/dovecot"), {QStringLiteral("-c"), config(), QStringLiteral("stop")});
    }
    bool ok() const { return ok_; }
    // Why no server can start here, or empty: Dovecot serves mail as the user nobody, which a
    // test can only arrange as root.
    static std::string why_not()
    {
        // The effective user decides whether the chown calls to nobody are allowed.
        if (::geteuid() != 0)
            return "needs root: the private Dovecot's mailbox belongs to the user nobody";
        return {};
    }
    int port() const { return port_; }
    int tls_port() const { return tls_port_; }
    // A folder holding the authority as the system's trust store, for LinuxPop3Client's root.
    std::filesystem::path trust_root() const { return root_ / "trust"; }

    // Puts a message into the mailbox; it is there for the next session.
    void deliver(const QByteArray &message)
    {
        // The counter keeps names unique within this object: the first delivery is new/1 followed
        // by the fixed suffix, the second new/2, and so on.
        const auto file = root_ / "home/user/Maildir/new" / (std::to_string(++delivered_) + ".velmora:2,");
        std::ofstream(file, std::ios::binary) << message.toStdString();
        // Dovecot serves the mailbox as nobody and would not see a message it cannot read.
        if (::chown(file.c_str(), 65534, 65534) != 0)
            throw std::runtime_error("cannot give " + file.string() + " to nobody");
    }
    int messages() const
    {
        int n = 0;
        // Counting both folders keeps a message counted after Dovecot moves it from new to cur;
        // deleted messages drop out.
        for (const char *sub : {"new", "cur"}) {
            for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(root_ / "home/user/Maildir" / sub))
                ++n;
        }
        return n;
    }

private:
    QString path(const char *name) const { return QString::fromStdString((root_ / name).string()); }
    QString config() const { return path("dovecot.conf"); }

    static bool run(const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("openssl"), args);
        // A run that fails to start, takes over 30 seconds or exits nonzero counts as failure.
        return p.waitForFinished(30000) && p.exitCode() == 0;
    }
    bool make_certificates()
    {
        // The authority goes where a system bundle would lie under trust/, so trust_root() can
        // serve as the root for certificate lookup.
        std::filesystem::create_directories(root_ / "trust/etc/ssl/certs");
        std::ofstream(root_ / "ext.cnf") << "subjectAltName=DNS:localhost,IP:127.0.0.1\n";
        // In order: a self-signed authority for two days, a key and signing request for localhost,
        // then that request signed by the authority with the names from ext.cnf.
        return run({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                    QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                    QStringLiteral("/CN=Velmora test authority"), QStringLiteral("-keyout"), path("ca.key"),
                    QStringLiteral("-out"), path("trust/etc/ssl/certs/ca-certificates.crt")}) &&
               run({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                    QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-keyout"), path("key.pem"),
                    QStringLiteral("-out"), path("server.csr")}) &&
               run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), path("server.csr"),
                    QStringLiteral("-CA"), path("trust/etc/ssl/certs/ca-certificates.crt"), QStringLiteral("-CAkey"),
                    path("ca.key"), QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
                    QStringLiteral("-extfile"), path("ext.cnf"), QStringLiteral("-out"), path("cert.pem")});
    }
    bool make_mailbox()
    {
        for (const char *sub : {"cur", "new", "tmp"})
            std::filesystem::create_directories(root_ / "home/user/Maildir" / sub);
        // Every level from home down is given to nobody; the temporary root itself keeps its
        // owner.
        for (const char *p : {"home", "home/user", "home/user/Maildir", "home/user/Maildir/cur", "home/user/Maildir/new",
                              "home/user/Maildir/tmp"}) {
            if (::chown((root_ / p).c_str(), 65534, 65534) != 0)
                return false;
        }
        // One line serves as both passdb and userdb: user, plain password secret, uid and gid
        // 65534, home under the root.
        std::ofstream(root_ / "passwd") << "user:{PLAIN}secret:65534:65534::" << (root_ / "home/user").string() << "::\n";
        return true;
    }
    // Two different free ports: both probes hold theirs until both are chosen. Another process
    // may still take one before Dovecot binds it; start() then tries other ports.
    void choose_ports()
    {
        // Port 0 lets the system choose; holding both listeners at once keeps the two ports
        // different, and both close on return so Dovecot can bind them.
        QTcpServer plain, tls;
        plain.listen(QHostAddress::LocalHost, 0);
        tls.listen(QHostAddress::LocalHost, 0);
        port_ = plain.serverPort();
        tls_port_ = tls.serverPort();
    }
    bool write_config()
    {
        const std::string d = root_.string();
        // Runtime, state and log paths all lie under the root, port 0 keeps the IMAP listeners
        // off, and auth_failure_delay 0 spares failed-login tests a wait.
        std::ofstream(root_ / "dovecot.conf")
            << "base_dir = " << d << "/run\nstate_dir = " << d << "/state\nlog_path = " << d << "/dovecot.log\n"
            << "protocols = pop3\nlisten = 127.0.0.1\nssl = yes\nssl_cert = <" << d << "/cert.pem\nssl_key = <" << d
            << "/key.pem\nssl_dh = </usr/share/dovecot/dh.pem\ndisable_plaintext_auth = no\n"
            << "auth_mechanisms = plain login\nauth_failure_delay = 0\nmail_location = maildir:~/Maildir\n"
            << "first_valid_uid = 1\npassdb {\n  driver = passwd-file\n  args = " << d << "/passwd\n}\n"
            << "userdb {\n  driver = passwd-file\n  args = " << d << "/passwd\n}\n"
            << "service pop3-login {\n  inet_listener pop3 {\n    address = 127.0.0.1\n    port = " << port_
            << "\n  }\n  inet_listener pop3s {\n    address = 127.0.0.1\n    port = " << tls_port_
            << "\n    ssl = yes\n  }\n}\n"
            << "service imap-login {\n  inet_listener imap {\n    port = 0\n  }\n  inet_listener imaps {\n    port = 0\n  }\n}\n"
            << "service anvil {\n  unix_listener anvil-auth-penalty {\n    mode = 0\n  }\n}\n";
        return true;
    }
    bool start()
    {
        QProcess dovecot;
        dovecot.setStandardInputFile(QProcess::nullDevice());
        // Appending keeps every attempt's output in one file.
        dovecot.setStandardOutputFile(path("dovecot.stderr"), QIODevice::Append);
        dovecot.setStandardErrorFile(path("dovecot.stderr"), QIODevice::Append);
        dovecot.start(QStringLiteral("/usr/sbin/dovecot"), {QStringLiteral("-c"), config()});
        // A failure here, such as a port taken since choose_ports(), sends the constructor back to
        // pick new ports.
        return dovecot.waitForFinished(15000) && dovecot.exitCode() == 0;
    }
    bool listening() const
    {
        // Repeats a 200 ms connect to the plain port until one succeeds or 10 seconds pass; the
        // TLS port is not probed.
        return QTest::qWaitFor([this] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
            return probe.waitForConnected(200);
        }, 10000);
    }

    QTemporaryDir dir_;
    std::filesystem::path root_;
    int port_ = 0;
    int tls_port_ = 0;
    // Counts deliver() calls, not the messages in the mailbox.
    int delivered_ = 0;
    bool started_ = false;
    bool ok_ = false;
};
