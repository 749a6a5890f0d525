#pragma once

// Loads an RSS document and makes the view of its dialect: RSS 1.0 when the
// root is "rdf:RDF", RSS 0.9x/2.0 for every other root.

#include "DateTime.h"
#include "JebRSS10Types.h"
#include "JebRSS20Types.h"

#include <QByteArray>
#include <mutex>

// Every RSS document of the process is parsed under this lock.
[[nodiscard]] std::mutex& RSSParseLock();

class TJebRSSParser {
public:
    enum : uint8_t { KindRSS10 = 0, KindRSS20 = 1 };

    TJebRSSParser();
    ~TJebRSSParser();
    TJebRSSParser(const TJebRSSParser&) = delete;
    TJebRSSParser& operator=(const TJebRSSParser&) = delete;

    void Clear();
    // Raises on malformed XML.
    void LoadFromString(const QString& text);
    void LoadFromUtf8(const QByteArray& text);
    void DetectVersion();

    [[nodiscard]] TJebRSS10Parser* GetRSS10() const { return rss10_.get(); }
    [[nodiscard]] TJebRSS20Parser* GetRSS20() const { return rss20_.get(); }
    [[nodiscard]] uint8_t GetKind() const { return kind_; }

private:
    pugi::xml_document document_;
    uint8_t kind_ = KindRSS20;
    std::unique_ptr<TJebRSS10Parser> rss10_;
    std::unique_ptr<TJebRSS20Parser> rss20_;
};

// The date part of an RSS date text (RFC 822 and the common numeric forms);
// raises EConvertError when the numbers make no valid date.
[[nodiscard]] TDateTime ParseRSSDate(const QString& text);
