// The launcher's real platform layer on this machine: its mount table and where it searches.

#include "public.h"
#include "real_platform.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(RealPlatformMounts, MountPoints_AreFoldersAndGiveTheSearchRootQtSees) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The canonical path resolves any links in the temporary folder's path, so the mount lookup
    // sees where the folder really lies.
    const QString canonical = QFileInfo(folder.path()).canonicalFilePath();
    const RealPlatform platform(canonical, QStringLiteral("/nowhere"));

    const QStringList mounts = platform.mountPoints();

    for (const QString& root : mounts) {
        EXPECT_TRUE(QFileInfo(root).isDir()) << root.toStdString();
    }
    const QStorageInfo volume(canonical);
    // Qt's own volume lookup is the reference. When it is not valid the root folder is expected
    // instead, in the native separators that SearchRoot gives.
    const QString expected = volume.isValid() ? volume.rootPath() : QDir::rootPath();
    EXPECT_EQ(SearchRoot(canonical, mounts), QDir::toNativeSeparators(expected));
}
