#include "trust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32

// Why one file or folder fails, or empty text.
QString UnsafeEntry(const QString& path, uid_t user) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return QStringLiteral("%1 cannot be examined").arg(path);
    }
    if (status.st_uid != 0 && status.st_uid != user) {
        return QStringLiteral("%1 is owned by user %2").arg(path).arg(status.st_uid);
    }
    if ((status.st_mode & S_IWOTH) != 0) {
        return QStringLiteral("%1 is writable by others").arg(path);
    }
    if ((status.st_mode & S_IWGRP) != 0) {
        return QStringLiteral("%1 is writable by its group").arg(path);
    }
    return {};
}

// Why path or a folder above it fails, the nearest failing one first found, or empty text.
// withEntry: whether path itself is judged or only the folders above it.
QString UnsafeChain(const QString& path, bool withEntry, uid_t user) {
    QString current = QDir::cleanPath(path);
    if (withEntry) {
        if (QString reason = UnsafeEntry(current, user); !reason.isEmpty()) {
            return reason;
        }
    }
    while (current != QStringLiteral("/")) {
        current = QFileInfo(current).path();
        if (QString reason = UnsafeEntry(current, user); !reason.isEmpty()) {
            return reason;
        }
    }
    return {};
}

#endif

} // namespace

QString UnsafeReason(const QString& path) {
#ifdef _WIN32
    Q_UNUSED(path);
    return {};
#else
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString resolved = QFileInfo(absolute).canonicalFilePath();
    if (resolved.isEmpty()) {
        return QStringLiteral("%1 cannot be examined").arg(absolute);
    }
    const uid_t user = ::geteuid();
    if (QString reason = UnsafeChain(resolved, true, user); !reason.isEmpty()) {
        return reason;
    }
    // Whoever may write to a folder on the way as written may swap the link it holds.
    if (resolved != absolute) {
        return UnsafeChain(absolute, false, user);
    }
    return {};
#endif
}
