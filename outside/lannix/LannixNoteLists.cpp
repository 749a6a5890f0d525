// The note lists, the micro-blog message pages and the note tags.

#include "DataSet.h"
#include "FbDatabase.h"
#include "FbRowSource.h"
#include "LannixCipher.h"
#include "LannixNote.h"
#include "LannixQuery.h"
#include "LannixRichContentIntf.h"

#include <algorithm>

namespace {

const QString kNoteColumns = QStringLiteral(
    "select cast(n.CVKDN_ID as BigInt) as CVKDN_ID, n.CVKDN_CONTENT, n.CVKDN_DATE_TIME_MODIFIED, "
    "n.CVKDN_PRIORITY, n.CVKDN_OWN_NOTE from JEB_VKD_NOTE n ");
const QString kNewestFirst = QStringLiteral(" order by n.CVKDN_DATE_TIME_MODIFIED desc");

void OpenNotes(TFbConnection& c, const QString& sql, const QVariantMap& params,
               TClientDataSet& table) {
    TFbQuery q(c);
    q.SetSQL(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.SetParam(it.key(), it.value());
    q.Open();
    TFbQueryRowSource rows(q);
    table.Close();
    table.Open(rows);
}

// The post types of a message list kind; empty for the timeline (all).
QString KindCondition(uint8_t kind) {
    switch (kind) {
        case 2:
            return QStringLiteral(" and p.CVKDMBP_POST_TYPE in (3, 7, 9, 10)");
        case 3:
            return QStringLiteral(" and p.CVKDMBP_POST_TYPE = 4");
        case 4:
            return QStringLiteral(" and p.CVKDMBP_POST_TYPE = 2");
        case 5:
            return {};
        default:
            return QStringLiteral(" and p.CVKDMBP_POST_TYPE in (6, 8)");
    }
}

// The latest messages of an account are those of its newest backup batch.
const QString kLatestBatch = QStringLiteral(
    " and p.CVKDMBP_BATCH_ID = (select max(b.CVKDMBP_BATCH_ID) from JEB_VKD_MICRO_BLOG_POST b "
    "where b.CVKDMBP_CVKDMBA_ID = p.CVKDMBP_CVKDMBA_ID)");

// One select for a page: the note, both users, the source and the re-post
// with its sender come joined, so that a page costs one statement.
const QString kMessageSelect = QStringLiteral(
    "select p.CVKDMBP_ID, p.CVKDMBP_POST_ID, p.CVKDMBP_CVKDN_ID, p.CVKDMBP_CVKDMBA_ID, "
    "p.CVKDMBP_POST_TIME, p.CVKDMBP_POST_TYPE, p.CVKDMBP_REPLY_USER, p.CVKDMBP_REPLY_POST, "
    "p.CVKDMBP_FAVOURITE, p.CVKDMBP_POST_STATUS, p.CVKDMBP_HTML, "
    "n.CVKDN_CONTENT, n.CVKDN_PRIORITY, n.CVKDN_OWN_NOTE, n.CVKDN_DATE_TIME_MODIFIED, "
    "s.CVKDMBF_ID, s.CVKDMBF_USER_ID, s.CVKDMBF_USER_NAME, s.CVKDMBF_DISPLAY_NAME, "
    "s.CVKDMBF_PICTURE, s.CVKDMBF_PICTURE_URL, "
    "r.CVKDMBF_ID, r.CVKDMBF_USER_ID, r.CVKDMBF_USER_NAME, r.CVKDMBF_DISPLAY_NAME, "
    "r.CVKDMBF_PICTURE, r.CVKDMBF_PICTURE_URL, "
    "src.CVKDMBS_NAME, src.CVKDMBS_URL, a.CVKDMBA_HOST_ID, "
    "rt.CVKDMBPRT_POST_ID, rt.CVKDMBPRT_TEXT, rt.CVKDMBPRT_HTML, rt.CVKDMBPRT_POST_TIME, "
    "rts.CVKDMBF_ID, rts.CVKDMBF_USER_ID, rts.CVKDMBF_USER_NAME, rts.CVKDMBF_DISPLAY_NAME, "
    "rts.CVKDMBF_PICTURE, rts.CVKDMBF_PICTURE_URL, rtsrc.CVKDMBS_NAME, rtsrc.CVKDMBS_URL "
    "from JEB_VKD_MICRO_BLOG_POST p "
    "join JEB_VKD_NOTE n on n.CVKDN_ID = p.CVKDMBP_CVKDN_ID "
    "join JEB_VKD_MICRO_BLOG_ACCOUNT a on a.CVKDMBA_ID = p.CVKDMBP_CVKDMBA_ID "
    "left join JEB_VKD_MICRO_BLOG_FRIEND s on s.CVKDMBF_ID = p.CVKDMBP_SENDER_ID "
    "left join JEB_VKD_MICRO_BLOG_FRIEND r on r.CVKDMBF_ID = p.CVKDMBP_RECEIVER_ID "
    "left join JEB_VKD_MICRO_BLOG_SOURCE src on src.CVKDMBS_ID = p.CVKDMBP_CVKDMBS_ID "
    "left join JEB_VKD_MICRO_BLOG_POST_RT rt on rt.CVKDMBPRT_CVKDMBP_ID = p.CVKDMBP_ID "
    "left join JEB_VKD_MICRO_BLOG_FRIEND rts on rts.CVKDMBF_ID = rt.CVKDMBPRT_SENDER_ID "
    "left join JEB_VKD_MICRO_BLOG_SOURCE rtsrc on rtsrc.CVKDMBS_ID = rt.CVKDMBPRT_CVKDMBS_ID ");

TDateTime TimeAt(const QVariant& v) {
    return v.isNull() ? NoDateTime : DateTimeFromQDateTime(v.toDateTime());
}

void ReadUser(const TFbQuery& q, int at, TVeyMicroBlogPostUserRec& user) {
    user.Id = q.Field(at).toInt();
    user.UserId = q.Field(at + 1).toString();
    user.UserName = q.Field(at + 2).toString();
    user.DisplayName = q.Field(at + 3).toString();
    user.Picture = q.Field(at + 4).toByteArray();
    user.PictureURL = q.Field(at + 5).toString();
}

TJovNoteInfoRec ReadMessage(const TFbQuery& q) {
    TJovNoteInfoRec note;
    TVeyMicroBlogPostRec post;
    post.PostId = q.Field(0).toInt();
    post.ServerId = q.Field(1).toString();
    post.NoteId = q.Field(2).toInt();
    post.AccountId = q.Field(3).toInt();
    post.PostTime = TimeAt(q.Field(4));
    post.Category = static_cast<uint8_t>(q.Field(5).toInt());
    post.ReplyToUserId = q.Field(6).toString();
    post.ReplyToStatusId = q.Field(7).toString();
    post.Favourite = q.Field(8).toString() == QLatin1String("Y");
    post.PostStatus = static_cast<uint8_t>(q.Field(9).toInt());
    post.Html = q.Field(10).toString();
    note.NoteId = post.NoteId;
    note.Content = q.Field(11).toString();
    post.Text = note.Content;
    note.Priority = static_cast<uint8_t>(q.Field(12).toInt());
    note.OwnNote = q.Field(13).toString() == QLatin1String("Y");
    note.DateTimeModified = TimeAt(q.Field(14));
    ReadUser(q, 15, post.User);
    ReadUser(q, 21, post.SecondUser);
    post.SourceName = q.Field(27).toString();
    post.SourceLink = q.Field(28).toString();
    post.ServiceProvider = q.Field(29).toInt();
    post.User.AccountId = post.SecondUser.AccountId = post.AccountId;
    post.User.ServiceProvider = post.SecondUser.ServiceProvider = post.ServiceProvider;
    const QString retweetText = q.Field(31).toString();
    if (!q.Field(30).isNull() || !retweetText.isEmpty()) {
        post.HasRetweet = true;
        post.Retweet.ServerId = q.Field(30).toString();
        post.Retweet.Text = retweetText;
        post.Retweet.Html = q.Field(32).toString();
        post.Retweet.PostTime = TimeAt(q.Field(33));
        ReadUser(q, 34, post.Retweet.User);
        post.Retweet.SourceName = q.Field(40).toString();
        post.Retweet.SourceLink = q.Field(41).toString();
    }
    if (!post.SecondUser.UserName.isEmpty())
        post.ReplyToUserName = post.SecondUser.UserName;
    note.Posts.append(std::move(post));
    return note;
}

void ReadTags(TFbConnection& c, TJovNoteInfoRec& note) {
    note.Tags.clear();
    TFbQuery q(c);
    q.SetSQL(
        QStringLiteral("select CVKDNT_TAG_NAME from JEB_VKD_NOTE_TAG where CVKDNT_CVKDN_ID = "
                       ":ID order by CVKDNT_TAG_NAME"));
    q.SetParam(QStringLiteral("ID"), note.NoteId);
    for (q.Open(); !q.Eof(); q.Next())
        note.Tags.append({q.Field(0).toString(), 15});
}

// The note's photos as links; their thumbnails are fetched by whoever
// shows them.
void ReadPictures(TFbConnection& c, TJovNoteInfoRec& note) {
    note.Pictures.clear();
    TFbQuery q(c);
    q.SetSQL(
        QStringLiteral(
            "select CVKDRL_ID, CVKDRL_REFEREE_ID, CVKDRL_DESCRIPTION from JEB_VKD_REFERENCE_LINKS "
            "where CVKDRL_REFERER_TYPE = %1 and CVKDRL_REFERER_ID = :ID and CVKDRL_REFEREE_TYPE = "
            "%2 order by CVKDRL_ID")
            .arg(kLannixResourceNote)
            .arg(kLannixResourcePhoto));
    q.SetParam(QStringLiteral("ID"), note.NoteId);
    for (q.Open(); !q.Eof(); q.Next()) {
        TKibResourceInfoRec picture;
        picture.Id = q.Field(0).toInt();
        picture.RefereeId = q.Field(1).toInt();
        picture.RefereeType = kLannixResourcePhoto;
        picture.Description = q.Field(2).toString();
        note.Pictures.append(picture);
    }
}

void ReadDetails(TFbConnection& c, TJovNoteInfoRec& note) {
    {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("select CVKDN_CONTENT, CVKDN_PRIORITY, CVKDN_OWN_NOTE, "
                                "CVKDN_DATE_TIME_MODIFIED from JEB_VKD_NOTE where CVKDN_ID = :ID"),
                 {{"ID", note.NoteId}});
        if (q.Eof())
            throw ELannixError(QStringLiteral("The note %1 does not exist.").arg(note.NoteId));
        note.Content = q.Field(0).toString();
        note.Priority = static_cast<uint8_t>(q.Field(1).toInt());
        note.OwnNote = q.Field(2).toString() == QLatin1String("Y");
        note.DateTimeModified = TimeAt(q.Field(3));
    }
    ReadTags(c, note);
    ReadPictures(c, note);
    note.Posts.clear();
    TFbQuery q(c);
    q.SetSQL(kMessageSelect +
             QStringLiteral("where p.CVKDMBP_CVKDN_ID = :ID order by p.CVKDMBP_POST_TIME desc"));
    q.SetParam(QStringLiteral("ID"), note.NoteId);
    for (q.Open(); !q.Eof(); q.Next())
        note.Posts.append(ReadMessage(q).Posts.first());
}

bool TagExists(TFbConnection& c, const QString& name) {
    TFbQuery q(c);
    RunQuery(q,
             QStringLiteral(
                 "select 1 from JEB_VKD_NOTE_TAG_LOOKUP where upper(CVKDNTL_NAME) = upper(:NAME)"),
             {{"NAME", name}});
    return !q.Eof();
}

}  // namespace

void FileNoteUnderTag(TFbConnection& c, int32_t noteId, const QString& tagName) {
    const QString name = tagName.trimmed().left(50);
    if (name.isEmpty())
        throw ELannixError(QStringLiteral("A tag needs a name."));
    if (!TagExists(c, name)) {
        TFbQuery q(c);
        RunQuery(
            q, QStringLiteral("insert into JEB_VKD_NOTE_TAG_LOOKUP (CVKDNTL_NAME) values (:NAME)"),
            {{"NAME", name}});
    }
    TFbQuery q(c);
    RunQuery(q,
             QStringLiteral(
                 "update or insert into JEB_VKD_NOTE_TAG (CVKDNT_CVKDN_ID, CVKDNT_TAG_NAME) values "
                 "(:ID, :NAME) matching (CVKDNT_CVKDN_ID, CVKDNT_TAG_NAME)"),
             {{"ID", noteId}, {"NAME", name}});
}

bool TLannixNote::GetNote(int32_t NoteId, TJovNoteInfoArray& Notes) {
    TJovNoteInfoRec note;
    note.NoteId = NoteId;
    if (!Run([&](TFbConnection& c) { ReadDetails(c, note); }))
        return false;
    Notes.prepend(note);
    return true;
}

void TLannixNote::LoadAllNotes(TClientDataSet& Table, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) { OpenNotes(c, kNoteColumns + kNewestFirst, {}, Table); });
}

void TLannixNote::LoadNotesByPriority(uint8_t Priority, TClientDataSet& Table,
                                      TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        OpenNotes(c, kNoteColumns + QStringLiteral("where n.CVKDN_PRIORITY = :P") + kNewestFirst,
                  {{QStringLiteral("P"), static_cast<int>(Priority)}}, Table);
    });
}

void TLannixNote::LoadNotesByTag(const QString& TagName, TClientDataSet& Table,
                                 TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        OpenNotes(c,
                  kNoteColumns +
                      QStringLiteral("where exists (select 1 from JEB_VKD_NOTE_TAG t where "
                                     "t.CVKDNT_CVKDN_ID = n.CVKDN_ID and t.CVKDNT_TAG_NAME = :T)") +
                      kNewestFirst,
                  {{QStringLiteral("T"), TagName}}, Table);
    });
}

void TLannixNote::LoadNotesByPublished(uint8_t Published, TClientDataSet& Table,
                                       TJovExecResultRec& Result) {
    const QString published = QStringLiteral(
        "exists (select 1 from JEB_VKD_MICRO_BLOG_POST p where p.CVKDMBP_CVKDN_ID = n.CVKDN_ID "
        "and trim(p.CVKDMBP_POST_ID) <> '')");
    Run(Result, [&](TFbConnection& c) {
        OpenNotes(c,
                  kNoteColumns + QStringLiteral("where ") +
                      (Published != 0 ? published : QStringLiteral("not ") + published) +
                      kNewestFirst,
                  {}, Table);
    });
}

void TLannixNote::LoadMessages(bool Archive, int32_t AccountId, int32_t UserId, int32_t Offset,
                               int32_t Count, uint8_t, TJovNoteInfoArray& Notes, uint8_t Kind,
                               TJovExecResultRec& Result) {
    QString sql = kMessageSelect + QStringLiteral("where p.CVKDMBP_CVKDMBA_ID = :ACCOUNT") +
                  KindCondition(Kind);
    if (!Archive)
        sql += kLatestBatch;
    if (UserId != 0)
        sql +=
            QStringLiteral(" and (p.CVKDMBP_SENDER_ID = :USER or p.CVKDMBP_RECEIVER_ID = :USER)");
    sql += QStringLiteral(
        " order by p.CVKDMBP_POST_TIME desc, p.CVKDMBP_ID desc offset :OFFSET rows fetch next "
        ":COUNT rows only");
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(sql);
        q.SetParam(QStringLiteral("ACCOUNT"), AccountId);
        if (UserId != 0)
            q.SetParam(QStringLiteral("USER"), UserId);
        BindParams(q, {{"OFFSET", std::max(0, Offset)}, {"COUNT", Count > 0 ? Count : 20}});
        for (q.Open(); !q.Eof(); q.Next())
            Notes.append(ReadMessage(q));
    });
}

void TLannixNote::GetPostStatistics(int32_t Id, uint8_t RowKind, TJovPostStatisticsRec& Totals,
                                    TJovExecResultRec& Result) {
    Totals = TJovPostStatisticsRec{};
    if (RowKind < 2 || RowKind > 5) {
        Result = TJovExecResultRec{};
        return;
    }
    const bool ofUser = RowKind % 2 == 1;
    QString sql = QStringLiteral(
        "select sum(iif(p.CVKDMBP_POST_TYPE in (6, 8), 1, 0)), "
        "sum(iif(p.CVKDMBP_POST_TYPE in (3, 7, 9, 10), 1, 0)), "
        "sum(iif(p.CVKDMBP_POST_TYPE = 4, 1, 0)), sum(iif(p.CVKDMBP_POST_TYPE = 2, 1, 0)), "
        "count(*) from JEB_VKD_MICRO_BLOG_POST p where ");
    sql += ofUser ? QStringLiteral("(p.CVKDMBP_SENDER_ID = :ID or p.CVKDMBP_RECEIVER_ID = :ID)")
                  : QStringLiteral("p.CVKDMBP_CVKDMBA_ID = :ID");
    if (RowKind <= 3)
        sql += kLatestBatch;
    TJovPostStatisticsRec read;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q, sql, {{"ID", Id}});
        read.AllFriends = q.Field(0).toInt();
        read.Replies = q.Field(1).toInt();
        read.DirectMessages = q.Field(2).toInt();
        read.MyMessages = q.Field(3).toInt();
        read.Timeline = q.Field(4).toInt();
    });
    if (Result.Result == 0)
        Totals = read;
}

void TLannixNote::TagNote(int32_t NoteId, const QString& TagName, TJovNoteInfoRec& Note, uint8_t,
                          TJovExecResultRec& Result) {
    TJovNoteInfoRec read;
    read.NoteId = NoteId;
    Run(Result, [&](TFbConnection& c) {
        FileNoteUnderTag(c, NoteId, TagName);
        ReadDetails(c, read);
    });
    if (Result.Result == 0)
        Note = read;
}

void TLannixNote::LoadNoteDetails(TJovNoteInfoRec& Note, TJovExecResultRec& Result) {
    TJovNoteInfoRec read = Note;
    Run(Result, [&](TFbConnection& c) { ReadDetails(c, read); });
    if (Result.Result == 0)
        Note = read;
}

bool TLannixNote::GetMessage(int32_t PostId, TVeyMicroBlogPostRec& Post) {
    TVeyMicroBlogPostRec read;
    bool found = false;
    const bool ran = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q, kMessageSelect + QStringLiteral("where p.CVKDMBP_ID = :ID"), {{"ID", PostId}});
        if (q.Eof())
            return;
        read = ReadMessage(q).Posts.first();
        found = true;
    });
    if (ran && found)
        Post = read;
    return ran && found;
}

void TLannixNote::GetTags(TVeyTagInfoArray& Tags, TJovExecResultRec& Result) {
    TVeyTagInfoArray read;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "select CVKDNTL_NAME from JEB_VKD_NOTE_TAG_LOOKUP order by upper(CVKDNTL_NAME)"));
        for (q.Open(); !q.Eof(); q.Next())
            read.append({q.Field(0).toString(), 15});
    });
    Tags = Result.Result == 0 ? read : TVeyTagInfoArray{};
}

bool TLannixNote::AddTag(const QString& Name) {
    const QString name = Name.trimmed().left(50);
    if (name.isEmpty())
        return false;
    bool added = false;
    const bool ran = Run([&](TFbConnection& c) {
        if (TagExists(c, name))
            return;
        TFbQuery q(c);
        RunQuery(
            q, QStringLiteral("insert into JEB_VKD_NOTE_TAG_LOOKUP (CVKDNTL_NAME) values (:NAME)"),
            {{"NAME", name}});
        added = true;
    });
    return ran && added;
}

bool TLannixNote::DeleteTag(const QString& Name) {
    bool deleted = false;
    const bool ran = Run([&](TFbConnection& c) {
        {
            TFbQuery q(c);
            RunQuery(q,
                     QStringLiteral("delete from JEB_VKD_NOTE_TAG where CVKDNT_TAG_NAME = :NAME"),
                     {{"NAME", Name}});
        }
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("delete from JEB_VKD_NOTE_TAG_LOOKUP where CVKDNTL_NAME = :NAME"),
                 {{"NAME", Name}});
        deleted = q.RowsAffected() > 0;
    });
    return ran && deleted;
}
