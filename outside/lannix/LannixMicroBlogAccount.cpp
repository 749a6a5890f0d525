#include "LannixMicroBlogAccount.h"

#include "FbDatabase.h"
#include "LannixCipher.h"
#include "LannixQuery.h"
#include "LannixRoot.h"

#include <QDateTime>

void TLannix::GetMicroBlogAccount(ILannixMicroBlogAccount** result) {
    const auto session = Session();
    HandOutDomain<ILannixMicroBlogAccount>(
        session ? MakeInterfaced<TLannixMicroBlogAccount>(session) : nullptr, result);
}

namespace {

QVariant TimeOrNull(TDateTime value) {
    return IsNoDateTime(value) ? QVariant() : QVariant(QDateTimeFromDateTime(value));
}

// A post's time is required; one the service did not give is the time it
// was stored.
QVariant PostTime(TDateTime value) {
    return QDateTimeFromDateTime(IsNoDateTime(value) ? Now() : value);
}

TDateTime StoredTime(const QVariant& value) {
    return value.isNull() ? NoDateTime : DateTimeFromQDateTime(value.toDateTime());
}

// The columns of a timeline's newest status; null for a category without.
const char* const* LatestColumns(uint8_t category) {
    static const char* const kFriends[] = {"CVKDMBA_LAST_SYNC_HOME", "CVKDMBA_LAST_HOME_DATE"};
    static const char* const kOwn[] = {"CVKDMBA_LAST_SYNC_USER", "CVKDMBA_LAST_USER_DATE"};
    static const char* const kReplies[] = {"CVKDMBA_LAST_SYNC_REPLY", "CVKDMBA_LAST_REPLY_DATE"};
    static const char* const kDirect[] = {"CVKDMBA_LAST_SYNC_DIRECT", "CVKDMBA_LAST_DIRECT_DATE"};
    switch (category) {
        case 1:
            return kFriends;
        case 2:
            return kOwn;
        case 3:
            return kReplies;
        case 4:
            return kDirect;
        default:
            return nullptr;
    }
}

bool HasUser(const TVeyMicroBlogPostUserRec& user) {
    return !user.UserId.trimmed().isEmpty();
}

// The known-user row of a user, made when missing; 0 for a user without id.
int32_t FriendRow(TFbConnection& c, const TVeyMicroBlogPostUserRec& user, int32_t hostId,
                  bool& made) {
    made = false;
    if (!HasUser(user))
        return 0;
    {
        if (const auto cell =
                FirstValue(c,
                           QStringLiteral("select CVKDMBF_ID from JEB_VKD_MICRO_BLOG_FRIEND where "
                                          "CVKDMBF_USER_ID = :USER_ID and CVKDMBF_HOST_ID = :HOST"),
                           {{"USER_ID", user.UserId}, {"HOST", hostId}}))
            return cell->toInt();
    }
    TFbQuery q(c);
    RunQuery(
        q,
        QStringLiteral(
            "insert into JEB_VKD_MICRO_BLOG_FRIEND (CVKDMBF_USER_ID, CVKDMBF_USER_NAME, "
            "CVKDMBF_DISPLAY_NAME, CVKDMBF_PICTURE, CVKDMBF_PICTURE_URL, CVKDMBF_HOST_ID) values "
            "(:USER_ID, :USER_NAME, :DISPLAY_NAME, :PICTURE, :PICTURE_URL, :HOST) returning "
            "CVKDMBF_ID"),
        {{"USER_ID", user.UserId},
         {"USER_NAME", TextOrNull(user.UserName)},
         {"DISPLAY_NAME", TextOrNull(user.DisplayName.left(50))},
         {"PICTURE", user.Picture.isEmpty() ? QVariant() : QVariant(user.Picture)},
         {"PICTURE_URL", TextOrNull(user.PictureURL)},
         {"HOST", hostId}});
    made = true;
    return q.Eof() ? 0 : q.Field(0).toInt();
}

QVariant SourceRow(TFbConnection& c, const QString& name, const QString& link) {
    if (name.isEmpty())
        return {};
    {
        if (const auto cell = FirstValue(
                c,
                QStringLiteral("select first 1 CVKDMBS_ID from JEB_VKD_MICRO_BLOG_SOURCE where "
                               "CVKDMBS_NAME = :NAME"),
                {{"NAME", name.left(250)}}))
            return *cell;
    }
    TFbQuery q(c);
    RunQuery(q,
             QStringLiteral("insert into JEB_VKD_MICRO_BLOG_SOURCE (CVKDMBS_NAME, CVKDMBS_URL) "
                            "values (:NAME, :URL) returning CVKDMBS_ID"),
             {{"NAME", name.left(250)}, {"URL", TextOrNull(link)}});
    return q.Eof() ? QVariant() : q.Field(0);
}

}  // namespace

bool MicroBlogPostExists(TFbConnection& c, int32_t accountId, const QString& serverId) {
    TFbQuery q(c);
    RunQuery(q,
             QStringLiteral("select 1 from JEB_VKD_MICRO_BLOG_POST where CVKDMBP_CVKDMBA_ID = "
                            ":ACCOUNT and CVKDMBP_POST_ID = :POST_ID"),
             {{"ACCOUNT", accountId}, {"POST_ID", serverId}});
    return !q.Eof();
}

void WriteMicroBlogPost(TFbConnection& c, TVeyMicroBlogPostRec& post, bool& newAuthor) {
    if (post.ServerId.trimmed().isEmpty())
        throw ELannixError(QStringLiteral("A micro-blog post needs its server id."));
    const int32_t sender = FriendRow(c, post.User, post.ServiceProvider, newAuthor);
    bool madeSecond = false;
    const int32_t receiver = FriendRow(c, post.SecondUser, post.ServiceProvider, madeSecond);
    TFbQuery q(c);
    q.SetSQL(QStringLiteral(
        "insert into JEB_VKD_MICRO_BLOG_POST (CVKDMBP_ID, CVKDMBP_POST_ID, CVKDMBP_CVKDN_ID, "
        "CVKDMBP_CVKDMBA_ID, CVKDMBP_POST_TIME, CVKDMBP_POST_TYPE, CVKDMBP_SENDER_ID, "
        "CVKDMBP_RECEIVER_ID, CVKDMBP_REPLY_USER, CVKDMBP_REPLY_POST, CVKDMBP_FAVOURITE, "
        "CVKDMBP_CVKDMBS_ID, CVKDMBP_HTML) values (:ID, :POST_ID, :NOTE, :ACCOUNT, :TIME, "
        ":KIND, :SENDER, :RECEIVER, :REPLY_USER, :REPLY_POST, :FAVOURITE, :SOURCE, :HTML) "
        "returning CVKDMBP_ID"));
    BindParams(q, {{"ID", post.PostId},
                   {"POST_ID", post.ServerId},
                   {"NOTE", post.NoteId},
                   {"ACCOUNT", post.AccountId},
                   {"TIME", PostTime(post.PostTime)},
                   {"KIND", static_cast<int>(post.Category)},
                   {"SENDER", sender},
                   {"RECEIVER", receiver},
                   {"REPLY_USER", TextOrNull(post.ReplyToUserId.left(50))},
                   {"REPLY_POST", TextOrNull(post.ReplyToStatusId.left(100))},
                   {"FAVOURITE", post.Favourite ? QStringLiteral("Y") : QStringLiteral("N")},
                   {"SOURCE", SourceRow(c, post.SourceName, post.SourceLink)},
                   {"HTML", TextOrNull(post.Html)}});
    q.Execute();
    if (!q.Eof())
        post.PostId = q.Field(0).toInt();
    if (!post.HasRetweet)
        return;
    bool madeRetweeted = false;
    const int32_t retweeted = FriendRow(c, post.Retweet.User, post.ServiceProvider, madeRetweeted);
    TFbQuery rt(c);
    rt.SetSQL(QStringLiteral(
        "insert into JEB_VKD_MICRO_BLOG_POST_RT (CVKDMBPRT_POST_ID, CVKDMBPRT_TEXT, "
        "CVKDMBPRT_HTML, CVKDMBPRT_CVKDMBP_ID, CVKDMBPRT_POST_TIME, CVKDMBPRT_SENDER_ID, "
        "CVKDMBPRT_FAVOURITE, CVKDMBPRT_CVKDMBS_ID) values (:POST_ID, :TEXT, :HTML, :POST, "
        ":TIME, :SENDER, :FAVOURITE, :SOURCE)"));
    BindParams(rt,
               {{"POST_ID", TextOrNull(post.Retweet.ServerId.left(100))},
                {"TEXT", TextOrNull(post.Retweet.Text)},
                {"HTML", TextOrNull(post.Retweet.Html)},
                {"POST", post.PostId},
                {"TIME", PostTime(post.Retweet.PostTime)},
                {"SENDER", retweeted},
                {"FAVOURITE", post.Retweet.Favourite ? QStringLiteral("Y") : QStringLiteral("N")},
                {"SOURCE", SourceRow(c, post.Retweet.SourceName, post.Retweet.SourceLink)}});
    rt.Execute();
}

void TLannixMicroBlogAccount::ReadAccount(int32_t AccountId, TVeyMicroBlogAccountRec& Account,
                                          TJovExecResultRec& Result) {
    Account = TVeyMicroBlogAccountRec{};
    TVeyMicroBlogAccountRec read;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "select CVKDMBA_ID, CVKDMBA_NAME, CVKDMBA_HOST_ID, CVKDMBA_USER_ID, "
                "CVKDMBA_USER_NAME, CVKDMBA_DISPLAY_NAME, CVKDMBA_PASSWORD, CVKDMBA_TOKEN, "
                "CVKDMBA_TOKEN_SECRET, CVKDMBA_APP_KEY, CVKDMBA_APP_SECRET_KEY, CVKDMBA_HOMEPAGE "
                "from JEB_VKD_MICRO_BLOG_ACCOUNT where CVKDMBA_ID = :ID"),
            {{"ID", AccountId}});
        if (q.Eof())
            return;
        const QString& key = PassKey();
        read.AccountId = q.Field(0).toInt();
        read.AccountName = q.Field(1).toString();
        read.ServiceProvider = q.Field(2).toInt();
        read.AccountUserId = q.Field(3).toString();
        read.Username = q.Field(4).toString();
        read.DisplayName = q.Field(5).toString();
        // Secrets are kept enciphered with the store's pass key.
        read.Password = LannixCipher::Decrypt(q.Field(6).toString(), key);
        read.Token = LannixCipher::Decrypt(q.Field(7).toString(), key);
        read.TokenSecret = LannixCipher::Decrypt(q.Field(8).toString(), key);
        read.AppKey = q.Field(9).toString();
        read.PrivateKey = LannixCipher::Decrypt(q.Field(10).toString(), key);
        read.Homepage = q.Field(11).toString();
    });
    if (Result.Result == 0)
        Account = read;
}

void TLannixMicroBlogAccount::AddPost(TVeyMicroBlogPostRec& Post, bool, uint8_t,
                                      TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        if (MicroBlogPostExists(c, Post.AccountId, Post.ServerId))
            throw ELannixError(QStringLiteral("Microblog post already existed!"));
        bool newAuthor = false;
        WriteMicroBlogPost(c, Post, newAuthor);
    });
}

void TLannixMicroBlogAccount::FindFriend(int32_t, const QString& Key,
                                         TVeyMicroBlogFriendInfoRec& Friend, uint8_t KeyKind) {
    Friend = TVeyMicroBlogFriendInfoRec{};
    static const char* const kColumn[] = {"CVKDMBF_USER_ID", "CVKDMBF_USER_NAME",
                                          "CVKDMBF_DISPLAY_NAME"};
    if (Key.isEmpty() || KeyKind > 2)
        return;
    TVeyMicroBlogFriendInfoRec found;
    (void)Run([&](TFbConnection& c) {
        TFbQuery q(c);
        // The column comes from the fixed table above, never from the caller.
        RunQuery(q,
                 QStringLiteral("select first 1 CVKDMBF_ID, CVKDMBF_USER_ID, CVKDMBF_USER_NAME, "
                                "CVKDMBF_DISPLAY_NAME, CVKDMBF_LOCATION, CVKDMBF_ABOUT_ME, "
                                "CVKDMBF_HOMEPAGE, CVKDMBF_PICTURE_URL, CVKDMBF_HOST_ID from "
                                "JEB_VKD_MICRO_BLOG_FRIEND where %1 = :KEY order by CVKDMBF_ID")
                     .arg(QLatin1String(kColumn[KeyKind])),
                 {{"KEY", Key}});
        if (q.Eof())
            return;
        found.Found = true;
        found.FriendId = q.Field(0).toInt();
        found.UserId = q.Field(1).toString();
        found.UserName = q.Field(2).toString();
        found.DisplayName = q.Field(3).toString();
        found.Location = q.Field(4).toString();
        found.AboutMe = q.Field(5).toString();
        found.Homepage = q.Field(6).toString();
        found.PictureURL = q.Field(7).toString();
        found.ServiceProvider = q.Field(8).toInt();
    });
    Friend = found;
}

void TLannixMicroBlogAccount::GetLatestStatus(int32_t AccountId, uint8_t Category,
                                              QString& LatestId, TDateTime& LatestTime) {
    LatestId.clear();
    LatestTime = NoDateTime;
    const char* const* columns = LatestColumns(Category);
    if (!columns)
        return;
    QString id;
    TDateTime time = NoDateTime;
    (void)Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("select %1, %2 from JEB_VKD_MICRO_BLOG_ACCOUNT where CVKDMBA_ID = "
                                ":ID")
                     .arg(QLatin1String(columns[0]), QLatin1String(columns[1])),
                 {{"ID", AccountId}});
        if (q.Eof())
            return;
        id = q.Field(0).toString();
        time = StoredTime(q.Field(1));
    });
    LatestId = id;
    LatestTime = time;
}

void TLannixMicroBlogAccount::SetLatestStatus(int32_t AccountId, uint8_t Category,
                                              const QString& LatestId, TDateTime LatestTime,
                                              TJovExecResultRec& Result) {
    Result = TJovExecResultRec{};
    const char* const* columns = LatestColumns(Category);
    if (!columns)
        return;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("update JEB_VKD_MICRO_BLOG_ACCOUNT set %1 = :LATEST, %2 = :TIME "
                                "where CVKDMBA_ID = :ID")
                     .arg(QLatin1String(columns[0]), QLatin1String(columns[1])),
                 {{"LATEST", TextOrNull(LatestId.left(100))},
                  {"TIME", TimeOrNull(LatestTime)},
                  {"ID", AccountId}});
    });
}

void TLannixMicroBlogAccount::OperationA(int32_t AccountId, int32_t, TJovExecResultRec& Result,
                                         int32_t Category, void*) {
    if (Category < 0 || Category > 255 || !LatestColumns(static_cast<uint8_t>(Category))) {
        Result = {};
        Result.Result = 1;
        Result.Error.ErrorMessage = QStringLiteral("There is no timeline %1.").arg(Category);
        return;
    }
    // The time column takes no null: the id alone says where a backup starts.
    const char* const* columns = LatestColumns(static_cast<uint8_t>(Category));
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("update JEB_VKD_MICRO_BLOG_ACCOUNT set %1 = null where "
                                "CVKDMBA_ID = :ID")
                     .arg(QLatin1String(columns[0])),
                 {{"ID", AccountId}});
    });
}

namespace {

// The focus flags of the kinds 1 to 3, in bit order.
const char* const kFocusColumns[] = {"CVKDMBFC_FOCUS_CMSG", "CVKDMBFC_FOCUS_DMSG",
                                     "CVKDMBFC_FOCUS_FMSG"};

}  // namespace

int32_t TLannixMicroBlogAccount::AddFocusFriend(int32_t AccountId, TVeyMicroBlogPostUserRec& Friend,
                                                uint8_t Kinds, TJovExecResultRec& Result) {
    if ((Kinds & 0x0E) == 0 || !HasUser(Friend)) {
        Result = {};
        Result.Result = 1;
        Result.Error.ErrorMessage = (Kinds & 0x0E) == 0
                                        ? QStringLiteral("There is no kind of message to focus on.")
                                        : QStringLiteral("A focused friend needs its user id.");
        return 0;
    }
    int32_t friendId = 0;
    QByteArray picture;
    Run(Result, [&](TFbConnection& c) {
        int32_t hostId = 0;
        {
            TFbQuery q(c);
            RunQuery(q,
                     QStringLiteral("select CVKDMBA_HOST_ID from JEB_VKD_MICRO_BLOG_ACCOUNT where "
                                    "CVKDMBA_ID = :ID"),
                     {{"ID", AccountId}});
            if (q.Eof())
                throw ELannixError(
                    QStringLiteral("The micro-blog account %1 does not exist.").arg(AccountId));
            hostId = q.Field(0).toInt();
        }
        bool made = false;
        friendId = FriendRow(c, Friend, hostId, made);
        if (!made && !Friend.Picture.isEmpty()) {
            TFbQuery q(c);
            RunQuery(
                q,
                QStringLiteral("update JEB_VKD_MICRO_BLOG_FRIEND set CVKDMBF_PICTURE = :PICTURE "
                               "where CVKDMBF_ID = :ID and CVKDMBF_PICTURE is null"),
                {{"PICTURE", Friend.Picture}, {"ID", friendId}});
        }
        bool focused[3] = {false, false, false};
        bool exists = false;
        {
            TFbQuery q(c);
            RunQuery(
                q,
                QStringLiteral(
                    "select CVKDMBFC_FOCUS_CMSG, CVKDMBFC_FOCUS_DMSG, CVKDMBFC_FOCUS_FMSG from "
                    "JEB_VKD_MICRO_BLOG_FOCUS where CVKDMBFC_CVKDMBA_ID = :ACCOUNT and "
                    "CVKDMBFC_CVKDMBF_ID = :FRIEND"),
                {{"ACCOUNT", AccountId}, {"FRIEND", friendId}});
            exists = !q.Eof();
            for (int i = 0; exists && i < 3; ++i)
                focused[i] = q.Field(i).toString() == QLatin1String("Y");
        }
        for (int i = 0; i < 3; ++i)
            focused[i] = focused[i] || (Kinds & (1u << (i + 1))) != 0;
        TFbQuery q(c);
        RunQuery(q,
                 exists ? QStringLiteral("update JEB_VKD_MICRO_BLOG_FOCUS set %1 = :K1, %2 = :K2, "
                                         "%3 = :K3 where CVKDMBFC_CVKDMBA_ID = :ACCOUNT and "
                                         "CVKDMBFC_CVKDMBF_ID = :FRIEND")
                              .arg(QLatin1String(kFocusColumns[0]), QLatin1String(kFocusColumns[1]),
                                   QLatin1String(kFocusColumns[2]))
                        : QStringLiteral("insert into JEB_VKD_MICRO_BLOG_FOCUS "
                                         "(CVKDMBFC_CVKDMBA_ID, CVKDMBFC_CVKDMBF_ID, %1, %2, %3) "
                                         "values (:ACCOUNT, :FRIEND, :K1, :K2, :K3)")
                              .arg(QLatin1String(kFocusColumns[0]), QLatin1String(kFocusColumns[1]),
                                   QLatin1String(kFocusColumns[2])),
                 {{"ACCOUNT", AccountId},
                  {"FRIEND", friendId},
                  {"K1", YesNo(focused[0])},
                  {"K2", YesNo(focused[1])},
                  {"K3", YesNo(focused[2])}});
        if (Friend.Picture.isEmpty()) {
            TFbQuery p(c);
            RunQuery(
                p,
                QStringLiteral(
                    "select CVKDMBF_PICTURE from JEB_VKD_MICRO_BLOG_FRIEND where CVKDMBF_ID = :ID"),
                {{"ID", friendId}});
            if (!p.Eof())
                picture = p.Field(0).toByteArray();
        }
    });
    if (Result.Result != 0)
        return 0;
    if (Friend.Picture.isEmpty())
        Friend.Picture = picture;
    return friendId;
}
