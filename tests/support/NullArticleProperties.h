/*
 * Answers each getter with a value-initialised result: 0 for numbers, false for flags, null for
 * raw pointers, empty strings and default records. The setters drop what they are given, so
 * setting a property and reading it back yields the default again, not the value set. A fake that
 * needs a round trip has to override both halves of the pair and hold the value itself. Loading
 * and saving do nothing either, so no call here depends on an earlier one.
 */
#pragma once

// Article properties that answer nothing: test fakes derive from it and
// override what their case reads or checks.

#include "JovArticleTaskPropertiesIntf.h"

class TNullArticleProperties : public TInterfacedObjectOf<IJovArticleTaskProperties> {
public:
    // The braces build the return type's default, here an empty QString; the same spelling serves
    // the other getters whatever type they return.
    QString GetTitle() override { return {}; }
    TVeyTagInfoArray GetTags() override { return {}; }
    QString GetExcerpt() override { return {}; }
    TJovPublishTimeRec GetPublishTime() override { return {}; }
    uint8_t GetAllowPing() override { return {}; }
    uint8_t GetAllowComment() override { return {}; }
    TDateTime GetEntryDate() override { return {}; }
    void ReloadPostProperties() override {}
    uint8_t GetArticleType() override { return {}; }
    void SetArticleType(uint8_t) override {}
    uint8_t GetTaskPurpose() override { return {}; }
    void SetTaskPurpose(uint8_t) override {}
    // Stays 0 even after SetArticleId or LoadArticle, since neither records the id.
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
    // The record is left as the caller filled it, so its fields must be initialised before the
    // call.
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
    // Null, also after SetContentStream: code under test that reads the content needs a fake with
    // a stream of its own.
    QIODevice* GetContentStream() override { return {}; }
    // The stream is passed by value as a unique_ptr, so ownership moves in and the stream is
    // destroyed with the unnamed parameter. A raw pointer the test kept to it dangles after the
    // call.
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
    // False, although the article id is 0 as well; a fake for a new article overrides this one
    // too.
    bool IsNew() override { return {}; }
    TJovArticleInfoRec GetArticleInfo() override { return {}; }
    IPtr<IVeyBlogPostList> GetBlogPostList() override { return {}; }
    int32_t AddBlogPost(int32_t) override { return {}; }
    void LoadBlogPost(int32_t) override {}
    // Leaves the record unchanged and does not gather the values of the single getters, so
    // overriding GetTitle alone does not show up here.
    void GetPropertiesRecord(TJovArticleTaskPropertiesRec&) override {}
    void SetPropertiesRecord(const TJovArticleTaskPropertiesRec&) override {}
    void NewArticle(int32_t) override {}
    void NewArticleOnDate(TDateTime) override {}
    void LoadArticle(int32_t) override {}
    // Reports failure and leaves the string as it was, so a case that expects a successful save
    // must override it.
    bool Save(QString&) override { return {}; }
    void SaveAsImported() override {}
};
