/*
 * Drives view categories, article tags, photo tags, reference links and resource previews through
 * three interfaces that the fixture takes from root_. Tests act through those interfaces, then
 * check what a later listing returns. Where the interface has no call for it, the table rows are
 * inserted or counted directly with SQL. Several checks depend on earlier steps in the same test,
 * so the order of calls matters.
 */
#include "LannixArticleIntf.h"
#include "LannixPhotoIntf.h"
#include "LannixRichContentIntf.h"
#include "LannixSignedInStore.h"

#include <QBuffer>

namespace {

class LannixNavigation : public LannixSignedInStore {
protected:
    // The tests use these pointers without checking them, so a missing interface must be reported
    // here as a fatal failure.
    void SignedIn() override {
        root_->GetArticle(articles_.put());
        root_->GetPhoto(photos_.put());
        root_->GetRichContent(content_.put());
        ASSERT_TRUE(articles_ && photos_ && content_);
    }

    // Returns the id that SavePhoto writes back into the record. The check is an EXPECT because
    // gtest's ASSERT macros need a function returning void; after a failed save the caller still
    // gets whatever PhotoId holds.
    int32_t AddPhoto(const QString& name, const QByteArray& thumbnail) {
        TJovPhotoInfoRec photo;
        photo.Name = name;
        photo.Format = QStringLiteral("jpg");
        // Differs from the picture's own format so that the preview check for "png" can tell the
        // thumbnail's format from "jpg".
        photo.ThumbnailFormat = QStringLiteral("png");
        photo.Photo = "picture";
        photo.Thumbnail = thumbnail;
        TJovExecResultRec result;
        uint8_t flag = 0;
        photos_->SavePhoto(1, photo, result, 0, flag);
        EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
        return photo.PhotoId;
    }

    // Keeps the order of the array, so comparing the result with a list checks order and count as
    // well as names.
    QStringList TagNames(const TVeyTagInfoArray& tags) {
        QStringList names;
        for (const TVeyTagInfoRec& tag : tags) {
            EXPECT_EQ(tag.Type, 15);
            names.append(tag.Name);
        }
        return names;
    }

    IPtr<ILannixArticle> articles_;
    IPtr<IVeyDBTaskPhoto> photos_;
    IPtr<ILannixRichContent> content_;
};

TEST_F(LannixNavigation, ViewCategoriesAreAddedListedAndDeleted) {
    // The padding must be gone when the category is listed: it comes back as "Travel".
    const int32_t travel = articles_->AddViewCategory({0, QStringLiteral(" Travel ")});
    const int32_t books = articles_->AddViewCategory({0, QStringLiteral("Books")});
    ASSERT_GT(travel, 0);
    ASSERT_GT(books, 0);
    EXPECT_NE(travel, books);
    // A taken or empty name is refused with 0.
    EXPECT_EQ(articles_->AddViewCategory({0, QStringLiteral("Books")}), 0);
    EXPECT_EQ(articles_->AddViewCategory({0, QStringLiteral("   ")}), 0);

    // Starts with a stale entry to show that the call replaces the array: appending would give
    // three entries, not two.
    TVeyArticleViewCategoryArray categories = {{99, QStringLiteral("stale")}};
    articles_->GetViewCategories(categories);
    ASSERT_EQ(categories.size(), 2);
    // Books was added second but is listed first, so the order is not that of insertion.
    EXPECT_EQ(categories[0].Name, "Books");
    EXPECT_EQ(categories[0].Id, books);
    EXPECT_EQ(categories[1].Name, "Travel");

    EXPECT_TRUE(articles_->DeleteViewCategory(travel));
    EXPECT_FALSE(articles_->DeleteViewCategory(travel));
    articles_->GetViewCategories(categories);
    ASSERT_EQ(categories.size(), 1);
    EXPECT_EQ(categories[0].Id, books);
}

TEST_F(LannixNavigation, ArticleTagsAreListedAndDeletedFromEveryArticleInAnyCase) {
    // The article row below names group 1, so the group goes in first.
    Execute(QStringLiteral(
        "insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, CVKDAG_TYPE) values (1, 'g', "
        "0)"));
    Execute(QStringLiteral(
        "insert into JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, CVKDAR_ARTICLE_TITLE, "
        "CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, CVKDAR_CVKDAG_ID, CVKDAR_DATE_CREATED, "
        "CVKDAR_TIME_CREATED, CVKDAR_DATE_MODIFIED, CVKDAR_TIME_MODIFIED, CVKDAR_PUBLISH_STATUS) "
        "values (7, '2024-01-01', 'a', 0, 'g7', 1, '2024-01-01', '10:00', '2024-05-05', "
        "'10:00', 0)"));
    TJovArticleInfoRec info;
    articles_->SetArticleTag(7, QStringLiteral("Sea"), info, 1);
    TJovExecResultRec result;
    // "Sea" comes from tagging article 7, while "Alps" is added with no article; the list must
    // hold both.
    articles_->AddTag(QStringLiteral("Alps"), result);
    ASSERT_EQ(result.Result, 0);

    TVeyTagInfoArray tags;
    articles_->GetTags(tags, result);
    ASSERT_EQ(result.Result, 0);
    EXPECT_EQ(TagNames(tags), QStringList({"Alps", "Sea"}));

    // Stored as "Sea" and deleted as "sea". Both the tag and its row on article 7 must go.
    articles_->DeleteTag(QStringLiteral("sea"), result);
    ASSERT_EQ(result.Result, 0);
    // Emptied first so that the comparison does not depend on whether GetTags replaces or appends.
    tags.clear();
    articles_->GetTags(tags, result);
    EXPECT_EQ(TagNames(tags), QStringList({"Alps"}));
    EXPECT_EQ(Count("select count(*) from JEB_VKD_ARTICLE_TAG where CVKDAT_CVKDAR_ID = 7"), 0);

    articles_->DeleteTag(QStringLiteral("  "), result);
    EXPECT_NE(result.Result, 0);
}

TEST_F(LannixNavigation, PhotoTagsKeepTheirLetterCase) {
    EXPECT_TRUE(photos_->AddTag(QStringLiteral("Sea")));
    EXPECT_TRUE(photos_->AddTag(QStringLiteral("sea")));
    // Adding a tag again counts as success here, unlike AddViewCategory, which returns 0 for a
    // taken name.
    EXPECT_TRUE(photos_->AddTag(QStringLiteral("Sea")));  // already there
    EXPECT_FALSE(photos_->AddTag(QStringLiteral(" ")));
    const int32_t photo = AddPhoto(QStringLiteral("Harbour"), "t");
    // Gives DeleteTag a photo row to remove; without it the final count of 0 would prove nothing.
    photos_->SetPhotoTag(photo, QStringLiteral("Sea"), kPhotoTagAdd);

    TVeyTagInfoArray tags;
    photos_->GetTags(tags);
    EXPECT_EQ(TagNames(tags), QStringList({"Sea", "sea"}));

    EXPECT_TRUE(photos_->DeleteTag(QStringLiteral("Sea")));
    // The array still holds two names, so a result of just "sea" also shows that this call
    // replaces its content.
    photos_->GetTags(tags);
    EXPECT_EQ(TagNames(tags), QStringList({"sea"}));
    EXPECT_EQ(Count("select count(*) from JEB_VKD_PHOTO_TAG"), 0);
}

TEST_F(LannixNavigation, LinksGoOneByOneOrAllWithTheirResource) {
    const int32_t photo = AddPhoto(QStringLiteral("Harbour"), "thumbnail bytes");
    const int32_t other = AddPhoto(QStringLiteral("Hill"), "t");
    const QString link = QStringLiteral(
        "insert into JEB_VKD_REFERENCE_LINKS (CVKDRL_REFERER_TYPE, CVKDRL_REFERER_ID, "
        "CVKDRL_REFEREE_TYPE, CVKDRL_REFEREE_ID) values (%1, %2, %3, %4)");
    // Three rows point at photo with type 3. The second differs from the first only in referer id,
    // the third only in referer type.
    Execute(link.arg(1).arg(10).arg(3).arg(photo));
    Execute(link.arg(1).arg(11).arg(3).arg(photo));
    Execute(link.arg(2).arg(10).arg(3).arg(photo));
    Execute(link.arg(1).arg(10).arg(3).arg(other));
    Execute(link.arg(1).arg(10).arg(2).arg(photo));  // a note with the same id
    const auto links = [&](int32_t referee, int kind) {
        return Count(QStringLiteral("select count(*) from JEB_VKD_REFERENCE_LINKS where "
                                    "CVKDRL_REFEREE_ID = %1 and CVKDRL_REFEREE_TYPE = %2")
                         .arg(referee)
                         .arg(kind));
    };

    // Takes the referer as id then type, but the referee as type then id. Only the row (1, 10, 3,
    // photo) matches, so the count drops from 3 to 2.
    content_->RemoveLink(10, 1, 3, photo);
    EXPECT_EQ(links(photo, 3), 2);
    // Removes the two remaining links whoever refers to the photo, but must spare the other photo
    // and the same id under type 2.
    content_->RemoveResource(photo, 3);
    EXPECT_EQ(links(photo, 3), 0);
    EXPECT_EQ(links(other, 3), 1);
    EXPECT_EQ(links(photo, 2), 1);

    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::WriteOnly);
    QString ext = QStringLiteral("kept"), title = QStringLiteral("kept");
    content_->GetResourcePreview(photo, &stream, ext, title);
    EXPECT_EQ(bytes, "thumbnail bytes");
    EXPECT_EQ(ext.toLower(), "png");
    EXPECT_EQ(title, "Harbour");
    // An unknown id must leave title as the previous call set it.
    content_->GetResourcePreview(99999, &stream, ext, title);
    EXPECT_EQ(title, "Harbour");
}

}  // namespace
