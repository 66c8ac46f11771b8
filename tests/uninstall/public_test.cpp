#include "fake_platform.h"
#include "public.h"

#include <gtest/gtest.h>

TEST(UninstallPublic, LocateFile_ReturnsSearchResultAndPassesArgumentsUnchanged) {
    FakePlatform platform;
    platform.searchResult = QStringLiteral("/opt/tools/ST6UNST.EXE");
    const QString root = QStringLiteral("/");
    const QString name = QStringLiteral("ST6UNST.EXE");

    EXPECT_EQ(LocateFile(platform, root, name), QStringLiteral("/opt/tools/ST6UNST.EXE"));
    EXPECT_EQ(platform.searches, QStringList{QStringLiteral("/|ST6UNST.EXE")});
    EXPECT_EQ(root, QStringLiteral("/"));
    EXPECT_EQ(name, QStringLiteral("ST6UNST.EXE"));
}

TEST(UninstallPublic, LocateFileWhenSearchFails_ReturnsEmptyText) {
    FakePlatform platform;
    platform.searchResult = QStringLiteral("/never/used");
    platform.searchFails = true;

    EXPECT_TRUE(LocateFile(platform, QStringLiteral("/"), QStringLiteral("ST6UNST.EXE")).isEmpty());
}

TEST(UninstallPublic, JoinPath_KeepsBothSeparatorsAtRoot) {
    EXPECT_EQ(JoinPath(QStringLiteral("/opt/app"), QStringLiteral("ST6UNST.LOG")),
              QStringLiteral("/opt/app/ST6UNST.LOG"));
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

    EXPECT_EQ(line, QStringLiteral("\"C:\\WINDOWS\\ST6UNST.EXE\" -n \"C:\\App Dir\\ST6UNST.LOG\""));
}
