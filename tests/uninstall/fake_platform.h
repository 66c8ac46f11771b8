#pragma once

#include "platform.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <stdexcept>

// Test double of the platform layer: a fixed set of files, a mount table, a table of unsafe
// files, canned search finds, and a record of every search and every start.
class FakePlatform final : public Platform {
public:
    struct Started {
        QString program;
        QStringList arguments;
    };

    QString system = QStringLiteral("/fake/system");
    QString application = QStringLiteral("/fake/app");
    QStringList mounts{QStringLiteral("/")}; // the mount table
    QSet<QString> files;                     // paths that exist as regular files
    QHash<QString, QString> unsafe;          // path -> why it cannot be trusted
    QStringList found;                       // what every tree search comes upon, in order
    bool searchFails = false;                // the tree search throws
    bool startSucceeds = true;               // startDetached's answer
    QStringList searches;                    // "root|name" of every tree search
    mutable QStringList judged;              // every path whose safety was asked
    QList<Started> starts;

    QString systemFolder() const override { return system; }
    QString applicationFolder() const override { return application; }
    QStringList mountPoints() const override { return mounts; }
    bool isRegularFile(const QString& path) const override { return files.contains(path); }

    QString unsafeReason(const QString& path) const override {
        judged.append(path);
        return unsafe.value(path);
    }

    QString searchTree(const QString& root, const QString& fileName,
                       const Acceptance& accept) override {
        searches.append(root + QLatin1Char('|') + fileName);
        if (searchFails) {
            throw std::runtime_error("search failed");
        }
        for (const QString& path : found) {
            if (!accept || accept(path)) {
                return path;
            }
        }
        return {};
    }

    bool startDetached(const QString& program, const QStringList& arguments) override {
        starts.append({program, arguments});
        return startSucceeds;
    }
};
