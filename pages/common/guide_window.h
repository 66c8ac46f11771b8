// The built-in guide: a window of its own showing the bundled help pages, readable offline.
#pragma once

#include <QTextBrowser>

namespace talverwick {

class GuideWindow final : public QTextBrowser {
    Q_OBJECT
public:
    GuideWindow();

    // The guide in the language the program speaks.
    static QUrl Source();
};

} // namespace talverwick
