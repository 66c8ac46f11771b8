#pragma once

#include <QTreeWidget>

// A folder list in the manner of a classic directory list box: the current folder with its
// ancestors above it and its subfolders below it. Double-click or Enter on a folder opens it.
class DirList : public QTreeWidget {
    Q_OBJECT

public:
    explicit DirList(QWidget* parent = nullptr);

    QString path() const { return path_; }
    // Opens folder; emits changed() when it differs from the current one.
    void setPath(const QString& folder);

signals:
    void changed(const QString& path);

protected:
    // Every level is always open, so no expand or collapse marks are drawn.
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

private:
    void fill();
    QTreeWidgetItem* addFolder(QTreeWidgetItem* parent, const QString& folder, bool open);
    void openItem(QTreeWidgetItem* item);

    QString path_;
};
