#pragma once

// The properties of an article task as a worker thread sees them: every
// call runs on the UI thread, where the properties live, and the worker
// waits for it.

#include "JovArticleTaskPropertiesIntf.h"
#include "KibArticleTaskThreadSafe.h"
#include "LannixArticleIntf.h"
#include "LannixPhotoIntf.h"

#include <QIODevice>

#include <memory>

class TJovPropertiesOnUIThread final : public TInterfacedObjectOf<IJovArticleTaskProperties> {
public:
    explicit TJovPropertiesOnUIThread(IPtr<IJovArticleTaskProperties> inner)
        : inner_(std::move(inner)) {}

    void ReloadPostProperties() override {
        OnUI([&] { inner_->ReloadPostProperties(); });
    }
    uint8_t GetArticleType() override {
        uint8_t r{};
        OnUI([&] { r = inner_->GetArticleType(); });
        return r;
    }
    void SetArticleType(uint8_t Value) override {
        OnUI([&] { inner_->SetArticleType(Value); });
    }
    uint8_t GetTaskPurpose() override {
        uint8_t r{};
        OnUI([&] { r = inner_->GetTaskPurpose(); });
        return r;
    }
    void SetTaskPurpose(uint8_t Value) override {
        OnUI([&] { inner_->SetTaskPurpose(Value); });
    }
    int32_t GetArticleId() override {
        int32_t r{};
        OnUI([&] { r = inner_->GetArticleId(); });
        return r;
    }
    void SetArticleId(int32_t Value) override {
        OnUI([&] { inner_->SetArticleId(Value); });
    }
    int32_t GetReservedId() override {
        int32_t r{};
        OnUI([&] { r = inner_->GetReservedId(); });
        return r;
    }
    void SetReservedId(int32_t Value) override {
        OnUI([&] { inner_->SetReservedId(Value); });
    }
    QString GetTitle() override {
        QString r{};
        OnUI([&] { r = inner_->GetTitle(); });
        return r;
    }
    void SetTitle(const QString& Value) override {
        OnUI([&] { inner_->SetTitle(Value); });
    }
    QString GetTitleEscaped() override {
        QString r{};
        OnUI([&] { r = inner_->GetTitleEscaped(); });
        return r;
    }
    TDateTime GetEntryDate() override {
        TDateTime r{};
        OnUI([&] { r = inner_->GetEntryDate(); });
        return r;
    }
    void SetEntryDate(TDateTime Value) override {
        OnUI([&] { inner_->SetEntryDate(Value); });
    }
    TDateTime GetEntryTime() override {
        TDateTime r{};
        OnUI([&] { r = inner_->GetEntryTime(); });
        return r;
    }
    void SetEntryTime(TDateTime Value) override {
        OnUI([&] { inner_->SetEntryTime(Value); });
    }
    QString GetReservedText() override {
        QString r{};
        OnUI([&] { r = inner_->GetReservedText(); });
        return r;
    }
    void SetReservedText(const QString& Value) override {
        OnUI([&] { inner_->SetReservedText(Value); });
    }
    bool GetDraft() override {
        bool r{};
        OnUI([&] { r = inner_->GetDraft(); });
        return r;
    }
    void SetDraft(bool Value) override {
        OnUI([&] { inner_->SetDraft(Value); });
    }
    bool GetLocked() override {
        bool r{};
        OnUI([&] { r = inner_->GetLocked(); });
        return r;
    }
    void SetLocked(bool Value) override {
        OnUI([&] { inner_->SetLocked(Value); });
    }
    uint8_t GetReservedFlag() override {
        uint8_t r{};
        OnUI([&] { r = inner_->GetReservedFlag(); });
        return r;
    }
    void SetReservedFlag(uint8_t Value) override {
        OnUI([&] { inner_->SetReservedFlag(Value); });
    }
    int32_t GetCollectionId() override {
        int32_t r{};
        OnUI([&] { r = inner_->GetCollectionId(); });
        return r;
    }
    void SetCollectionId(int32_t Value) override {
        OnUI([&] { inner_->SetCollectionId(Value); });
    }
    TJovArticleCollectionInfoRec GetCollection() override {
        TJovArticleCollectionInfoRec r{};
        OnUI([&] { r = inner_->GetCollection(); });
        return r;
    }
    void SetCollection(const TJovArticleCollectionInfoRec& Value) override {
        OnUI([&] { inner_->SetCollection(Value); });
    }
    TJovArticleCategoryInfoArray GetCategories() override {
        TJovArticleCategoryInfoArray r{};
        OnUI([&] { r = inner_->GetCategories(); });
        return r;
    }
    void SetCategories(const TJovArticleCategoryInfoArray& Value) override {
        OnUI([&] { inner_->SetCategories(Value); });
    }
    TVeyTagInfoArray GetTags() override {
        TVeyTagInfoArray r{};
        OnUI([&] { r = inner_->GetTags(); });
        return r;
    }
    void SetTags(const TVeyTagInfoArray& Value) override {
        OnUI([&] { inner_->SetTags(Value); });
    }
    TVeyArticlePingServerInfoArray GetPingServers() override {
        TVeyArticlePingServerInfoArray r{};
        OnUI([&] { r = inner_->GetPingServers(); });
        return r;
    }
    void SetPingServers(const TVeyArticlePingServerInfoArray& Value) override {
        OnUI([&] { inner_->SetPingServers(Value); });
    }
    uint8_t GetAllowPing() override {
        uint8_t r{};
        OnUI([&] { r = inner_->GetAllowPing(); });
        return r;
    }
    void SetAllowPing(uint8_t Value) override {
        OnUI([&] { inner_->SetAllowPing(Value); });
    }
    uint8_t GetAllowComment() override {
        uint8_t r{};
        OnUI([&] { r = inner_->GetAllowComment(); });
        return r;
    }
    void SetAllowComment(uint8_t Value) override {
        OnUI([&] { inner_->SetAllowComment(Value); });
    }
    int32_t GetPictureStoreId(int32_t Key) override {
        int32_t r{};
        OnUI([&] { r = inner_->GetPictureStoreId(Key); });
        return r;
    }
    void GetPicture(int32_t Key, TJovArticlePictureRec& Picture) override {
        OnUI([&] { inner_->GetPicture(Key, Picture); });
    }
    void StorePicture(const TJovArticlePictureRec& Picture) override {
        OnUI([&] { inner_->StorePicture(Picture); });
    }
    TJovArticlePictureArray GetPictures() override {
        TJovArticlePictureArray r{};
        OnUI([&] { r = inner_->GetPictures(); });
        return r;
    }
    void SetPictures(const TJovArticlePictureArray& Value) override {
        OnUI([&] { inner_->SetPictures(Value); });
    }
    int32_t GetMood() override {
        int32_t r{};
        OnUI([&] { r = inner_->GetMood(); });
        return r;
    }
    void SetMood(int32_t Value) override {
        OnUI([&] { inner_->SetMood(Value); });
    }
    int32_t GetWeather() override {
        int32_t r{};
        OnUI([&] { r = inner_->GetWeather(); });
        return r;
    }
    void SetWeather(int32_t Value) override {
        OnUI([&] { inner_->SetWeather(Value); });
    }
    int32_t GetTemperature() override {
        int32_t r{};
        OnUI([&] { r = inner_->GetTemperature(); });
        return r;
    }
    void SetTemperature(int32_t Value) override {
        OnUI([&] { inner_->SetTemperature(Value); });
    }
    int32_t GetTemperatureUnit() override {
        int32_t r{};
        OnUI([&] { r = inner_->GetTemperatureUnit(); });
        return r;
    }
    void SetTemperatureUnit(int32_t Value) override {
        OnUI([&] { inner_->SetTemperatureUnit(Value); });
    }
    QString GetPlainText() override {
        QString r{};
        OnUI([&] { r = inner_->GetPlainText(); });
        return r;
    }
    void SetPlainText(const QString& Value) override {
        OnUI([&] { inner_->SetPlainText(Value); });
    }
    QString GetExcerpt() override {
        QString r{};
        OnUI([&] { r = inner_->GetExcerpt(); });
        return r;
    }
    void SetExcerpt(const QString& Value) override {
        OnUI([&] { inner_->SetExcerpt(Value); });
    }
    QIODevice* GetContentStream() override {
        QIODevice* r = nullptr;
        OnUI([&] { r = inner_->GetContentStream(); });
        return r;
    }
    void SetContentStream(std::unique_ptr<QIODevice> Stream) override {
        OnUI([&] { inner_->SetContentStream(std::move(Stream)); });
    }
    QIODevice* GetExtraStream() override {
        QIODevice* r = nullptr;
        OnUI([&] { r = inner_->GetExtraStream(); });
        return r;
    }
    void SetExtraStream(std::unique_ptr<QIODevice> Stream) override {
        OnUI([&] { inner_->SetExtraStream(std::move(Stream)); });
    }
    QString GetSlug() override {
        QString r{};
        OnUI([&] { r = inner_->GetSlug(); });
        return r;
    }
    void SetSlug(const QString& Value) override {
        OnUI([&] { inner_->SetSlug(Value); });
    }
    QString GetPostPassword() override {
        QString r{};
        OnUI([&] { r = inner_->GetPostPassword(); });
        return r;
    }
    void SetPostPassword(const QString& Value) override {
        OnUI([&] { inner_->SetPostPassword(Value); });
    }
    TJovPublishTimeRec GetPublishTime() override {
        TJovPublishTimeRec r{};
        OnUI([&] { r = inner_->GetPublishTime(); });
        return r;
    }
    void SetPublishTime(const TJovPublishTimeRec& Value) override {
        OnUI([&] { inner_->SetPublishTime(Value); });
    }
    TDateTime GetExtraDateTime() override {
        TDateTime r{};
        OnUI([&] { r = inner_->GetExtraDateTime(); });
        return r;
    }
    void SetExtraDateTime(TDateTime Value) override {
        OnUI([&] { inner_->SetExtraDateTime(Value); });
    }
    TDateTime GetModifiedTime() override {
        TDateTime r{};
        OnUI([&] { r = inner_->GetModifiedTime(); });
        return r;
    }
    void SetModifiedTime(TDateTime Value) override {
        OnUI([&] { inner_->SetModifiedTime(Value); });
    }
    TKibAttachmentInfoRec GetAttachment() override {
        TKibAttachmentInfoRec r{};
        OnUI([&] { r = inner_->GetAttachment(); });
        return r;
    }
    void SetAttachment(const TKibAttachmentInfoRec& Value) override {
        OnUI([&] { inner_->SetAttachment(Value); });
    }
    bool IsNew() override {
        bool r{};
        OnUI([&] { r = inner_->IsNew(); });
        return r;
    }
    TJovArticleInfoRec GetArticleInfo() override {
        TJovArticleInfoRec r{};
        OnUI([&] { r = inner_->GetArticleInfo(); });
        return r;
    }
    IPtr<IVeyBlogPostList> GetBlogPostList() override {
        IPtr<IVeyBlogPostList> r{};
        OnUI([&] { r = inner_->GetBlogPostList(); });
        return r;
    }
    int32_t AddBlogPost(int32_t BlogId) override {
        int32_t r{};
        OnUI([&] { r = inner_->AddBlogPost(BlogId); });
        return r;
    }
    void LoadBlogPost(int32_t PostPropertyId) override {
        OnUI([&] { inner_->LoadBlogPost(PostPropertyId); });
    }
    void GetPropertiesRecord(TJovArticleTaskPropertiesRec& Record) override {
        OnUI([&] { inner_->GetPropertiesRecord(Record); });
    }
    void SetPropertiesRecord(const TJovArticleTaskPropertiesRec& Record) override {
        OnUI([&] { inner_->SetPropertiesRecord(Record); });
    }
    void NewArticle(int32_t CollectionId) override {
        OnUI([&] { inner_->NewArticle(CollectionId); });
    }
    void NewArticleOnDate(TDateTime Date) override {
        OnUI([&] { inner_->NewArticleOnDate(Date); });
    }
    void LoadArticle(int32_t ArticleId) override {
        OnUI([&] { inner_->LoadArticle(ArticleId); });
    }
    bool Save(QString& ErrorText) override {
        bool r{};
        OnUI([&] { r = inner_->Save(ErrorText); });
        return r;
    }
    void SaveAsImported() override {
        OnUI([&] { inner_->SaveAsImported(); });
    }

private:
    template <class Step>
    static void OnUI(Step&& step) {
        TKibArticleTaskThreadSafe::Instance().Run(std::forward<Step>(step));
    }

    IPtr<IJovArticleTaskProperties> inner_;
};
