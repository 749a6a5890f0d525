#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

class IKibMainWindowModules;
class QListWidget;

// The backstage's "My Recent Entries": the last changed articles, refilled
// each time the pane shows; a click opens the entry (or brings its open
// editor to the front).
class TKibRecentEntriesPane : public QWidget {
public:
    explicit TKibRecentEntriesPane(IKibMainWindowModules& modules, QWidget* parent = nullptr);

    void Refill();
    [[nodiscard]] QListWidget* List() const { return list_; }

    // Opens the article; the article library's editor opening by default.
    std::function<void(int32_t articleId)> OpenEntry;
    // After an entry was opened, so that the backstage can close.
    std::function<void()> OnOpened;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Open(int row);

    IKibMainWindowModules& modules_;
    QListWidget* list_;
};
