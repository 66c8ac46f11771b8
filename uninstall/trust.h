#pragma once

#include <QString>

// Judges a file the way ssh judges the files it trusts: the file and every folder above it, up
// to the root folder, must be owned by the superuser or by the launcher's user and must not be
// writable by group or others. A sticky world-writable folder such as /tmp fails as well. When
// path goes through symbolic links, both the folders of path as written and those of the
// resolved file are judged. Returns why the file fails, or empty text when it passes.
// On Windows every file passes; its folders are guarded by access lists instead.
QString UnsafeReason(const QString& path);
