/*
 * Runs keyword searches for articles, notes and photos against a signed-in test store and checks
 * the count, the rows and the columns that come back. The fixture takes three interfaces from
 * root_ and writes one article group; the tests then add rows by SQL or SavePhoto and call the
 * search methods, which fill a TClientDataSet and a result record. A search has to be judged by
 * its returned count and result.Result together, because a count of 0 stands both for no match and
 * for a failure.
 */
#include "DataSet.h"
#include "LannixArticleIntf.h"
#include "LannixNoteIntf.h"
#include "LannixPhotoIntf.h"
#include "LannixSignedInStore.h"

namespace {

class LannixSearch : public LannixSignedInStore {
protected:
    void SetUp() override {
        LannixSignedInStore::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // lines below would run on a root_ that may not have been set up.
        if (HasFatalFailure())
            return;
        root_->GetArticle(articles_.put());
        root_->GetNote(notes_.put());
        root_->GetPhoto(photos_.put());
        ASSERT_TRUE(articles_ && notes_ && photos_);
        // AddArticle puts every article into group 1, so the group is written before any test adds
        // one.
        Execute(
            QStringLiteral("insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, "
                           "CVKDAG_TYPE) values (1, 'g', 0)"));
    }

    // The values are pasted into the SQL text, so title and text must not contain a single quote.
    // The id fills both places of %1: id 2 gives CVKDAR_ID 2 and the GUID 'g2'. Title and text are
    // filled in one pass, so a "%3" inside a title would stay as it is.
    void AddArticle(int id, const QString& title, const QString& text) {
        Execute(QStringLiteral(
                    "insert into JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, "
                    "CVKDAR_ARTICLE_TITLE, CVKDAR_ARTICLE_TEXT, CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, "
                    "CVKDAR_CVKDAG_ID, CVKDAR_DATE_MODIFIED, CVKDAR_TIME_MODIFIED) values (%1, "
                    "'2024-01-01', '%2', '%3', 0, 'g%1', 1, '2024-05-05', '10:00')")
                    .arg(id)
                    .arg(title, text));
    }

    // Gives the values of one field in row order, and an empty list for a table without rows. The
    // name has to be a field of the table, as the index is used unchecked.
    static QList<QVariant> Column(TClientDataSet& table, const QString& name) {
        QList<QVariant> values;
        const int field = table.FieldIndex(name);
        for (int row = 0; row < table.RecordCount(); ++row)
            values.append(table.ValueAt(row, field));
        return values;
    }

    IPtr<ILannixArticle> articles_;
    IPtr<ILannixNote> notes_;
    IPtr<IVeyDBTaskPhoto> photos_;
};

// Row 1 holds the word in its title, row 2 in capitals in its text and row 3 not at all, so the
// keyword gives 2.
TEST_F(LannixSearch, ArticlesMatchTitleOrTextIgnoringCase) {
    AddArticle(1, QStringLiteral("Harbour walk"), QStringLiteral("boats"));
    AddArticle(2, QStringLiteral("Hills"), QStringLiteral("a view of the HARBOUR"));
    AddArticle(3, QStringLiteral("Town"), QStringLiteral("market"));

    TClientDataSet table;
    TJovExecResultRec result;
    const int32_t count = articles_->SearchArticles({QStringLiteral("harbour")}, table, result);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(table.RecordCount(), 2);
    QList<QVariant> ids = Column(table, QStringLiteral("CVKDAR_ID"));
    // The order of the found rows is not part of what is tested, so the ids are sorted before they
    // are compared.
    std::sort(ids.begin(), ids.end(),
              [](const QVariant& a, const QVariant& b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(ids, QList<QVariant>({1, 2}));
    // Only the presence of the columns counts here: FieldIndex is negative for a name the table
    // lacks.
    for (const char* name :
         {"CVKDAR_ARTICLE_TITLE", "CVKDAR_DRAFT", "CVKDAR_LOCK", "CVKDAR_ARTICLE_DATE",
          "CVKDAR_ARTICLE_TIME", "CVKDAR_DATE_CREATED", "CVKDAR_TIME_CREATED",
          "CVKDAR_DATE_MODIFIED", "CVKDAR_TIME_MODIFIED", "CVKDAR_POST_COUNT",
          "CVKDAR_LAST_PUB_DATETIME", "CVKDAR_ARTICLE_TYPE", "CVKDAR_PUBLISH_STATUS"}) {
        EXPECT_GE(table.FieldIndex(QString::fromLatin1(name)), 0) << name;
    }

    // A second search replaces the rows.
    EXPECT_EQ(articles_->SearchArticles({QStringLiteral("nothing like it")}, table, result), 0);
    // Tells a search without matches from one that failed, which would return 0 as well.
    EXPECT_EQ(result.Result, 0);
    EXPECT_EQ(table.RecordCount(), 0);
}

TEST_F(LannixSearch, NotesAndPhotosMatchTheirTexts) {
    Execute(
        QStringLiteral("insert into JEB_VKD_NOTE (CVKDN_CONTENT, CVKDN_PRIORITY) values "
                       "('Call the Harbour master', 1)"));
    Execute(QStringLiteral(
        "insert into JEB_VKD_NOTE (CVKDN_CONTENT, CVKDN_PRIORITY) values ('buy bread', 0)"));
    TClientDataSet notes;
    TJovExecResultRec result;
    EXPECT_EQ(notes_->SearchNotes({QStringLiteral("HARBOUR")}, notes, result), 1);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    EXPECT_EQ(Column(notes, QStringLiteral("CVKDN_CONTENT")),
              QList<QVariant>({QStringLiteral("Call the Harbour master")}));
    for (const char* name :
         {"CVKDN_ID", "CVKDN_DATE_TIME_MODIFIED", "CVKDN_PRIORITY", "CVKDN_OWN_NOTE"}) {
        EXPECT_GE(notes.FieldIndex(QString::fromLatin1(name)), 0) << name;
    }

    // Picture and thumbnail are plain words, as the test looks at texts and columns and decodes no
    // image. The checks run inside the lambda, so a photo that could not be saved shows up here
    // and not just as a wrong count later.
    const auto addPhoto = [&](const QString& name, const QString& description,
                              const QString& comment) {
        TJovPhotoInfoRec photo;
        photo.Name = name;
        photo.Description = description;
        photo.Comment = comment;
        photo.Format = QStringLiteral("jpg");
        photo.ThumbnailFormat = QStringLiteral("png");
        photo.Photo = "picture";
        photo.Thumbnail = "thumbnail";
        uint8_t flag = 0;
        photos_->SavePhoto(1, photo, result, 0, flag);
        EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    };
    addPhoto(QStringLiteral("harbour.jpg"), QString(), QString());
    addPhoto(QStringLiteral("p2.jpg"), QStringLiteral("Harbour at dawn"), QString());
    addPhoto(QStringLiteral("p3.jpg"), QString(), QStringLiteral("seen from the harbour"));
    addPhoto(QStringLiteral("p4.jpg"), QStringLiteral("hills"), QStringLiteral("fog"));
    TClientDataSet photos;
    // The first three photos hold the word in one field each: name, description, then comment. The
    // fourth has it nowhere, so 3 proves that all three fields are searched.
    EXPECT_EQ(photos_->SearchPhotos({QStringLiteral("Harbour")}, photos, result), 3);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    EXPECT_GE(photos.FieldIndex(QStringLiteral("CVKDP_THUMBNAIL")), 0);
    EXPECT_GE(photos.FieldIndex(QStringLiteral("CVKDP_TBNL_CVKDFT_ID")), 0);
}

TEST_F(LannixSearch, AFailingSearchIsReportedNotCountedAsEmpty) {
    AddArticle(1, QStringLiteral("Harbour"), QString());
    TClientDataSet table;
    // A field the article table does not have makes the search fail. Article 1 does match the
    // keyword, so the 0 below cannot come from an empty answer; the non-zero Result and the
    // message are what tell the caller.
    table.AddField(QStringLiteral("NO_SUCH_COLUMN"), TFieldType::String, 10);
    TJovExecResultRec result;
    EXPECT_EQ(articles_->SearchArticles({QStringLiteral("Harbour")}, table, result), 0);
    EXPECT_NE(result.Result, 0);
    EXPECT_FALSE(result.Error.ErrorMessage.isEmpty());
}

}  // namespace
