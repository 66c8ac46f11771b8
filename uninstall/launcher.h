#pragma once

#include "public.h"

#include <QObject>
#include <QPointer>

namespace talverwick::uninstall {

class MessageBoxes;
class NotFound;
class Platform;
class Start;
class Uninstall;

// The launcher as a whole: owns the program-wide items and the one instance of each form, loads
// and unloads the forms, and ends the program.
class Launcher : public QObject {
    Q_OBJECT

public:
    Launcher(Platform& platform, MessageBoxes& messages);
    ~Launcher() override;

    Public& Items() { return items_; }
    Platform& PlatformLayer() { return platform_; }
    MessageBoxes& Messages() { return messages_; }

    // The loaded forms; null when a form is not loaded.
    Start* StartForm() const;
    Uninstall* UninstallForm() const;
    NotFound* NotFoundForm() const;

    void Run();                  // loads and shows the startup form
    void LoadUninstall();        // loads Uninstall, which searches and starts at once
    void LoadNotFound();         // loads and shows the browsing page
    void HandBackFromNotFound(); // shows Uninstall again, unloads NotFound, runs the second stage
    void UnloadStart();
    void UnloadUninstall();
    void EndProgram(); // unloads every form and emits Ended(); nothing runs after it
    bool HasEnded() const { return ended_; }

signals:
    void Ended();

private:
    Platform& platform_;
    MessageBoxes& messages_;
    Public items_;
    QPointer<Start> start_;
    QPointer<Uninstall> uninstall_;
    QPointer<NotFound> notFound_;
    bool ended_ = false;
};

} // namespace talverwick::uninstall
