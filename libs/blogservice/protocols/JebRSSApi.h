#pragma once

// Reads one RSS feed (a blog's comment or post feed) into one result record.

#include "JebIndyClient.h"
#include "JebRSSApiIntf.h"

class TJebRSSParser;

class TJebRSSApi : public TJebIndyClientOf<IJebRSSApi> {
public:
    TJebRSSApi() : TJebIndyClientOf<IJebRSSApi>(4) {}

    void ReadFeed(TJebRSSCommentInfoRec request, TJebRSSCommentsResultRec& result) override;

    // Fills the result from a loaded document; raises when it is no RSS.
    static void ReadDocument(const TJebRSSParser& parser, TJebRSSCommentsResultRec& result);
};
