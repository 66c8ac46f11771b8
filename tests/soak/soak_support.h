// What the soak and long-run tests share: the whole trainer (the real setup and analysis pages,
// every outside effect a test double) working in a temporary folder, and the mouse steps a
// student takes.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>

#include "analysis_test_support.h"

class QListWidget;
class QWidget;

namespace talverwick::testing {

class WholeTrainerTest : public AnalysisPageTest {
protected:
    // The real setup pages replace the stand-ins; the working folder, where every page's file
    // lists start, is the temporary folder holding copies of `examples`.
    explicit WholeTrainerTest(std::initializer_list<const char*> examples);
    ~WholeTrainerTest() override;

    // The control `name` of the open page `id`; fails the test when there is none.
    template <class Control> Control* Find(PageId id, const char* name) {
        Control* control = ControlOf<Control>(id, QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << "no control " << name << " on page " << int(id);
        return control;
    }

    // The control `name` of the open setup page.
    template <class Control> Control* Setup(const char* name) {
        return Find<Control>(PageId::Perceptron, name);
    }
    // The texts of the setup page's five status boxes ("hidden" for a hidden one).
    QStringList StatusTexts();

    // On the open load page: double-clicks `file` and goes on to the setup page.
    void LoadThroughLoadPage(const char* file);

private:
    QString folderBefore_;
};

// Clicks a button, option or check box with the mouse, near its caption's start.
void Click(QWidget* control);

// Selects the entry `text` of `list` and double-clicks it with the mouse.
void DoubleClickEntry(QListWidget* list, const QString& text);

// The memory the process holds, in bytes: its resident set from /proc/self/statm (-1 when that
// cannot be read). Under AddressSanitizer, whose quarantine keeps freed blocks resident on
// purpose, the heap bytes in use instead.
std::int64_t MemoryInUse();
// What MemoryInUse measures: "resident set" or "heap in use".
const char* MemoryMeasure();

} // namespace talverwick::testing
