/*
 * Sets up and drives the whole trainer for the soak tests. WholeTrainerTest registers the real
 * setup pages, copies the example networks into the temporary folder and makes that the working
 * folder, then restores the earlier folder when the fixture is destroyed. Click and
 * DoubleClickEntry send real mouse events through QTest, so a control reacts as it would to a
 * student. MemoryInUse chooses its measure at compile time: heap bytes from the sanitizer
 * allocator under AddressSanitizer, otherwise resident pages read from /proc/self/statm.
 */
#include "soak_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <unistd.h>

#include "file_lists.h"
#include "setup_pages.h"

// g++ names AddressSanitizer with a macro, clang as a feature.
#if defined(__SANITIZE_ADDRESS__)
#define TALVERWICK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The macro is always defined as 0 or 1, so the #if below can test it whichever compiler built the
// file.
#define TALVERWICK_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef TALVERWICK_ADDRESS_SANITIZER
#define TALVERWICK_ADDRESS_SANITIZER 0
#endif
#if TALVERWICK_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace talverwick::testing {

// A file that fails to copy is recorded as a failure naming it, and construction continues;
// TALVERWICK_EXAMPLES_DIR comes from the build.
WholeTrainerTest::WholeTrainerTest(std::initializer_list<const char*> examples)
    : folderBefore_(QDir::currentPath()) {
    RegisterSetupPages(App());
    for (const char* name : examples) {
        const QString file = QString::fromLatin1(name);
        EXPECT_TRUE(QFile::copy(QDir(QStringLiteral(TALVERWICK_EXAMPLES_DIR)).filePath(file),
                                dir_.filePath(file)))
            << name;
    }
    // The folder is made current only after the copies, so file lists opened later start in a
    // folder that already holds the examples.
    QDir::setCurrent(dir_.path());
}

WholeTrainerTest::~WholeTrainerTest() {
    // Puts back the folder that was current when the fixture was built.
    QDir::setCurrent(folderBefore_);
}

QStringList WholeTrainerTest::StatusTexts() {
    QStringList texts;
    // The boxes are named Picture1(1) to Picture1(5); a missing box (which Find also reports as a
    // failure) or a hidden one reads as "hidden".
    for (int k = 1; k <= 5; ++k) {
        const QByteArray name = QStringLiteral("Picture1(%1)").arg(k).toLatin1();
        auto* box = Setup<QLabel>(name.constData());
        texts << (box != nullptr && box->isVisible() ? box->text() : QStringLiteral("hidden"));
    }
    return texts;
}

void WholeTrainerTest::LoadThroughLoadPage(const char* file) {
    auto* files = Find<FileList>(PageId::LoadFile, "File1");
    ASSERT_NE(files, nullptr);
    DoubleClickEntry(files, QString::fromLatin1(file));
    auto* next = Find<QPushButton>(PageId::LoadFile, "NextPage");
    ASSERT_NE(next, nullptr);
    // A hidden NextPage button is taken to mean the file was not read.
    ASSERT_TRUE(next->isVisible()) << file << " was not read";
    Click(next);
    Settle();
    ASSERT_TRUE(IsOpen(PageId::Perceptron));
    ASSERT_FALSE(IsOpen(PageId::LoadFile));
}

void Click(QWidget* control) {
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible()) << control->objectName().toStdString() << " is hidden";
    // Clicks 12 pixels in from the left edge, or at the middle of a narrower control, at half
    // height: a control 16 pixels wide is clicked at x = 8.
    const QPoint onCaption(std::min(12, control->width() / 2), control->height() / 2);
    QTest::mouseClick(control, Qt::LeftButton, {}, onCaption);
}

void DoubleClickEntry(QListWidget* list, const QString& text) {
    ASSERT_NE(list, nullptr);
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    // The entry must appear exactly once, so the click cannot land on a duplicate.
    ASSERT_EQ(found.size(), 1) << text.toStdString() << " is not listed";
    QApplication::processEvents(); // the list lays its items out later
    const QPoint at = list->visualItemRect(found.first()).center();
    // A single click first selects the entry, then the double click opens it, as a student's mouse
    // would.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

#if TALVERWICK_ADDRESS_SANITIZER
std::int64_t MemoryInUse() {
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
}

const char* MemoryMeasure() {
    return "heap in use";
}
#else
std::int64_t MemoryInUse() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t sizePages = 0;
    std::int64_t residentPages = -1;
    // statm's first two fields are the total size and the resident size, both in pages; anything
    // unreadable gives -1.
    if (!(statm >> sizePages >> residentPages)) {
        return -1;
    }
    // Converts pages to bytes: 5000 resident pages with a 4096-byte page size give 20,480,000
    // bytes.
    return residentPages * ::sysconf(_SC_PAGESIZE);
}

const char* MemoryMeasure() {
    return "resident set";
}
#endif

} // namespace talverwick::testing
