#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Everything the launcher asks of the machine it runs on. One real implementation
// (RealPlatform) and one test double.
class Platform {
public:
    // Decides whether a file the search came upon is taken; the search goes on when it is not.
    using Acceptance = std::function<bool(const QString& path)>;

    virtual ~Platform() = default;

    // The folder where the setup toolkit keeps its uninstaller (the Windows directory on
    // Windows, a folder fixed when the launcher is built elsewhere), in native separators.
    virtual QString systemFolder() const = 0;

    // The folder the launcher itself lies in, in native separators.
    virtual QString applicationFolder() const = 0;

    // The root folders of the mounted file systems as the mount table lists them. The list may
    // miss the root folder (in a chroot and in many containers) or be empty.
    virtual QStringList mountPoints() const = 0;

    // Whether a regular file (or a link to one) exists at exactly this path; no wildcards.
    virtual bool isRegularFile(const QString& path) const = 0;

    // Why the file at path may not be started with the launcher's rights: someone other than the
    // superuser and the launcher's user owns it or a folder above it, or can write to one of
    // them. Empty text when the file can be trusted.
    virtual QString unsafeReason(const QString& path) const = 0;

    // Searches the folder tree below root for files of this name, nearest the root first, and
    // returns the full path of the first one that accept takes, or empty text when there is
    // none. accept may be called on another thread. May throw when the search itself fails.
    virtual QString searchTree(const QString& root, const QString& fileName,
                               const Acceptance& accept) = 0;

    // Starts program with these arguments, each passed on as one argument and never through a
    // shell, without waiting for it. Returns false when the program could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};
