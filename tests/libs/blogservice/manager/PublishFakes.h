#pragma once

// The host's article side as publishing sees it: an article manager whose
// tasks write a fixed HTML into the files they are given, with the
// article's properties in memory.

#include "../../../support/NullArticleManager.h"
#include "Exception.h"
#include "JovArticleManagerIntf.h"
#include "JovArticleTaskIntf.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "LannixArticleIntf.h"
#include "LannixPhotoIntf.h"

#include <QFile>
#include <QUrl>

#include <atomic>
#include <map>
#include <mutex>

struct TFakeArticle {
    QString Title;
    QString Body;     // "%PICTURE%" stands for the picture's file address
    QString Picture;  // empty: none
    bool NoContent = false;
    TVeyTagInfoArray Tags;
};

class TFakeArticleProperties final : public TInterfacedObjectOf<IJovArticleTaskProperties> {
public:
    explicit TFakeArticleProperties(const TFakeArticle& article) : article_(article) {}

    QString GetTitle() override { return article_.Title; }
    TVeyTagInfoArray GetTags() override { return article_.Tags; }
    QString GetExcerpt() override { return QStringLiteral("excerpt"); }
    TJovPublishTimeRec GetPublishTime() override { return {1, NoDateTime}; }
    uint8_t GetAllowPing() override { return 255; }
    uint8_t GetAllowComment() override { return 255; }
    TDateTime GetEntryDate() override { return 46000.5; }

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
    void SetAllowPing(uint8_t) override {}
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
    void SetExcerpt(const QString&) override {}
    QIODevice* GetContentStream() override { return {}; }
    void SetContentStream(std::unique_ptr<QIODevice>) override {}
    QIODevice* GetExtraStream() override { return {}; }
    void SetExtraStream(std::unique_ptr<QIODevice>) override {}
    QString GetSlug() override { return {}; }
    void SetSlug(const QString&) override {}
    QString GetPostPassword() override { return {}; }
    void SetPostPassword(const QString&) override {}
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
    TFakeArticle article_;
};

class TFakeBlogTask final : public TInterfacedObjectOf<IJovArticleTaskBlog> {
public:
    explicit TFakeBlogTask(TFakeArticle article) : article_(std::move(article)) {}

    void Initialize(const TJovDBAuthenticateToken&, uint8_t) override {}
    void LoadForPublish(bool, TJovHTMLFilesRec& files) override {
        if (article_.NoContent)
            throw Exception(QStringLiteral("Content stream is empty!"));
        QString body = article_.Body;
        body.replace(QStringLiteral("%PICTURE%"), QUrl::fromLocalFile(article_.Picture).toString());
        QFile file(files.Whole);
        if (!file.open(QIODevice::WriteOnly))
            throw Exception(QStringLiteral("cannot write ") + files.Whole);
        file.write(body.toUtf8());
        files.IntroPart.clear();
        files.MorePart.clear();
        files.Kind = 1;
        files.Pictures.clear();
        if (!article_.Picture.isEmpty()) {
            TJovArticlePictureRec picture;
            picture.ItemId = 1;
            picture.Picture.LocalFile = article_.Picture;
            picture.Picture.PictureKind = kJovPictureLocalFile;
            files.Pictures.append(picture);
        }
    }
    void ImportHTMLFiles(const TJovHTMLFilesRec&) override {}
    void LoadHTMLFiles(const TJovHTMLFilesRec&, QString&, QIODevice*) override {}
    void LoadHTMLText(const QString&, QIODevice*) override {}
    void SaveContentToImage(TKibSaveContentToImageResultRec&, uint8_t, const QString&) override {}
    void GetProperties(IPtr<IJovArticleTaskProperties>& properties) override {
        properties =
            IPtr<IJovArticleTaskProperties>(MakeInterfaced<TFakeArticleProperties>(article_));
    }

private:
    TFakeArticle article_;
};

class TFakeArticleManager final : public TNullArticleManager {
public:
    void Put(int32_t id, const TFakeArticle& article) {
        std::lock_guard guard(lock_);
        articles_[id] = article;
    }

    void GetBlogArticle(int32_t articleId, uint8_t, IPtr<IJovArticleTaskBlog>& task) override {
        std::lock_guard guard(lock_);
        task = IPtr<IJovArticleTaskBlog>(MakeInterfaced<TFakeBlogTask>(articles_.at(articleId)));
    }

private:
    std::mutex lock_;
    std::map<int32_t, TFakeArticle> articles_;
};
