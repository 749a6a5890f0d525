#pragma once

#include "Interfaces.h"
#include "JovPostPropertyRecords.h"
#include "LannixBlogPostIntf.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Told about saved and published posts and about comment moderation; each
// callback runs only when set.
class TKibBlogPostObserver {
public:
    using TPostPropertyEvent = std::function<void(const TJovPostPropertyInfoRec& Info)>;
    using TPostStatusEvent =
        std::function<void(int32_t ArticleId, int32_t BlogId, int16_t PostStatus)>;
    using TCommentStatusEvent = std::function<void(int32_t CommentId, uint8_t Kind)>;
    using TCommentTaskStatusEvent = std::function<void(int32_t CommentId, int16_t TaskStatus)>;
    using TCommentDeletedEvent = std::function<void(int32_t CommentId)>;
    using TCountersEvent = std::function<void(const TJovBlogListCountersRec& Counters)>;

    TPostPropertyEvent OnPostChanged;
    TPostPropertyEvent OnPostRemoved;
    TPostStatusEvent OnPostStatusChanged;
    TCommentStatusEvent OnCommentStatusChanged;
    TCommentTaskStatusEvent OnCommentTaskStatusChanged;
    TCommentDeletedEvent OnCommentDeleted;
    TCountersEvent OnPostInfoRefreshed;    // a post's blog counted anew
    TCountersEvent OnBlogListItemChanged;  // a blog-list row's counters changed
};

// The blog-post subject: the observers attached to it, in attachment order.
// It does not own them; their owners detach them before freeing them.
class TdmBlogPostMaintenance {
public:
    TdmBlogPostMaintenance() = default;
    TdmBlogPostMaintenance(const TdmBlogPostMaintenance&) = delete;
    TdmBlogPostMaintenance& operator=(const TdmBlogPostMaintenance&) = delete;

    void AddObserver(TKibBlogPostObserver* Observer);  // once; a second call does nothing
    void RemoveObserver(TKibBlogPostObserver* Observer);
    [[nodiscard]] int ObserverCount() const { return static_cast<int>(observers_.size()); }

    void NotifyPostChanged(const TJovPostPropertyInfoRec& Info);
    void NotifyPostRemoved(const TJovPostPropertyInfoRec& Info);
    void NotifyPostStatusChanged(int32_t ArticleId, int32_t BlogId, int16_t PostStatus);
    void NotifyCommentStatusChanged(int32_t CommentId, uint8_t Kind);
    void NotifyCommentTaskStatusChanged(int32_t CommentId, int16_t TaskStatus);
    void NotifyCommentDeleted(int32_t CommentId);
    void NotifyBlogListItemChanged(const TJovBlogListCountersRec& Counters);

    // The store steps: each writes first and notifies only after the store
    // took it; a refusal raises and notifies nothing.
    void RefreshPostInfo(int32_t PostId);
    void SetCommentStatus(int32_t CommentId, uint8_t Kind);
    void DeleteComment(int32_t CommentId);

    // After each sign-in: the blog-post domain of the store (the program's
    // signed-in root unless one is given).
    void Initialize();
    void Initialize(const IPtr<ILannix>& Root);
    // At shut-down, before the store's library goes.
    void Finalize() { posts_ = nullptr; }

private:
    [[nodiscard]] ILannixBlogPost& Posts() const;
    static void Check(const TJovExecResultRec& Result);

    // Visits the observers listed when the call starts; one detached meanwhile
    // is skipped.
    template <class Event, class... Args>
    void Visit(Event TKibBlogPostObserver::*event, const Args&... args);

    std::vector<TKibBlogPostObserver*> observers_;
    IPtr<ILannixBlogPost> posts_;
};

// The program's one subject; created on first use, so that observers of data
// modules can attach in any order.
[[nodiscard]] TdmBlogPostMaintenance& dmBlogPostMaintenance();

// Attaches an observer for its whole life.
class TKibBlogPostObserverLink {
public:
    explicit TKibBlogPostObserverLink(TKibBlogPostObserver& observer) : observer_(observer) {
        dmBlogPostMaintenance().AddObserver(&observer_);
    }
    ~TKibBlogPostObserverLink() { dmBlogPostMaintenance().RemoveObserver(&observer_); }
    TKibBlogPostObserverLink(const TKibBlogPostObserverLink&) = delete;
    TKibBlogPostObserverLink& operator=(const TKibBlogPostObserverLink&) = delete;

private:
    TKibBlogPostObserver& observer_;
};
