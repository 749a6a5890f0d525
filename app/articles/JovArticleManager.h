#pragma once

#include "HarrowinIntf.h"
#include "HolvaneIntf.h"
#include "JovArticleFileDownload.h"
#include "JovArticleManagerIntf.h"
#include "JovArticleTaskArticlePhoto.h"
#include "JovArticleTaskIntf.h"
#include "JovArticleTaskRegistry.h"
#include "JovEditorTypes.h"
#include "LannixIntf.h"

#include <QByteArray>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class TJebEmoticonUtils;
struct IVeyTaggingUtils;

inline constexpr int32_t kJovVideoPlayerPictureId = -100001;

// Makes a bare article task; the manager initialises and wires it.
using TJovArticleTaskFactory = std::function<IPtr<IJovArticleTask>()>;

// The one process-wide article manager: the maker of article tasks, the
// registry of the open ones, their picture resolver, emoticons and web
// picture downloads.
class TJovArticleManager final : public TInterfacedObjectOf<IJovArticleManager> {
public:
    // 0 the current instance (possibly none), 1 the instance made when
    // missing, 2 forgets it; any other kind raises.
    static IPtr<TJovArticleManager> GetInstance(int kind);
    static void FreeInstance();

    // The one way tasks are made; answers the factory it replaces.
    static TJovArticleTaskFactory SetTaskFactory(TJovArticleTaskFactory factory);

    TJovArticleManager();
    ~TJovArticleManager() override;

    [[nodiscard]] const QString& Trace() const { return trace_; }

    void SetAuthenticateToken(const TJovDBAuthenticateToken& token) override;
    void NewArticle(int32_t groupId, uint8_t editorKind, IPtr<IJovArticleTaskUI>& task) override;
    void NewArticleOnDate(uint8_t editorKind, IPtr<IJovArticleTaskUI>& task,
                          TDateTime date) override;
    void NewDraft(uint8_t editorKind, IPtr<IJovArticleTaskUI>& task) override;
    void NewUnfiledArticle(uint8_t editorKind, IPtr<IJovArticleTaskUI>& task) override;
    void OpenArticle(int32_t articleId, IPtr<IJovArticleTaskUI>& task) override;
    void OpenArticleForView(int32_t articleId, IPtr<IJovArticleTaskUI>& task) override;
    void NewImportTask(IPtr<IJovArticleTaskUI>& task) override;
    void NewLooseTask(IPtr<IJovArticleTaskUI>& task) override;
    void FindOpenArticle(int32_t articleId, IPtr<IJovArticleTaskUI>& task) override;
    void SetDefaultFont(const TJovDefaultFontRec& font) override;
    void SetSourceEditorFont(const TJovFontInfoRec& font) override;
    void GetEmoticons(uint8_t kind, QList<IPtr<IJovEmoticonInfo>>& list) override;
    void PrepareHTMLEditor() override;
    void SaveContentToImage(int32_t articleId, uint8_t editorKind, const QString& fileName,
                            uint8_t format, TKibSaveContentToImageResultRec& result) override;
    void NewBlogHTMLArticle(IPtr<IJovArticleTaskBlog>& task) override;
    void GetBlogArticle(int32_t articleId, uint8_t editorKind,
                        IPtr<IJovArticleTaskBlog>& task) override;
    void NewBlogRichTextArticle(IPtr<IJovArticleTaskBlog>& task) override;
    [[nodiscard]] int32_t IndexOfOpenArticle(int32_t articleId) override;
    [[nodiscard]] uint8_t GetDefaultEditor() override;
    void ReloadOpenArticlesPublishInfo() override;
    void ReservedA() override {}
    void ReservedB() override {}
    void SetEmoticonAutoChange(bool value) override;
    void SetCtrlClickLink(bool value) override;
    void SetShowBookmark(bool value) override;
    void GetOnEventA(TJovArticleManagerEvent& handler) override;
    void SetOnEventA(TJovArticleManagerEvent handler) override;
    void GetOnShowOptions(TJovShowOptionsEvent& handler) override;
    void SetOnShowOptions(TJovShowOptionsEvent handler) override;

    // Web addresses stay as they are; a "file:" address becomes its local
    // path. The answer is whether it is a web address or an existing file.
    static bool NormalizePictureSource(QString& source, bool& web);
    // 0 the downloading picture, 1 and 2 the failed one.
    [[nodiscard]] QString GetPlaceholderFile(int kind);

    // What an article task asks while it shows content.
    void PictureSource(int32_t articleId, const QString& source, TJovArticlePictureRec& record,
                       bool& found, bool download);
    void PictureById(int32_t photoId, TJovArticlePictureRec& record, bool& found);

    [[nodiscard]] IPtr<TJovArticleFileDownload> FileDownload() const { return fileDownload_; }
    [[nodiscard]] IPtr<TJovArticlePhoto> ArticlePhoto() const { return photo_; }
    // Made on first use: filling the lists draws and writes every picture.
    [[nodiscard]] TJebEmoticonUtils& Emoticons() const;
    void GetIntroTagIcon(QByteArray& picture) const { picture = introTagIcon_; }
    [[nodiscard]] qsizetype OpenTaskCount() const { return tasks_.Count(); }

    // Set to nil when the manager goes; handlers and posted calls hold it.
    using TAlive = std::shared_ptr<std::atomic<TJovArticleManager*>>;

private:
    using TTasks = TJovArticleTaskRegistry<IJovArticleTask>;

    void Step(const char* name);
    IPtr<IJovArticleTask> CreateTask(bool minimal);
    void Wire(IJovArticleTask& task);
    IPtr<IJovArticleTask> NewRegisteredTask(uint8_t usage);
    void Register(const IPtr<IJovArticleTask>& task, uint8_t usage,
                  IPtr<IJovArticleTaskUI>& handedOut);
    void MakeDocument(uint8_t documentKind, uint8_t editorKind, int32_t groupId, TDateTime date,
                      IPtr<IJovArticleTaskUI>& task);
    IPtr<IJovArticleTaskBlog> NewBlogDocument(uint8_t editorKind);
    void TaskClosed(int32_t serial);
    void Broadcast(const std::function<void(IJovArticleTask&)>& call);

    bool EmoticonPicture(const QString& source, const QString& normal,
                         TJovArticlePictureRec& record, bool web);
    void EmoticonImages(uint8_t kind, QList<TJebIGVImagesRec>& images);
    bool EmoticonByKey(const QString& key, IPtr<IJovEmoticonInfo>& emoticon);
    void EmoticonByShortcut(const QString& text, bool& found, IPtr<IJovEmoticonInfo>& emoticon);

    static void DownloadComplete(const TAlive& alive, bool success, int32_t articleId,
                                 const QString& file, const QString& source);
    void DeliverDownload(bool success, int32_t articleId, QString file, const QString& source);
    QString BuiltInPicture(int number, const QString& name);

    TAlive alive_ = std::make_shared<std::atomic<TJovArticleManager*>>(this);
    QString trace_;
    IPtr<ILannix> database_;
    IPtr<IHarrowinIntf> images_;
    IPtr<IHolvane> system_;
    QString emoticonFolder_;
    mutable std::unique_ptr<TJebEmoticonUtils> emoticons_;
    IPtr<IVeyTaggingUtils> tagging_;
    IPtr<TJovArticleFileDownload> fileDownload_;
    IPtr<TJovArticlePhoto> photo_;
    QByteArray introTagIcon_;  // written once, while constructing
    TTasks tasks_;             // UI thread

    // The blog library reads the token and the default font from its
    // threads; nothing else is shared with them.
    mutable std::mutex stateLock_;
    TJovDBAuthenticateToken token_;
    TJovDefaultFontRec defaultFont_;
    // Serialises the making of blog-side tasks.
    std::mutex blogLock_;
    std::atomic<bool> htmlEditorPrepared_{false};

    bool emoticonAutoChange_ = false;
    bool ctrlClickLink_ = false;
    bool showBookmark_ = false;
    TJovArticleManagerEvent onEventA_;
    TJovShowOptionsEvent onShowOptions_;
};
