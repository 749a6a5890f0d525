/*
 * Fetches a feed and copies its fields into a result record. ReadFeed downloads and parses the
 * text, and ReadDocument picks the reader by the kind the parser reports. What is raised on the
 * way ends in Guarded as the client's status, so a caller looks there for failure. The raw
 * response is stored before parsing and remains when parsing fails.
 */
#include "JebRSSApi.h"

#include "JebRSSParser.h"

namespace {

void ReadRSS20(const TJebRSS20Parser& channel, TJebRSSCommentsResultRec& result) {
    result.Title = channel.Title()->GetValue();
    result.Description = channel.Description()->GetValue();
    result.Link = channel.Link()->GetValue();
    result.Date = ParseRSSDate(channel.PubDate()->GetValue());
    result.Generator = channel.Generator()->GetValue();
    result.Language = channel.Language()->GetValue();
    const QString ttl = channel.TTL()->GetValue();
    // Without a "ttl" text the field keeps its value. " 60 " gives 60, while "1h" raises and ends
    // the reading, with the fields set so far left in the result.
    if (!ttl.isEmpty()) {
        bool ok = false;
        result.TimeToLive = ttl.trimmed().toInt(&ok, 10);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(ttl));
    }
    result.Copyright = channel.Copyright()->GetValue();
    const TJebRSSCategories categories = channel.Categories();
    // The record holds one category, so the first wins; front() must not be called on an empty
    // list.
    if (!categories.empty())
        result.Category = categories.front()->GetValue();
    result.Guid = channel.Guid()->GetValue();
    const auto image = channel.Image();
    result.Image = {image->Title(), image->Link(), image->URL(), image->Description()};
    for (const auto& item : channel.GetItems()) {
        TJebRSSCommentParamRec param;
        param.Title = item->Title()->GetValue();
        param.Description = item->Description()->GetValue();
        param.Link = item->Link()->GetValue();
        param.Author = item->Author()->GetValue();
        param.Date = ParseRSSDate(item->PubDate()->GetValue());
        const TJebRSSCategories itemCategories = item->Categories();
        if (!itemCategories.empty())
            param.Category = itemCategories.front()->GetValue();
        param.Guid = item->Guid()->GetValue();
        // Entries are appended, so any the record already holds stay in front.
        result.Items << param;
    }
}

void ReadRSS10(const TJebRSS10Parser& root, TJebRSSCommentsResultRec& result) {
    result.Title = root.Title()->GetValue();
    result.Description = root.Description()->GetValue();
    result.Link = root.Link()->GetValue();
    // No date is read from the document in this reader; feed and entries carry the time of
    // reading.
    result.Date = Now();
    const auto image = root.Image();
    result.Image.Title = image->Title();
    result.Image.URL = image->URL();
    result.Image.Link = image->Link();
    for (const auto& item : root.GetItems()) {
        TJebRSSCommentParamRec param;
        param.Title = item->Title()->GetValue();
        param.Description = item->Description()->GetValue();
        param.Link = item->Link()->GetValue();
        param.Date = Now();
        result.Items << param;
    }
}

}  // namespace

void TJebRSSApi::ReadDocument(const TJebRSSParser& parser, TJebRSSCommentsResultRec& result) {
    if (parser.GetKind() == TJebRSSParser::KindRSS10) {
        ReadRSS10(*parser.GetRSS10(), result);
        return;
    }
    const TJebRSS20Parser* channel = parser.GetRSS20();
    // Raised before ReadRSS20 dereferences the pointer, so a document without a channel is an
    // error and not an empty feed.
    if (!channel || !channel->HasNode())
        throw Exception(QStringLiteral("The answer is no RSS feed: it has no channel"),
                        QStringLiteral("EJebServerError"));
    ReadRSS20(*channel, result);
}

void TJebRSSApi::ReadFeed(TJebRSSCommentInfoRec request, TJebRSSCommentsResultRec& result) {
    ResetStatus();
    TraceRequest(request.FeedURL);
    Guarded([&] {
        caller_.SetURL(request.FeedURL);
        caller_.GetText(result.RawResponse);
        TraceResponse(QString::fromUtf8(result.RawResponse));
        // Catches a Cancel that came during the download, before parsing starts, so no feed fields
        // or entries are filled in.
        if (IsCancelled())
            throw Exception(QStringLiteral("Operation aborted"), QStringLiteral("EJebAborted"));
        TJebRSSParser parser;
        parser.LoadFromString(DecodeText(result.RawResponse, GetEncoding()));
        ReadDocument(parser, result);
    });
}
