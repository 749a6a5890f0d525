/*
 * Passes changes of blog posts and comments on to the registered observers, in the order they were
 * added. Each Notify method names one handler member and its arguments, and Visit does the calling
 * for all of them. The observers are held as plain pointers, so one must remove itself before it
 * is destroyed.
 */
#include "KibBlogPostMaintenance.h"

#include <algorithm>

void TdmBlogPostMaintenance::AddObserver(TKibBlogPostObserver* Observer) {
    // Null and an observer already in the list are ignored, so nobody hears an event twice.
    if (Observer && std::find(observers_.begin(), observers_.end(), Observer) == observers_.end())
        observers_.push_back(Observer);
}

void TdmBlogPostMaintenance::RemoveObserver(TKibBlogPostObserver* Observer) {
    std::erase(observers_, Observer);
}

template <class Event, class... Args>
void TdmBlogPostMaintenance::Visit(Event TKibBlogPostObserver::*event, const Args&... args) {
    // Handlers may add or remove observers while the event runs, so the loop walks a copy. An
    // observer added meanwhile waits for the next event; one removed meanwhile is skipped by
    // comparing its pointer, without touching the object.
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

TdmBlogPostMaintenance& dmBlogPostMaintenance() {
    static TdmBlogPostMaintenance subject;
    return subject;
}
