/*
 * Builds the shared pieces the pages are made of: fonts with a fallback family, the program title,
 * control-array names, and labels and push buttons that get an object name and an accessible name
 * and are then handed to PlaceInTwips with their design coordinates. The notice label is an
 * ordinary MakeLabel label named "Label3" and centred. PlainCaption removes access-key markers and
 * is also what gives each MakeButton button its accessible name.
 */
#include "page_parts.h"

#include <QLabel>
#include <QPushButton>

#include "authors_notice.h"
#include "product.h"
#include "twips.h"

namespace talverwick {

QString ProgramTitle() {
    return QString::fromUtf8(kProgramTitle);
}

QFont ArialFont(qreal points, bool bold) {
    QFont font(QStringLiteral("Arial"));
    // The family list lets Qt fall back to the second face where the first is not installed; the
    // style hint is the last resort when neither is.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont CourierFont(qreal points, bool bold) {
    QFont font(QStringLiteral("Courier New"));
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    font.setStyleHint(QFont::TypeWriter);
    // Fixed pitch is requested as well, so a fallback chosen by the hint still keeps columns
    // aligned.
    font.setFixedPitch(true);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QString IndexedName(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(index);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                  int width, int height) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    // Plain text keeps any '<' or '&' in the text from being read as rich text or markup.
    label->setTextFormat(Qt::PlainText);
    // The accessible name is the whole label text, unchanged.
    label->setAccessibleName(text);
    PlaceInTwips(label, left, top, width, height);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int width, int height) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(PlainCaption(caption));
    // Without this a focused button could become the default button and be pressed by Enter.
    button->setAutoDefault(false);
    PlaceInTwips(button, left, top, width, height);
    return button;
}

QLabel* MakeNoticeLabel(QWidget* parent, int left, int top, int width, int height) {
    QLabel* label = MakeLabel(parent, "Label3", AuthorsNotice(), left, top, width, height);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QString PlainCaption(const QString& caption) {
    QString plain = caption;
    // Escaped "&&" is parked as \x01 so the next step removes only single markers: "Save &&
    // &Print" becomes "Save \x01 &Print", then "Save \x01 Print", then "Save & Print".
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return plain;
}

} // namespace talverwick
