// The drives the trainer's pages offer, from a made-up mount table, and on the load page.
#include <QComboBox>
#include <QDir>

#include "file_lists.h"
#include "load_file.h"
#include "setup_test_support.h"

namespace talverwick {
namespace {

// "/" is always listed first, even when the mount table omits it, and the program folder's drive
// is added. The rest come in sorted order, and a lower-case "d:/" merges with the program's "D:/"
// into a single upper-case entry.
TEST(TrainerDriveRoots, MountTableWithoutRoot_StillOffersRootAndTheProgramsDrive) {
    const struct {
        const char* name;
        QStringList mountTable;
        const char* programFolder;
        QStringList roots;
    } cases[] = {
        {"chroot: empty mount table", {}, "/opt/talverwick", {"/"}},
        {"container: root not listed",
         {"/proc", "/home"},
         "/opt/talverwick",
         {"/", "/home", "/proc"}},
        {"ordinary machine", {"/home", "/", "/boot"}, "/usr/bin", {"/", "/boot", "/home"}},
        {"program on another drive letter", {"C:/"}, "D:/Talverwick", {"/", "C:/", "D:/"}},
        {"drive letter in either case", {"d:/"}, "D:/Talverwick", {"/", "D:/"}},
    };
    for (const auto& row : cases) {
        // QStringList equality is order-sensitive, so the expected order is part of each case.
        EXPECT_EQ(DriveRoots(row.mountTable, QString::fromUtf8(row.programFolder)), row.roots)
            << row.name;
    }
}

class TrainerDriveList : public SetupPagesTest {};

TEST_F(TrainerDriveList, LoadPage_OffersTheRootFolderFirst) {
    LoadFile* load = App().Open<LoadFile>();
    auto* drives = Control<QComboBox>(load, QStringLiteral("Drive1"));

    ASSERT_GT(drives->count(), 0);
    // Each entry carries its path as item data, apart from its shown text.
    EXPECT_EQ(drives->itemData(0).toString(), QDir::rootPath());
}

} // namespace
} // namespace talverwick
