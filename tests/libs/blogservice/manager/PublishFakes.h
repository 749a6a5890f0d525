/*
 * Feeds a publish step its article without an editor behind it. A test puts TFakeArticle values
 * into the manager under an article id; GetBlogArticle copies the one found, or else the default,
 * into a new blog task. That task writes the body into the file its caller names, lists the
 * picture and hands out the properties. Task and properties each hold a copy, so putting an
 * article again does not change what was already given out. The manager's map and default are
 * reached only under its lock.
 */
#pragma once

// The host's article side as publishing sees it: an article manager whose
// tasks write a fixed HTML into the files they are given, with the
// article's properties in memory.

#include "../../../support/NullArticleManager.h"
#include "../../../support/NullArticleProperties.h"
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
#include <optional>
#include <stdexcept>

struct TFakeArticle {
    QString Title;
    QString Body;     // "%PICTURE%" stands for the picture's file address
    QString Picture;  // empty: none
    bool NoContent = false;
    TVeyTagInfoArray Tags;
    int32_t PictureKey = 1;            // 0: a picture the editor has not keyed yet
    int32_t PhotoId = 0;               // the picture's photo in the store; 0: none
    TDateTime PublishAt = NoDateTime;  // a publish time the user set; none: none
};

class TFakeArticleProperties final : public TNullArticleProperties {
public:
    explicit TFakeArticleProperties(const TFakeArticle& article) : article_(article) {}

    QString GetTitle() override { return article_.Title; }
    TVeyTagInfoArray GetTags() override { return article_.Tags; }
    QString GetExcerpt() override { return QStringLiteral("excerpt"); }
    TJovPublishTimeRec GetPublishTime() override {
        // The number beside the date tells whether the article has a time of its own: 1 goes with
        // no date, 0 with the time the user set, so a PublishAt of 46200.25 comes back as {0,
        // 46200.25}.
        if (IsNoDateTime(article_.PublishAt))
            return {1, NoDateTime};
        return {0, article_.PublishAt};
    }
    uint8_t GetAllowPing() override { return 255; }
    uint8_t GetAllowComment() override { return 255; }
    // Noon of day 46000, as the fraction .5 is half a day. The scheduling test counts on the whole
    // part when it publishes without a schedule.
    TDateTime GetEntryDate() override { return 46000.5; }

private:
    TFakeArticle article_;
};

class TFakeBlogTask final : public TInterfacedObjectOf<IJovArticleTaskBlog> {
public:
    explicit TFakeBlogTask(TFakeArticle article) : article_(std::move(article)) {}

    void Initialize(const TJovDBAuthenticateToken&, uint8_t) override {}
    void LoadForPublish(bool, TJovHTMLFilesRec& files) override {
        // Thrown before the file is opened, so a step without content fails with nothing written
        // to files.Whole.
        if (article_.NoContent)
            throw Exception(QStringLiteral("Content stream is empty!"));
        QString body = article_.Body;
        // The address must be spelled just as the body rewriter spells it, with
        // QUrl::fromLocalFile and toString, or the rewriter finds nothing to exchange.
        body.replace(QStringLiteral("%PICTURE%"), QUrl::fromLocalFile(article_.Picture).toString());
        QFile file(files.Whole);
        if (!file.open(QIODevice::WriteOnly))
            throw Exception(QStringLiteral("cannot write ") + files.Whole);
        file.write(body.toUtf8());
        // The record belongs to the caller and is filled in place, so parts and pictures it held
        // before are cleared.
        files.IntroPart.clear();
        files.MorePart.clear();
        files.Kind = 1;
        files.Pictures.clear();
        if (!article_.Picture.isEmpty()) {
            TJovArticlePictureRec picture;
            picture.ItemId = article_.PictureKey;
            picture.Picture.LocalFile = article_.Picture;
            picture.Picture.PictureKind = kJovPictureLocalFile;
            picture.Picture.PhotoId = article_.PhotoId;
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

    // What an article not put here gives (articles the test did not write).
    void PutDefault(const TFakeArticle& article) {
        std::lock_guard guard(lock_);
        default_ = article;
    }

    void GetBlogArticle(int32_t articleId, uint8_t, IPtr<IJovArticleTaskBlog>& task) override {
        std::lock_guard guard(lock_);
        const auto found = articles_.find(articleId);
        // Once a default is set no id is unknown. Without one, an id never put throws and task
        // stays as it was.
        if (found == articles_.end() && !default_)
            throw std::out_of_range("no such article");
        task = IPtr<IJovArticleTaskBlog>(
            MakeInterfaced<TFakeBlogTask>(found != articles_.end() ? found->second : *default_));
    }

private:
    std::mutex lock_;
    std::map<int32_t, TFakeArticle> articles_;
    std::optional<TFakeArticle> default_;
};
