#pragma once

#include <QList>
#include <QString>
#include <memory>

class QAbstractItemView;
class QAction;
class QWidget;
class TIniFile;

// Stores and restores the column layouts of a grid's views (the grid itself
// when it is a view, and every view inside it, by object name), in an INI
// file with a layout version (kind 1) or under a registry key (kind 2).
class TJebLibUIcxGrid {
public:
    static constexpr int kStorageIni = 1;
    static constexpr int kStorageRegistry = 2;

    TJebLibUIcxGrid(QWidget* grid, QAction* action, const QString& defaultPath, const QString& path,
                    int storageKind, int version, bool children);
    ~TJebLibUIcxGrid();
    TJebLibUIcxGrid(const TJebLibUIcxGrid&) = delete;
    TJebLibUIcxGrid& operator=(const TJebLibUIcxGrid&) = delete;

    void ClearSorting();

    // The column customization of a view: a list of its columns to show or
    // hide. The action follows the main view's state.
    void SetCustomizing(QAbstractItemView* view, bool on);
    [[nodiscard]] bool Customizing(QAbstractItemView* view) const;
    [[nodiscard]] QList<QAbstractItemView*> Views() const;

private:
    void StoreTo(const QString& registryKey) const;
    void RestoreFrom(const QString& registryKey);
    void StoreToIni() const;
    void RestoreFromIni();
    void CustomizationChanged(QAbstractItemView* view);

    QWidget* grid_;
    QAction* action_;
    QString path_;
    QString defaultPath_;
    int storageKind_;
    int version_;
    bool children_;
    std::unique_ptr<TIniFile> ini_;
    struct TCustomization;
    QList<std::shared_ptr<TCustomization>> customizations_;
};
