#pragma once

#include <QString>
#include <QStringList>

// Everything the launcher asks of the machine it runs on. One real implementation
// (RealPlatform) and one test double.
class Platform {
public:
    virtual ~Platform() = default;

    // The folder where the setup toolkit keeps its uninstaller (the Windows directory on
    // Windows, a folder fixed when the launcher is built elsewhere), in native separators.
    virtual QString systemFolder() const = 0;

    // The folder the launcher itself lies in, in native separators.
    virtual QString applicationFolder() const = 0;

    // Whether a regular file (or a link to one) exists at exactly this path; no wildcards.
    virtual bool isRegularFile(const QString& path) const = 0;

    // Searches the folder tree below root for a file of this name and returns its full path,
    // or empty text when there is none. May throw when the search itself fails.
    virtual QString searchTree(const QString& root, const QString& fileName) = 0;

    // Starts program with these arguments, each passed on as one argument and never through a
    // shell, without waiting for it. Returns false when the program could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};
