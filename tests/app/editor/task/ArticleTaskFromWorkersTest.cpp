// What the blog library reads of an article task from its worker threads
// runs on the UI thread, where the task lives.
#include "JovPropertiesOnUIThread.h"
#include "MessageWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIODevice>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

// The program's other cases make widgets: the application is a widgets one.
void EnsureWidgetsApp() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

class TThreadCheckingProperties final : public TInterfacedObjectOf<IJovArticleTaskProperties> {
public:
    QString GetTitle() override {
        Check();
        return QStringLiteral("t");
    }
    TVeyTagInfoArray GetTags() override {
        Check();
        return {{QStringLiteral("tag"), 15}};
    }
    void SetExcerpt(const QString&) override {
        Check();
        throw std::runtime_error("refused");
    }
    std::atomic<int> offThread{0};
    std::atomic<int> calls{0};

    void ReloadPostProperties() override {}
    uint8_t GetArticleType() override { return {}; }
    void SetArticleType(uint8_t) override {}
    uint8_t GetTaskPurpose() override { return {}; }
    void SetTaskPurpose(uint8_t) override {}
    int32_t GetArticleId() override { return {}; }
    void SetArticleId(int32_t) override {}
    int32_t GetReservedId() override { return {}; }
    void SetReservedId(int32_t) override {}
    void SetTitle(const QString&) override {}
    QString GetTitleEscaped() override { return {}; }
    TDateTime GetEntryDate() override { return {}; }
    void SetEntryDate(TDateTime) override {}
    TDateTime GetEntryTime() override { return {}; }
    void SetEntryTime(TDateTime) override {}
    QString GetReservedText() override { return {}; }
    void SetReservedText(const QString&) override {}
    bool GetDraft() override { return {}; }
    void SetDraft(bool) override {}
    bool GetLocked() override { return {}; }
    void SetLocked(bool) override {}
    uint8_t GetReservedFlag() override { return {}; }
    void SetReservedFlag(uint8_t) override {}
    int32_t GetCollectionId() override { return {}; }
    void SetCollectionId(int32_t) override {}
    TJovArticleCollectionInfoRec GetCollection() override { return {}; }
    void SetCollection(const TJovArticleCollectionInfoRec&) override {}
    TJovArticleCategoryInfoArray GetCategories() override { return {}; }
    void SetCategories(const TJovArticleCategoryInfoArray&) override {}
    void SetTags(const TVeyTagInfoArray&) override {}
    TVeyArticlePingServerInfoArray GetPingServers() override { return {}; }
    void SetPingServers(const TVeyArticlePingServerInfoArray&) override {}
    uint8_t GetAllowPing() override { return {}; }
    void SetAllowPing(uint8_t) override {}
    uint8_t GetAllowComment() override { return {}; }
    void SetAllowComment(uint8_t) override {}
    int32_t GetPictureStoreId(int32_t) override { return {}; }
    void GetPicture(int32_t, TJovArticlePictureRec&) override {}
    void StorePicture(const TJovArticlePictureRec&) override {}
    TJovArticlePictureArray GetPictures() override { return {}; }
    void SetPictures(const TJovArticlePictureArray&) override {}
    int32_t GetMood() override { return {}; }
    void SetMood(int32_t) override {}
    int32_t GetWeather() override { return {}; }
    void SetWeather(int32_t) override {}
    int32_t GetTemperature() override { return {}; }
    void SetTemperature(int32_t) override {}
    int32_t GetTemperatureUnit() override { return {}; }
    void SetTemperatureUnit(int32_t) override {}
    QString GetPlainText() override { return {}; }
    void SetPlainText(const QString&) override {}
    QString GetExcerpt() override { return {}; }
    QIODevice* GetContentStream() override { return {}; }
    void SetContentStream(std::unique_ptr<QIODevice>) override {}
    QIODevice* GetExtraStream() override { return {}; }
    void SetExtraStream(std::unique_ptr<QIODevice>) override {}
    QString GetSlug() override { return {}; }
    void SetSlug(const QString&) override {}
    QString GetPostPassword() override { return {}; }
    void SetPostPassword(const QString&) override {}
    TJovPublishTimeRec GetPublishTime() override { return {}; }
    void SetPublishTime(const TJovPublishTimeRec&) override {}
    TDateTime GetExtraDateTime() override { return {}; }
    void SetExtraDateTime(TDateTime) override {}
    TDateTime GetModifiedTime() override { return {}; }
    void SetModifiedTime(TDateTime) override {}
    TKibAttachmentInfoRec GetAttachment() override { return {}; }
    void SetAttachment(const TKibAttachmentInfoRec&) override {}
    bool IsNew() override { return {}; }
    TJovArticleInfoRec GetArticleInfo() override { return {}; }
    IPtr<IVeyBlogPostList> GetBlogPostList() override { return {}; }
    int32_t AddBlogPost(int32_t) override { return {}; }
    void LoadBlogPost(int32_t) override {}
    void GetPropertiesRecord(TJovArticleTaskPropertiesRec&) override {}
    void SetPropertiesRecord(const TJovArticleTaskPropertiesRec&) override {}
    void NewArticle(int32_t) override {}
    void NewArticleOnDate(TDateTime) override {}
    void LoadArticle(int32_t) override {}
    bool Save(QString&) override { return {}; }
    void SaveAsImported() override {}

private:
    void Check() {
        ++calls;
        if (QThread::currentThread() != qApp->thread())
            ++offThread;
    }
};

TEST(ArticleTaskFromWorkers, PropertiesAreReadOnTheUIThreadAndFailuresComeBack) {
    EnsureWidgetsApp();
    (void)TKibArticleTaskThreadSafe::Instance();  // made on the UI thread
    auto inner = MakeInterfaced<TThreadCheckingProperties>();
    const IPtr<IJovArticleTaskProperties> proxy(
        MakeInterfaced<TJovPropertiesOnUIThread>(IPtr<IJovArticleTaskProperties>(inner.get())));
    std::atomic<bool> done{false};
    QString title;
    int tags = 0;
    bool raised = false;
    std::thread worker([&] {
        title = proxy->GetTitle();
        tags = static_cast<int>(proxy->GetTags().size());
        try {
            proxy->SetExcerpt(QStringLiteral("x"));
        } catch (const std::exception&) {
            raised = true;
        }
        done = true;
    });
    EXPECT_TRUE(WaitWithMessages(
        [&](int slice) {
            std::this_thread::sleep_for(std::chrono::milliseconds(slice));
            return done.load();
        },
        30000));
    worker.join();
    EXPECT_EQ(title, QStringLiteral("t"));
    EXPECT_EQ(tags, 1);
    EXPECT_TRUE(raised);
    EXPECT_EQ(inner->calls.load(), 3);
    EXPECT_EQ(inner->offThread.load(), 0);
}

}  // namespace
