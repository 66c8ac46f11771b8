#pragma once

#include "public.h"

#include <QObject>
#include <QPointer>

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

    Public& items() { return items_; }
    Platform& platform() { return platform_; }
    MessageBoxes& messages() { return messages_; }

    // The loaded forms; null when a form is not loaded.
    Start* start() const;
    Uninstall* uninstall() const;
    NotFound* notFound() const;

    void run();                  // loads and shows the startup form
    void loadUninstall();        // loads Uninstall, which searches and starts at once
    void loadNotFound();         // loads and shows the browsing page
    void handBackFromNotFound(); // shows Uninstall again, unloads NotFound, runs the second stage
    void unloadStart();
    void unloadUninstall();
    void endProgram(); // unloads every form and emits ended(); nothing runs after it
    bool hasEnded() const { return ended_; }

signals:
    void ended();

private:
    Platform& platform_;
    MessageBoxes& messages_;
    Public items_;
    QPointer<Start> start_;
    QPointer<Uninstall> uninstall_;
    QPointer<NotFound> notFound_;
    bool ended_ = false;
};
