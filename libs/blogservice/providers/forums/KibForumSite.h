#pragma once

// What the providers of the forum and site engines share: pages read in the
// site's own encoding, a refusal that ends the flow it stops, and progress
// that always shows its start and its end.

#include "VeySiteParser.h"

class TKibForumSite : public TVeySiteParser {
public:
    static constexpr uint8_t CodeServerAnswer = 98;
    static constexpr uint8_t EncodingUTF8 = 3;
    static constexpr uint8_t EncodingGBK = 4;

    [[nodiscard]] uint8_t PageEncoding() const { return pageEncoding_; }

protected:
    bool Login(const TVeyCBACustomHostInfoRec& host) override = 0;
    // Signed in for a post of the blog, the host kept for what follows.
    bool EnterBlog(const TVeyCBACustomHostInfoRec& host, const QString& blogId);
    // The same for a new or changed post, dated as it asks (now when it
    // names no date).
    bool EnterBlog(const TVeyCBACustomHostInfoRec& host, const QString& blogId, TDateTime asked,
                   TDateTime& published) {
        if (!EnterBlog(host, blogId))
            return false;
        published = DateOrNow(asked);
        return true;
    }
    // Opens a file to upload; false, with the stream failure set, when it
    // cannot be read.
    bool OpenUpload(QFile& file);
    [[nodiscard]] QString DecodePage(const QByteArray& bytes) const;
    // The site's answer as the failure; false, for the flow to end with.
    bool Fail(const QString& message);
    void ReportProgress(int32_t percent);
    // The recent list's first page, then the pages up to the count the list
    // names, each parsed as it comes; stops once full() holds or a page
    // cannot be read.
    void ReadRecentPages(const std::function<QString(int number)>& page,
                         const std::function<bool()>& full);
    // True once the list holds count posts, cut to that many.
    bool TrimRecent(int32_t count);

    uint8_t pageEncoding_ = EncodingUTF8;
    TVeyCBAGetRecentPostsResultRec recent_;
};
