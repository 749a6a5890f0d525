#pragma once

#include "Exception.h"
#include "JovArticleTaskPropertiesIntf.h"

#include <QList>
#include <mutex>

TARNWICK_DECLARE_EXCEPTION(EListError, Exception);

// One blog's publishing record.
class TVeyBlogPostInfo final : public TInterfacedObjectOf<IVeyBlogPostInfo> {
public:
    explicit TVeyBlogPostInfo(TJovPostPropertyInfoRec record) : record_(std::move(record)) {}

#define TARNWICK_POST_FIELD(Type, Name)          \
    Type Get##Name() override {                  \
        return record_.Name;                     \
    }                                            \
    void Set##Name(const Type& Value) override { \
        record_.Name = Value;                    \
    }
#define TARNWICK_POST_VALUE(Type, Name)   \
    Type Get##Name() override {           \
        return record_.Name;              \
    }                                     \
    void Set##Name(Type Value) override { \
        record_.Name = Value;             \
    }
    TARNWICK_POST_VALUE(int32_t, ArticleId)
    TARNWICK_POST_VALUE(int32_t, BlogId)
    TARNWICK_POST_VALUE(int32_t, PostPropertyId)
    TARNWICK_POST_FIELD(QString, PostId)
    TARNWICK_POST_VALUE(uint8_t, PostType)
    TARNWICK_POST_FIELD(QString, Guid)
    TARNWICK_POST_VALUE(bool, PublishFlag)
    TARNWICK_POST_VALUE(bool, PingFlag)
    TARNWICK_POST_VALUE(TDateTime, PostDateTime)
    TARNWICK_POST_FIELD(QString, Permalink)
    TARNWICK_POST_FIELD(QString, PostText2)
    TARNWICK_POST_VALUE(int16_t, PostStatus)
    TARNWICK_POST_FIELD(TJovBlogCategoryArray, Categories)
    TARNWICK_POST_FIELD(TJovTrackBackPingURLArray, TrackBackPingURLs)
    TARNWICK_POST_FIELD(TVeyIncomingCommentArray, IncomingComments)
    TARNWICK_POST_FIELD(TKibPageInfoRec, PageInfo)
    TARNWICK_POST_FIELD(TKibPageTemplateRec, PageTemplate)
    TARNWICK_POST_VALUE(int32_t, Order)
#undef TARNWICK_POST_FIELD
#undef TARNWICK_POST_VALUE
    TJovPostPropertyInfoRec GetRecord() override {
        return record_;
    }
    void SetRecord(const TJovPostPropertyInfoRec& Value) override {
        record_ = Value;
    }

private:
    TJovPostPropertyInfoRec record_;
};

// The per-blog records of one article; each operation holds the list's lock.
class TVeyBlogPostList final : public TInterfacedObjectOf<IVeyBlogPostList> {
public:
    int32_t AddNew(int32_t ArticleId, int32_t BlogId) override;
    int32_t Add(const TJovPostPropertyInfoRec& Record) override;
    void GetRecords(TJovPostPropertiesArray& Records) override;
    void SetRecords(const TJovPostPropertiesArray& Records) override;
    void DeleteByBlogId(int32_t BlogId) override;
    void Clear() override;
    int32_t GetCount() override;
    IPtr<IVeyBlogPostInfo> GetItem(int32_t Index) override;
    IPtr<IVeyBlogPostInfo> FindByPostPropertyId(int32_t Id) override;
    IPtr<IVeyBlogPostInfo> FindByBlogId(int32_t BlogId) override;

    // A record as a new blog gets it.
    [[nodiscard]] static TJovPostPropertyInfoRec NewRecord(int32_t articleId, int32_t blogId);

private:
    std::recursive_mutex lock_;
    QList<IPtr<IVeyBlogPostInfo>> items_;
};
