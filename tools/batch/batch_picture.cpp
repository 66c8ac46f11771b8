/*
 * Checks the picture options of talverwick-batch against the loaded network and, in builds with
 * the picture writer, draws the network to a file without a display. Train calls
 * PictureChoiceFault after loading and before training, so a bad input or unit number is reported
 * as bad input before any run time is spent. WritePictureFile starts from DefaultChoices for the
 * state and lets the command-line picks replace them.
 */
#include "batch_picture.h"

#ifdef TALVERWICK_BATCH_PICTURE
#include <QGuiApplication>

#include <memory>

#include "network_picture.h"
#endif

namespace talverwick {

std::optional<std::string> PictureChoiceFault(const NetworkState& state,
                                              const BatchOptions& options) {
    // With no picture asked for, the other picture options are not checked at all.
    if (options.PicturePath.empty()) {
        return std::nullopt;
    }
    if (options.PictureInputs) {
        // A one-input set fails here even when the pair given is 1 and 1.
        if (state.NumInputs < 2) {
            return "--picture-inputs needs a training file with two inputs or more";
        }
        const auto [x, y] = *options.PictureInputs;
        // With 3 inputs the pair (2, 4) fails because 4 > 3, while (3, 1) passes.
        if (x > state.NumInputs || y > state.NumInputs) {
            return "--picture-inputs names an input the training file does not have (it has " +
                   std::to_string(state.NumInputs) + ")";
        }
    }
    if (options.PictureUnit && *options.PictureUnit > state.NumOutputs) {
        return "--picture-unit names an output unit the training file does not have (it has " +
               std::to_string(state.NumOutputs) + ")";
    }
    return std::nullopt;
}

bool WritePictureFile(const NetworkState& state, const BatchOptions& options, std::ostream& err) {
#ifdef TALVERWICK_BATCH_PICTURE
    // Drawing text needs a GUI application; without one the program makes its own on Qt's
    // offscreen platform, so no display is needed.
    std::unique_ptr<QGuiApplication> application;
    // The application is made only when none exists, and the unique_ptr destroys it when this
    // function returns.
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // These are static because QGuiApplication keeps references to argc and argv, which must
        // stay valid for its whole life.
        static int argc = 1;
        static char name[] = "talverwick-batch";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    PictureChoices choices = DefaultChoices(state);
    if (options.PictureInputs) {
        choices.InputX = options.PictureInputs->first;
        choices.InputY = options.PictureInputs->second;
    }
    if (options.PictureUnit) {
        choices.Unit = *options.PictureUnit;
    }
    // SavePicture gives back a message on failure and nothing on success; fromLocal8Bit reads the
    // command-line path in the local 8-bit encoding.
    const std::optional<QString> failure =
        SavePicture(QString::fromLocal8Bit(options.PicturePath.c_str()), state, choices);
    if (!failure) {
        return true;
    }
    err << "talverwick-batch: " << failure->toStdString() << '\n';
#else
    (void)state;
    err << "talverwick-batch: this build has no picture writer; " << options.PicturePath
        << " was not written\n";
#endif
    return false;
}

} // namespace talverwick
