#pragma once

// The editing control of the rich-text editor: a QTextEdit that hands keys,
// clicks, drops and the clipboard to its TJovRVEditor and paints the
// editor's inline items.

#include <QTextEdit>

class TJovRVEditor;

class TJovRVEditControl final : public QTextEdit {
public:
    TJovRVEditControl(TJovRVEditor& editor, QWidget* parent);

    void SetShowBookmarks(bool value);
    [[nodiscard]] bool ShowBookmarks() const { return showBookmarks_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    TJovRVEditor& editor_;
    bool showBookmarks_ = false;
};
