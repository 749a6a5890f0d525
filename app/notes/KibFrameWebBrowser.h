#pragma once

// The message viewer: one micro-blog message as a small page laid out by
// the message and retweet templates. Status texts and names come from
// services and other users: each value is escaped for its place, links and
// pictures are web addresses only (or a picture file of the page's folder).

#include "JovNoteRecords.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QTextBrowser;

// The text with every "[JebName]" of the values replaced in one pass: a
// value holding a placeholder's name stays as it is.
[[nodiscard]] QString KibFillTemplate(const QString& text, const QHash<QString, QString>& values);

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

    // Where the senders' pictures are written for the page.
    void SetFolder(const QString& folder);
    // The page of one message and the message's fragment inside it.
    [[nodiscard]] static QString MessagePage(const TVeyMicroBlogPostRec& post,
                                             const QString& fallbackText = {},
                                             const QString& folder = {});
    [[nodiscard]] static QString MessageFragment(const TVeyMicroBlogPostRec& post,
                                                 const QString& fallbackText,
                                                 const QString& folder);

    std::function<void(bool canCopy)> OnCopyEnabled;

private:
    QTextBrowser* view_ = nullptr;
    QString html_;
    QString folder_;
    bool hasContent_ = false;
};
