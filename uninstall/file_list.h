#pragma once

#include <QListWidget>

namespace talverwick::uninstall {

// A list of the files in one folder whose names match a pattern, letter case not counting.
class FileList : public QListWidget {
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    QString Path() const { return path_; }
    void SetPath(const QString& folder);
    void SetPattern(const QString& pattern);
    QString FileName() const; // the selected entry, or empty text

private:
    void Refresh();

    QString path_;
    QString pattern_ = QStringLiteral("*");
};

} // namespace talverwick::uninstall
