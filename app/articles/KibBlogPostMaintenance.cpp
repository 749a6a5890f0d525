#include "KibBlogPostMaintenance.h"

#include "KibCommentTaskManager.h"
#include "KibDataTavrickDB.h"

#include <algorithm>

void TdmBlogPostMaintenance::AddObserver(TKibBlogPostObserver* Observer) {
    if (Observer && std::find(observers_.begin(), observers_.end(), Observer) == observers_.end())
        observers_.push_back(Observer);
}

void TdmBlogPostMaintenance::RemoveObserver(TKibBlogPostObserver* Observer) {
    std::erase(observers_, Observer);
}

template <class Event, class... Args>
void TdmBlogPostMaintenance::Visit(Event TKibBlogPostObserver::*event, const Args&... args) {
    const std::vector<TKibBlogPostObserver*> snapshot = observers_;
    for (TKibBlogPostObserver* observer : snapshot) {
        if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
            continue;
        const Event& handler = observer->*event;
        if (handler)
            handler(args...);
    }
}

void TdmBlogPostMaintenance::NotifyPostChanged(const TJovPostPropertyInfoRec& Info) {
    Visit(&TKibBlogPostObserver::OnPostChanged, Info);
}

void TdmBlogPostMaintenance::NotifyPostRemoved(const TJovPostPropertyInfoRec& Info) {
    Visit(&TKibBlogPostObserver::OnPostRemoved, Info);
}

void TdmBlogPostMaintenance::NotifyPostStatusChanged(int32_t ArticleId, int32_t BlogId,
                                                     int16_t PostStatus) {
    Visit(&TKibBlogPostObserver::OnPostStatusChanged, ArticleId, BlogId, PostStatus);
}

void TdmBlogPostMaintenance::NotifyCommentStatusChanged(int32_t CommentId, uint8_t Kind) {
    Visit(&TKibBlogPostObserver::OnCommentStatusChanged, CommentId, Kind);
}

void TdmBlogPostMaintenance::NotifyCommentTaskStatusChanged(int32_t CommentId, int16_t TaskStatus) {
    Visit(&TKibBlogPostObserver::OnCommentTaskStatusChanged, CommentId, TaskStatus);
}

void TdmBlogPostMaintenance::NotifyCommentDeleted(int32_t CommentId) {
    Visit(&TKibBlogPostObserver::OnCommentDeleted, CommentId);
}

void TdmBlogPostMaintenance::NotifyBlogListItemChanged(const TJovBlogListCountersRec& Counters) {
    Visit(&TKibBlogPostObserver::OnBlogListItemChanged, Counters);
}

void TdmBlogPostMaintenance::Initialize() {
    Initialize(LannixRoot());
}

void TdmBlogPostMaintenance::Initialize(const IPtr<ILannix>& Root) {
    IPtr<ILannixBlogPost> posts;
    if (Root)
        Root->GetBlogPost(posts.put());
    posts_ = posts;
}

ILannixBlogPost& TdmBlogPostMaintenance::Posts() const {
    if (!posts_)
        throw EKibNotAvailable(QStringLiteral("The journal's posts are not open."));
    return *posts_;
}

void TdmBlogPostMaintenance::Check(const TJovExecResultRec& Result) {
    if (Result.Result != 0)
        throw Exception(Result.Error.ErrorMessage.isEmpty()
                            ? QStringLiteral("The journal did not take the change.")
                            : Result.Error.ErrorMessage);
}

void TdmBlogPostMaintenance::RefreshPostInfo(int32_t PostId) {
    TJovBlogListCountersRec counters;
    TJovExecResultRec result;
    Posts().RefreshPostInfo(PostId, counters, result);
    Check(result);
    Visit(&TKibBlogPostObserver::OnPostInfoRefreshed, counters);
}

void TdmBlogPostMaintenance::SetCommentStatus(int32_t CommentId, uint8_t Kind) {
    TJovExecResultRec result;
    Posts().SetCommentStatus(CommentId, Kind, result);
    Check(result);
    NotifyCommentStatusChanged(CommentId, Kind);
}

void TdmBlogPostMaintenance::DeleteComment(int32_t CommentId) {
    TJovExecResultRec result;
    Posts().DeleteComment(CommentId, result);
    Check(result);
    NotifyCommentDeleted(CommentId);
}

TdmBlogPostMaintenance& dmBlogPostMaintenance() {
    static TdmBlogPostMaintenance subject;
    return subject;
}
