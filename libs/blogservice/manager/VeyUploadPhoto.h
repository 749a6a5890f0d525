#pragma once

#include "VeyBlogTaskIntf.h"
#include "VeyBlogUploadQueue.h"

#include <functional>

// The continuation of one publish step whose pictures are being uploaded.
struct TKibPostUploadPhotoCompleteRec {
    uint8_t LeadingByte = 0;
    uint8_t PhotosDone = 0;
    QString Text;
    TVeyTaskActionRec Header;
    TVeyTaskBlogInfoRec Blog;
    TVeyPostPropertyRec Property;
    TKibPostArticleRec Post;
    TKibBlogSignatureRec Signature;
    uint8_t HasSignature = 0;
};

// The continuation of one article published to several blogs. Coming in
// it lists every blog; going out it holds the one blog whose result came
// last.
struct TVeyUploadPhotoCompleteRec {
    TVeyIntegerArray BlogIDs;
    TVeyTaskActionRec Header;
    QList<TVeyTaskBlogInfoRec> Blogs;
    QList<TVeyPostPropertyRec> Properties;  // one per blog
    TVeyArticleRec Article;
    TKibBlogSignatureRec Signature;
    uint8_t LeadingByte = 0;
    uint8_t LastResult = 0;  // 1: the last blog's result
    QString Text;
};

// Waits for the upload results of one publish step (one article, one job,
// one blog or several) and merges them into the step's pictures.
class TVeyUploadPhoto {
public:
    using TSinglePostEvent = std::function<void(TKibPostUploadPhotoCompleteRec& record)>;
    using TArticleEvent = std::function<void(TVeyUploadPhotoCompleteRec& record)>;

    void InitSinglePost(const TKibPostUploadPhotoCompleteRec& record);
    // One result is expected per blog of the record; the caller sets the
    // pending count to their number.
    void InitArticle(const TVeyUploadPhotoCompleteRec& record);
    void SetOnArticleUploaded(TArticleEvent handler) { onArticle_ = std::move(handler); }
    [[nodiscard]] int32_t GetPhotoCount() const { return photoCount_; }
    void SetArticleId(int32_t id) { articleID_ = id; }
    [[nodiscard]] int32_t GetArticleId() const { return articleID_; }
    [[nodiscard]] int32_t GetPendingCount() const { return pending_; }
    [[nodiscard]] bool Matches(int32_t referenceID, int32_t blogID) const {
        return single_.Header.ReferenceID == referenceID && single_.Blog.BlogID == blogID;
    }
    void SetPendingCount(int32_t count) { pending_ = count; }
    void SetOnSinglePostUploaded(TSinglePostEvent handler) { onSingle_ = std::move(handler); }

    // Only the result of this step's own job and blog (one of its blogs,
    // each once) counts; another one changes nothing. True when it was this
    // step's.
    bool MergeUploadResult(const TVeyBlogArticleUploadInfoRec& result);

    // Writes the uploaded addresses into the photos.
    // With keepReused, a picture marked uploaded before the upload (one the
    // blog had already) keeps its addresses.
    static void MergeInto(const TVeyBlogUploadPhotoInfoArray& results, TVeyPhotoArray& photos,
                          bool keepReused = false);

private:
    bool MergeArticleResult(const TVeyBlogArticleUploadInfoRec& result);

    bool several_ = false;
    TVeyUploadPhotoCompleteRec incoming_;
    TVeyUploadPhotoCompleteRec outgoing_;
    QList<int32_t> merged_;  // the blogs whose result came
    int32_t photoCount_ = 0;
    int32_t articleID_ = 0;
    int32_t pending_ = 0;
    TKibPostUploadPhotoCompleteRec single_;
    TSinglePostEvent onSingle_;
    TArticleEvent onArticle_;
};
