#include "fake_platform.h"
#include "public.h"

#include <gtest/gtest.h>

namespace talverwick::uninstall {

TEST(UninstallPublic, LocateFile_ReturnsSearchResultAndPassesArgumentsUnchanged) {
    FakePlatform platform;
    platform.Found = {QStringLiteral("/opt/tools/ST6UNST.EXE")};
    const QString root = QStringLiteral("/");
    const QString name = QStringLiteral("ST6UNST.EXE");

    EXPECT_EQ(LocateFile(platform, root, name), QStringLiteral("/opt/tools/ST6UNST.EXE"));
    EXPECT_EQ(platform.Searches, QStringList{QStringLiteral("/|ST6UNST.EXE")});
    EXPECT_EQ(root, QStringLiteral("/"));
    EXPECT_EQ(name, QStringLiteral("ST6UNST.EXE"));
}

TEST(UninstallPublic, LocateFileWhenSearchFails_ReturnsEmptyText) {
    FakePlatform platform;
    platform.Found = {QStringLiteral("/never/used")};
    platform.SearchFails = true;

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
        const char* Folder;
        const char* Root;
    } cases[] = {
        {.Folder = "/opt/talverwick-lite", .Root = "/"},
        {.Folder = "/", .Root = "/"},
        {.Folder = "D:\\Program Files\\Talverwick", .Root = "D:\\"},
        {.Folder = "c:\\", .Root = "c:\\"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(DriveRoot(QString::fromUtf8(row.Folder)), QString::fromUtf8(row.Root))
            << row.Folder;
    }
}

TEST(UninstallPublic, IsUninstallerName_IgnoresLetterCaseOnly) {
    const struct {
        const char* Entry;
        bool Expected;
    } cases[] = {
        {.Entry = "ST6UNST.EXE", .Expected = true},      {.Entry = "st6unst.exe", .Expected = true},
        {.Entry = "St6UnSt.ExE", .Expected = true},      {.Entry = "ST6UNST.EX", .Expected = false},
        {.Entry = "ST6UNST.EXE.bak", .Expected = false}, {.Entry = "", .Expected = false},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(IsUninstallerName(QString::fromUtf8(row.Entry), QStringLiteral("ST6UNST.EXE")),
                  row.Expected)
            << row.Entry;
    }
}

TEST(UninstallPublic, QuotedCommandLine_QuotesPathsButNotOptions) {
    const QString line =
        QuotedCommandLine(QStringLiteral("C:\\WINDOWS\\ST6UNST.EXE"),
                          {QStringLiteral("-n"), QStringLiteral("C:\\App Dir\\ST6UNST.LOG")});

    EXPECT_EQ(line, QStringLiteral("\"C:\\WINDOWS\\ST6UNST.EXE\" -n \"C:\\App Dir\\ST6UNST.LOG\""));
}

TEST(UninstallPublic, DriveRoots_AlwaysHoldTheLaunchersOwnDriveRoot) {
    const struct {
        const char* Name;
        QStringList Mounts;
        const char* Application;
        QStringList Roots;
    } cases[] = {
        {.Name = "empty mount table",
         .Mounts = {},
         .Application = "/opt/talverwick",
         .Roots = {"/"}},
        {.Name = "virtual file systems left out",
         .Mounts = {"/run", "/proc/sys", "/devices", "/"},
         .Application = "/opt/talverwick",
         .Roots = {"/", "/devices"}},
        {.Name = "listed twice",
         .Mounts = {"/home", "/", "/home"},
         .Application = "/opt/talverwick",
         .Roots = {"/", "/home"}},
        {.Name = "Windows drive of the launcher",
         .Mounts = {"C:/"},
         .Application = "D:\\Talverwick",
         .Roots = {"C:/", "D:/"}},
        {.Name = "Windows drive letter case",
         .Mounts = {"d:/"},
         .Application = "D:\\Talverwick",
         .Roots = {"D:/"}},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(DriveRoots(row.Mounts, QString::fromUtf8(row.Application)), row.Roots)
            << row.Name;
    }
}

TEST(UninstallPublic, SearchRoot_IsTheMountPointHoldingTheFolder) {
    const struct {
        const char* Application;
        QStringList Mounts;
        const char* Root;
    } cases[] = {
        {.Application = "/opt/talverwick", .Mounts = {"/", "/opt"}, .Root = "/opt"},
        {.Application = "/opt/talverwick",
         .Mounts = {"/opt/talverwick"},
         .Root = "/opt/talverwick"},
        {.Application = "/optional/talverwick", .Mounts = {"/", "/opt"}, .Root = "/"},
        {.Application = "/opt/talverwick", .Mounts = {}, .Root = "/"},
        {.Application = "D:\\Talverwick", .Mounts = {"C:/", "D:/"}, .Root = "D:\\"},
        {.Application = "d:\\Talverwick", .Mounts = {"C:/"}, .Root = "d:\\"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(SearchRoot(QString::fromUtf8(row.Application), row.Mounts),
                  QString::fromUtf8(row.Root))
            << row.Application;
    }
}

} // namespace talverwick::uninstall
