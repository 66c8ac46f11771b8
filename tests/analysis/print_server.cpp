/*
 * Runs a throwaway CUPS daemon for the printing test, rooted entirely in the object's temporary
 * folder. WhyUnavailable checks the preconditions: root, cupsd and lpadmin found in fixed system
 * folders, and a cups-pdf PPD with options. Start must come first. It writes cupsd.conf and
 * cups-files.conf, starts cupsd in the foreground, and waits for its socket file to appear. Then
 * it runs lpadmin against that socket to create the enabled printer "PDF" and make it the default.
 * Stop, which the destructor also calls, ends cupsd with SIGTERM and falls back to SIGKILL.
 */
#include "print_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace talverwick::testing {
namespace {

// Tool searches only these folders and ignores PATH. A name found in none of them gives empty
// text, which WhyUnavailable reports as not installed.
const QStringList kSystemFolders{QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                 QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/bin")};

QString Tool(const QString& name) {
    return QStandardPaths::findExecutable(name, kSystemFolders);
}

// The PPD of the cups-pdf driver with options.
QString PdfDriver() {
    // Empty text when the folder is missing or holds no "*_opt.ppd". Otherwise it is the first
    // name the listing returns.
    const QDir folder(QStringLiteral("/usr/share/ppd/cups-pdf"));
    const QStringList found = folder.entryList({QStringLiteral("*_opt.ppd")}, QDir::Files);
    return found.isEmpty() ? QString() : folder.filePath(found.first());
}

bool WriteFile(const QString& path, const QString& text) {
    QFile file(path);
    // Counts as success only when the file opens and every UTF-8 byte is written; a short write
    // returns false.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

// Stop returns at once if cupsd never started or has already stopped, so destroying an unstarted
// server is harmless.
PrintServer::~PrintServer() {
    Stop();
}

// The checks run in this order, and the first one that fails gives the reason.
std::optional<QString> PrintServer::WhyUnavailable() {
    if (geteuid() != 0) {
        return QStringLiteral("starting a print server needs root");
    }
    if (Tool(QStringLiteral("cupsd")).isEmpty() || Tool(QStringLiteral("lpadmin")).isEmpty()) {
        return QStringLiteral("cupsd or lpadmin is not installed (package cups)");
    }
    if (PdfDriver().isEmpty()) {
        return QStringLiteral("the PDF printer driver is not installed (printer-driver-cups-pdf)");
    }
    return std::nullopt;
}

bool PrintServer::WriteConfiguration() {
    const QString root = dir_.path();
    // Creates the folders that cups-files.conf names under the root; mkpath's results are not
    // checked.
    for (const char* sub : {"spool", "cache", "state", "log", "tmp", "ppd"}) {
        QDir(root).mkpath(QString::fromLatin1(sub));
    }
    // The filters run as an unprivileged user and keep their temporary files here.
    if (::chmod(QFile::encodeName(root + QStringLiteral("/tmp")).constData(), 01777) != 0) {
        // Returning false makes Start report that the configuration could not be written.
        return false;
    }
    // cupsd.conf: listen only on the socket path that Socket() gives, with no web interface or
    // browsing, and allow every client under "/".
    const QString server = QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\n"
                                          "Browsing No\n<Location />\n  Order allow,deny\n"
                                          "  Allow all\n</Location>\n")
                               .arg(Socket());
    // cups-files.conf: %1 fills every root, log and printcap path, so cupsd writes nothing outside
    // the temporary folder.
    const QString files =
        QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                       "StateDir %1/state\nTempDir %1/tmp\nAccessLog %1/log/access_log\n"
                       "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                       "Printcap %1/printcap\nSystemGroup root\n")
            .arg(root);
    // Short-circuits, so cups-files.conf is not written if cupsd.conf fails.
    return WriteFile(root + QStringLiteral("/cupsd.conf"), server) &&
           WriteFile(root + QStringLiteral("/cups-files.conf"), files);
}

std::optional<QString> PrintServer::Start() {
    // isValid is false when QTemporaryDir could not create its folder.
    if (!dir_.isValid() || !WriteConfiguration()) {
        return QStringLiteral("cannot write the server's configuration");
    }
    // Merging channels lets readAll on failure return both cupsd's stdout and stderr in the
    // message.
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground as this QProcess, which is what Stop later terminates. -c
    // and -s pass the two files just written.
    cupsd_.start(Tool(QStringLiteral("cupsd")),
                 {QStringLiteral("-f"), QStringLiteral("-c"), dir_.filePath("cupsd.conf"),
                  QStringLiteral("-s"), dir_.filePath("cups-files.conf")});
    if (!cupsd_.waitForStarted(10000)) {
        return QStringLiteral("cupsd did not start: ") + cupsd_.errorString();
    }
    QElapsedTimer waited;
    waited.start();
    // Polls every 50 ms for the socket file. It gives up after 15 s, or as soon as cupsd exits,
    // and returns whatever cupsd printed.
    while (!QFileInfo::exists(Socket())) {
        if (waited.elapsed() > 15000 || cupsd_.state() != QProcess::Running) {
            return QStringLiteral("cupsd did not listen: ") + QString::fromUtf8(cupsd_.readAll());
        }
        QThread::msleep(50);
    }
    // -E enables the printer and accepts jobs, -v gives the cups-pdf device, -P the PPD found
    // above, and -o sets the renderer option.
    if (auto failed = RunLpadmin({QStringLiteral("-p"), QStringLiteral("PDF"), QStringLiteral("-E"),
                                  QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                                  QStringLiteral("-P"), PdfDriver(), QStringLiteral("-o"),
                                  QStringLiteral("pdftops-renderer-default=pdftocairo")})) {
        return failed;
    }
    // Makes "PDF" the default; the result of this call is Start's result.
    return RunLpadmin({QStringLiteral("-d"), QStringLiteral("PDF")});
}

// Prepending "-h" with the socket makes lpadmin address this server instead of the system's. A
// timeout after 30 s or a nonzero exit code returns the joined arguments and lpadmin's output.
std::optional<QString> PrintServer::RunLpadmin(const QStringList& arguments) {
    QProcess lpadmin;
    lpadmin.setProcessChannelMode(QProcess::MergedChannels);
    lpadmin.start(Tool(QStringLiteral("lpadmin")),
                  QStringList{QStringLiteral("-h"), Socket()} + arguments);
    if (!lpadmin.waitForFinished(30000) || lpadmin.exitCode() != 0) {
        return QStringLiteral("lpadmin %1 failed: %2")
            .arg(arguments.join(' '), QString::fromUtf8(lpadmin.readAll()));
    }
    return std::nullopt;
}

void PrintServer::Stop() {
    // NotRunning covers both never started and already stopped, so calling Stop twice is harmless.
    if (cupsd_.state() == QProcess::NotRunning) {
        return;
    }
    cupsd_.terminate(); // SIGTERM to the cupsd this object started
    // Gives cupsd 15 s to exit after SIGTERM, then kills it and waits up to 5 s more.
    if (!cupsd_.waitForFinished(15000)) {
        cupsd_.kill();
        cupsd_.waitForFinished(5000);
    }
}

} // namespace talverwick::testing
