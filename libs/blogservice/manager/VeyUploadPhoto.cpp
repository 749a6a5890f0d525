#include "VeyUploadPhoto.h"

namespace {

constexpr uint8_t kNoAddress = 3;

bool Succeeded(const TVeyBlogUploadPhotoInfoRec& result) {
    return result.State == kVeyUploadDone || result.State == kVeyUploadDoneWithoutSecond;
}

}  // namespace

void TVeyUploadPhoto::InitSinglePost(const TKibPostUploadPhotoCompleteRec& record) {
    several_ = false;
    single_ = record;
    pending_ = 1;
}

void TVeyUploadPhoto::InitArticle(const TVeyUploadPhotoCompleteRec& record) {
    several_ = true;
    incoming_ = record;
    outgoing_ = {};
    outgoing_.LeadingByte = record.LeadingByte;
    outgoing_.Text = record.Text;
    outgoing_.Header = record.Header;
    outgoing_.Article = record.Article;
    outgoing_.Signature = record.Signature;
    outgoing_.BlogIDs.resize(1);
    outgoing_.Blogs.resize(1);
    outgoing_.Properties.resize(1);
    merged_.clear();
    photoCount_ = static_cast<int32_t>(record.Article.Photos.size());
}

bool TVeyUploadPhoto::MergeArticleResult(const TVeyBlogArticleUploadInfoRec& result) {
    const qsizetype at = incoming_.BlogIDs.indexOf(result.BlogListID);
    if (at < 0 || merged_.contains(result.BlogListID) ||
        result.Header.ReferenceID != incoming_.Header.ReferenceID)
        return false;
    merged_.append(result.BlogListID);
    if (result.Header.Status.Success)
        MergeInto(result.Pictures, outgoing_.Article.Photos);
    else
        outgoing_.Header.Status = result.Header.Status;
    outgoing_.BlogIDs[0] = incoming_.BlogIDs[at];
    outgoing_.Blogs[0] = incoming_.Blogs.value(at);
    outgoing_.Properties[0] = incoming_.Properties.value(at);
    outgoing_.LastResult = pending_ == 1 ? 1 : 0;
    if (onArticle_)
        onArticle_(outgoing_);
    --pending_;
    return true;
}

void TVeyUploadPhoto::MergeInto(const TVeyBlogUploadPhotoInfoArray& results, TVeyPhotoArray& photos,
                                bool keepReused) {
    QList<bool> sent;
    for (TVeyPhotoRec& photo : photos) {
        sent.append(!keepReused || photo.Uploaded == 0);
        if (!sent.last())
            continue;
        photo.Link1.URL.clear();
        photo.Link2.URL.clear();
    }
    for (qsizetype i = 0; i < photos.size(); ++i) {
        TVeyPhotoRec& photo = photos[i];
        if (!sent[i])
            continue;
        for (const TVeyBlogUploadPhotoInfoRec& result : results) {
            if (result.PictureID != photo.PictureID || !Succeeded(result))
                continue;
            const uint8_t state = 1;
            photo.Status = result.Status;
            photo.Uploaded = 1;
            const TVeyImageLinkRec link{result.Result1, state};
            if (photo.LinkKind == kVeyPictureLinkSelf &&
                photo.Variant == kVeyPhotoVariantFullSize) {
                // The full-size file is listed with size flag 0.
                if (result.SizeFlag == 0)
                    photo.Link2 = link;
                else
                    photo.Link1 = link;
            } else if (photo.LinkKind == kVeyPictureLinkSelf) {
                if (!result.Result1.isEmpty())
                    photo.Link1 = link;
                else
                    photo.Link1.State = kNoAddress;
                photo.Link2 = photo.Link1;
            } else {
                photo.Link1 = link;
            }
        }
    }
    // A picture whose upload failed carries the peer's reason.
    for (qsizetype i = 0; i < photos.size(); ++i)
        for (const TVeyBlogUploadPhotoInfoRec& result : results)
            if (TVeyPhotoRec& photo = photos[i]; sent[i] && result.PictureID == photo.PictureID &&
                                                 result.State == kVeyUploadFailed) {
                photo.Uploaded = 0;
                photo.Status = result.Status;
                if (photo.Status.Success)
                    photo.Status = {false, 0, QStringLiteral("Exception"),
                                    QStringLiteral("The picture was not uploaded")};
            }
}

bool TVeyUploadPhoto::MergeUploadResult(const TVeyBlogArticleUploadInfoRec& result) {
    if (result.ArticleID != articleID_)
        return false;
    if (several_)
        return MergeArticleResult(result);
    if (!Matches(result.Header.ReferenceID, result.BlogListID))
        return false;
    if (result.Header.Status.Success)
        MergeInto(result.Pictures, single_.Post.Photos, true);
    else
        single_.Header.Status = result.Header.Status;
    single_.PhotosDone = 1;
    if (onSingle_)
        onSingle_(single_);
    --pending_;
    return true;
}
