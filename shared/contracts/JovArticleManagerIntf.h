/*
 * Hands out article tasks in two shapes: the UI-thread operations answer with the editor window's
 * interface, the blog library's three with the small blog interface. A task comes back through an
 * IPtr reference, not as the return value. The manager also takes the settings for fonts,
 * emoticons, links and bookmarks, and it has two events of its own, each with one getter and one
 * setter.
 */
#pragma once

// The article manager: the one maker of article tasks. The blog library
// calls NewBlogHTMLArticle, GetBlogArticle and NewBlogRichTextArticle from
// its worker threads; every other operation belongs to the UI thread.

#include "DateTime.h"
#include "Interfaces.h"
#include "LannixIntf.h"

#include <QList>
#include <functional>

// Names are enough here, because the types appear by reference, by pointer or inside an IPtr. Code
// that reads a field or calls a task must include the defining header.
class QWidget;
struct IJovArticleTaskUI;
struct IJovArticleTaskBlog;
struct IJovEmoticonInfo;
struct TJovDefaultFontRec;
struct TJovFontInfoRec;
struct TKibSaveContentToImageResultRec;

using TJovArticleManagerEvent = std::function<void()>;
using TJovShowOptionsEvent = std::function<void(QWidget* form)>;

struct IJovArticleManager : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{330701CF-8F11-49F9-AB89-E1EDE261BF54}");

    virtual void SetAuthenticateToken(const TJovDBAuthenticateToken& token) = 0;
    virtual void NewArticle(int32_t groupId, uint8_t editorKind, IPtr<IJovArticleTaskUI>& task) = 0;
    // The date follows the out parameter here; the other operations that hand back a task end with
    // it.
    virtual void NewArticleOnDate(uint8_t editorKind, IPtr<IJovArticleTaskUI>& task,
                                  TDateTime date) = 0;
    virtual void NewDraft(uint8_t editorKind, IPtr<IJovArticleTaskUI>& task) = 0;
    virtual void NewUnfiledArticle(uint8_t editorKind, IPtr<IJovArticleTaskUI>& task) = 0;
    virtual void OpenArticle(int32_t articleId, IPtr<IJovArticleTaskUI>& task) = 0;
    virtual void OpenArticleForView(int32_t articleId, IPtr<IJovArticleTaskUI>& task) = 0;
    virtual void NewImportTask(IPtr<IJovArticleTaskUI>& task) = 0;
    virtual void NewLooseTask(IPtr<IJovArticleTaskUI>& task) = 0;
    virtual void FindOpenArticle(int32_t articleId, IPtr<IJovArticleTaskUI>& task) = 0;
    virtual void SetDefaultFont(const TJovDefaultFontRec& font) = 0;
    virtual void SetSourceEditorFont(const TJovFontInfoRec& font) = 0;
    virtual void GetEmoticons(uint8_t kind, QList<IPtr<IJovEmoticonInfo>>& list) = 0;
    virtual void PrepareHTMLEditor() = 0;
    // Finds the article by id, without a task in hand. The blog task's operation of the same name
    // takes result, format and file name, the reverse of the order used here.
    virtual void SaveContentToImage(int32_t articleId, uint8_t editorKind, const QString& fileName,
                                    uint8_t format, TKibSaveContentToImageResultRec& result) = 0;
    virtual void NewBlogHTMLArticle(IPtr<IJovArticleTaskBlog>& task) = 0;
    virtual void GetBlogArticle(int32_t articleId, uint8_t editorKind,
                                IPtr<IJovArticleTaskBlog>& task) = 0;
    virtual void NewBlogRichTextArticle(IPtr<IJovArticleTaskBlog>& task) = 0;
    [[nodiscard]] virtual int32_t IndexOfOpenArticle(int32_t articleId) = 0;
    [[nodiscard]] virtual uint8_t GetDefaultEditor() = 0;
    virtual void ReloadOpenArticlesPublishInfo() = 0;
    // Holds its place in the virtual table; removing it would shift every later operation for
    // modules compiled against this order.
    virtual void ReservedA() = 0;
    virtual void ReservedB() = 0;
    virtual void SetEmoticonAutoChange(bool value) = 0;
    virtual void SetCtrlClickLink(bool value) = 0;
    virtual void SetShowBookmark(bool value) = 0;
    virtual void GetOnEventA(TJovArticleManagerEvent& handler) = 0;
    virtual void SetOnEventA(TJovArticleManagerEvent handler) = 0;
    virtual void GetOnShowOptions(TJovShowOptionsEvent& handler) = 0;
    virtual void SetOnShowOptions(TJovShowOptionsEvent handler) = 0;

protected:
    ~IJovArticleManager() = default;
};
