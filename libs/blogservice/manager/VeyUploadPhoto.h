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

// Waits for the upload result of one publish step (one article, one blog,
// one job) and merges it into the step's pictures.
class TVeyUploadPhoto {
public:
    using TSinglePostEvent = std::function<void(TKibPostUploadPhotoCompleteRec& record)>;

    void InitSinglePost(const TKibPostUploadPhotoCompleteRec& record);
    void SetArticleId(int32_t id) { articleID_ = id; }
    [[nodiscard]] int32_t GetArticleId() const { return articleID_; }
    [[nodiscard]] int32_t GetPendingCount() const { return pending_; }
    [[nodiscard]] bool Matches(int32_t referenceID, int32_t blogID) const {
        return single_.Header.ReferenceID == referenceID && single_.Blog.BlogID == blogID;
    }
    void SetPendingCount(int32_t count) { pending_ = count; }
    void SetOnSinglePostUploaded(TSinglePostEvent handler) { onSingle_ = std::move(handler); }

    // Only the result of this step's own job and blog counts; another one
    // changes nothing. True when it was this step's.
    bool MergeUploadResult(const TVeyBlogArticleUploadInfoRec& result);

    // Writes the uploaded addresses into the photos.
    static void MergeInto(const TVeyBlogUploadPhotoInfoArray& results, TVeyPhotoArray& photos);

private:
    int32_t articleID_ = 0;
    int32_t pending_ = 0;
    TKibPostUploadPhotoCompleteRec single_;
    TSinglePostEvent onSingle_;
};
