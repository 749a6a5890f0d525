/*
 * Checks the icon module's filtered views and its pass that fills in thumbnails, against a copy of
 * the test database. The fixture logs in, makes that database the global one the module works on,
 * and replaces the icon table with four known rows. Message boxes are answered by a hook that
 * records their text. The thumbnail tests read the table back with a query of their own, where the
 * file type tells the rows apart: 1 as inserted, 4 once filled.
 */
#include "DataSet.h"
#include "FbDatabase.h"
#include "KibDataIcons.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "KibLibraryLoader.h"
#include "LannixTestStore.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

class EmotionIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        TLannixTestStore::LoadSystemService();
        path_ = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        // The global root is remembered before the library is loaded and the login is made, so
        // TearDown can put back what was there whatever those steps change.
        savedRoot_ = LannixRoot();
        (void)LoadServiceLibrary(QStringLiteral("Lannix.dll"));
        auto database = std::make_unique<TdmTavrickDB>();
        // The database becomes global after a successful login. If the login fails, the unique_ptr
        // still owns it and frees it.
        ASSERT_EQ(database->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword), false),
                  0);
        SetdmTavrickDB(std::move(database));
        // The copied store may bring icons of its own, and the counts in the tests hold only for
        // the four rows below.
        Execute(QStringLiteral("delete from JEB_VKD_EMOTION_ICON"));
        // Type 1 shows up in the mood view and type 2 in the weather view. The names of 12 and 13
        // characters lie on either side of the length at which a name is shortened.
        struct TIcon {
            const char* Name;
            int Type;
            const char* Shortcut;
        } const icons[] = {
            {"Happy", 1, ":)"},
            {"Exactly12chr", 1, ":D"},
            {"Thirteen char", 1, ":P"},
            {"Sunny", 2, "(sun)"},
        };
        // The icon column holds the name itself, while thumbnail, key and file type get old
        // values, so a test can see for each row whether these were replaced.
        for (const TIcon& icon : icons)
            Execute(QStringLiteral(
                        "insert into JEB_VKD_EMOTION_ICON (CVKDEI_ID, CVKDEI_ICON, "
                        "CVKDEI_NAME, CVKDEI_TYPE, CVKDEI_SHORTCUT, "
                        "CVKDEI_REVERSE_SHORTCUT, CVKDEI_IMAGE_THUMBNAIL, CVKDEI_IMAGE_GUID, "
                        "CVKDEI_CVKDFT_ID) values (0, '%1', '%1', %2, '%3', '%3', "
                        "'old', 'OLD', 1)")
                        .arg(QString::fromLatin1(icon.Name))
                        .arg(icon.Type)
                        .arg(QString::fromLatin1(icon.Shortcut)));
        // The hook takes the place of a dialog: it notes the text and returns a default answer,
        // and the code under test carries on.
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            Shown.append(request.Text);
            return TKibMessageAnswer{};
        });
    }

    void TearDown() override {
        // The hook captures the fixture, so it is removed before the fixture's members go.
        SetKibMessageAnswerHook({});
        SetdmTavrickDB(nullptr);
        LannixRoot() = savedRoot_;
    }

    static void Execute(const QString& sql) {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(sql);
        q.Execute();
        // CommitRetaining makes the change permanent but keeps the transaction's context, so the
        // connection stays usable for what follows.
        dmTavrickDB()->Connection().Transaction().CommitRetaining();
    }

    // Walks the view from its first record and leaves it at the end, so the view's current record
    // is lost. The values come in the view's own order.
    static QStringList Column(TClientDataSet& view, const QString& field) {
        QStringList values;
        for (view.First(); !view.Eof(); view.Next())
            values.append(view.FieldValue(field).toString());
        return values;
    }

    QTemporaryDir dir_;
    QString path_;
    IPtr<ILannix> savedRoot_;
    QStringList Shown;
};

TEST_F(EmotionIconsTest, ViewsShowOneKindEachAndFollowAReload) {
    TdmIcons icons;
    icons.PrepareEmotionIconViews();
    EXPECT_EQ(icons.cdsEmotionIcon().RecordCount(), 4);
    EXPECT_EQ(Column(icons.cdsEmotionCloneMood(), QStringLiteral("CVKDEI_NAME")).size(), 3);
    EXPECT_EQ(Column(icons.cdsEmotionCloneWeather(), QStringLiteral("CVKDEI_NAME")),
              QStringList{QStringLiteral("Sunny")});
    EXPECT_EQ(Column(icons.cdsWeatherInsert(), QStringLiteral("CVKDEI_NAME")),
              QStringList{QStringLiteral("Sunny")});
    QStringList shortNames = Column(icons.cdsEmotionCloneMood(), QStringLiteral("ShortenName"));
    // Sorting makes the comparison independent of the order in which the view lists its records.
    shortNames.sort();
    // A name of 12 characters is kept whole. "Thirteen char" has 13, so its first 12, "Thirteen
    // cha", are followed by three dots.
    EXPECT_EQ(shortNames, (QStringList{QStringLiteral("Exactly12chr"), QStringLiteral("Happy"),
                                       QStringLiteral("Thirteen cha...")}));

    // The row is deleted in the table behind the module's back, so the new counts prove that
    // preparing again reads the store. Mood falls from 3 to 2 and weather stays at 1.
    Execute(QStringLiteral("delete from JEB_VKD_EMOTION_ICON where CVKDEI_NAME = 'Happy'"));
    icons.PrepareEmotionIconViews();
    EXPECT_EQ(icons.cdsEmotionCloneMood().RecordCount(), 2);
    EXPECT_EQ(icons.cdsEmotionCloneWeather().RecordCount(), 1);
}

TEST_F(EmotionIconsTest, FillThumbnailsGivesEveryIconItsThumbnailKeyAndFileType) {
    TdmIcons icons;
    icons.FillThumbnails();
    EXPECT_TRUE(Shown.isEmpty());
    TFbQuery q(dmTavrickDB()->Connection());
    q.SetSQL(
        QStringLiteral("select CVKDEI_ICON, CVKDEI_IMAGE_THUMBNAIL, CVKDEI_IMAGE_GUID, "
                       "CVKDEI_CVKDFT_ID from JEB_VKD_EMOTION_ICON"));
    q.Open();
    // A set drops duplicates, so four entries at the end mean that no two icons share a key.
    QSet<QString> keys;
    int rows = 0;
    for (; !q.Eof(); q.Next(), ++rows) {
        // The thumbnail was inserted as 'old', so being equal to the icon column shows it was
        // written from the icon's own bytes.
        EXPECT_EQ(q.Field(1).toByteArray(), q.Field(0).toByteArray());
        EXPECT_EQ(q.Field(2).toString().trimmed().size(), 32);
        keys.insert(q.Field(2).toString());
        EXPECT_EQ(q.Field(3).toInt(), 4);
    }
    // Without this count an empty result would pass, since the checks inside the loop would not
    // run.
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(keys.size(), 4);
}

TEST_F(EmotionIconsTest, AShortcutClashIsShownAndTheOtherIconsGoOn) {
    // A store whose update rule moves one icon onto another's shortcut.
    Execute(
        QStringLiteral("create trigger TEST_EI_CLASH for JEB_VKD_EMOTION_ICON before update as "
                       "begin if (new.CVKDEI_NAME = 'Sunny') then new.CVKDEI_SHORTCUT = ':)'; "
                       "end"));
    TdmIcons icons;
    icons.FillThumbnails();
    // The trigger gives Sunny the shortcut that Happy already has, so its update fails. One
    // message for four icons shows that the other updates raised none.
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Shortcut existed")});
    TFbQuery q(dmTavrickDB()->Connection());
    q.SetSQL(
        QStringLiteral("select CVKDEI_NAME from JEB_VKD_EMOTION_ICON where CVKDEI_CVKDFT_ID = 1"));
    q.Open();
    // Sunny alone still has file type 1: its failed update changed nothing, and the other three
    // rows were filled although one of them clashed.
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Field(0).toString(), QStringLiteral("Sunny"));
    q.Next();
    EXPECT_TRUE(q.Eof());
}

TEST_F(EmotionIconsTest, FillThumbnailsRaisesOtherErrorsAndKeepsNoHalfRow) {
    TdmIcons icons;
    // The replaced generator returns 40 characters where a key has 32. The write then fails for a
    // reason other than a shortcut clash, which reaches the caller as an exception and shows no
    // message.
    icons.NewUniqueText = [] { return QString(40, u'A'); };
    EXPECT_ANY_THROW(icons.FillThumbnails());
    EXPECT_TRUE(Shown.isEmpty());
    TFbQuery q(dmTavrickDB()->Connection());
    // The rows start with file type 1, so a count of 0 for other types means that no part of a
    // failed update stayed in the store.
    q.SetSQL(
        QStringLiteral("select count(*) from JEB_VKD_EMOTION_ICON where CVKDEI_CVKDFT_ID <> 1"));
    q.Open();
    EXPECT_EQ(q.Field(0).toInt(), 0);
}

}  // namespace
