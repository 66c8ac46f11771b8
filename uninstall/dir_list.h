#pragma once

#include <QTreeWidget>

namespace talverwick::uninstall {

// A folder list: the current folder with its ancestors above it and its subfolders below it.
// Double-click or Enter on a folder opens it.
class DirList : public QTreeWidget {
    Q_OBJECT

public:
    explicit DirList(QWidget* parent = nullptr);

    QString Path() const { return path_; }
    // Opens folder; emits PathChanged() when it differs from the current one.
    void SetPath(const QString& folder);

signals:
    void PathChanged(const QString& path);

protected:
    // Every level is always open, so no expand or collapse marks are drawn.
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

private:
    void Fill();
    QTreeWidgetItem* AddFolder(QTreeWidgetItem* parent, const QString& folder, bool open);
    void OpenItem(QTreeWidgetItem* item);

    QString path_;
};

} // namespace talverwick::uninstall
