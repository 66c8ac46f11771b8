// The rows that describe a training file on the pages that read one: a bold heading Label8(0)
// above the captions Label8(1) to (4) — "File Name:", "# of Output Units:", "# of Input Units:",
// "# of Patterns:" — each with a read-only box OutputText(0) to (3) beside it. All of them stay
// hidden until a file is shown.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QWidget;

namespace talverwick {

// Where the rows stand, in twips; the rows are 480 twips apart.
struct FileInformationPlaces {
    int Left; // left edge of the heading and the captions
    int HeadingTop;
    int HeadingWidth;
    int FirstRowTop;
    int CaptionWidth;
    int BoxLeft;
    int BoxWidth;
    int RowHeight;
};

using FileInformationLabels = std::array<QLabel*, 5>;   // Label8(0) to (4)
using FileInformationBoxes = std::array<QLineEdit*, 4>; // OutputText(0) to (3)

// Creates the heading, captions and boxes on `page`, hidden.
void CreateFileInformation(QWidget* page, const QString& heading,
                           const FileInformationPlaces& places, FileInformationLabels& labels,
                           FileInformationBoxes& boxes);

// Writes a file's name and shape into the boxes and shows every row.
void ShowFileInformation(const FileInformationLabels& labels, const FileInformationBoxes& boxes,
                         const QString& name, std::int32_t outputs, std::int32_t inputs,
                         std::int32_t patterns);

} // namespace talverwick
