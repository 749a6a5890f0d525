#pragma once

// The message viewer: one micro-blog message as a small page. Status texts
// come from services and other users, so they are shown as text, never as
// markup.

#include "JovNoteRecords.h"

#include <QWidget>
#include <functional>

class QTextBrowser;

class TframWebBrowser : public QWidget {
public:
    explicit TframWebBrowser(QWidget* parent = nullptr);

    // Shows the message; an empty text shows the fallback in its place.
    void ShowMessage(const TVeyMicroBlogPostRec& post, const QString& fallbackText = {});
    void Clear();
    // From the first shown message on, for the life of the frame.
    [[nodiscard]] bool HasContent() const { return hasContent_; }
    [[nodiscard]] bool CanCopy() const;
    [[nodiscard]] bool HasFocus() const;
    void CopySelection();
    void SelectAll();
    [[nodiscard]] QString Html() const { return html_; }
    [[nodiscard]] QTextBrowser* Browser() const { return view_; }

    // The page of one message; every text of it escaped.
    [[nodiscard]] static QString MessagePage(const TVeyMicroBlogPostRec& post,
                                             const QString& fallbackText = {});

    std::function<void(bool canCopy)> OnCopyEnabled;

private:
    QTextBrowser* view_ = nullptr;
    QString html_;
    bool hasContent_ = false;
};
