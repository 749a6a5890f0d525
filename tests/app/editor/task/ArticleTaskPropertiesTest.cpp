/*
 * Runs the article properties, their picture items and the blog post list against a real store
 * copied for each test. The fixture adds collections and blogs by SQL, logs in through the
 * database task layer and keeps the token from which Make builds properties objects. Most round
 * trips follow one path: fill an object, Save it, then Reload the id into a fresh object, so that
 * values come from the store and not from memory. WriteOption changes stored settings that titles
 * and picture sizes depend on. The last tests need no store and check GUID texts, picture fitting
 * and the list alone.
 */
#include "DateTime.h"
#include "Exception.h"
#include "FbDatabase.h"
#include "JovArticleTaskItems.h"
#include "JovArticleTaskProperties.h"
#include "JovTaskUtils.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "LannixOptionsIntf.h"
#include "LannixTestStore.h"
#include "VeyBlogPostList.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {

// A store with two collections and two blogs, signed in through the loaded
// database task layer.
class ArticleProperties : public ::testing::Test {
protected:
    void SetUp() override {
        TLannixTestStore::LoadSystemService();
        (void)LoadServiceLibrary(QStringLiteral("Lannix.dll"));
        path_ = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        // Collection -2 is the one a new article falls into when none is named. Blogs 11 and 12
        // both belong to account 1.
        Execute({
            "insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, CVKDAG_TYPE) "
            "values (-2, 'Unclassified', 0)",
            "insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, CVKDAG_TYPE) "
            "values (7, 'Travel', 0)",
            "insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, CVKDBA_CVKDBH_ID) "
            "values (1, 'Account', 1)",
            "insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_CVKDBA_ID) "
            "values (11, 'First', 1)",
            "insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_CVKDBA_ID) "
            "values (12, 'Second', 1)",
        });
        // The login fills token_, so Make can only be used after it.
        GetDBTask(root_);
        ASSERT_EQ(root_->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword),
                               kLannixLoginKindOrdinary, token_),
                  kLannixLoginOk);
        root_->GetOptions(options_.put());
        ASSERT_TRUE(options_);
    }

    // Opens and closes a connection of its own, so it needs path_ but no login.
    void Execute(std::initializer_list<const char*> statements) {
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        for (const char* sql : statements)
            connection.ExecuteImmediate(QString::fromLatin1(sql));
        connection.Close();
    }

    void WriteOption(const char* code, int32_t value) {
        TJovExecResultRec result;
        options_->WriteInteger(QString::fromLatin1(code), value, result);
        // An ASSERT leaves only this function. The test that called it goes on, although it is
        // marked as failed.
        ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    }

    // Each call gives a separate object built from the same login token.
    IPtr<TJovArticleTaskProperties> Make() {
        return MakeInterfaced<TJovArticleTaskProperties>(token_);
    }

    // A stored article, loaded into fresh properties.
    IPtr<TJovArticleTaskProperties> Reload(int32_t id) {
        // A new object, so nothing the saving object still holds in memory can make a check pass.
        auto loaded = Make();
        loaded->LoadArticle(id);
        return loaded;
    }

    QTemporaryDir dir_;
    QString path_;
    TJovDBAuthenticateToken token_;
    IPtr<ILannix> root_;
    IPtr<ILannixOptions> options_;
};

TEST_F(ArticleProperties, NewArticleOnDateHasTheResetValues) {
    // With 0 a new article starts without a title, as the check below expects.
    WriteOption("DEF_ARTICLE_TITLE", 0);
    auto p = Make();
    // A fresh object does not count as new until an article has been started in it.
    EXPECT_FALSE(p->IsNew());
    // Set before the article is made, because making one resets the other fields but must leave
    // the purpose alone.
    p->SetTaskPurpose(kJovTaskPurposeBlogLibrary);
    const TDateTime date = EncodeDateTime(2026, 3, 14);
    p->NewArticleOnDate(date);
    EXPECT_TRUE(p->IsNew());
    EXPECT_GT(p->GetArticleId(), 0);
    // No collection was given, so the article goes to -2.
    EXPECT_EQ(p->GetCollectionId(), -2);
    EXPECT_EQ(p->GetCollection().Name, QStringLiteral("Unclassified"));
    EXPECT_EQ(p->GetEntryDate(), date);
    // A given date does not imply a time: the entry time stays at the marker for none.
    EXPECT_EQ(p->GetEntryTime(), NoDateTime);
    EXPECT_EQ(p->GetMood(), 105);
    EXPECT_EQ(p->GetWeather(), 205);
    EXPECT_EQ(p->GetTemperature(), 28);
    EXPECT_EQ(p->GetAllowPing(), 255);
    EXPECT_EQ(p->GetAllowComment(), 255);
    EXPECT_EQ(p->GetBlogPostList()->GetCount(), 0);
    EXPECT_TRUE(p->GetTitle().isEmpty());
    EXPECT_EQ(p->GetTaskPurpose(), kJovTaskPurposeBlogLibrary);

    // Reset keeps the collection and the purpose.
    p->Reset();
    EXPECT_EQ(p->GetCollectionId(), -2);
    EXPECT_EQ(p->GetTaskPurpose(), kJovTaskPurposeBlogLibrary);

    // Every new article gets an id of its own.
    const int32_t first = p->GetArticleId();
    p->NewArticle(7);
    EXPECT_EQ(p->GetCollection().Name, QStringLiteral("Travel"));
    EXPECT_NE(p->GetArticleId(), first);
}

TEST_F(ArticleProperties, DefaultTitleFromTheOptions) {
    // With 2 the title is the text stored under DIARYINITIAL.
    WriteOption("DEF_ARTICLE_TITLE", 2);
    TJovExecResultRec result;
    options_->WriteText(QStringLiteral("DIARYINITIAL"), QStringLiteral("Dear diary"), result);
    ASSERT_EQ(result.Result, 0);
    auto p = Make();
    p->NewArticle(7);
    EXPECT_EQ(p->GetTitle(), QStringLiteral("Dear diary"));
    // With 1 the title is today's date in the system's short form, and USE_TIME_IN_DATE at 0
    // leaves the time out. The same object picks up the change, so the options are read for each
    // new article.
    WriteOption("DEF_ARTICLE_TITLE", 1);
    WriteOption("USE_TIME_IN_DATE", 0);
    p->NewArticle(7);
    EXPECT_EQ(p->GetTitle(),
              QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    // A value outside the known choices gives an empty title, not an error.
    WriteOption("DEF_ARTICLE_TITLE", 9);
    p->NewArticle(7);
    EXPECT_TRUE(p->GetTitle().isEmpty());
}

// One field of the article, written before the save and read after a load.
struct FieldCase {
    // Shown in the trace when a check fails, since the checks share one loop.
    const char* name;
    std::function<void(IJovArticleTaskProperties&)> set;
    std::function<void(IJovArticleTaskProperties&)> check;
};

// The setters all run on one article before a single save, so a field that overwrites another
// shows up as well. A new stored field needs one more entry in the table.
TEST_F(ArticleProperties, EveryStoredFieldSurvivesSaveAndLoad) {
    const TDateTime entry = EncodeDateTime(2025, 7, 1);
    // Day zero of TDateTime, so the value is nearly all time of day: 14:30:05 is 52205 of 86400
    // seconds, about 0.6042.
    const TDateTime entryTime = EncodeDateTime(1899, 12, 30, 14, 30, 5);
    const TDateTime publishAt = EncodeDateTime(2025, 8, 2, 9, 15);
    const TDateTime extra = EncodeDateTime(2024, 1, 2, 3, 4, 5);
    const std::vector<FieldCase> cases = {
        {"ArticleType", [](auto& p) { p.SetArticleType(1); },
         [](auto& p) { EXPECT_EQ(p.GetArticleType(), 1); }},
        {"Draft", [](auto& p) { p.SetDraft(true); }, [](auto& p) { EXPECT_TRUE(p.GetDraft()); }},
        {"Locked", [](auto& p) { p.SetLocked(true); }, [](auto& p) { EXPECT_TRUE(p.GetLocked()); }},
        {"Title", [](auto& p) { p.SetTitle(QStringLiteral("Harbour <walk> & \"tea\"")); },
         [](auto& p) {
             EXPECT_EQ(p.GetTitle(), QStringLiteral("Harbour <walk> & \"tea\""));
             // The escaped form is derived from the title, so the stored title itself must stay
             // unescaped.
             EXPECT_EQ(p.GetTitleEscaped(),
                       QStringLiteral("Harbour &lt;walk&gt; &amp; &quot;tea&quot;"));
         }},
        {"PlainText", [](auto& p) { p.SetPlainText(QStringLiteral("plain words")); },
         [](auto& p) { EXPECT_EQ(p.GetPlainText(), QStringLiteral("plain words")); }},
        {"Excerpt", [](auto& p) { p.SetExcerpt(QStringLiteral("short")); },
         [](auto& p) { EXPECT_EQ(p.GetExcerpt(), QStringLiteral("short")); }},
        {"Content",
         [](auto& p) {
             auto s = std::make_unique<QBuffer>();
             // The length is given because the data begins with a zero byte, at which a plain C
             // string would end.
             s->setData(QByteArray("\x00\x01rich", 6));
             s->open(QIODevice::ReadWrite);
             // Left in the middle on purpose: the save has to store the whole six bytes, not just
             // those after the position.
             s->seek(3);
             p.SetContentStream(std::move(s));
         },
         [](auto& p) {
             QIODevice* s = p.GetContentStream();
             // A loaded stream starts at the beginning, so a caller can read it without seeking.
             EXPECT_EQ(s->pos(), 0);
             EXPECT_EQ(s->readAll(), QByteArray("\x00\x01rich", 6));
         }},
        {"ExtraContent", [](auto& p) { p.GetExtraStream()->write("second"); },
         [](auto& p) { EXPECT_EQ(p.GetArticleInfo().ExtraContent, QByteArray("second")); }},
        {"Tags",
         [](auto& p) {
             p.SetTags({{QStringLiteral("sea"), 15}, {QStringLiteral("walk"), 15}});
         },
         [](auto& p) {
             const auto tags = p.GetTags();
             // Stops this lambda before the indexing below if the count is wrong; the loop then
             // goes on to the next field.
             ASSERT_EQ(tags.size(), 2);
             EXPECT_EQ(tags[0].Name, QStringLiteral("sea"));
             EXPECT_EQ(tags[1].Name, QStringLiteral("walk"));
         }},
        {"AllowPing", [](auto& p) { p.SetAllowPing(0); },
         [](auto& p) { EXPECT_EQ(p.GetAllowPing(), 0); }},
        {"AllowComment", [](auto& p) { p.SetAllowComment(2); },
         [](auto& p) { EXPECT_EQ(p.GetAllowComment(), 2); }},
        {"EntryDate", [&](auto& p) { p.SetEntryDate(entry); },
         [&](auto& p) { EXPECT_EQ(p.GetEntryDate(), entry); }},
        {"EntryTime", [&](auto& p) { p.SetEntryTime(entryTime - std::floor(entryTime)); },
         [&](auto& p) { EXPECT_NEAR(p.GetEntryTime(), entryTime - std::floor(entryTime), 1e-8); }},
        {"Collection", [](auto& p) { p.SetCollectionId(7); },
         [](auto& p) {
             EXPECT_EQ(p.GetCollectionId(), 7);
             // Setting the id alone must bring the matching collection record along.
             EXPECT_EQ(p.GetCollection().Name, QStringLiteral("Travel"));
         }},
        {"Mood", [](auto& p) { p.SetMood(101); }, [](auto& p) { EXPECT_EQ(p.GetMood(), 101); }},
        {"Weather", [](auto& p) { p.SetWeather(203); },
         [](auto& p) { EXPECT_EQ(p.GetWeather(), 203); }},
        {"Temperature", [](auto& p) { p.SetTemperature(-4); },
         [](auto& p) { EXPECT_EQ(p.GetTemperature(), -4); }},
        {"TemperatureUnit", [](auto& p) { p.SetTemperatureUnit(1); },
         [](auto& p) { EXPECT_EQ(p.GetTemperatureUnit(), 1); }},
        {"Slug", [](auto& p) { p.SetSlug(QStringLiteral("harbour-walk")); },
         [](auto& p) { EXPECT_EQ(p.GetSlug(), QStringLiteral("harbour-walk")); }},
        {"PostPassword", [](auto& p) { p.SetPostPassword(QStringLiteral("lantern")); },
         [](auto& p) { EXPECT_EQ(p.GetPostPassword(), QStringLiteral("lantern")); }},
        {"PublishTime",
         [&](auto& p) {
             // The first member is PublishNow, so 0 makes the date that follows count.
             p.SetPublishTime({0, publishAt});
         },
         [&](auto& p) {
             EXPECT_EQ(p.GetPublishTime().PublishNow, 0);
             EXPECT_NEAR(p.GetPublishTime().PublishAt, publishAt, 1e-8);
         }},
        {"ExtraDateTime", [&](auto& p) { p.SetExtraDateTime(extra); },
         [&](auto& p) { EXPECT_NEAR(p.GetExtraDateTime(), extra, 1e-8); }},
    };
    auto p = Make();
    // Starts in -2, so the Collection entry, which moves the article to 7, makes a real change.
    p->NewArticle(-2);
    for (const FieldCase& c : cases)
        c.set(*p);
    QString error;
    ASSERT_TRUE(p->Save(error)) << error.toStdString();
    // A successful save turns the new article into an existing one, so the next save updates it.
    EXPECT_FALSE(p->IsNew());
    const auto loaded = Reload(p->GetArticleId());
    EXPECT_EQ(loaded->GetArticleId(), p->GetArticleId());
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(*loaded);
    }
}

// Covers the values left untouched: the marker for no date must come back as itself and not as a
// real date.
TEST_F(ArticleProperties, NoEntryTimeAndPublishNowSurvive) {
    auto p = Make();
    p->NewArticle(-2);
    QString error;
    ASSERT_TRUE(p->Save(error)) << error.toStdString();
    const auto loaded = Reload(p->GetArticleId());
    EXPECT_EQ(loaded->GetEntryTime(), NoDateTime);
    EXPECT_EQ(loaded->GetPublishTime().PublishNow, 1);
    EXPECT_EQ(loaded->GetExtraDateTime(), NoDateTime);
}

TEST_F(ArticleProperties, GivenModifiedTimeIsStoredOnceThenTheCurrentOne) {
    auto p = Make();
    p->NewArticle(-2);
    const TDateTime given = EncodeDateTime(2020, 2, 29, 23, 59, 58);
    // Set by hand, this time goes with the next save only.
    p->SetModifiedTime(given);
    QString error;
    ASSERT_TRUE(p->Save(error));
    // 1e-7 of a day is about 9 milliseconds.
    EXPECT_NEAR(Reload(p->GetArticleId())->GetModifiedTime(), given, 1e-7);
    const TDateTime before = Now();
    ASSERT_TRUE(p->Save(error));
    // 2.0 / 86400 is two seconds in days, which leaves room for the store's rounding. The given
    // 2020 time would fall far below this limit.
    EXPECT_GE(Reload(p->GetArticleId())->GetModifiedTime(), before - 2.0 / 86400);
}

TEST_F(ArticleProperties, RefusedSaveReportsAndChangesNothing) {
    auto p = Make();
    p->NewArticle(-2);
    const int32_t id = p->GetArticleId();
    // A title of 300 characters is more than the layer accepts, which makes the save fail.
    p->SetTitle(QString(300, u'x'));
    p->AddBlogPost(11);
    QString error;
    EXPECT_FALSE(p->Save(error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(p->IsNew());
    EXPECT_EQ(p->GetArticleId(), id);
    // Still 0, so the post was not given a stored record when its article was refused.
    EXPECT_EQ(p->GetBlogPostList()->GetItem(0)->GetPostPropertyId(), 0);
    // The next save tries again.
    p->SetTitle(QStringLiteral("Short"));
    // The same object is used again: the failure must leave it new, with its id and post in place.
    EXPECT_TRUE(p->Save(error)) << error.toStdString();
    EXPECT_FALSE(p->IsNew());
}

TEST_F(ArticleProperties, LoadOfAMissingArticleRaisesTheLayersText) {
    auto p = Make();
    try {
        p->LoadArticle(987654);
        // Reached only if the load did not throw.
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The entry does not exist."));
    }
}

TEST_F(ArticleProperties, PostRecordsAreStoredAndReloadedByBlog) {
    auto p = Make();
    p->NewArticle(-2);
    // AddBlogPost returns the position of the new entry, which follows the order of adding.
    EXPECT_EQ(p->AddBlogPost(12), 0);
    EXPECT_EQ(p->AddBlogPost(11), 1);
    // Shares its items with the properties, so the values set through it below are saved with the
    // article.
    auto list = p->GetBlogPostList();
    list->GetItem(0)->SetPermalink(QStringLiteral("http://second.example/p/1"));
    list->GetItem(0)->SetPostId(QStringLiteral("s-1"));
    list->GetItem(1)->SetPublishFlag(false);
    list->GetItem(1)->SetPostStatus(3);
    list->GetItem(1)->SetOrder(4);
    QString error;
    ASSERT_TRUE(p->Save(error)) << error.toStdString();
    // Save writes the new record ids back into the items that were saved.
    const int32_t ppSecond = list->GetItem(0)->GetPostPropertyId();
    const int32_t ppFirst = list->GetItem(1)->GetPostPropertyId();
    EXPECT_GT(ppSecond, 0);
    EXPECT_GT(ppFirst, 0);
    EXPECT_NE(ppSecond, ppFirst);
    EXPECT_EQ(list->GetItem(1)->GetArticleId(), p->GetArticleId());

    const auto loaded = Reload(p->GetArticleId());
    auto posts = loaded->GetBlogPostList();
    ASSERT_EQ(posts->GetCount(), 2);
    // The loaded posts are ordered by blog, so 11 now comes first although 12 was added first.
    // Index 0 here matches index 1 of the first list.
    EXPECT_EQ(posts->GetItem(0)->GetBlogId(), 11);
    EXPECT_EQ(posts->GetItem(0)->GetPostPropertyId(), ppFirst);
    EXPECT_FALSE(posts->GetItem(0)->GetPublishFlag());
    EXPECT_EQ(posts->GetItem(0)->GetPostStatus(), 3);
    EXPECT_EQ(posts->GetItem(0)->GetOrder(), 4);
    EXPECT_EQ(posts->GetItem(1)->GetBlogId(), 12);
    EXPECT_EQ(posts->GetItem(1)->GetPermalink(), QStringLiteral("http://second.example/p/1"));
    EXPECT_EQ(posts->GetItem(1)->GetPostId(), QStringLiteral("s-1"));
    // Never set above, so this is the default of a new post after its trip through the store.
    EXPECT_TRUE(posts->GetItem(1)->GetPingFlag());

    // A second save updates the same rows.
    ASSERT_TRUE(loaded->Save(error)) << error.toStdString();
    // An unchanged id shows an update; a fresh insert would have given another one.
    EXPECT_EQ(posts->GetItem(0)->GetPostPropertyId(), ppFirst);

    // One record read again replaces the entry of its id.
    posts->GetItem(0)->SetPermalink(QStringLiteral("changed"));
    loaded->LoadBlogPost(ppFirst);
    EXPECT_EQ(posts->GetCount(), 2);
    EXPECT_TRUE(posts->GetItem(0)->GetPermalink().isEmpty());

    TJovArticleTaskPropertiesRec record;
    // One record is already in the array, and the posts must be added after it: 1 + 2 gives 3,
    // with blog 11 at index 1.
    record.PostProperties.append(TJovPostPropertyInfoRec{});
    loaded->GetPropertiesRecord(record);
    ASSERT_EQ(record.PostProperties.size(), 3);
    EXPECT_EQ(record.PostProperties[1].BlogId, 11);
    EXPECT_EQ(record.Article.ArticleId, p->GetArticleId());
}

TEST_F(ArticleProperties, StorePictureKeepsTheStoreIdAndMarksTheSize) {
    auto p = Make();
    TJovArticlePictureRec picture;
    picture.ItemId = 4;
    picture.Picture.PhotoId = 70;
    picture.Picture.Height = 300;
    picture.Picture.Width = 400;
    picture.Picture.DisplayHeight = 300;
    picture.Picture.DisplayWidth = 400;
    // The first store of item 4 fixes its PhotoId at 70. Later calls with 99 update the sizes but
    // must keep 70.
    p->StorePicture(picture);
    EXPECT_EQ(p->GetPictureStoreId(4), 70);
    const struct {
        int32_t height, width;
        uint8_t mark;
    } sizes[] = {{300, 400, 0}, {150, 200, 2}, {300, 500, 1}, {600, 300, 2}};
    for (const auto& s : sizes) {
        picture.Picture.PhotoId = 99;
        picture.Picture.DisplayHeight = s.height;
        picture.Picture.DisplayWidth = s.width;
        p->StorePicture(picture);
        TJovArticlePictureRec stored;
        p->GetPicture(4, stored);
        EXPECT_EQ(stored.Picture.PhotoId, 70);
        EXPECT_EQ(stored.Picture.SecondByte, s.mark) << s.height << "x" << s.width;
    }
    // Storing the same ItemId replaces the entry, so five calls leave one picture.
    EXPECT_EQ(p->GetPictures().size(), 1);
    TJovArticlePictureRec none;
    p->GetPicture(5, none);
    // An unknown item is reported by ItemId -1 in the record, and by 0 from GetPictureStoreId.
    EXPECT_EQ(none.ItemId, -1);
    EXPECT_EQ(p->GetPictureStoreId(5), 0);
}

TEST_F(ArticleProperties, ArticleIdDecidesIsNew) {
    auto p = Make();
    p->SetArticleId(5);
    // An id other than 0 stands for an article that already exists.
    EXPECT_FALSE(p->IsNew());
    p->SetArticleId(0);
    EXPECT_TRUE(p->IsNew());
}

TEST_F(ArticleProperties, PictureItemSizesByTheStoredPresets) {
    WriteOption("SHeight", 100);
    WriteOption("SWidth", 100);
    WriteOption("MHeight", 480);
    WriteOption("MWidth", 640);
    // The large preset is smaller than the medium one here, so a mix-up of the two would show in
    // the sizes.
    WriteOption("LHeight", 200);
    WriteOption("LWidth", 200);
    TJovArticlePictureRec picture;
    picture.Picture.Height = 300;
    picture.Picture.Width = 400;
    int applied = 0;
    auto item = MakeInterfaced<TJovArticleTaskPictureItem>(picture, *root_);
    // Counts the notifications: applying a preset must raise exactly one.
    item->SetOnApply([&](IJovArticleTaskItem&) { ++applied; });
    EXPECT_EQ(item->GetItemKind(), kJovItemKindPicture);

    item->SetPresetSize(kJovPresetLarge);
    EXPECT_EQ(applied, 1);
    TJovArticlePictureRec sized = item->GetPicture();
    // 300 high by 400 wide must fit into 200 x 200. The width is the longer side and becomes 200,
    // a scale of one half, and the height follows as 150.
    EXPECT_EQ(sized.Picture.DisplayHeight, 150);
    EXPECT_EQ(sized.Picture.DisplayWidth, 200);
    ASSERT_EQ(sized.Picture.HTMLAttributes.size(), 2);
    // The height attribute comes first, then the width.
    EXPECT_EQ(sized.Picture.HTMLAttributes[0].Value, QStringLiteral("150"));
    EXPECT_EQ(sized.Picture.HTMLAttributes[1].Value, QStringLiteral("200"));
    EXPECT_EQ(item->GetPresetIndex(), kJovPresetLarge);
    const auto presets = item->GetPresetSizes();
    ASSERT_EQ(presets.size(), 4);
    // Entry 2 is the large preset at 50 percent, and entry 3 is the picture's own size.
    EXPECT_EQ(presets[2].Size.HeightPercent, 50);
    EXPECT_EQ(presets[3].Size.Height, 300);
    item->SetPresetSize(kJovPresetOriginal);
    EXPECT_EQ(item->GetPresetIndex(), kJovPresetOriginal);
    item->SetSize(kJovPresetNone, 17, 19);
    // 17 x 19 given by hand matches no preset, so none is reported.
    EXPECT_EQ(item->GetPresetIndex(), kJovPresetNone);

    // Smaller than the medium preset: inserted at its own size.
    WriteOption("DefInsertPicSize", 1);
    WriteOption("DefInsertCondition", 1);
    picture.Picture.Height = 200;
    picture.Picture.Width = 320;
    item->SetPicture(picture);
    // 200 x 320 is below the medium 480 x 640, and the condition is on, so the picture is not
    // enlarged.
    item->ApplyDefaultSize();
    EXPECT_EQ(item->GetPicture().Picture.DisplayWidth, 320);
    WriteOption("DefInsertCondition", 0);
    item->ApplyDefaultSize();
    // With the condition off it is enlarged to the medium preset: 640 / 320 doubles both sides,
    // and the height of 400 still fits into 480.
    EXPECT_EQ(item->GetPicture().Picture.DisplayWidth, 640);
}

TEST_F(ArticleProperties, PictureItemAlignment) {
    TJovArticlePictureRec picture;
    auto item = MakeInterfaced<TJovArticleTaskPictureItem>(picture, *root_);
    // A picture without any attributes counts as aligned to the bottom.
    EXPECT_EQ(item->GetAlignment(), kJovAlignBottom);
    item->SetAlignment(kJovAlignLeft);
    EXPECT_EQ(item->GetAlignment(), kJovAlignLeft);
    item->SetAlignment(kJovAlignRight);
    EXPECT_EQ(item->GetAlignment(), kJovAlignRight);
    // A second alignment replaces the first, so the attributes do not pile up.
    EXPECT_EQ(item->GetPicture().Picture.HTMLAttributes.size(), 1);
    item->SetAlignment(kJovAlignBottom);
    // Bottom set explicitly reads back as other, unlike the untouched picture above. Code that
    // compares alignments has to expect both values.
    EXPECT_EQ(item->GetAlignment(), kJovAlignOther);
}

TEST_F(ArticleProperties, ImportedArticleKeepsItsText) {
    auto p = Make();
    p->NewArticle(-2);
    p->SetTitle(QStringLiteral("Imported"));
    p->SetExcerpt(QStringLiteral("From elsewhere"));
    p->SetPlainText(QStringLiteral("words"));
    p->SetTags({{QStringLiteral("import"), 15}});
    // Written straight into the stream the object already owns, without SetContentStream.
    p->GetContentStream()->write("<p>words</p>");
    // Takes no error text, unlike Save, so the reload below is what shows that the article was
    // stored.
    p->SaveAsImported();
    const auto loaded = Reload(p->GetArticleId());
    EXPECT_EQ(loaded->GetTitle(), QStringLiteral("Imported"));
    EXPECT_EQ(loaded->GetExcerpt(), QStringLiteral("From elsewhere"));
    EXPECT_EQ(loaded->GetPlainText(), QStringLiteral("words"));
    EXPECT_EQ(loaded->GetContentStream()->readAll(), QByteArray("<p>words</p>"));
    ASSERT_EQ(loaded->GetTags().size(), 1);
    EXPECT_EQ(loaded->GetTags()[0].Name, QStringLiteral("import"));
}

TEST(NewGuidText, FormsAndUniqueness) {
    const QString dashed = NewGuidText(false);
    ASSERT_EQ(dashed.size(), 36);
    // Groups of 8, 4, 4, 4 and 12 digits put the dashes at these places: 32 digits and 4 dashes
    // make 36.
    for (int at : {8, 13, 18, 23})
        EXPECT_EQ(dashed[at], u'-') << at;
    EXPECT_EQ(dashed.count(u'-'), 4);
    const QString plain = NewGuidText(true);
    ASSERT_EQ(plain.size(), 32);
    EXPECT_FALSE(plain.contains(u'-'));
    // The form without dashes uses upper case hex digits only.
    for (const QChar c : plain)
        EXPECT_TRUE(c.isDigit() || (c >= u'A' && c <= u'F')) << plain.toStdString();
    EXPECT_NE(NewGuidText(true), plain);
}

TEST(PictureFit, KeepsProportionsInsideThePreset) {
    // The expected record reads height, height percent, width, width percent. The longer side
    // takes the preset and the other follows: 200 x 320 in 480 x 640 gives width 640, height 400
    // and 200 percent. A side of 0 allows no scale, so the preset size comes back with 0 percent.
    const struct {
        int32_t presetHeight, presetWidth, height, width;
        TJovPresetSizeRec expected;
    } cases[] = {
        {200, 200, 300, 400, {150, 50, 200, 50}},
        {100, 50, 300, 300, {100, 33, 100, 33}},  // square: the height alone
        {480, 640, 200, 320, {400, 200, 640, 200}},
        {10, 10, 0, 40, {10, 0, 10, 0}},
        {5, 5, 2, 2, {5, 250, 5, 250}},
        {1, 3, 2, 1, {1, 50, 0, 50}},  // 0.5 rounds to the even 0
    };
    for (const auto& c : cases) {
        const TJovPresetSizeRec r =
            TJovArticleTaskPictureItem::Fit(c.presetHeight, c.presetWidth, c.height, c.width);
        EXPECT_EQ(r.Height, c.expected.Height) << c.height << "x" << c.width;
        EXPECT_EQ(r.HeightPercent, c.expected.HeightPercent) << c.height << "x" << c.width;
        EXPECT_EQ(r.Width, c.expected.Width) << c.height << "x" << c.width;
        EXPECT_EQ(r.WidthPercent, c.expected.WidthPercent) << c.height << "x" << c.width;
    }
}

TEST(BlogPostList, RecordsAppendAndIndexesAreChecked) {
    TVeyBlogPostList list;
    list.AddNew(3, 11);
    list.AddNew(3, 12);
    // Two records are present beforehand. GetRecords must append to them, so the list's own
    // entries start at index 2.
    TJovPostPropertiesArray records(2);
    list.GetRecords(records);
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[2].BlogId, 11);
    EXPECT_TRUE(records[2].PublishFlag);
    // A new post is marked for publishing and has status -1 until one is set.
    EXPECT_EQ(records[2].PostStatus, -1);
    // Two entries allow indexes 0 and 1, so the first index past the end and a negative one both
    // throw.
    EXPECT_THROW((void)list.GetItem(2), EListError);
    EXPECT_THROW((void)list.GetItem(-1), EListError);
    EXPECT_EQ(list.FindByBlogId(12)->GetBlogId(), 12);
    // A blog that is not in the list gives an empty pointer and no exception, so callers have to
    // test the result.
    EXPECT_FALSE(list.FindByBlogId(13));
    list.DeleteByBlogId(11);
    // Deleting a blog that is not there is harmless and leaves the count alone.
    list.DeleteByBlogId(99);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetItem(0)->GetBlogId(), 12);
    list.SetRecords(records);
    // SetRecords replaces the content: the one entry left is dropped, so the count is 4 and not 5.
    EXPECT_EQ(list.GetCount(), 4);
}

}  // namespace
