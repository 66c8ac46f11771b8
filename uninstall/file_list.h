#pragma once

#include <QListWidget>

// A list of the files in one folder whose names match a pattern, letter case not counting.
class FileList : public QListWidget {
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    QString path() const { return path_; }
    void setPath(const QString& folder);
    void setPattern(const QString& pattern);
    QString fileName() const; // the selected entry, or empty text

private:
    void refresh();

    QString path_;
    QString pattern_ = QStringLiteral("*");
};
