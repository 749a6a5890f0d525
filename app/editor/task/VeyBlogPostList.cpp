#include "VeyBlogPostList.h"

#include "DateTime.h"

TJovPostPropertyInfoRec TVeyBlogPostList::NewRecord(int32_t articleId, int32_t blogId) {
    TJovPostPropertyInfoRec record;
    record.ArticleId = articleId;
    record.BlogId = blogId;
    record.PostDateTime = Now();
    return record;
}

int32_t TVeyBlogPostList::AddNew(int32_t ArticleId, int32_t BlogId) {
    return Add(NewRecord(ArticleId, BlogId));
}

int32_t TVeyBlogPostList::Add(const TJovPostPropertyInfoRec& Record) {
    const std::lock_guard guard(lock_);
    items_.append(MakeInterfaced<TVeyBlogPostInfo>(Record));
    return static_cast<int32_t>(items_.size() - 1);
}

void TVeyBlogPostList::GetRecords(TJovPostPropertiesArray& Records) {
    const std::lock_guard guard(lock_);
    for (const auto& item : items_)
        Records.append(item->GetRecord());
}

void TVeyBlogPostList::SetRecords(const TJovPostPropertiesArray& Records) {
    const std::lock_guard guard(lock_);
    items_.clear();
    for (const TJovPostPropertyInfoRec& record : Records)
        Add(record);
}

void TVeyBlogPostList::DeleteByBlogId(int32_t BlogId) {
    const std::lock_guard guard(lock_);
    for (qsizetype i = 0; i < items_.size(); ++i) {
        if (items_[i]->GetBlogId() == BlogId) {
            items_.removeAt(i);
            return;
        }
    }
}

void TVeyBlogPostList::Clear() {
    const std::lock_guard guard(lock_);
    items_.clear();
}

int32_t TVeyBlogPostList::GetCount() {
    const std::lock_guard guard(lock_);
    return static_cast<int32_t>(items_.size());
}

IPtr<IVeyBlogPostInfo> TVeyBlogPostList::GetItem(int32_t Index) {
    const std::lock_guard guard(lock_);
    if (Index < 0 || Index >= items_.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return items_[Index];
}

IPtr<IVeyBlogPostInfo> TVeyBlogPostList::FindByPostPropertyId(int32_t Id) {
    const std::lock_guard guard(lock_);
    for (const auto& item : items_) {
        if (item->GetPostPropertyId() == Id)
            return item;
    }
    return nullptr;
}

IPtr<IVeyBlogPostInfo> TVeyBlogPostList::FindByBlogId(int32_t BlogId) {
    const std::lock_guard guard(lock_);
    for (const auto& item : items_) {
        if (item->GetBlogId() == BlogId)
            return item;
    }
    return nullptr;
}
