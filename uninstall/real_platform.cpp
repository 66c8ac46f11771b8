/*
 * Binds the Platform calls to Qt and the standard library. The folders are the ones given at
 * construction, the drives come from QStorageInfo, and trust is judged by UnsafeReason. The drive
 * search runs FindFileInTree on a worker thread while a local event loop keeps the windows
 * painted.
 */
#include "real_platform.h"

#include "public.h"
#include "tree_search.h"
#include "trust.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>

#include <exception>
#include <thread>
#include <utility>

#ifdef Q_OS_WIN
#include <memory>
#include <string>
#include <windows.h>
#endif

RealPlatform::RealPlatform(QString applicationFolder, QString systemFolder)
    : applicationFolder_(std::move(applicationFolder)), systemFolder_(std::move(systemFolder)) {}

QString RealPlatform::systemFolder() const {
    return systemFolder_;
}

QString RealPlatform::applicationFolder() const {
    return applicationFolder_;
}

QStringList RealPlatform::mountPoints() const {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // Volumes that are not ready, or whose root is not a folder, never reach the drive list.
        if (volume.isValid() && volume.isReady() && QFileInfo(root).isDir()) {
            roots.append(root);
        }
    }
    return roots;
}

bool RealPlatform::isRegularFile(const QString& path) const {
    return QFileInfo(path).isFile();
}

QString RealPlatform::unsafeReason(const QString& path) const {
    return UnsafeReason(path);
}

QString RealPlatform::searchTree(const QString& root, const QString& fileName,
                                 const Acceptance& accept) {
    QString found;
    std::exception_ptr failure;
    QEventLoop waiting;
    std::thread worker([&] {
        try {
            found = FindFileInTree(root, fileName, DriveSearchLimits(), accept);
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued, so the quit waits in the queue until exec runs; a search that ends before exec
        // starts still stops the loop.
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    // The worker writes found and failure through references into this frame, so it is joined
    // before either is read.
    worker.join();
    if (failure) {
        // An exception from the search is raised again on the caller's thread.
        std::rethrow_exception(failure);
    }
    return found;
}

bool RealPlatform::startDetached(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
#ifdef Q_OS_WIN
    // Shared so the text outlives every copy of the modifier lambda. Its buffer becomes the whole
    // command line handed to CreateProcess, in place of the one QProcess would build.
    auto commandLine =
        std::make_shared<std::wstring>(QuotedCommandLine(program, arguments).toStdWString());
    process.setCreateProcessArgumentsModifier(
        [commandLine](QProcess::CreateProcessArguments* call) {
            call->arguments = commandLine->data();
            call->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            call->startupInfo->wShowWindow = SW_SHOWMINIMIZED;
        });
#endif
    return process.startDetached();
}
