/*
 * Checks the launcher's platform-independent helpers for finding the uninstaller: the file lookup
 * through a fake platform, path joining, drive roots, name matching, command-line quoting, the
 * list of roots to search, and the root chosen for a folder. Each table-driven test streams its
 * input row on failure, so a failing case can be told apart from the others.
 */
#include "fake_platform.h"
#include "public.h"

#include <gtest/gtest.h>

TEST(UninstallPublic, LocateFile_ReturnsSearchResultAndPassesArgumentsUnchanged) {
    FakePlatform platform;
    platform.found = {QStringLiteral("/opt/tools/ST6UNST.EXE")};
    const QString root = QStringLiteral("/");
    const QString name = QStringLiteral("ST6UNST.EXE");

    EXPECT_EQ(LocateFile(platform, root, name), QStringLiteral("/opt/tools/ST6UNST.EXE"));
    // The fake records each search as root|name, so a single entry proves LocateFile searched
    // exactly once, with exactly the root and name it was given.
    EXPECT_EQ(platform.searches, QStringList{QStringLiteral("/|ST6UNST.EXE")});
    // The root and name are checked after the call to show that it left the caller's strings as
    // they were.
    EXPECT_EQ(root, QStringLiteral("/"));
    EXPECT_EQ(name, QStringLiteral("ST6UNST.EXE"));
}

TEST(UninstallPublic, LocateFileWhenSearchFails_ReturnsEmptyText) {
    FakePlatform platform;
    platform.found = {QStringLiteral("/never/used")};
    // found is filled as well, so an empty result can only come from searchFails and not from an
    // empty result list.
    platform.searchFails = true;

    EXPECT_TRUE(LocateFile(platform, QStringLiteral("/"), QStringLiteral("ST6UNST.EXE")).isEmpty());
}

TEST(UninstallPublic, JoinPath_KeepsBothSeparatorsAtRoot) {
    EXPECT_EQ(JoinPath(QStringLiteral("/opt/app"), QStringLiteral("ST6UNST.LOG")),
              QStringLiteral("/opt/app/ST6UNST.LOG"));
    // JoinPath adds a separator even when the folder already ends in one, so "/" plus
    // "ST6UNST.LOG" gives "//ST6UNST.LOG" and not "/ST6UNST.LOG".
    EXPECT_EQ(JoinPath(QStringLiteral("/"), QStringLiteral("ST6UNST.LOG")),
              QStringLiteral("//ST6UNST.LOG"));
}

TEST(UninstallPublic, DriveRoot_IsDriveLetterRootOrRootFolder) {
    const struct {
        const char* folder;
        const char* root;
    } cases[] = {
        {"/opt/talverwick-lite", "/"},
        {"/", "/"},
        {"D:\\Program Files\\Talverwick", "D:\\"},
        {"c:\\", "c:\\"},
    };
    // A Unix folder maps to "/", and a Windows folder maps to its letter, a colon and a backslash,
    // with the letter's case kept as given, so "c:\\" stays lower case.
    for (const auto& row : cases) {
        EXPECT_EQ(DriveRoot(QString::fromUtf8(row.folder)), QString::fromUtf8(row.root))
            << row.folder;
    }
}

TEST(UninstallPublic, IsUninstallerName_IgnoresLetterCaseOnly) {
    const struct {
        const char* entry;
        bool expected;
    } cases[] = {
        {"ST6UNST.EXE", true}, {"st6unst.exe", true},      {"St6UnSt.ExE", true},
        {"ST6UNST.EX", false}, {"ST6UNST.EXE.bak", false}, {"", false},
    };
    // Only a whole-name match counts: a shorter name, a longer name with a suffix, and empty text
    // are all refused, whatever their letter case.
    for (const auto& row : cases) {
        EXPECT_EQ(IsUninstallerName(QString::fromUtf8(row.entry), QStringLiteral("ST6UNST.EXE")),
                  row.expected)
            << row.entry;
    }
}

TEST(UninstallPublic, QuotedCommandLine_QuotesPathsButNotOptions) {
    const QString line =
        QuotedCommandLine(QStringLiteral("C:\\WINDOWS\\ST6UNST.EXE"),
                          {QStringLiteral("-n"), QStringLiteral("C:\\App Dir\\ST6UNST.LOG")});

    // The program and the log path are wrapped in double quotes, so the space in "App Dir"
    // survives, while the "-n" option stays bare.
    EXPECT_EQ(line, QStringLiteral("\"C:\\WINDOWS\\ST6UNST.EXE\" -n \"C:\\App Dir\\ST6UNST.LOG\""));
}

TEST(UninstallPublic, DriveRoots_AlwaysHoldTheLaunchersOwnDriveRoot) {
    const struct {
        const char* name;
        QStringList mounts;
        const char* application;
        QStringList roots;
    } cases[] = {
        {"empty mount table", {}, "/opt/talverwick", {"/"}},
        {"virtual file systems left out",
         {"/run", "/proc/sys", "/devices", "/"},
         "/opt/talverwick",
         {"/", "/devices"}},
        {"listed twice", {"/home", "/", "/home"}, "/opt/talverwick", {"/", "/home"}},
        {"Windows drive of the launcher", {"C:/"}, "D:\\Talverwick", {"C:/", "D:/"}},
        {"Windows drive letter case", {"d:/"}, "D:\\Talverwick", {"D:/"}},
    };
    // The rows trace the rules. /run and /proc/sys are dropped while /devices, which only begins
    // alike, stays. Duplicates collapse and the roots come back sorted. The launcher's drive is
    // added when the table lacks it, so an empty table still gives "/". A lower-case "d:/" already
    // counts as the launcher's drive and comes back as "D:/".
    for (const auto& row : cases) {
        EXPECT_EQ(DriveRoots(row.mounts, QString::fromUtf8(row.application)), row.roots)
            << row.name;
    }
}

TEST(UninstallPublic, SearchRoot_IsTheMountPointHoldingTheFolder) {
    const struct {
        const char* application;
        QStringList mounts;
        const char* root;
    } cases[] = {
        {"/opt/talverwick", {"/", "/opt"}, "/opt"},
        {"/opt/talverwick", {"/opt/talverwick"}, "/opt/talverwick"},
        {"/optional/talverwick", {"/", "/opt"}, "/"},
        {"/opt/talverwick", {}, "/"},
        {"D:\\Talverwick", {"C:/", "D:/"}, "D:\\"},
        {"d:\\Talverwick", {"C:/"}, "d:\\"},
    };
    // The deepest mount that holds the folder wins, matched on whole path parts, so "/opt" does
    // not hold "/optional". With no match the root folder is used. A Windows folder gets its own
    // drive root in native form, even when its drive is not listed.
    for (const auto& row : cases) {
        EXPECT_EQ(SearchRoot(QString::fromUtf8(row.application), row.mounts),
                  QString::fromUtf8(row.root))
            << row.application;
    }
}
