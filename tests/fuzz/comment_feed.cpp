// A blog's comment feed as the comment readers take it: the first byte
// picks Atom (the comments of a blog, of a post, one comment) or RSS and
// the reply's encoding; the rest is the reply body.
#include "FuzzInput.h"
#include "JebAtompubApi.h"
#include "JebRSSApi.h"
#include "JebRSSParser.h"
#include "VeyGeneral.h"

#include <exception>

namespace {

void ReadAtomComments(const QString& text, bool oneEntry) {
    TJebAtompubXML xml;
    xml.LoadFromString(text);
    QList<TVeyAtomCommentInfoRec> comments;
    if (oneEntry) {
        if (const TJebAtomEntry* entry = xml.GetEntry()) {
            TVeyAtomCommentInfoRec comment;
            TJebAtompubApi::ReadComment(*entry, comment);
        }
        return;
    }
    const TJebAtomFeed* feed = xml.GetFeed();
    if (!feed)
        return;
    for (const auto& link : feed->GetLinks())
        (void)link->Rel();
    for (const auto& entry : feed->GetEntries()) {
        TVeyAtomCommentInfoRec comment;
        TJebAtompubApi::ReadComment(*entry, comment);
        comments << comment;
    }
}

void ReadRSSComments(const QString& text) {
    TJebRSSParser parser;
    parser.LoadFromString(text);
    TJebRSSCommentsResultRec result;
    TJebRSSApi::ReadDocument(parser, result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t pick = data[0];
    const QString text = TVeyGeneral::DecodeText(FuzzBytes(data + 1, size - 1), (pick >> 2) % 3);
    try {
        switch (pick % 3) {
            case 0:
                ReadAtomComments(text, false);
                break;
            case 1:
                ReadAtomComments(text, true);
                break;
            default:
                ReadRSSComments(text);
                break;
        }
    } catch (const std::exception&) {
        // Malformed XML, no feed, a date or number of no meaning: the reader's
        // status says so.
    }
    return 0;
}
