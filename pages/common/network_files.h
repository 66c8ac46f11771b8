// Saving the trained network to a network file (.tvn) and opening one again, as the pages do
// it: through the file-chooser and message seams, with an atomic write.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace talverwick {

class TrainerApp;

// The text of the question asked before unsaved training would be lost.
inline constexpr const char* kSaveFirstQuestion = "Save the trained network first?";

// Asks where to save the trained network (starting in ProposedSaveFolder(), named after the
// training file) and saves it atomically. A failure names the path and the reason and keeps
// any earlier file. Returns true when the network was saved.
bool SaveTrainedNetwork(TrainerApp& app, QWidget* parent);

// Saves the trained network at `path` without asking; the message when it cannot.
std::optional<QString> SaveTrainedNetworkAt(TrainerApp& app, const QString& path);

// Before the program ends or a new problem replaces the network: when it has been trained
// since it was last saved or opened, asks "Save the trained network first?" (Save, Don't Save,
// Cancel). Returns true when the caller may go on: nothing to ask, saved, or Don't Save.
bool MayDiscardTrainedNetwork(TrainerApp& app, QWidget* parent);

// Opens the network file at `path` into the application: the training set, network,
// settings, run state and generator come back, and the setup page's record holds the box
// texts, so the setup page shows the network as it was saved (NewRunFlag 0: its runs go on
// from it). A refused file leaves everything as it was; the returned text is the reader's
// message, naming the file, the line and what is wrong.
std::optional<QString> OpenSavedNetwork(TrainerApp& app, const QString& path);

} // namespace talverwick
