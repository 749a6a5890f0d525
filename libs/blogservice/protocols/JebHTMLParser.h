#pragma once

// Walks an HTML page piece by piece and reports tags, element texts and raw
// pieces to callbacks: the scraping engine of the web providers. A caller
// marks the element it wants from the tag callback and receives its text in
// the text callback. Used on one thread at a time; nothing raises.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class THtmlDocument;

// Once per attribute of a tag (position 0 the first, 2 the last of several,
// 1 between); a tag without attributes gives one call with empty name and
// value. End tags come as "/name".
using TJebHTMLTagEvent = std::function<void(
    const QString& tagName, int32_t position, bool& collectRaw, bool& wantText, bool& mark,
    int32_t reserved, QString& attributeValue, const QString& attributeName)>;
// The text of the pending element; a page's title text comes unasked.
using TJebHTMLTextEvent =
    std::function<void(const QString& tagName, const QString& attributeName, int32_t reserved,
                       QString& text, const QString& attributeValue)>;
// Each piece while collecting raw is on: tags as written, others as text.
using TJebHTMLRawEvent = std::function<void(const QString& text)>;

class TJebHTMLParser {
public:
    TJebHTMLParser();
    ~TJebHTMLParser();
    TJebHTMLParser(const TJebHTMLParser&) = delete;
    TJebHTMLParser& operator=(const TJebHTMLParser&) = delete;

    // 1 GB2312, 2 UTF-16 little-endian, 3 UTF-8; other kinds change nothing.
    void SetCharSet(int32_t kind);
    void LoadText(const QString& text);
    void LoadBytes(const QByteArray& bytes);
    void Parse();
    // Keeps the listed tags (start tags with only their href), line breaks
    // for br and the ends of div and p when asked, every text; GetOutput.
    void ExtractText(const QStringList& tagsToKeep, bool lineBreaks);
    [[nodiscard]] QString GetOutput() const { return output_; }
    void SetContinue(bool value) { continue_ = value; }
    void SetOnTag(TJebHTMLTagEvent handler) { onTag_ = std::move(handler); }
    void SetOnText(TJebHTMLTextEvent handler) { onText_ = std::move(handler); }
    void SetOnRaw(TJebHTMLRawEvent handler) { onRaw_ = std::move(handler); }

    [[nodiscard]] bool IsLoaded() const { return loaded_; }
    [[nodiscard]] bool IsParsing() const { return parsing_; }
    // The set that decoded the loaded page (a declared one wins).
    [[nodiscard]] QByteArray ReadCharSet() const;
    // Why the loaded page gives no pieces ("The page is too large to read
    // ..."), empty when it was read.
    [[nodiscard]] const QString& Refusal() const;

private:
    void Walk();
    void LogRefusal() const;

    std::unique_ptr<THtmlDocument> document_;
    QByteArray readerCharSet_ = "GB2312";
    bool charsetDetection_ = true;
    bool loaded_ = false;
    bool parsing_ = false;
    bool continue_ = true;
    QString output_;
    TJebHTMLTagEvent onTag_;
    TJebHTMLTextEvent onText_;
    TJebHTMLRawEvent onRaw_;
};
