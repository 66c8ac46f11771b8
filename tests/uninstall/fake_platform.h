#pragma once

#include "platform.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <stdexcept>

namespace talverwick::uninstall {

// One program the launcher started.
struct StartedProgram {
    QString Program;
    QStringList Arguments;
};

// Test double of the platform layer: a fixed set of files, a mount table, a table of unsafe
// files, canned search finds, and a record of every search and every start. Its fields are
// open to the test, like the fields of a plain struct.
class FakePlatform final : public Platform {
public:
    QString System = QStringLiteral("/fake/system");
    QString Application = QStringLiteral("/fake/app");
    QStringList Mounts{QStringLiteral("/")}; // the mount table
    QSet<QString> Files;                     // paths that exist as regular files
    QHash<QString, QString> Unsafe;          // path -> why it cannot be trusted
    QStringList Found;                       // what every tree search comes upon, in order
    bool SearchFails = false;                // the tree search throws
    bool StartSucceeds = true;               // StartDetached's answer
    QStringList Searches;                    // "root|name" of every tree search
    mutable QStringList Judged;              // every path whose safety was asked
    QList<StartedProgram> Starts;

    QString SystemFolder() const override { return System; }
    QString ApplicationFolder() const override { return Application; }
    QStringList MountPoints() const override { return Mounts; }
    bool IsRegularFile(const QString& path) const override { return Files.contains(path); }

    QString UnsafeReason(const QString& path) const override {
        Judged.append(path);
        return Unsafe.value(path);
    }

    QString SearchTree(const QString& root, const QString& fileName,
                       const Acceptance& accept) override {
        Searches.append(root + QLatin1Char('|') + fileName);
        if (SearchFails) {
            throw std::runtime_error("search failed");
        }
        for (const QString& path : Found) {
            if (!accept || accept(path)) {
                return path;
            }
        }
        return {};
    }

    bool StartDetached(const QString& program, const QStringList& arguments) override {
        Starts.append({program, arguments});
        return StartSucceeds;
    }
};

} // namespace talverwick::uninstall
