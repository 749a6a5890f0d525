// Friends, followers and focus friends of the micro-blog accounts, and the
// purge of an account's stored messages.

#include "FbDatabase.h"
#include "LannixCipher.h"
#include "LannixMicroBlogAccount.h"
#include "LannixQuery.h"

#include <algorithm>

namespace {

const QString kFriendColumns = QStringLiteral(
    "f.CVKDMBF_ID, f.CVKDMBF_USER_ID, f.CVKDMBF_USER_NAME, f.CVKDMBF_DISPLAY_NAME, "
    "f.CVKDMBF_LOCATION, f.CVKDMBF_ABOUT_ME, f.CVKDMBF_HOMEPAGE, f.CVKDMBF_PICTURE_URL, "
    "f.CVKDMBF_HOST_ID, f.CVKDMBF_PICTURE, f.CVKDMBF_PROTECT_UPDATE, f.CVKDMBF_DATE_TIME_CREATED");
// The columns after kFriendColumns start here.
constexpr int kAfterFriendColumns = 12;

TVeyMicroBlogFriendInfoRec ReadFriend(const TFbQuery& q, int32_t accountId) {
    TVeyMicroBlogFriendInfoRec f;
    f.Found = true;
    f.FriendId = q.Field(0).toInt();
    f.UserId = q.Field(1).toString();
    f.UserName = q.Field(2).toString();
    f.DisplayName = q.Field(3).toString();
    f.Location = q.Field(4).toString();
    f.AboutMe = q.Field(5).toString();
    f.Homepage = q.Field(6).toString();
    f.PictureURL = q.Field(7).toString();
    f.ServiceProvider = q.Field(8).toInt();
    f.Picture = q.Field(9).toByteArray();
    f.ProtectUpdate = q.Field(10).toString() == QLatin1String("Y");
    const QVariant created = q.Field(11);
    f.DateTimeCreated = created.isNull() ? NoDateTime : DateTimeFromQDateTime(created.toDateTime());
    f.AccountId = accountId;
    return f;
}

const char* KindColumn(uint8_t kind) {
    return kind == 2 ? "CVKDMBAF_FOLLOWER" : "CVKDMBAF_FOLLOWING";
}

int32_t AccountHost(TFbConnection& c, int32_t accountId) {
    TFbQuery q(c);
    RunQuery(q,
             QStringLiteral(
                 "select CVKDMBA_HOST_ID from JEB_VKD_MICRO_BLOG_ACCOUNT where CVKDMBA_ID = :ID"),
             {{"ID", accountId}});
    if (q.Eof())
        throw ELannixError(
            QStringLiteral("The micro-blog account %1 does not exist.").arg(accountId));
    return q.Field(0).toInt();
}

}  // namespace

void TLannixMicroBlogAccount::GetFocusFriends(TVeyMicroBlogFriendInfoArray& Friends,
                                              TJovExecResultRec& Result) {
    TVeyMicroBlogFriendInfoArray read;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(QStringLiteral("select ") + kFriendColumns +
                 QStringLiteral(", fc.CVKDMBFC_CVKDMBA_ID, fc.CVKDMBFC_FOCUS_CMSG, "
                                "fc.CVKDMBFC_FOCUS_DMSG, fc.CVKDMBFC_FOCUS_FMSG from "
                                "JEB_VKD_MICRO_BLOG_FOCUS fc join JEB_VKD_MICRO_BLOG_FRIEND f on "
                                "f.CVKDMBF_ID = fc.CVKDMBFC_CVKDMBF_ID order by "
                                "fc.CVKDMBFC_CVKDMBA_ID, f.CVKDMBF_USER_NAME"));
        for (q.Open(); !q.Eof(); q.Next()) {
            TVeyMicroBlogFriendInfoRec f = ReadFriend(q, q.Field(kAfterFriendColumns).toInt());
            for (int i = 0; i < 3; ++i)
                if (q.Field(kAfterFriendColumns + 1 + i).toString() == QLatin1String("Y"))
                    f.FocusKinds |= static_cast<uint8_t>(1u << (i + 1));
            read.append(std::move(f));
        }
    });
    Friends = Result.Result == 0 ? read : TVeyMicroBlogFriendInfoArray{};
}

bool TLannixMicroBlogAccount::RemoveFocusFriend(int32_t AccountId, int32_t FriendId) {
    bool removed = false;
    const bool ran = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("delete from JEB_VKD_MICRO_BLOG_FOCUS where CVKDMBFC_CVKDMBA_ID = "
                                ":ACCOUNT and CVKDMBFC_CVKDMBF_ID = :FRIEND"),
                 {{"ACCOUNT", AccountId}, {"FRIEND", FriendId}});
        removed = q.RowsAffected() > 0;
    });
    return ran && removed;
}

namespace {

// The known-user row of the user on the account's service, made or updated.
int32_t UpsertUser(TFbConnection& c, int32_t accountId, const TVeyMicroBlogPostUserRec& user) {
    const int32_t host = AccountHost(c, accountId);
    int32_t friendId = 0;
    {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "update or insert into JEB_VKD_MICRO_BLOG_FRIEND (CVKDMBF_USER_ID, "
                "CVKDMBF_USER_NAME, CVKDMBF_DISPLAY_NAME, CVKDMBF_PICTURE_URL, CVKDMBF_HOST_ID) "
                "values (:USER_ID, :USER_NAME, :DISPLAY_NAME, :PICTURE_URL, :HOST) matching "
                "(CVKDMBF_USER_ID, CVKDMBF_HOST_ID) returning CVKDMBF_ID"),
            {{"USER_ID", user.UserId},
             {"USER_NAME", TextOrNull(user.UserName)},
             {"DISPLAY_NAME", TextOrNull(user.DisplayName.left(50))},
             {"PICTURE_URL", TextOrNull(user.PictureURL)},
             {"HOST", host}});
        friendId = q.Eof() ? 0 : q.Field(0).toInt();
    }
    if (!user.Picture.isEmpty()) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("update JEB_VKD_MICRO_BLOG_FRIEND set CVKDMBF_PICTURE = :P "
                                "where CVKDMBF_ID = :ID"),
                 {{"P", user.Picture}, {"ID", friendId}});
    }
    return friendId;
}

}  // namespace

int32_t TLannixMicroBlogAccount::SaveUser(int32_t AccountId, TVeyMicroBlogPostUserRec& User) {
    if (User.UserId.trimmed().isEmpty())
        return 0;
    int32_t id = 0;
    if (!Run([&](TFbConnection& c) { id = UpsertUser(c, AccountId, User); }))
        return 0;
    User.Id = id;
    return id;
}

int32_t TLannixMicroBlogAccount::SaveFriend(int32_t AccountId, TVeyMicroBlogPostUserRec& Friend,
                                            uint8_t Kind) {
    if (Friend.UserId.trimmed().isEmpty() || (Kind != 1 && Kind != 2))
        return 0;
    int32_t friendId = 0;
    const bool ran = Run([&](TFbConnection& c) {
        friendId = UpsertUser(c, AccountId, Friend);
        TFbQuery link(c);
        RunQuery(link,
                 QStringLiteral("select CVKDMBAF_ID from JEB_VKD_MICRO_BLOG_ACC_FRIEND where "
                                "CVKDMBAF_CVKDMBA_ID = :A and CVKDMBAF_CVKDMBF_ID = :F"),
                 {{"A", AccountId}, {"F", friendId}});
        const bool exists = !link.Eof();
        TFbQuery q(c);
        RunQuery(q,
                 exists ? QStringLiteral("update JEB_VKD_MICRO_BLOG_ACC_FRIEND set %1 = 'Y' where "
                                         "CVKDMBAF_CVKDMBA_ID = :A and CVKDMBAF_CVKDMBF_ID = :F")
                              .arg(QLatin1String(KindColumn(Kind)))
                        : QStringLiteral("insert into JEB_VKD_MICRO_BLOG_ACC_FRIEND "
                                         "(CVKDMBAF_CVKDMBA_ID, CVKDMBAF_CVKDMBF_ID, %1) values "
                                         "(:A, :F, 'Y')")
                              .arg(QLatin1String(KindColumn(Kind))),
                 {{"A", AccountId}, {"F", friendId}});
    });
    if (!ran)
        return 0;
    Friend.Id = friendId;
    return friendId;
}

bool TLannixMicroBlogAccount::DeleteFriend(int32_t AccountId, const QString& UserId) {
    bool deleted = false;
    const bool ran = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral(
                     "delete from JEB_VKD_MICRO_BLOG_ACC_FRIEND where CVKDMBAF_CVKDMBA_ID = :A and "
                     "CVKDMBAF_CVKDMBF_ID in (select f.CVKDMBF_ID from JEB_VKD_MICRO_BLOG_FRIEND f "
                     "where f.CVKDMBF_USER_ID = :U)"),
                 {{"A", AccountId}, {"U", UserId}});
        deleted = q.RowsAffected() > 0;
    });
    return ran && deleted;
}

void TLannixMicroBlogAccount::LoadFriends(int32_t AccountId, uint8_t Kind, int32_t Offset,
                                          int32_t Count, TVeyMicroBlogFriendInfoArray& Friends,
                                          TJovExecResultRec& Result) {
    TVeyMicroBlogFriendInfoArray read;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(
            QStringLiteral("select ") + kFriendColumns +
            QStringLiteral(", af.CVKDMBAF_FOLLOWING from JEB_VKD_MICRO_BLOG_ACC_FRIEND af join "
                           "JEB_VKD_MICRO_BLOG_FRIEND f on f.CVKDMBF_ID = "
                           "af.CVKDMBAF_CVKDMBF_ID where af.CVKDMBAF_CVKDMBA_ID = :A and "
                           "af.%1 = 'Y' order by upper(f.CVKDMBF_USER_NAME), f.CVKDMBF_ID "
                           "offset :OFFSET rows fetch next :COUNT rows only")
                .arg(QLatin1String(KindColumn(Kind))));
        BindParams(
            q,
            {{"A", AccountId}, {"OFFSET", std::max(0, Offset)}, {"COUNT", Count > 0 ? Count : 20}});
        for (q.Open(); !q.Eof(); q.Next()) {
            TVeyMicroBlogFriendInfoRec f = ReadFriend(q, AccountId);
            f.Following = q.Field(kAfterFriendColumns).toString() == QLatin1String("Y");
            read.append(std::move(f));
        }
    });
    Friends = Result.Result == 0 ? read : TVeyMicroBlogFriendInfoArray{};
}

void TLannixMicroBlogAccount::SearchFriends(int32_t AccountId, const QString& Text, bool Wide,
                                            TVeyMicroBlogFriendInfoArray& Friends,
                                            TJovExecResultRec& Result) {
    TVeyMicroBlogFriendInfoArray read;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(QStringLiteral("select ") + kFriendColumns +
                 QStringLiteral(" from JEB_VKD_MICRO_BLOG_FRIEND f where exists (select 1 from "
                                "JEB_VKD_MICRO_BLOG_ACC_FRIEND af where af.CVKDMBAF_CVKDMBF_ID = "
                                "f.CVKDMBF_ID and af.CVKDMBAF_CVKDMBA_ID = :A) and "
                                "(f.CVKDMBF_USER_NAME containing :T or f.CVKDMBF_DISPLAY_NAME "
                                "containing :T") +
                 (Wide ? QStringLiteral(" or f.CVKDMBF_LOCATION containing :T or "
                                        "f.CVKDMBF_ABOUT_ME containing :T")
                       : QString()) +
                 QStringLiteral(") order by upper(f.CVKDMBF_USER_NAME)"));
        BindParams(q, {{"A", AccountId}, {"T", Text}});
        for (q.Open(); !q.Eof(); q.Next())
            read.append(ReadFriend(q, AccountId));
    });
    Friends = Result.Result == 0 ? read : TVeyMicroBlogFriendInfoArray{};
}

int32_t TLannixMicroBlogAccount::GetUserGroupCount(int32_t AccountId, uint8_t Kind) {
    int32_t count = 0;
    (void)Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("select count(*) from JEB_VKD_MICRO_BLOG_ACC_FRIEND where "
                                "CVKDMBAF_CVKDMBA_ID = :A and %1 = 'Y'")
                     .arg(QLatin1String(KindColumn(Kind))),
                 {{"A", AccountId}});
        count = q.Field(0).toInt();
    });
    return count;
}

bool TLannixMicroBlogAccount::GetUserPicture(int32_t FriendId, QByteArray& Picture) {
    QByteArray read;
    const bool ran = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "select CVKDMBF_PICTURE from JEB_VKD_MICRO_BLOG_FRIEND where CVKDMBF_ID = :ID"),
            {{"ID", FriendId}});
        if (!q.Eof())
            read = q.Field(0).toByteArray();
    });
    if (!ran || read.isEmpty())
        return false;
    Picture = read;
    return true;
}

bool TLannixMicroBlogAccount::SetFollowerCount(int32_t AccountId, int32_t Count) {
    bool set = false;
    const bool ran = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("update JEB_VKD_MICRO_BLOG_ACCOUNT set CVKDMBA_FOLLOWER_COUNT = "
                                ":N where CVKDMBA_ID = :ID"),
                 {{"N", Count}, {"ID", AccountId}});
        set = q.RowsAffected() > 0;
    });
    return ran && set;
}

void TLannixMicroBlogAccount::PurgeStatuses(int32_t AccountId, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        // The notes go with their messages: a note holds the messages of one
        // account only.
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "delete from JEB_VKD_NOTE n where exists (select 1 from JEB_VKD_MICRO_BLOG_POST p "
                "where p.CVKDMBP_CVKDN_ID = n.CVKDN_ID and p.CVKDMBP_CVKDMBA_ID = :A)"),
            {{"A", AccountId}});
        TFbQuery rest(c);
        RunQuery(
            rest,
            QStringLiteral("delete from JEB_VKD_MICRO_BLOG_POST where CVKDMBP_CVKDMBA_ID = :A"),
            {{"A", AccountId}});
    });
}
