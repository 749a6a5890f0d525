/*
 * Declares the object behind ILannixArticle, which stores and reads journal articles through the
 * session it was built with. Its methods run their SQL through the domain base and report through
 * a TJovExecResultRec or a plain return value. The two free functions at the end do the tag
 * writing that single-tag calls and whole-article saves share, and they work on the caller's
 * connection, so they belong inside a Run callback.
 */
#pragma once

#include "LannixArticleIntf.h"
#include "LannixDomain.h"

// The domain base is inherited privately, so its helpers serve the methods here but are not
// offered to holders of the object. Its constructors are taken over unchanged, which is how
// GetArticle can pass a session.
class TLannixArticle : public TInterfacedObjectOf<ILannixArticle>, private TLannixDomain {
public:
    using TLannixDomain::TLannixDomain;

    void DeleteArticle(int32_t ArticleId, TJovExecResultRec& Result) override;
    void SetArticleTag(int32_t ArticleId, const QString& TagName, TJovArticleInfoRec& Info,
                       uint8_t Flag) override;
    void SetPublishStatus(int32_t ArticleId, uint8_t Status, TJovExecResultRec& Result) override;
    void LoadRecentArticles(int32_t Count, TClientDataSet& Table,
                            TJovExecResultRec& Result) override;
    void AddTag(const QString& Name, TJovExecResultRec& Result) override;
    void GetViewCategories(TVeyArticleViewCategoryArray& Categories) override;
    int32_t AddViewCategory(const TVeyArticleViewCategoryRec& Category) override;
    bool DeleteViewCategory(int32_t Id) override;
    void GetTags(TVeyTagInfoArray& Tags, TJovExecResultRec& Result) override;
    void DeleteTag(const QString& Name, TJovExecResultRec& Result) override;
    int32_t GetArticleOpenValue(int32_t ArticleId) override;
    void GetYearlyCounts(int32_t Year, TKibArticleYearlyCountArray& Counts) override;
    int32_t GetPictureSetting() override;
    bool GetArticlePicture(int32_t Id, int32_t& PhotoId, uint8_t& Kind) override;
    void SaveArticle(uint8_t IsNew, const TJovArticleInfoRec& Info, TJovExecResultRec& Result,
                     TJovArticleInfoRec& Return) override;
    void SaveImportedArticle(const TJovSaveImportedArticleRec& Info, int32_t& ArticleId,
                             TJovExecResultRec& Result) override;
    void SaveImportedArticleEx(const TJovSaveImportedArticleRec& Info,
                               TJovSaveImportArticleReturnRec& Return,
                               TJovExecResultRec& Result) override;
    // Info is read as well as written: its TaskPurpose is carried over into the loaded record, so
    // set it before the call.
    void LoadArticle(int32_t ArticleId, TJovArticleInfoRec& Info,
                     TJovExecResultRec& Result) override;
    void GetNewArticleId(int32_t& ArticleId, TJovExecResultRec& Result) override;
    void GetCollectionInfo(int32_t CollectionId, TJovArticleCollectionInfoRec& Info,
                           TJovExecResultRec& Result) override;
    int32_t SearchArticles(const TKibArticleSearchInfoRec& Info, TClientDataSet& Table,
                           TJovExecResultRec& Result) override;
    void GetArticlePostList(uint8_t Kind, int32_t ArticleId,
                            TJovArticlePostListInfoArray& List) override;
    int32_t GetPrimaryBlog(int32_t ArticleId) override;

// LANNIX_RESERVED(12) expands to an empty Reserved12 override: a call does nothing and reports
// nothing. Because of the override keyword, a number the interface does not declare fails to
// compile. The macro is undefined again after the list so that it does not leak into files that
// include this one.
#define LANNIX_RESERVED(n) \
    void Reserved##n() override {}
    LANNIX_RESERVED(12)
    LANNIX_RESERVED(13)
    void HasMediaFiles(const QList<int32_t>& ArticleIds, int32_t LastIndex,
                       TJovExecResultRec& Result, uint8_t& Flag) override;
    LANNIX_RESERVED(16)
    LANNIX_RESERVED(17)
    LANNIX_RESERVED(18)
    LANNIX_RESERVED(19)
    LANNIX_RESERVED(20)
    LANNIX_RESERVED(21)
    LANNIX_RESERVED(22)
    LANNIX_RESERVED(23)
    LANNIX_RESERVED(25)
    LANNIX_RESERVED(26)
    LANNIX_RESERVED(27)
    LANNIX_RESERVED(28)
    LANNIX_RESERVED(35)
    LANNIX_RESERVED(36)
    LANNIX_RESERVED(38)
#undef LANNIX_RESERVED

private:
    // A tag name as it is stored: trimmed; an empty one throws.
    [[nodiscard]] static QString TagNameOf(const QString& Name);
};

// Puts a name in the article tag list once.
void StoreArticleTagName(TFbConnection& c, const QString& name);
// Gives an article a tag, and the tag list its name.
void TagArticle(TFbConnection& c, int32_t articleId, const QString& name);
