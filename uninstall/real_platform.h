#pragma once

#include "platform.h"

// The launcher's platform layer on the machine it runs on.
class RealPlatform final : public Platform {
public:
    // applicationFolder: where the launcher lies; systemFolder: where the uninstaller is looked
    // for first. Both in native separators.
    RealPlatform(QString applicationFolder, QString systemFolder);

    QString systemFolder() const override;
    QString applicationFolder() const override;
    // The mounted volumes that can be read as folders.
    QStringList mountPoints() const override;
    bool isRegularFile(const QString& path) const override;
    QString unsafeReason(const QString& path) const override;
    // Runs on a worker thread while the event loop keeps the windows painted; user input waits
    // until the search is over.
    QString searchTree(const QString& root, const QString& fileName,
                       const Acceptance& accept) override;
    // On Windows the program starts minimized, with the quoted command line.
    bool startDetached(const QString& program, const QStringList& arguments) override;

private:
    QString applicationFolder_;
    QString systemFolder_;
};
