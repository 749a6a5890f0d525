#pragma once

// The EastMoney, Alibaba and RenRen sites: their edit forms are read through
// the latch of the form attributes, which each start tag clears.

#include "VeySiteParser.h"

class TKibEastMoneySite : public TVeySiteParser {
protected:
    // A post of a list page, known by its id and address alone (no date).
    void AddListedPost(const QString& id, const QString& link, uint8_t status) {
        TVeyCBAPostInfoRec post;
        post.PostId = id;
        post.Link = link;
        post.PostStatus = status;
        post.DateCreated = 0;
        posts_.append(post);
    }
    // Puts the parse mode back as it was when it leaves scope.
    struct TParseModeKept {
        uint8_t& Mode;
        uint8_t Kept;
        ~TParseModeKept() { Mode = Kept; }
    };

    TVeyFormTagLatch latch_;
};
