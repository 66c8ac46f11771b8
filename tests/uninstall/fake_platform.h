#pragma once

#include "platform.h"

#include <QList>
#include <QSet>
#include <stdexcept>

// Test double of the platform layer: a fixed set of files, a canned search result, and a record
// of every search and every start.
class FakePlatform final : public Platform {
public:
    struct Started {
        QString program;
        QStringList arguments;
    };

    QString system = QStringLiteral("/fake/system");
    QString application = QStringLiteral("/fake/app");
    QSet<QString> files;       // paths that exist as regular files
    QString searchResult;      // what every tree search returns
    bool searchFails = false;  // the tree search throws
    bool startSucceeds = true; // startDetached's answer
    QStringList searches;      // "root|name" of every tree search
    QList<Started> starts;

    QString systemFolder() const override { return system; }
    QString applicationFolder() const override { return application; }
    bool isRegularFile(const QString& path) const override { return files.contains(path); }

    QString searchTree(const QString& root, const QString& fileName) override {
        searches.append(root + QLatin1Char('|') + fileName);
        if (searchFails) {
            throw std::runtime_error("search failed");
        }
        return searchResult;
    }

    bool startDetached(const QString& program, const QStringList& arguments) override {
        starts.append({program, arguments});
        return startSucceeds;
    }
};
