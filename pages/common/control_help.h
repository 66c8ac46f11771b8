// Help where the student looks: each control's tooltip and "What's This?" text (Shift+F1).
#pragma once

#include <QWidget>

#include <span>

namespace talverwick {

// One control's help, by its object name. The text is one or two plain sentences; its first
// sentence is also the tooltip. Texts are marked with QT_TRANSLATE_NOOP("ControlHelp", ...)
// and translated when they are applied.
struct ControlHelp {
    const char* Name;
    const char* Text;
};

// Gives every named control of `page` its tooltip and "What's This?" text, and the controls'
// unnamed inner parts (a spinner's arrows, a list's scroll bars) the same where they have
// none of their own.
void ApplyHelp(QWidget* page, std::span<const ControlHelp> help);

} // namespace talverwick
