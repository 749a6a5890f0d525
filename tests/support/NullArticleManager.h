/*
 * Gives the article manager's methods bodies that do no work, so a fake writes just the calls its
 * case is about. Out references stay as the caller passed them, fonts, tokens and handlers handed
 * in are dropped, and the two queries that return a value answer with a fixed number. No state is
 * held here, so calls may come in any order.
 */
#pragma once

// An article manager that does nothing: test fakes derive from it and
// override what their case needs (usually GetBlogArticle).

#include "JovArticleManagerIntf.h"

class TNullArticleManager : public TInterfacedObjectOf<IJovArticleManager> {
public:
    // The reference is not touched: a caller that passes an empty pointer still has an empty one
    // afterwards and must cope with that.
    void GetBlogArticle(int32_t, uint8_t, IPtr<IJovArticleTaskBlog>&) override {}
    void SetAuthenticateToken(const TJovDBAuthenticateToken&) override {}
    void NewArticle(int32_t, uint8_t, IPtr<IJovArticleTaskUI>&) override {}
    void NewArticleOnDate(uint8_t, IPtr<IJovArticleTaskUI>&, TDateTime) override {}
    void NewDraft(uint8_t, IPtr<IJovArticleTaskUI>&) override {}
    void NewUnfiledArticle(uint8_t, IPtr<IJovArticleTaskUI>&) override {}
    void OpenArticle(int32_t, IPtr<IJovArticleTaskUI>&) override {}
    void OpenArticleForView(int32_t, IPtr<IJovArticleTaskUI>&) override {}
    void NewImportTask(IPtr<IJovArticleTaskUI>&) override {}
    void NewLooseTask(IPtr<IJovArticleTaskUI>&) override {}
    void FindOpenArticle(int32_t, IPtr<IJovArticleTaskUI>&) override {}
    void SetDefaultFont(const TJovDefaultFontRec&) override {}
    void SetSourceEditorFont(const TJovFontInfoRec&) override {}
    void GetEmoticons(uint8_t, QList<IPtr<IJovEmoticonInfo>>&) override {}
    void PrepareHTMLEditor() override {}
    void SaveContentToImage(int32_t, uint8_t, const QString&, uint8_t,
                            TKibSaveContentToImageResultRec&) override {}
    void NewBlogHTMLArticle(IPtr<IJovArticleTaskBlog>&) override {}
    void NewBlogRichTextArticle(IPtr<IJovArticleTaskBlog>&) override {}
    // -1 rather than 0, because 0 would read as the first open article.
    int32_t IndexOfOpenArticle(int32_t) override { return -1; }
    uint8_t GetDefaultEditor() override { return 1; }
    void ReloadOpenArticlesPublishInfo() override {}
    void ReservedA() override {}
    void ReservedB() override {}
    void SetEmoticonAutoChange(bool) override {}
    void SetCtrlClickLink(bool) override {}
    void SetShowBookmark(bool) override {}
    // A handler given to SetOnEventA is not kept, so it can't be read back here.
    void GetOnEventA(TJovArticleManagerEvent&) override {}
    void SetOnEventA(TJovArticleManagerEvent) override {}
    void GetOnShowOptions(TJovShowOptionsEvent&) override {}
    void SetOnShowOptions(TJovShowOptionsEvent) override {}
};
