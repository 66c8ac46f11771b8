// Small helpers the pages build their controls with.
#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace talverwick {

// The title of messages that have no title of their own ("Talverwick Lite").
QString ProgramTitle();

// Arial (its metric clone where Arial itself is missing) at `points`.
QFont ArialFont(qreal points, bool bold = false);
// A fixed-pitch Courier face at `points` (Courier New or its metric clone Liberation Mono).
QFont CourierFont(qreal points, bool bold = false);

// The objectName of element `index` of a control array: "Check1(3)".
QString IndexedName(const char* name, int index);

// A word-wrapped label named `name` at its design place (twips).
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                  int width, int height);
// A push button named `name` at its design place; its accessible name is `caption` without
// the access-key marker.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int width, int height);
// The author's notice (AuthorsNotice) at the foot of a page.
QLabel* MakeNoticeLabel(QWidget* parent, int left, int top, int width, int height);

// `caption` without its access-key marker ("&Print" -> "Print").
QString PlainCaption(const QString& caption);

} // namespace talverwick
