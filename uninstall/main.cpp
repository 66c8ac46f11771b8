// uninstall-talverwick-lite: asks for confirmation, finds the setup toolkit's uninstaller and
// starts it on the installation log that lies beside this program.

#include "launcher.h"
#include "qt_message_boxes.h"
#include "real_platform.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace talverwick::uninstall {

namespace {

// Where the uninstaller is looked for first: the Windows directory on Windows, elsewhere the
// folder chosen when the launcher was built.
QString SystemFolder() {
#ifdef Q_OS_WIN
    wchar_t buffer[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? QString::fromWCharArray(buffer, int(length))
                                           : QString();
#else
    return QString::fromUtf8(TALVERWICK_UNINSTALL_SYSTEM_FOLDER);
#endif
}

// Shows the startup form and runs the event loop until the launcher has ended.
int RunLauncher(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false); // the launcher says when it is done
    RealPlatform platform(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
                          QDir::toNativeSeparators(SystemFolder()));
    QtMessageBoxes messages;
    Launcher launcher(platform, messages);
    QObject::connect(&launcher, &Launcher::Ended, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    launcher.Run();
    return app.exec();
}

} // namespace

} // namespace talverwick::uninstall

int main(int argc, char* argv[]) {
    // Answered before Qt starts, so it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("uninstall-talverwick-lite " TALVERWICK_VERSION "\n", stdout);
        return 0;
    }
    return talverwick::uninstall::RunLauncher(argc, argv);
}
