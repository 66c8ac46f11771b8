// A private CUPS print server with one PDF printer ("PDF", the default), for the printing
// integration test. It runs from a temporary folder and listens only on a socket there, so
// nothing of the system's printing setup is touched. Starting it needs root.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace talverwick::testing {

class PrintServer {
public:
    ~PrintServer();

    // Why no server can be started here (not root, cupsd or the PDF driver missing), or nothing.
    static std::optional<QString> WhyUnavailable();
    // Starts cupsd and creates the default printer; nothing on success, else what failed.
    std::optional<QString> Start();
    // Stops the cupsd this object started.
    void Stop();
    // The value of CUPS_SERVER that reaches this server.
    QString Socket() const { return dir_.filePath(QStringLiteral("cups.sock")); }

private:
    bool WriteConfiguration();
    std::optional<QString> RunLpadmin(const QStringList& arguments);

    QTemporaryDir dir_;
    QProcess cupsd_;
};

} // namespace talverwick::testing
