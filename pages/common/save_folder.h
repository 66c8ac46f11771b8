// Where the program proposes to save a file the user asks for (a results report, a PDF).
#pragma once

#include <QString>

namespace talverwick {

// The process's current folder when the user may write into it, otherwise the user's home
// folder (the installed examples, for instance, are read-only).
QString ProposedSaveFolder();

} // namespace talverwick
