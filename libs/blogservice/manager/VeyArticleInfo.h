#pragma once

#include "DateTime.h"
#include "Interfaces.h"
#include "JovPostPropertyRecords.h"
#include "LannixIntf.h"
#include "LannixPhotoIntf.h"
#include "VeyBlogTaskIntf.h"

#include <array>
#include <atomic>
#include <functional>
#include <mutex>

struct IJovArticleManager;
struct IJovArticleTaskBlog;
struct IVeyDBTaskInfo;
struct TJovHTMLFilesRec;
class QIODevice;
class TVeySystemInfo;

// What an article made from HTML files starts with.
struct TVeyArticlePropertyInfoRec {
    uint8_t Draft = 0;
    QString Title;
    QString Excerpt;
    uint8_t AllowPings = 255;
    uint8_t AllowComments = 255;
    TVeyTagInfoArray Tags;
    TJovPostPropertiesArray Posts;  // the article's posts, one per blog
};

// Turns a stored article into the form a blog task posts: the host's
// article task writes the body into three files of a fresh folder, the rest
// comes from the article's properties. Called on the dispatcher and import
// threads; holds no lock while it converts (the host serialises its shared
// task itself). Conversions raise what the host or the store raises.
struct IVeyArticleInfo : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{3E6B9D21-74A8-4C5F-B1E2-9A07D4C83F6B}");

    virtual void SetUseUTC(uint8_t flag) = 0;
    virtual void SetTimeZoneOffset(double offset) = 0;
    [[nodiscard]] virtual uint8_t GetUseUTC() const = 0;
    [[nodiscard]] virtual double GetTimeZoneOffset() const = 0;
    // Kept unless one is held already.
    virtual void SetArticleManager(IJovArticleManager* manager) = 0;
    // Raises when the manager is no article manager.
    virtual void Initialize(const TJovDBAuthenticateToken& token, IInterface* manager) = 0;
    // The host's shared blog task, held until released. A hand-over reaches
    // the held task (without one, a task for that call only); the host's
    // blog-side task has no editor to take the two values, so it logs them.
    virtual void KeepSharedTask() = 0;
    virtual void ForwardToSharedTask(int32_t a, int32_t b) = 0;
    virtual void ReleaseSharedTask() = 0;
    // HTML files read back into an article's content, through a new HTML
    // article task of the host.
    virtual void ConvertImportFiles(const TJovHTMLFilesRec& files, uint8_t editorKind,
                                    QString& text, QIODevice* stream) = 0;
    // A new HTML article of the host loaded from the files, with the given
    // properties and posts.
    virtual void SaveArticleFromFiles(const TJovHTMLFilesRec& files,
                                      const TVeyArticlePropertyInfoRec& properties) = 0;
    // The conversion for a list of blogs; the per-blog date is the first
    // blog's. The post properties come back empty.
    virtual void GetArticleList(int32_t articleID, uint8_t editorKind,
                                const QList<TKibPostBlogListInfoRec>& blogs, uint8_t exportMode,
                                const QString& folderName, QList<TVeyPostPropertyRec>& properties,
                                TVeyArticleRec& out) = 0;
    // Raises what the host raises ("Content stream is empty!") and when no
    // article manager is set; the folder stays on disk.
    virtual void GetPostArticle(int32_t articleID, uint8_t editorKind,
                                const TKibPostBlogListInfoRec& blog, uint8_t exportMode,
                                const QString& folderName, TKibPostArticleRec& out) = 0;
    // Drops the article manager and any held task (the host is going).
    virtual void ReleaseArticleManager() = 0;

protected:
    ~IVeyArticleInfo() = default;
};

class TVeyArticleInfo : public TInterfacedObjectOf<IVeyArticleInfo> {
public:
    TVeyArticleInfo(TVeySystemInfo& systemInfo, IVeyDBTaskInfo* store);
    ~TVeyArticleInfo() override;

    void SetUseUTC(uint8_t flag) override { useUTC_ = flag; }
    [[nodiscard]] uint8_t GetUseUTC() const override { return useUTC_; }
    void SetTimeZoneOffset(double offset) override { offset_ = offset; }
    [[nodiscard]] double GetTimeZoneOffset() const override { return offset_; }
    void SetArticleManager(IJovArticleManager* manager) override;
    void ReleaseArticleManager() override;
    void Initialize(const TJovDBAuthenticateToken& token, IInterface* manager) override;
    void KeepSharedTask() override;
    void ForwardToSharedTask(int32_t a, int32_t b) override;
    void ReleaseSharedTask() override;

    void GetPostArticle(int32_t articleID, uint8_t editorKind, const TKibPostBlogListInfoRec& blog,
                        uint8_t exportMode, const QString& folderName,
                        TKibPostArticleRec& out) override;
    void GetArticleList(int32_t articleID, uint8_t editorKind,
                        const QList<TKibPostBlogListInfoRec>& blogs, uint8_t exportMode,
                        const QString& folderName, QList<TVeyPostPropertyRec>& properties,
                        TVeyArticleRec& out) override;
    void ConvertImportFiles(const TJovHTMLFilesRec& files, uint8_t editorKind, QString& text,
                            QIODevice* stream) override;
    void SaveArticleFromFiles(const TJovHTMLFilesRec& files,
                              const TVeyArticlePropertyInfoRec& properties) override;

    // 0, 1 and 50 stay; anything else is 51.
    [[nodiscard]] static uint8_t NormalEditorKind(uint8_t kind);
    // The picture's hyperlink kind as a post's link kind.
    [[nodiscard]] static uint8_t LinkKindOf(uint8_t hyperlinkKind);

    // The publish options: pass-through A, dates to UTC, no creation date,
    // publish now, pass-through B. Read from the store at each conversion
    // unless set here.
    void SetPublishOptions(const std::array<uint8_t, 5>& options);

    struct TDateInput {
        uint8_t SettingFlag = 0;
        TDateTime SettingDate = NoDateTime;
        TDateTime ArticleDate = NoDateTime;
        bool HasBlogEntry = false;
        TDateTime BlogEntryDate = NoDateTime;
        TDateTime Now = NoDateTime;
    };
    // The entry's date with its time of day (the date alone when no time is
    // set); now when the entry has no date.
    [[nodiscard]] static TDateTime EntryDateTime(TDateTime date, TDateTime time, TDateTime now);
    // Creation date, publish date and date kind of an article.
    static void Dates(const TDateInput& input, const std::array<uint8_t, 5>& options, double offset,
                      TVeyArticleInfoRec& article);

private:
    [[nodiscard]] IPtr<IJovArticleManager> Manager();
    [[nodiscard]] IPtr<IJovArticleTaskBlog> NewHTMLTask();
    [[nodiscard]] IPtr<IJovArticleTaskBlog> NewSharedTask();
    // Fills the article, its photos, footnote and pass-through bytes; the
    // blog id picks the per-blog date.
    void Convert(int32_t articleID, uint8_t editorKind, int32_t blogID, uint8_t exportMode,
                 const QString& folderName, TVeyArticleInfoRec& article, TVeyPhotoArray& photos,
                 TVeyTagFootnoteInfoRec& footnote, uint8_t& passA, uint8_t& passB);

    TVeySystemInfo& systemInfo_;
    IVeyDBTaskInfo* store_;
    std::mutex lock_;  // manager, token, options
    IPtr<IJovArticleManager> manager_;
    IPtr<IJovArticleTaskBlog> sharedTask_;
    TJovDBAuthenticateToken token_;
    std::array<uint8_t, 5> options_{};
    bool optionsSet_ = false;
    std::atomic<uint8_t> useUTC_{0};
    std::atomic<double> offset_{0};
};
