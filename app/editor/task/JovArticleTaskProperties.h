#pragma once

#include "JovArticleTaskPropertiesIntf.h"
#include "LannixIntf.h"

#include <memory>

class QIODevice;

// The article of one task and its per-blog records, loaded and saved
// through the database task layer. UI thread only.
class TJovArticleTaskProperties final : public TInterfacedObjectOf<IJovArticleTaskProperties> {
public:
    // Binds the loaded database task layer and signs it in with a copy of
    // the token.
    explicit TJovArticleTaskProperties(const TJovDBAuthenticateToken& token);
    // Works through a root that is already signed in.
    explicit TJovArticleTaskProperties(IPtr<ILannix> root);
    ~TJovArticleTaskProperties() override;

    void ReloadPostProperties() override;
    uint8_t GetArticleType() override { return article_.ArticleType; }
    void SetArticleType(uint8_t Value) override { article_.ArticleType = Value; }
    uint8_t GetTaskPurpose() override { return article_.TaskPurpose; }
    void SetTaskPurpose(uint8_t Value) override { article_.TaskPurpose = Value; }
    int32_t GetArticleId() override { return article_.ArticleId; }
    void SetArticleId(int32_t Value) override;
    int32_t GetReservedId() override { return article_.ReservedId; }
    void SetReservedId(int32_t Value) override { article_.ReservedId = Value; }
    QString GetTitle() override { return article_.Title; }
    void SetTitle(const QString& Value) override { article_.Title = Value; }
    QString GetTitleEscaped() override;
    TDateTime GetEntryDate() override { return article_.EntryDate; }
    void SetEntryDate(TDateTime Value) override { article_.EntryDate = Value; }
    TDateTime GetEntryTime() override { return article_.EntryTime; }
    void SetEntryTime(TDateTime Value) override { article_.EntryTime = Value; }
    QString GetReservedText() override { return article_.ReservedText; }
    void SetReservedText(const QString& Value) override { article_.ReservedText = Value; }
    bool GetDraft() override { return article_.Draft; }
    void SetDraft(bool Value) override { article_.Draft = Value; }
    bool GetLocked() override { return article_.Locked; }
    void SetLocked(bool Value) override { article_.Locked = Value; }
    uint8_t GetReservedFlag() override { return article_.ReservedFlag; }
    void SetReservedFlag(uint8_t Value) override { article_.ReservedFlag = Value; }
    int32_t GetCollectionId() override { return article_.Collection.Id; }
    void SetCollectionId(int32_t Value) override { article_.Collection.Id = Value; }
    TJovArticleCollectionInfoRec GetCollection() override { return article_.Collection; }
    void SetCollection(const TJovArticleCollectionInfoRec& Value) override {
        article_.Collection = Value;
    }
    TJovArticleCategoryInfoArray GetCategories() override { return article_.Categories; }
    void SetCategories(const TJovArticleCategoryInfoArray& Value) override {
        article_.Categories = Value;
    }
    TVeyTagInfoArray GetTags() override { return article_.Tags; }
    void SetTags(const TVeyTagInfoArray& Value) override { article_.Tags = Value; }
    TVeyArticlePingServerInfoArray GetPingServers() override { return article_.PingServers; }
    void SetPingServers(const TVeyArticlePingServerInfoArray& Value) override {
        article_.PingServers = Value;
    }
    uint8_t GetAllowPing() override { return article_.AllowPing; }
    void SetAllowPing(uint8_t Value) override { article_.AllowPing = Value; }
    uint8_t GetAllowComment() override { return article_.AllowComment; }
    void SetAllowComment(uint8_t Value) override { article_.AllowComment = Value; }
    int32_t GetPictureStoreId(int32_t Key) override;
    void GetPicture(int32_t Key, TJovArticlePictureRec& Picture) override;
    void StorePicture(const TJovArticlePictureRec& Picture) override;
    TJovArticlePictureArray GetPictures() override { return article_.Pictures; }
    void SetPictures(const TJovArticlePictureArray& Value) override { article_.Pictures = Value; }
    int32_t GetMood() override { return article_.Mood; }
    void SetMood(int32_t Value) override { article_.Mood = Value; }
    int32_t GetWeather() override { return article_.Weather; }
    void SetWeather(int32_t Value) override { article_.Weather = Value; }
    int32_t GetTemperature() override { return article_.Temperature; }
    void SetTemperature(int32_t Value) override { article_.Temperature = Value; }
    int32_t GetTemperatureUnit() override { return article_.TemperatureUnit; }
    void SetTemperatureUnit(int32_t Value) override { article_.TemperatureUnit = Value; }
    QString GetPlainText() override { return article_.PlainText; }
    void SetPlainText(const QString& Value) override { article_.PlainText = Value; }
    QString GetExcerpt() override { return article_.Excerpt; }
    void SetExcerpt(const QString& Value) override { article_.Excerpt = Value; }
    QIODevice* GetContentStream() override;
    void SetContentStream(std::unique_ptr<QIODevice> Stream) override;
    QIODevice* GetExtraStream() override { return extra_.get(); }
    void SetExtraStream(std::unique_ptr<QIODevice> Stream) override;
    QString GetSlug() override { return article_.Slug; }
    void SetSlug(const QString& Value) override { article_.Slug = Value; }
    QString GetPostPassword() override { return article_.PostPassword; }
    void SetPostPassword(const QString& Value) override { article_.PostPassword = Value; }
    TJovPublishTimeRec GetPublishTime() override { return article_.PublishTime; }
    void SetPublishTime(const TJovPublishTimeRec& Value) override { article_.PublishTime = Value; }
    TDateTime GetExtraDateTime() override { return article_.ExtraDateTime; }
    void SetExtraDateTime(TDateTime Value) override { article_.ExtraDateTime = Value; }
    TDateTime GetModifiedTime() override;
    void SetModifiedTime(TDateTime Value) override;
    TKibAttachmentInfoRec GetAttachment() override { return article_.Attachment; }
    void SetAttachment(const TKibAttachmentInfoRec& Value) override { article_.Attachment = Value; }
    bool IsNew() override { return isNew_; }
    TJovArticleInfoRec GetArticleInfo() override;
    IPtr<IVeyBlogPostList> GetBlogPostList() override { return posts_; }
    int32_t AddBlogPost(int32_t BlogId) override;
    void LoadBlogPost(int32_t PostPropertyId) override;
    void GetPropertiesRecord(TJovArticleTaskPropertiesRec& Record) override;
    void SetPropertiesRecord(const TJovArticleTaskPropertiesRec& Record) override;
    void NewArticle(int32_t CollectionId) override;
    void NewArticleOnDate(TDateTime Date) override;
    void LoadArticle(int32_t ArticleId) override;
    bool Save(QString& ErrorText) override;
    void SaveAsImported() override;

    void NewArticle(int32_t collectionId, TDateTime date);
    void Reset();

private:
    [[nodiscard]] QString DefaultTitle();
    void TakeContent(const TJovArticleInfoRec& article);
    // Raise when the layer does not offer the domain.
    [[nodiscard]] IPtr<ILannixArticle> Articles();
    [[nodiscard]] IPtr<ILannixBlogPost> Posts();

    IPtr<ILannix> root_;
    IPtr<IVeyBlogPostList> posts_;
    TJovArticleInfoRec article_;  // its two byte fields stay empty: the streams hold them
    std::unique_ptr<QIODevice> content_;
    std::unique_ptr<QIODevice> extra_;
    bool modifiedGiven_ = false;
    bool isNew_ = false;
};
