// The article record with its content, tags and per-blog publishing
// records, as the article editor saves and loads them.

#include "FbDatabase.h"
#include "LannixArticle.h"
#include "LannixBlogPost.h"
#include "LannixCipher.h"
#include "LannixLog.h"
#include "LannixQuery.h"

#include <QDate>
#include <QTime>
#include <QUuid>
#include <algorithm>

namespace {

// One text serves a missing article, collection and post row alike.
const QString kNoEntry = QStringLiteral("The entry does not exist.");

// Inserts or updates the post row of the record's article and blog, with
// its categories; the row's id.
int32_t StorePostRecord(TFbConnection& c, const TJovPostPropertyInfoRec& info);

// A missing date is stored as today. Modified dates and post dates rely on this, and so does an
// entry date that was left unset.
QVariant DateParam(TDateTime value) {
    if (IsNoDateTime(value))
        return QDate::currentDate();
    return QDateTimeFromDateTime(value).date();
}

// The counterpart of DateParam for times: no value means the current time. Entry times go through
// EntryTimeParam instead, since for them a missing time must stay recognisable.
QVariant TimeParam(TDateTime value) {
    if (IsNoDateTime(value))
        return QTime::currentTime();
    return QDateTimeFromDateTime(value).time();
}

// The entry time column cannot be empty; an article without a time is kept
// at midnight exactly, which is read back as no time.
QVariant EntryTimeParam(TDateTime value) {
    if (IsNoDateTime(value))
        return QTime(0, 0);
    return QDateTimeFromDateTime(value).time();
}

// No value becomes SQL NULL, which StampOf turns back into NoDateTime. Unlike DateParam, nothing
// is filled in, so an unset stamp survives a save and a load.
QVariant StampParam(TDateTime value) {
    if (IsNoDateTime(value))
        return {};
    return QDateTimeFromDateTime(value);
}

// Reverses EntryTimeParam. NULL and 00:00 both mean no time, so an entry really written at
// midnight exactly also reads back without one, while 00:01 is kept.
TDateTime EntryTimeOf(const QVariant& value) {
    if (value.isNull() || value.toTime() == QTime(0, 0))
        return NoDateTime;
    return TimeOf(value);
}

TDateTime StampOf(const QVariant& value) {
    if (value.isNull())
        return NoDateTime;
    return DateTimeFromQDateTime(value.toDateTime());
}

// 32 upper-case hexadecimal digits without braces or hyphens.
QString NewGuid() {
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// RDB$DATABASE holds exactly one row, so the field is read without testing for the end. Generators
// stand outside transactions: an id drawn for a save that is then rolled back is not handed out
// again, so gaps in the ids are normal.
int32_t NextArticleId(TFbConnection& c) {
    TFbQuery q(c);
    RunQuery(q, QStringLiteral("select GEN_ID(JEB_VKD_ARTICLE_GEN, 1) from RDB$DATABASE"));
    return q.Field(0).toInt();
}

// Older stores kept the post password in the clear, in a column this wide;
// a cipher text is always longer.
constexpr qsizetype kClearPostPasswordWidth = 20;

// An empty password is stored as NULL and needs no pass key. A password without a key throws,
// which fails the whole save instead of dropping the password unnoticed.
QVariant StoredPostPassword(const QString& password, const QString& passKey) {
    if (password.isEmpty())
        return {};
    // Never stored in the clear: without a pass key nothing is stored.
    if (passKey.isEmpty())
        throw ELannixError(QStringLiteral("The journal has no pass key."));
    return LannixCipher::Encrypt(password, passKey);
}

QString PostPasswordOf(const QVariant& stored, const QString& passKey) {
    const QString text = stored.toString();
    if (text.isEmpty())
        return {};
    // An empty result counts as a failed decryption. Text of up to 20 characters is then taken as
    // a password in the clear. Text of 21 or more can only be a cipher text under another key, so
    // it is logged and reported as no password, and the article can still be loaded.
    const QString plain = passKey.isEmpty() ? QString() : LannixCipher::Decrypt(text, passKey);
    if (!plain.isEmpty())
        return plain;
    // A store whose upgrade has not run yet still holds the password itself.
    if (text.size() <= kClearPostPasswordWidth)
        return text;
    qCWarning(lcLannix, "A post password does not decipher with the journal's pass key.");
    return {};
}

// Stores made before post passwords were enciphered hold them in the clear
// in a column too narrow for a cipher text: widen it, then encipher them.
void UpgradePostPasswords(TFbConnection& c, const QString& passKey) {
    {
        // The name of the column's domain tells whether the upgrade has run: once it is
        // JEB_PASSWORD there is nothing left to do, which keeps repeated calls cheap. The name is
        // trimmed because system tables pad it with blanks. The inner block ends this statement
        // before the table is altered.
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral(
                     "select RDB$FIELD_SOURCE from RDB$RELATION_FIELDS where RDB$RELATION_NAME = "
                     "'JEB_VKD_ARTICLE' and RDB$FIELD_NAME = 'CVKDAR_PASSWORD'"));
        if (q.Eof() || q.Field(0).toString().trimmed() == u"JEB_PASSWORD")
            return;
    }
    qCInfo(lcLannix, "Widening the post password column to hold cipher texts.");
    c.ExecuteImmediate(QStringLiteral(
        "alter table JEB_VKD_ARTICLE alter column CVKDAR_PASSWORD type JEB_PASSWORD"));
    // Rows take the new width only once the change is committed.
    c.Transaction().CommitRetaining();
    if (passKey.isEmpty())
        return;
    // The rows are collected before any is changed, because the same query object is then closed
    // and reused for the update, and so that the updates do not disturb the select being read.
    QList<QPair<int32_t, QString>> clear;
    TFbQuery q(c);
    q.SetSQL(QStringLiteral(
        "select CVKDAR_ID, CVKDAR_PASSWORD from JEB_VKD_ARTICLE where CVKDAR_PASSWORD <> ''"));
    for (q.Open(); !q.Eof(); q.Next())
        clear.append({q.Field(0).toInt(), q.Field(1).toString()});
    q.Close();
    q.SetSQL(QStringLiteral(
        "update JEB_VKD_ARTICLE set CVKDAR_PASSWORD = :PASSWORD where CVKDAR_ID = :ID"));
    // The update is prepared once and only its two parameters change from row to row.
    for (const auto& [id, password] : clear) {
        BindParams(q, {{"PASSWORD", LannixCipher::Encrypt(password, passKey)}, {"ID", id}});
        q.Execute();
    }
    // A refused save that follows must not take the upgrade back with it.
    c.Transaction().CommitRetaining();
}

// This list, kArticleValues and the Field indexes in ReadArticle form one unit of 23 entries in
// the same order. A column added here needs its value at the same place there and its index in
// ReadArticle, where the group name follows as field 23. The separator must stay exactly a comma
// and one blank, also where two literals meet, since UpdateArticle splits on it.
const QString kArticleColumns = QStringLiteral(
    "CVKDAR_ARTICLE_TYPE, CVKDAR_DRAFT, CVKDAR_LOCK, CVKDAR_ARTICLE_TITLE, CVKDAR_ARTICLE_TEXT, "
    "CVKDAR_EXCERPT_TEXT, CVKDAR_ARTICLE_CONTENT, CVKDAR_EXCERPT_CONTENT, CVKDAR_ALLOW_PING, "
    "CVKDAR_ALLOW_COMMENT, CVKDAR_ARTICLE_DATE, CVKDAR_ARTICLE_TIME, CVKDAR_DATE_MODIFIED, "
    "CVKDAR_TIME_MODIFIED, CVKDAR_CVKDAG_ID, CVKDAR_MOOD, CVKDAR_WHEATHER, CVKDAR_TEMPERATURE, "
    "CVKDAR_TEMPERATURE_UNIT, CVKDAR_SLUG, CVKDAR_PASSWORD, CVKDAR_PUB_DATETIME, "
    "CVKDAR_LAST_PUB_DATETIME");

// Binds the 23 parameters that insert and update have in common. The ids, and the GUID of a new
// article, are left to the callers. It throws when the record has a post password but passKey is
// empty, before the statement is executed.
void BindArticle(TFbQuery& q, const TJovArticleInfoRec& info, const QString& passKey) {
    BindParams(q, {{"TYPE", static_cast<int>(info.ArticleType)},
                   {"DRAFT", YesNo(info.Draft)},
                   {"LOCK", YesNo(info.Locked)},
                   {"TITLE", info.Title},
                   {"TEXT", info.PlainText},
                   {"EXCERPT", info.Excerpt},
                   {"CONTENT", info.Content},
                   {"EXTRA", info.ExtraContent},
                   {"PING", static_cast<int>(info.AllowPing)},
                   {"COMMENT", static_cast<int>(info.AllowComment)},
                   {"ADATE", DateParam(info.EntryDate)},
                   {"ATIME", EntryTimeParam(info.EntryTime)},
                   {"MDATE", DateParam(info.ModifiedDate)},
                   {"MTIME", TimeParam(info.ModifiedTime)},
                   {"GROUP", info.Collection.Id},
                   {"MOOD", info.Mood},
                   {"WEATHER", info.Weather},
                   {"TEMP", info.Temperature},
                   {"UNIT", info.TemperatureUnit},
                   {"SLUG", info.Slug},
                   {"PASSWORD", StoredPostPassword(info.PostPassword, passKey)}});
    // An article published at once has no publish time of its own.
    BindParams(q,
               {{"PUB", info.PublishTime.PublishNow != 0 ? QVariant()
                                                         : StampParam(info.PublishTime.PublishAt)},
                {"EXTRATIME", StampParam(info.ExtraDateTime)}});
}

// Position matters here, not just the names: the first entry belongs to the first entry of
// kArticleColumns, and so on to the last.
const QString kArticleValues = QStringLiteral(
    ":TYPE, :DRAFT, :LOCK, :TITLE, :TEXT, :EXCERPT, :CONTENT, :EXTRA, :PING, :COMMENT, :ADATE, "
    ":ATIME, :MDATE, :MTIME, :GROUP, :MOOD, :WEATHER, :TEMP, :UNIT, :SLUG, :PASSWORD, :PUB, "
    ":EXTRATIME");

// The id has to be settled beforehand, either drawn by NextArticleId or reserved earlier by the
// caller. The GUID is made here and is not part of the shared column list, so later updates leave
// it alone.
void InsertArticle(TFbConnection& c, int32_t id, const TJovArticleInfoRec& info,
                   const QString& passKey) {
    TFbQuery q(c);
    q.SetSQL(QStringLiteral("insert into JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_GUID, ") +
             kArticleColumns + QStringLiteral(") values (:ID, :GUID, ") + kArticleValues +
             QStringLiteral(")"));
    BindParams(q, {{"ID", id}, {"GUID", NewGuid()}});
    BindArticle(q, info, passKey);
    q.Execute();
}

void UpdateArticle(TFbConnection& c, int32_t id, const TJovArticleInfoRec& info,
                   const QString& passKey) {
    const QStringList columns = kArticleColumns.split(QStringLiteral(", "));
    const QStringList values = kArticleValues.split(QStringLiteral(", "));
    QStringList assignments;
    // Pairs both lists by index, so the first assignment reads "CVKDAR_ARTICLE_TYPE = :TYPE". A
    // shorter value list would run past its end here.
    for (qsizetype i = 0; i < columns.size(); ++i)
        assignments.append(columns[i] + QStringLiteral(" = ") + values[i]);
    TFbQuery q(c);
    q.SetSQL(QStringLiteral("update JEB_VKD_ARTICLE set ") + assignments.join(u", ") +
             QStringLiteral(" where CVKDAR_ID = :ID"));
    q.SetParam(QStringLiteral("ID"), id);
    BindArticle(q, info, passKey);
    q.Execute();
    // An id without a row changes nothing in the database, so it is turned into an error. The
    // exception also keeps the caller from storing tags for an article that does not exist.
    if (q.RowsAffected() == 0)
        throw Exception(kNoEntry);
}

// Replaces the whole set: old links go first, then the given names are linked in list order. An
// empty list therefore removes the article's tags. Blank names are skipped, where AddTag would
// throw.
void StoreTags(TFbConnection& c, int32_t id, const TVeyTagInfoArray& tags) {
    TFbQuery q(c);
    RunQuery(q, QStringLiteral("delete from JEB_VKD_ARTICLE_TAG where CVKDAT_CVKDAR_ID = :ID"),
             {{"ID", id}});
    for (const TVeyTagInfoRec& tag : tags) {
        const QString name = tag.Name.trimmed();
        if (name.isEmpty())
            continue;
        TagArticle(c, id, name);
    }
}

// Only the Name of each tag is filled. Ordering by the link id gives the rows in order of their
// ids and not by name.
TVeyTagInfoArray LoadTags(TFbConnection& c, int32_t id) {
    TFbQuery q(c);
    RunQuery(q,
             QStringLiteral("select CVKDAT_TAG_NAME from JEB_VKD_ARTICLE_TAG where "
                            "CVKDAT_CVKDAR_ID = :ID order by CVKDAT_ID"),
             {{"ID", id}});
    TVeyTagInfoArray tags;
    for (; !q.Eof(); q.Next()) {
        TVeyTagInfoRec tag;
        tag.Name = q.Field(0).toString();
        tags.append(tag);
    }
    return tags;
}

// Builds the result in a local record and moves it out at the end, so info is unchanged if the
// article is missing or a read throws. Fields that no column feeds come back with their defaults.
void ReadArticle(TFbConnection& c, int32_t id, TJovArticleInfoRec& info, const QString& passKey) {
    TFbQuery q(c);
    RunQuery(
        q,
        QStringLiteral("select ") + kArticleColumns +
            QStringLiteral(", CVKDAG_NAME from JEB_VKD_ARTICLE left join JEB_VKD_ARTICLE_GROUP "
                           "on CVKDAG_ID = CVKDAR_CVKDAG_ID where CVKDAR_ID = :ID"),
        {{"ID", id}});
    if (q.Eof())
        throw Exception(kNoEntry);
    TJovArticleInfoRec r;
    // The one field taken from the caller's record. It is not stored, and would be lost when info
    // is replaced.
    r.TaskPurpose = info.TaskPurpose;
    r.ArticleType = static_cast<uint8_t>(q.Field(0).toInt());
    r.Draft = q.Field(1).toString() == u"Y";
    r.Locked = q.Field(2).toString() == u"Y";
    r.Title = q.Field(3).toString();
    r.PlainText = q.Field(4).toString();
    r.Excerpt = q.Field(5).toString();
    r.Content = q.Field(6).toByteArray();
    r.ExtraContent = q.Field(7).toByteArray();
    // NULL means that the article leaves the choice to the blog server. Without this test it would
    // read as 0, which is a value of its own.
    r.AllowPing =
        q.Field(8).isNull() ? kJovServerDefault : static_cast<uint8_t>(q.Field(8).toInt());
    r.AllowComment =
        q.Field(9).isNull() ? kJovServerDefault : static_cast<uint8_t>(q.Field(9).toInt());
    r.EntryDate = DateOf(q.Field(10));
    r.EntryTime = EntryTimeOf(q.Field(11));
    r.ModifiedDate = DateOf(q.Field(12));
    r.ModifiedTime = TimeOf(q.Field(13));
    r.Collection.Id = q.Field(14).toInt();
    r.Mood = q.Field(15).toInt();
    r.Weather = q.Field(16).toInt();
    r.Temperature = q.Field(17).toInt();
    r.TemperatureUnit = q.Field(18).toInt();
    r.Slug = q.Field(19).toString();
    r.PostPassword = PostPasswordOf(q.Field(20), passKey);
    // Without a stored time the article is set to publish now, and the current time goes along as
    // the publish time.
    if (q.Field(21).isNull()) {
        r.PublishTime = {1, Now()};
    } else {
        r.PublishTime = {0, StampOf(q.Field(21))};
    }
    r.ExtraDateTime = StampOf(q.Field(22));
    r.Collection.Name = q.Field(23).toString();
    r.ArticleId = id;
    // The statement is closed before LoadTags opens its own on the same connection.
    q.Close();
    r.Tags = LoadTags(c, id);
    info = std::move(r);
}

// The saved form names a library picture by its key: the key's row tells
// which photo it shows, so the article finds it again when it is opened or
// published. Keys come from the article-object ids, so a row moves to the
// article that uses its key.
void StorePictureKeys(TFbConnection& c, int32_t articleId,
                      const TJovArticlePictureArray& pictures) {
    // Rows are added or rewritten by key and none is deleted, so the row of a picture that has
    // left the article stays. Calling this twice with the same list changes nothing further.
    for (const TJovArticlePictureRec& picture : pictures) {
        // A picture without a key or without a library photo has nothing to look up later, so it
        // gets no row.
        if (picture.ItemId <= 0 || picture.Picture.PhotoId <= 0)
            continue;
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "update or insert into JEB_VKD_ARTICLE_OBJECT (CVKDAO_ID, CVKDAO_CVKDAR_ID, "
            "CVKDAO_OBJECT_ID, CVKDAO_OBJECT_TYPE, CVKDAO_HEIGHT, CVKDAO_WIDTH) values (:KEY, "
            ":ARTICLE, :PHOTO, :KIND, :HEIGHT, :WIDTH) matching (CVKDAO_ID)"));
        BindParams(q, {{"KEY", picture.ItemId},
                       {"ARTICLE", articleId},
                       {"PHOTO", picture.Picture.PhotoId},
                       {"KIND", static_cast<int>(picture.Picture.PictureKind)}});
        // The columns hold small integers.
        BindParams(q, {{"HEIGHT", std::clamp(picture.Picture.Height, 0, 32767)},
                       {"WIDTH", std::clamp(picture.Picture.Width, 0, 32767)}});
        q.Execute();
    }
}

}  // namespace

void TLannixArticle::SaveArticle(uint8_t IsNew, const TJovArticleInfoRec& Info,
                                 TJovExecResultRec& Result, TJovArticleInfoRec& Return) {
    // Kept in a local until the save has succeeded, because NextArticleId may replace it inside
    // the callback.
    int32_t id = Info.ArticleId;
    const QString passKey = PassKey();
    Run(Result, [&](TFbConnection& c) {
        // Must come before the article is written: a cipher text does not fit the narrow column of
        // an older store. The upgrade commits its own work, so nothing of this save may be written
        // ahead of it.
        UpgradePostPasswords(c, passKey);
        if (IsNew != 0) {
            // A new article may bring an id reserved through GetNewArticleId, and that id is kept.
            // Only 0 draws a fresh one here.
            if (id == 0)
                id = NextArticleId(c);
            InsertArticle(c, id, Info, passKey);
        } else {
            UpdateArticle(c, id, Info, passKey);
        }
        StoreTags(c, id, Info.Tags);
        StorePictureKeys(c, id, Info.Pictures);
    });
    // On failure Return is left as the caller passed it. On success it repeats Info with the final
    // id; nothing is read back from the store, so values filled in while saving, such as a missing
    // date, do not show in it.
    if (Result.Result != 0)
        return;
    Return = Info;
    Return.ArticleId = id;
}

void TLannixArticle::SaveImportedArticle(const TJovSaveImportedArticleRec& Info, int32_t& ArticleId,
                                         TJovExecResultRec& Result) {
    // The shorter form of SaveImportedArticleEx. ArticleId is set only on success. When photo ids
    // have changed, the caller sees the error code, but the list of new ids is dropped with the
    // local answer.
    TJovSaveImportArticleReturnRec answer;
    SaveImportedArticleEx(Info, answer, Result);
    if (Result.Result == 0)
        ArticleId = answer.ArticleId;
}

namespace {

// The pictures whose photo the store keeps under another id, found by their
// key (content digest, or the web key of a fetched picture), with that id.
// A picture whose photo is gone and whose key names none fails the save.
TJovArticleImageInfoArray ChangedPictures(TFbConnection& c,
                                          const TJovArticleImageInfoArray& pictures) {
    TJovArticleImageInfoArray changed;
    for (const TJovArticleImageInfoRec& picture : pictures) {
        // Photo id 0 marks a picture that stays on the web, so there is nothing to check.
        if (picture.PhotoId == 0)
            continue;
        TFbQuery q(c);
        RunQuery(q, QStringLiteral("select 1 from JEB_VKD_PHOTO where CVKDP_ID = :ID"),
                 {{"ID", picture.PhotoId}});
        // The photo still exists under the given id, so the picture is not reported. An empty
        // result thus means that the import can go ahead as it is.
        if (!q.Eof())
            continue;
        q.Close();
        int32_t found = 0;
        if (!picture.Key.isEmpty()) {
            // Suppose picture 12 is gone and its key matches photo 40: the copy returned carries
            // id 40. Digests are compared in upper case, while a web key is compared as given and
            // only among photos of web origin. When several photos match, the lowest id wins, so
            // repeated calls agree.
            RunQuery(
                q,
                QStringLiteral(
                    "select first 1 cast(CVKDP_ID as Integer) from JEB_VKD_PHOTO where CVKDP_HASH "
                    "= :HASH or (CVKDP_ORIGIN = :ORIGIN and CVKDP_NAME = :KEY) order by CVKDP_ID"),
                {{"HASH", picture.Key.toUpper()},
                 {"ORIGIN", static_cast<int>(kPhotoOriginWebPicture)},
                 {"KEY", picture.Key}});
            if (!q.Eof())
                found = q.Field(0).toInt();
        }
        // The message names the picture by its web source, or by its local file when it has no
        // source.
        if (found == 0)
            throw Exception(
                QStringLiteral("The picture %1 is not in the photo library.")
                    .arg(picture.Source.isEmpty() ? picture.LocalFile : picture.Source));
        TJovArticleImageInfoRec moved = picture;
        moved.PhotoId = found;
        changed.append(moved);
    }
    return changed;
}

// The article's stored pictures become those of the import; a picture that
// stays on the web has no row.
void StorePictures(TFbConnection& c, int32_t articleId, const TJovArticleImageInfoArray& pictures) {
    // Unlike StorePictureKeys this replaces the article's rows and supplies no CVKDAO_ID, so keys
    // handed out earlier for these rows do not survive. An empty list just clears them.
    TFbQuery q(c);
    RunQuery(q, QStringLiteral("delete from JEB_VKD_ARTICLE_OBJECT where CVKDAO_CVKDAR_ID = :ID"),
             {{"ID", articleId}});
    q.Close();
    for (const TJovArticleImageInfoRec& picture : pictures) {
        if (picture.PhotoId == 0)
            continue;
        RunQuery(q,
                 QStringLiteral(
                     "insert into JEB_VKD_ARTICLE_OBJECT (CVKDAO_CVKDAR_ID, CVKDAO_OBJECT_ID, "
                     "CVKDAO_OBJECT_TYPE) values (:ARTICLE, :PHOTO, :KIND)"),
                 {{"ARTICLE", articleId},
                  {"PHOTO", picture.PhotoId},
                  {"KIND", static_cast<int>(picture.PictureKind)}});
        q.Close();
    }
}

}  // namespace

void TLannixArticle::SaveImportedArticleEx(const TJovSaveImportedArticleRec& Info,
                                           TJovSaveImportArticleReturnRec& Return,
                                           TJovExecResultRec& Result) {
    // Cleared first, so a failed import cannot leave an id or photo list from an earlier call.
    Return = {};
    int32_t id = Info.ArticleId;
    TJovArticleImageInfoArray changed;
    const QString passKey = PassKey();
    Run(Result, [&](TFbConnection& c) {
        // The pictures are checked before anything is written. If photos have moved, the callback
        // ends without a change, because the content still refers to the old ids. The caller gets
        // the new ones and has to call again with corrected content.
        changed = ChangedPictures(c, Info.Pictures);
        if (!changed.isEmpty())
            return;
        if (Info.IsNew) {
            TJovArticleInfoRec article;
            article.ArticleType = Info.EditorKind;
            article.Draft = Info.Draft != 0;
            article.ReservedText = Info.ReservedText;
            article.Title = Info.Title;
            article.Excerpt = Info.Excerpt;
            article.Content = Info.Content;
            article.PlainText = Info.PlainText;
            article.AllowComment = Info.AllowComments;
            article.AllowPing = Info.AllowPings;
            // The creation date fills both fields: storing takes the day from one and the time of
            // day from the other, so 45000.25 gives day 45000 and 06:00. Without a creation date
            // the entry is stored under today with no time.
            if (!IsNoDateTime(Info.CreationDate)) {
                article.EntryDate = Info.CreationDate;
                article.EntryTime = Info.CreationDate;
            }
            article.Collection.Id = -2;
            if (id == 0)
                id = NextArticleId(c);
            // The import record supplies no post password, so the column becomes NULL. That is why
            // this path works without a pass key and without the password upgrade.
            InsertArticle(c, id, article, passKey);
        } else {
            TFbQuery q(c);
            // Updating an existing article replaces only its title, excerpt, content and plain
            // text. Draft state, dates, collection and the ping and comment settings stay as
            // stored, even if Info holds other values.
            RunQuery(q,
                     QStringLiteral("update JEB_VKD_ARTICLE set CVKDAR_ARTICLE_TITLE = :TITLE, "
                                    "CVKDAR_EXCERPT_TEXT = :EXCERPT, CVKDAR_ARTICLE_CONTENT = "
                                    ":CONTENT, CVKDAR_ARTICLE_TEXT = :TEXT where CVKDAR_ID = :ID"),
                     {{"TITLE", Info.Title},
                      {"EXCERPT", Info.Excerpt},
                      {"CONTENT", Info.Content},
                      {"TEXT", Info.PlainText},
                      {"ID", id}});
            if (q.RowsAffected() == 0)
                throw Exception(kNoEntry);
        }
        StoreTags(c, id, Info.Tags);
        // Blog id 0 means that the import brings no post record. Otherwise the record is copied,
        // because the article id may only just have been drawn and the categories arrive
        // separately from the post.
        if (Info.Post.BlogId != 0) {
            TJovPostPropertyInfoRec post = Info.Post;
            post.ArticleId = id;
            post.Categories = Info.Categories;
            (void)StorePostRecord(c, post);
            // A backed-up post is the entry published on that blog.
            if (!post.PostId.isEmpty())
                MarkArticleShared(
                    c, id, IsNoDateTime(post.PostDateTime) ? Now() : post.PostDateTime, true);
        }
        // Only a true import replaces the picture rows. Other callers keep the rows the article
        // already has.
        if (Info.Imported != 0)
            StorePictures(c, id, Info.Pictures);
    });
    if (Result.Result != 0)
        return;
    // Run has reported success here, since the callback returned normally, so the refusal is
    // written into Result by hand. Result.Result must be tested first: a real failure keeps its
    // own error and returns above.
    if (!changed.isEmpty()) {
        Result.Result = 1;
        Result.Error.ErrorCode = kJovImportPictureIdsChanged;
        Result.Error.ErrorMessage =
            QStringLiteral("The photo library keeps pictures of the article under other ids.");
        Return.Photos = changed;
        return;
    }
    Return.ArticleId = id;
}

void TLannixArticle::LoadArticle(int32_t ArticleId, TJovArticleInfoRec& Info,
                                 TJovExecResultRec& Result) {
    // Loading can also write: the first load from an older store upgrades its passwords and
    // commits that. The upgrade comes before ReadArticle so that the password is already in its
    // final form when it is read.
    const QString passKey = PassKey();
    Run(Result, [&](TFbConnection& c) {
        UpgradePostPasswords(c, passKey);
        ReadArticle(c, ArticleId, Info, passKey);
    });
}

void TLannixArticle::GetNewArticleId(int32_t& ArticleId, TJovExecResultRec& Result) {
    // The id is used up at once, whether or not an article is saved under it. Pass it to
    // SaveArticle with IsNew set, or the save looks for an existing row and fails.
    Run(Result, [&](TFbConnection& c) { ArticleId = NextArticleId(c); });
}

void TLannixArticle::GetCollectionInfo(int32_t CollectionId, TJovArticleCollectionInfoRec& Info,
                                       TJovExecResultRec& Result) {
    // The id is handed back even for a collection that is not stored, so a
    // new article keeps the folder it was started in.
    Info = {CollectionId, QString()};
    // For an unknown collection 9 the caller gets an error in Result together with Info holding 9
    // and an empty name.
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral("select CVKDAG_NAME from JEB_VKD_ARTICLE_GROUP where CVKDAG_ID = :ID"),
            {{"ID", CollectionId}});
        if (q.Eof())
            throw Exception(kNoEntry);
        Info.Name = q.Field(0).toString();
    });
}

namespace {

// ReadPost reads these 15 columns by position, 0 to 14, so change the two together. Both load
// methods build their select from this list.
const QString kPostColumns = QStringLiteral(
    "CVKDPP_ID, CVKDPP_CVKDAR_ID, CVKDPP_CVKDBL_ID, CVKDPP_POST_ID, CVKDPP_TYPE, CVKDPP_GUID, "
    "CVKDPP_WANT_PUBLISH, CVKDPP_USE_FOR_PING, CVKDPP_POST_DATE, CVKDPP_POST_TIME, "
    "CVKDPP_PERMALINK, CVKDPP_ORDER, CVKDPP_PID, CVKDPP_TEMPLATE_ID, CVKDPP_POST_STATUS");

// Reads the row the query stands on without advancing it. Categories are not filled, because they
// need a statement of their own; the callers add them through ReadPostCategories.
TJovPostPropertyInfoRec ReadPost(const TFbQuery& q) {
    TJovPostPropertyInfoRec r;
    r.PostPropertyId = q.Field(0).toInt();
    r.ArticleId = q.Field(1).toInt();
    r.BlogId = q.Field(2).toInt();
    r.PostId = q.Field(3).toString();
    r.PostType = static_cast<uint8_t>(q.Field(4).toInt());
    // Trimmed so that blanks padding the column do not become part of the GUID.
    r.Guid = q.Field(5).toString().trimmed();
    r.PublishFlag = q.Field(6).toString() == u"Y";
    r.PingFlag = q.Field(7).toString() == u"Y";
    // Date and time are stored in two columns and added up here: day 45000 and 06:00 give
    // 45000.25. Without a date the time alone has no meaning, so the whole value counts as unset.
    const TDateTime date = DateOf(q.Field(8));
    r.PostDateTime = IsNoDateTime(date) ? NoDateTime : date + TimeOf(q.Field(9));
    r.Permalink = q.Field(10).toString();
    r.Order = q.Field(11).toInt();
    r.PageInfo.ParentId = q.Field(12).toInt();
    r.PageTemplate.ServerTemplateId = q.Field(13).toString();
    // NULL reads as -1, which keeps a post without a known status apart from one with status 0.
    r.PostStatus = q.Field(14).isNull() ? int16_t{-1} : static_cast<int16_t>(q.Field(14).toInt());
    return r;
}

// The categories of a post row, in the order they were ticked.
TJovBlogCategoryArray ReadPostCategories(TFbConnection& c, int32_t postPropertyId) {
    TJovBlogCategoryArray categories;
    TFbQuery q(c);
    q.SetSQL(QStringLiteral(
        "select C.CVKDBC_CATEGORY_ID, C.CVKDBC_CATEGORY_NAME, cast(C.CVKDBC_ID as Integer), "
        "cast(C.CVKDBC_CVKDBL_ID as Integer) from JEB_VKD_BLOG_POST_CATEGORY PC join "
        "JEB_VKD_BLOG_CATEGORY C on C.CVKDBC_ID = PC.CVKDBPC_CVKDBC_ID where "
        "PC.CVKDBPC_CVKDPP_ID = :POST order by PC.CVKDBPC_ID"));
    q.SetParam(QStringLiteral("POST"), postPropertyId);
    // The order is that of the link rows, which WritePostCategories inserts in list order. The
    // inner join leaves out links whose category no longer exists.
    for (q.Open(); !q.Eof(); q.Next()) {
        TJovBlogCategoryRec category;
        category.CategoryId = q.Field(0).toString();
        category.Name = q.Field(1).toString();
        category.Id = q.Field(2).toInt();
        category.BlogId = q.Field(3).toInt();
        categories.append(category);
    }
    return categories;
}

// The store's category of the blog that the entry names: by its id, else by
// its server id, else by its name. 0 when the blog holds none.
int32_t FindBlogCategory(TFbConnection& c, int32_t blogId, const TJovBlogCategoryRec& category) {
    TFbQuery q(c);
    QString where;
    QVariant key;
    // The first filled field decides and there is no second try: an entry with id 7 that this blog
    // does not hold gives 0, even if its name would match. The blog condition applies in each
    // case, so a category of another blog is not found.
    if (category.Id != 0) {
        where = QStringLiteral("CVKDBC_ID = :KEY");
        key = category.Id;
    } else if (!category.CategoryId.trimmed().isEmpty()) {
        where = QStringLiteral("CVKDBC_CATEGORY_ID = :KEY");
        key = category.CategoryId;
    } else {
        where = QStringLiteral("CVKDBC_CATEGORY_NAME = :KEY");
        key = category.Name;
    }
    RunQuery(q,
             QStringLiteral("select first 1 cast(CVKDBC_ID as Integer) from "
                            "JEB_VKD_BLOG_CATEGORY where CVKDBC_CVKDBL_ID = :BLOG and ") +
                 where,
             {{"BLOG", blogId}, {"KEY", key}});
    return q.Eof() ? 0 : q.Field(0).toInt();
}

// The post row's categories become the entry's; a category the blog does
// not hold (one the publish creates on the server) is not linked.
void WritePostCategories(TFbConnection& c, int32_t postPropertyId, int32_t blogId,
                         const TJovBlogCategoryArray& categories) {
    TFbQuery q(c);
    RunQuery(
        q, QStringLiteral("delete from JEB_VKD_BLOG_POST_CATEGORY where CVKDBPC_CVKDPP_ID = :POST"),
        {{"POST", postPropertyId}});
    q.Close();
    // Remembers what has been linked. If one entry names category 7 by id and another names it by
    // title, both resolve to 7 and a single row is written.
    QList<int32_t> linked;
    for (const TJovBlogCategoryRec& category : categories) {
        const int32_t id = FindBlogCategory(c, blogId, category);
        if (id == 0 || linked.contains(id))
            continue;
        linked.append(id);
        RunQuery(
            q,
            QStringLiteral(
                "insert into JEB_VKD_BLOG_POST_CATEGORY (CVKDBPC_CVKDBC_ID, CVKDBPC_CVKDPP_ID) "
                "values (:CATEGORY, :POST)"),
            {{"CATEGORY", id}, {"POST", postPropertyId}});
        q.Close();
    }
}

// An editor's record read before the entry was published knows no post on
// the blog: the post's id, link and status stay as the publish stored them.
TJovPostPropertyInfoRec WithStoredPost(TFbConnection& c, const TJovPostPropertyInfoRec& Info) {
    // A record that brings its own post id is taken as it stands. Only one without a post id is
    // completed, as otherwise the update in StorePostRecord would overwrite the stored id with an
    // empty text and the link to the published post would be lost.
    TJovPostPropertyInfoRec merged = Info;
    if (!Info.PostId.isEmpty())
        return merged;
    TFbQuery q(c);
    RunQuery(q,
             QStringLiteral("select CVKDPP_POST_ID, CVKDPP_PERMALINK, CVKDPP_POST_STATUS from "
                            "JEB_VKD_POST_PROPERTY where CVKDPP_CVKDAR_ID = :ARTICLE and "
                            "CVKDPP_CVKDBL_ID = :BLOG"),
             {{"ARTICLE", Info.ArticleId}, {"BLOG", Info.BlogId}});
    // The three values are taken over together, and only if the row has a post id. A NULL status
    // keeps the one in the given record.
    if (!q.Eof() && !q.Field(0).toString().isEmpty()) {
        merged.PostId = q.Field(0).toString();
        merged.Permalink = q.Field(1).toString();
        if (!q.Field(2).isNull())
            merged.PostStatus = static_cast<int16_t>(q.Field(2).toInt());
    }
    q.Close();
    return merged;
}

// Defines the function declared near the top, so that the import can use it as well. An article
// has one row per blog: the statement updates the row for that pair or inserts it. The caller's
// article id must be final, because it is half of that key.
int32_t StorePostRecord(TFbConnection& c, const TJovPostPropertyInfoRec& Given) {
    const TJovPostPropertyInfoRec Info = WithStoredPost(c, Given);
    TFbQuery q(c);
    RunQuery(
        q,
        QStringLiteral(
            "update or insert into JEB_VKD_POST_PROPERTY (CVKDPP_CVKDAR_ID, CVKDPP_CVKDBL_ID, "
            "CVKDPP_POST_ID, CVKDPP_TYPE, CVKDPP_GUID, CVKDPP_WANT_PUBLISH, CVKDPP_USE_FOR_PING, "
            "CVKDPP_POST_DATE, CVKDPP_POST_TIME, CVKDPP_PERMALINK, CVKDPP_ORDER, CVKDPP_PID, "
            "CVKDPP_TEMPLATE_ID, CVKDPP_POST_STATUS) values (:ARTICLE, :BLOG, :POSTID, :TYPE, "
            ":GUID, :PUBLISH, :PING, :PDATE, :PTIME, :PERMALINK, :ORD, :PID, :TEMPLATE, :STATUS) "
            "matching (CVKDPP_CVKDAR_ID, CVKDPP_CVKDBL_ID)"),
        {{"ARTICLE", Info.ArticleId},
         {"BLOG", Info.BlogId},
         {"POSTID", Info.PostId},
         {"TYPE", static_cast<int>(Info.PostType)},
         {"GUID", Info.Guid.isEmpty() ? NewGuid() : Info.Guid},
         {"PUBLISH", YesNo(Info.PublishFlag)},
         {"PING", YesNo(Info.PingFlag)},
         {"PDATE", DateParam(Info.PostDateTime)},
         {"PTIME", TimeParam(Info.PostDateTime)},
         {"PERMALINK", Info.Permalink},
         {"ORD", Info.Order},
         {"PID", Info.PageInfo.ParentId == 0 ? QVariant() : QVariant(Info.PageInfo.ParentId)},
         {"TEMPLATE", Info.PageTemplate.ServerTemplateId},
         {"STATUS", static_cast<int>(Info.PostStatus)}});
    // The row's id is looked up by the same pair that the write matched on, which works for a new
    // and for an updated row alike. The categories need it for their links.
    RunQuery(q,
             QStringLiteral("select CVKDPP_ID from JEB_VKD_POST_PROPERTY where "
                            "CVKDPP_CVKDAR_ID = :ARTICLE and CVKDPP_CVKDBL_ID = :BLOG"),
             {{"ARTICLE", Info.ArticleId}, {"BLOG", Info.BlogId}});
    if (q.Eof())
        throw Exception(kNoEntry);
    const int32_t stored = q.Field(0).toInt();
    q.Close();
    // Comes last because the links refer to the post row. An empty category list removes the links
    // that were stored.
    WritePostCategories(c, stored, Info.BlogId, Info.Categories);
    return stored;
}

}  // namespace

void TLannixBlogPost::SavePostProperty(uint8_t /*Mode*/, const TJovPostPropertyInfoRec& Info,
                                       TJovExecResultRec& Result, int32_t& Id) {
    // Id changes only on success, so a caller that keeps the row id in it does not lose it through
    // a failed save. The mode argument has no influence: whether a row is inserted or updated
    // depends on what is stored.
    int32_t stored = 0;
    Run(Result, [&](TFbConnection& c) { stored = StorePostRecord(c, Info); });
    if (Result.Result == 0)
        Id = stored;
}

void TLannixBlogPost::LoadPostProperties(int32_t ArticleId, TJovPostPropertiesArray& Records,
                                         TJovExecResultRec& Result) {
    TJovPostPropertiesArray loaded;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("select ") + kPostColumns +
                     QStringLiteral(" from JEB_VKD_POST_PROPERTY where CVKDPP_CVKDAR_ID = :ID "
                                    "order by CVKDPP_CVKDBL_ID"),
                 {{"ID", ArticleId}});
        // The rows are read to the end and the statement closed before the categories are fetched,
        // as each post needs a further query.
        for (; !q.Eof(); q.Next())
            loaded.append(ReadPost(q));
        q.Close();
        for (TJovPostPropertyInfoRec& post : loaded)
            post.Categories = ReadPostCategories(c, post.PostPropertyId);
    });
    // Assigned whatever the outcome, so the previous article's records do not linger after a
    // failure. Check Result before relying on the list.
    Records = std::move(loaded);
}

void TLannixBlogPost::LoadPostProperty(int32_t Id, TJovPostPropertyInfoRec& Info,
                                       TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("select ") + kPostColumns +
                     QStringLiteral(" from JEB_VKD_POST_PROPERTY where CVKDPP_ID = :ID"),
                 {{"ID", Id}});
        // A wrong id throws before Info is touched. Otherwise Info is overwritten completely, and
        // the categories are then looked up by the row id just read.
        if (q.Eof())
            throw Exception(kNoEntry);
        Info = ReadPost(q);
        q.Close();
        Info.Categories = ReadPostCategories(c, Info.PostPropertyId);
    });
}
