#pragma once

#include "trust.h"

#include <QDir>
#include <QTemporaryDir>

// A temporary folder whose every folder above is closed to other users, so files inside can
// be trusted: the home folder, when it is closed, rather than the shared temporary folder,
// which anyone may write to. Invalid when the home folder is open to others.
inline QString PrivateScratchTemplate() {
    return QDir::homePath() + QStringLiteral("/.talverwick-uninstall-test-XXXXXX");
}

inline bool HomeIsPrivate() {
    return UnsafeReason(QDir::homePath()).isEmpty();
}
