#pragma once

#include "JebDownloadIntf.h"
#include "VeyHTMLParserIntf.h"

#include <QByteArray>

#include <atomic>
#include <mutex>

// The wanted attribute of the first start tag named element whose attribute
// has the value, names and value without regard to case; empty when none.
[[nodiscard]] QString FindTagAttribute(const QString& page, const TVeyHtmlParserInfoRec& info);

// Fetches the page through Brackel's page downloader (bound per query, so
// the parser works wherever Brackel is loaded) and reads it with the
// platform's HTML tokenizer.
class TDunmereHTMLParser : public TInterfacedObjectOf<IVeyHTMLParser> {
public:
    void FindElementAttribute(const TVeyHtmlParserInfoRec& Info, TVeyExecutionStatusRec& Status,
                              QString& Text) override;
    void FindMetaContent(const TVeyHtmlParserInfoRec& Info, TVeyExecutionStatusRec& Status,
                         QString& Text) override;
    bool Cancel() override;
    void DiscoverPingURLs(const QString& URL, TVeyExecutionStatusRec& Status, QString& PingBackURL,
                          QString& TrackBackURL) override;
    void FindRelLink(const QString& Page, const QString& ElementName, const QString& Rel,
                     QString& Href) override;

    // The trackback address after the "trackback:ping=" marker of a page.
    [[nodiscard]] static QString TrackBackMarkerURL(const QString& page);

private:
    void Find(const TVeyHtmlParserInfoRec& Info, TVeyExecutionStatusRec& Status, QString& Text);
    // pingbackHeader: when given, the answer's "X-Pingback".
    bool Fetch(const QString& url, QByteArray& page, TVeyExecutionStatusRec& Status,
               QString* pingbackHeader = nullptr);

    std::mutex lock_;
    IPtr<IJebDownloadSourceCode> downloader_;  // of the query under way
    std::atomic<bool> cancelled_{false};
};
