// A printed document of text lines, each in its own font. Tabs stand every eight characters;
// a line wider than the page continues on the next line, and the text on further pages.
#pragma once

#include <QFont>
#include <QString>

#include <vector>

#include "print_seams.h"

namespace talverwick {

class TextPrintDocument final : public PrintDocument {
public:
    struct Line {
        QString text;
        QFont font;
    };
    TextPrintDocument(QString title, std::vector<Line> lines);

    QString Title() const override { return title_; }
    // The lines joined with CR LF, tabs as written.
    QString Text() const override;
    int Paint(QPainter& painter, QPagedPaintDevice& device) const override;

    // `text` with each TAB replaced by blanks up to the next multiple of eight characters.
    static QString ExpandTabs(const QString& text);

private:
    QString title_;
    std::vector<Line> lines_;
};

} // namespace talverwick
