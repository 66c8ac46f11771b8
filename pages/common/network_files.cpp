/*
 * Saves and reopens the trained network through TrainerApp. Saving gathers the last run's setup
 * boxes and the generator state as extras and streams the file through a QSaveFile, so the target
 * is replaced only on commit. On success it clears TrainedSinceSaved, which
 * MayDiscardTrainedNetwork checks before asking. Opening reads into the app's state, restores the
 * generator, resets the run flags and setup record, then closes analysis pages and announces the
 * change.
 */
#include "network_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "network_file.h"
#include "product.h"
#include "save_folder.h"
#include "trainer_app.h"

namespace talverwick {
namespace {

class SaveFileSink final : public NetworkFileSink {
public:
    explicit SaveFileSink(QSaveFile& file) : file_(file) {}
    // A short write returns false, which makes SaveTrainedNetworkAt cancel rather than commit.
    bool Write(std::string_view bytes) override {
        return file_.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
    }

private:
    QSaveFile& file_;
};

// The file name the save dialog proposes: the training file's, with ".tvn".
QString ProposedName(const NetworkState& state) {
    const QString training = QString::fromStdString(state.TrainingFileName);
    const QString base = QFileInfo(training).completeBaseName();
    // completeBaseName strips only the last suffix ("a.b.csv" gives "a.b"); an empty training name
    // falls back to "network".
    return (base.isEmpty() ? QStringLiteral("network") : base) +
           QString::fromLatin1(kNetworkFileExtension);
}

void ShowProblem(TrainerApp& app, QWidget* parent, const QString& text) {
    app.Message(parent, {MessageIcon::Exclamation, MessageButtons::Ok, MessageAnswer::Ok,
                         QString::fromLatin1(kProgramTitle), text});
}

} // namespace

std::optional<QString> SaveTrainedNetworkAt(TrainerApp& app, const QString& path) {
    QSaveFile file(path);
    NetworkFileExtras extras;
    // Without a recorded run, default-constructed boxes are written.
    extras.Boxes = app.Setup.LastRunBoxes.value_or(SetupBoxes{});
    extras.GeneratorState = app.Random().StateText();
    bool written = false;
    if (file.open(QIODevice::WriteOnly)) {
        SaveFileSink sink(file);
        written = WriteNetworkFile(app.State(), extras, TALVERWICK_VERSION, sink);
    }
    // A failed open, a failed write and a failed commit all land here. The reason is read before
    // cancelWriting discards the pending output, and QSaveFile leaves any file already at path as
    // it was.
    if (!written || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return QStringLiteral("The network could not be saved to %1: %2")
            .arg(QDir::toNativeSeparators(path), reason);
    }
    // Cleared only after the commit succeeded.
    app.TrainedSinceSaved = false;
    return std::nullopt;
}

bool SaveTrainedNetwork(TrainerApp& app, QWidget* parent) {
    const QString suggested = ProposedSaveFolder() + QChar('/') + ProposedName(app.State());
    const std::optional<QString> path =
        app.World().networkFiles->ChooseFileToSave(parent, suggested);
    if (!path) {
        return false;
    }
    if (const std::optional<QString> problem = SaveTrainedNetworkAt(app, *path)) {
        ShowProblem(app, parent, *problem);
        return false;
    }
    return true;
}

bool MayDiscardTrainedNetwork(TrainerApp& app, QWidget* parent) {
    if (!app.TrainedSinceSaved) {
        return true;
    }
    const MessageAnswer answer = app.Message(
        parent, {MessageIcon::Question, MessageButtons::SaveDontSaveCancel, MessageAnswer::Save,
                 QString::fromLatin1(kProgramTitle), QString::fromLatin1(kSaveFirstQuestion)});
    // Cancel, or any other answer, returns false so the caller stops.
    switch (answer) {
    case MessageAnswer::Save:
        return SaveTrainedNetwork(app, parent);
    case MessageAnswer::DontSave:
        app.TrainedSinceSaved = false; // the student let this training go
        return true;
    default:
        return false;
    }
}

std::optional<QString> OpenSavedNetwork(TrainerApp& app, const QString& path) {
    NetworkFileExtras extras;
    if (const std::optional<ReadError> error =
            ReadNetworkFile(QFile::encodeName(path).toStdString(), app.State(), extras)) {
        return QString::fromStdString(error->Message);
    }
    RestoreGeneratorState(extras, app.Random());
    // NewRunFlag 0 lets the next run continue from the opened network. The seed record is cleared
    // since the generator state now comes from the file.
    app.State().NewRunFlag = 0;
    app.State().RecomputeOnActivate = 0;
    app.Setup.NetworkEvaluated = true;
    app.Setup.LastRunBoxes = extras.Boxes;
    app.Setup.LastRunSeed.reset();
    app.TrainedSinceSaved = false;
    // Pages of the network that was in force are stale; the network view follows the new one.
    app.CloseAnalysisPages();
    app.NoteNetworkChange();
    return std::nullopt;
}

} // namespace talverwick
