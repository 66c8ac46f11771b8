/*
 * A breadth-first search of a folder tree for a file name, built on std::filesystem.
 * FindFileInTree keeps a queue of folders, and ScanFolder lists each one, returning its matching
 * regular files and handing back its subfolders. A subfolder is queued only when it lies on the
 * root's file system and is not on the skipped list. FileSystemOf supplies the device number (the
 * drive on Windows) used for that test.
 */
#include "tree_search.h"

#include <QFile>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

using NativeString = fs::path::string_type;

fs::path ToPath(const QString& text) {
#ifdef _WIN32
    return fs::path(text.toStdWString());
#else
    // Qt's file-name encoding is used so the bytes match what the file system holds.
    return fs::path(QFile::encodeName(text).toStdString());
#endif
}

QString FromPath(const fs::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

// The file system a folder lies on; empty when it cannot be told.
std::optional<NativeString> FileSystemOf(const fs::path& folder) {
#ifdef _WIN32
    return folder.root_name().native(); // the drive
#else
    struct stat status {};
    // lstat, so a link is judged by itself and not by its target.
    if (::lstat(folder.c_str(), &status) != 0) {
        return std::nullopt;
    }
    // The device number as text, so both platforms return the same string type to compare.
    return std::to_string(status.st_dev);
#endif
}

template <class Char> Char FoldAscii(Char c) {
    // Only ASCII a to z are folded; other letters must match exactly.
    return c >= Char('a') && c <= Char('z') ? Char(c - Char('a') + Char('A')) : c;
}

bool SameNameIgnoringCase(const NativeString& a, const NativeString& b) {
    return std::ranges::equal(a, b, [](auto x, auto y) { return FoldAscii(x) == FoldAscii(y); });
}

// Lists one folder: returns its matching files and collects its real subfolders.
std::vector<fs::path> ScanFolder(const fs::path& folder, const NativeString& wanted,
                                 std::vector<fs::path>& subfolders) {
    std::vector<fs::path> matches;
    std::error_code listError;
    fs::directory_iterator entries(folder, fs::directory_options::skip_permission_denied,
                                   listError);
    // A listing error ends this folder only, and what was read before it is kept; a folder that
    // may not be read gives an empty listing.
    for (; !listError && entries != fs::directory_iterator(); entries.increment(listError)) {
        std::error_code typeError;
        // symlink_status does not follow links, so a link to a folder or a file is neither queued
        // nor matched.
        const fs::file_type type = entries->symlink_status(typeError).type();
        const fs::path& path = entries->path();
        if (typeError) {
            continue;
        }
        if (type == fs::file_type::directory) {
            subfolders.push_back(path);
        } else if (type == fs::file_type::regular &&
                   SameNameIgnoringCase(path.filename().native(), wanted)) {
            matches.push_back(path);
        }
    }
    // Matches in one folder are tried in a fixed order; names that differ only in case sort by
    // their bytes, upper case first.
    std::ranges::sort(matches);
    return matches;
}

} // namespace

TreeSearchLimits DriveSearchLimits() {
    return {{QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"),
             QStringLiteral("/run")}};
}

QString FindFileInTree(const QString& root, const QString& fileName, const TreeSearchLimits& limits,
                       const std::function<bool(const QString&)>& accept) {
    const fs::path rootPath = ToPath(root);
    const NativeString wanted = ToPath(fileName).native();
    const std::optional<NativeString> rootFileSystem = FileSystemOf(rootPath);
    // An unknown root file system or an empty name ends the search at once, with no match.
    if (!rootFileSystem || wanted.empty()) {
        return {};
    }
    std::set<NativeString> skipped;
    for (const QString& folder : limits.skippedFolders) {
        // A subfolder is skipped only when its path is spelled exactly as listed, e.g. "/proc"
        // found under root "/".
        skipped.insert(ToPath(folder).native());
    }
    // The queue gives level order: with /a/X and /b/c/X under "/", /a/X is found while /b/c is
    // still waiting.
    std::deque<fs::path> pending{rootPath};
    while (!pending.empty()) {
        const fs::path folder = std::move(pending.front());
        pending.pop_front();
        std::vector<fs::path> subfolders;
        for (const fs::path& match : ScanFolder(folder, wanted, subfolders)) {
            const QString found = FromPath(match);
            // A refused match does not end the search; the next match in this folder is tried,
            // then those of later folders.
            if (!accept || accept(found)) {
                return found;
            }
        }
        std::ranges::sort(subfolders);
        for (fs::path& subfolder : subfolders) {
            if (!skipped.contains(subfolder.native()) &&
                FileSystemOf(subfolder) == rootFileSystem) {
                pending.push_back(std::move(subfolder));
            }
        }
    }
    return {};
}
