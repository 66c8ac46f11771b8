// The example training files installed with the trainer.
#pragma once

#include <QString>

namespace talverwick {

// The examples folder of a trainer installed in `programFolder` (its folder of programs,
// such as /usr/bin): the installed layout puts it at a fixed place relative to that folder,
// so a staged or moved installation finds its own. Empty text when the folder is absent.
QString InstalledExamplesFolder(const QString& programFolder);

} // namespace talverwick
