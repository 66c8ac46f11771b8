/*
 * Creates and fills the rows that describe a training file. CreateFileInformation makes a bold
 * heading and four caption-and-box pairs, all hidden, and stores them in the caller's arrays.
 * ShowFileInformation needs those arrays already filled; it writes the name and three counts into
 * the boxes and then shows every row.
 */
#include "file_information.h"

#include <QLabel>
#include <QLineEdit>

#include "page_parts.h"
#include "twips.h"

namespace talverwick {

namespace {
const char* const kCaptions[4] = {
    "File Name:", "# of Output Units:", "# of Input Units:", "# of Patterns:"};
constexpr int kRowSpacing = 480;
} // namespace

void CreateFileInformation(QWidget* page, const QString& heading,
                           const FileInformationPlaces& places, FileInformationLabels& labels,
                           FileInformationBoxes& boxes) {
    // The heading is labels[0]; the captions go into labels[1] to [4], so caption k+1 stands
    // beside box k.
    labels[0] = new QLabel(heading, page);
    labels[0]->setObjectName(IndexedName("Label8", 0));
    QFont bold = labels[0]->font();
    bold.setBold(true);
    labels[0]->setFont(bold);
    PlaceInTwips(labels[0], places.Left, places.HeadingTop, places.HeadingWidth, places.RowHeight);
    labels[0]->hide();
    // kCaptions has one entry per box, so the box count bounds the loop.
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        // Example: a FirstRowTop of 1200 puts the rows at 1200, 1680, 2160 and 2640 twips.
        const int top = places.FirstRowTop + static_cast<int>(k) * kRowSpacing;
        const QString caption = QString::fromLatin1(kCaptions[k]);
        auto* label = new QLabel(caption, page);
        label->setObjectName(IndexedName("Label8", static_cast<int>(k) + 1));
        PlaceInTwips(label, places.Left, top, places.CaptionWidth, places.RowHeight);
        auto* box = new QLineEdit(page);
        box->setObjectName(IndexedName("OutputText", static_cast<int>(k)));
        // chopped(1) drops the last character, so "File Name:" gives "File Name".
        box->setAccessibleName(caption.chopped(1)); // without the colon
        box->setReadOnly(true);
        PlaceInTwips(box, places.BoxLeft, top, places.BoxWidth, places.RowHeight);
        label->setBuddy(box);
        label->hide();
        box->hide();
        labels[k + 1] = label;
        boxes[k] = box;
    }
}

void ShowFileInformation(const FileInformationLabels& labels, const FileInformationBoxes& boxes,
                         const QString& name, std::int32_t outputs, std::int32_t inputs,
                         std::int32_t patterns) {
    boxes[0]->setText(name);
    boxes[1]->setText(QString::number(outputs));
    boxes[2]->setText(QString::number(inputs));
    boxes[3]->setText(QString::number(patterns));
    for (QLabel* label : labels) {
        label->show();
    }
    for (QLineEdit* box : boxes) {
        // The cursor goes to the start, so a long file name shows its beginning rather than its
        // end.
        box->setCursorPosition(0);
        box->show();
    }
}

} // namespace talverwick
