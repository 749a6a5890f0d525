#include "KibMBService.h"

#include "JebLibUtils.h"
#include "KibMicroBlogSettings.h"

#include <atomic>

using namespace KibMBQuery;

const char* TKibMBService::RawPath(int32_t operation) const {
    for (const TKibMBURLCellRec& cell : Cells())
        if (cell.Operation == operation)
            return cell.Path;
    return nullptr;
}

TKibMicroBlogHostRec TKibMBService::CellHost(int32_t,
                                             const TKibMicroBlogServiceSettings& settings) const {
    return settings.ApiHost;
}

QString TKibMBService::WebAddress(const QString& path) const {
    // Links the user follows are plain web addresses, as the services give them.
    TKibMicroBlogHostRec web = MicroBlogServiceSettings(type_).WebHost;
    web.Scheme = QStringLiteral("http");
    return MicroBlogHostURL(web, path);
}

QString TKibMBService::UserHomepagePath(const TKibMicroblogUserNameInfoRec&) const {
    return {};
}

QString TKibMBService::StatusPermalink(const QString&, const TKibMicroblogUserNameInfoRec&) const {
    return {};
}

void TKibMBService::FillRules(TVeyMicroBlogServerAdditionalInfoRec&) const {}

void TKibMBService::JudgeFollow(TKibMBFollowOutcomeRec& o) const {
    o.Convert = o.Relation == 4;
}

void TKibMBService::PublicStatusQuery(TJebMBMicroBlogGetPublicStatusRec&,
                                      const TVeyMBMGetPublicStatusRec&) const {}

void TKibMBService::AppendTimeline(TKibMBTimeline, const QString&, int32_t, QString&,
                                   QString&) const {}

void TKibMBService::UserStatusQuery(TJebMBMicroBlogTimelineRec& rec, const Account&,
                                    const TVeyMBMGetUserStatusRec& r) const {
    AppendTimeline(TKibMBTimeline::Own, r.SinceId, r.Count, rec.Url, rec.SinceId);
}

void TKibMBService::FavoritesQuery(TJebMBMicroBlogTimelineRec&, const Account&,
                                   const TVeyMBMGetFavoritesStatusRec&) const {}

void TKibMBService::SpecUserTarget(TJebMBMicroBlogGetSpecUserStatusRec&,
                                   const TKibMBMUserNameInfoRec&) const {}

void TKibMBService::SpecUserPaging(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                                   const TVeyMBMGetSpecUserStatusRec& r) const {
    AppendTimeline(TKibMBTimeline::OfUser, r.SinceId, r.Count, rec.Url, rec.SinceId);
}

void TKibMBService::DirectMessagesQuery(TJebMBMicroBlogTimelineRec& rec,
                                        const TVeyMBMGetDirectMessagesRec& r, int32_t) const {
    AppendTimeline(TKibMBTimeline::Messages, r.SinceId, r.Count, rec.Url, rec.SinceId);
}

void TKibMBService::CommentsQuery(TJebMBMicroBlogTimelineRec&, const TVeyMBMGetCommentsRec&) const {
}

void TKibMBService::RetweetedQuery(TJebMBMicroBlogTimelineRec&, const TVeyMBMGetRetweetedStatusRec&,
                                   int32_t) const {}

void TKibMBService::SpecUserRetweetedQuery(TJebMBMicroBlogGetSpecUserRetweetedStatusRec&,
                                           const TVeyMBMGetSpecUserRetweetedStatusRec&) const {}

void TKibMBService::FriendsQuery(TJebMBMicroBlogUserListRec&, const TVeyMBMUserListRequestRec&,
                                 bool) const {}

QString TKibMBService::ReplyText(const TVeyMBMUpdateReplierStatusRec& r) const {
    return r.Text;
}

QString TKibMBService::MessageRecipient(const TKibMBMUserNameInfoRec&) const {
    return {};
}

TKibMBIdPlace TKibMBService::IdPlace(int32_t) const {
    return TKibMBIdPlace::Path;
}

void TKibMBService::ShowUserQuery(TJebMBMicroBlogShowUserRec&, const Account&,
                                  const TKibMBMUserNameInfoRec&) const {}

QString TKibMBService::FollowId(const TKibMBMUserNameInfoRec& u, int kind) const {
    return Pick(kind, u.UserId, u.Name, u.ScreenName);
}

void TKibMBService::FollowTarget(TJebMBMicroBlogFriendShipCreateRec& rec,
                                 const TKibMBMUserNameInfoRec&, const QString& id) const {
    rec.Url = FormatCell(rec.Url, {Enc(id)});
}

void TKibMBService::UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec&,
                                   const TKibMBMUserNameInfoRec&) const {}

void TKibMBService::FriendshipQuery(TJebMBMicroBlogFriendShipExistsRec&,
                                    const TVeyMBMFriendShipExistsRec&) const {}

QString FormatCell(const QString& cell, const QStringList& values) {
    QString out;
    out.reserve(cell.size() + 32);
    qsizetype next = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = cell.indexOf(QLatin1String("%s"), from);
        if (at < 0 || next >= values.size())
            break;
        out += QStringView(cell).mid(from, at - from);
        out += values[next++];
        from = at + 2;
    }
    out += QStringView(cell).mid(from);
    return out;
}

namespace KibMBQuery {

namespace {

std::atomic<TClock> clockOverride{nullptr};

}  // namespace

void SetClock(TClock clock) {
    clockOverride.store(clock);
}

QString NowMs() {
    const TClock clock = clockOverride.load();
    return clock ? clock() : TJebLibUtils::NowUnixMsStr();
}

int32_t Bounded(int32_t count, int32_t bound) {
    return count > 0 && count < bound ? count : bound;
}

QString Enc(const QString& value) {
    return TJebLibUtils::URLEncode(value, true);
}

QString Form(const QString& value) {
    return TJebLibUtils::FormURLEncodeRaw(value.toUtf8());
}

QString N(int32_t value) {
    return QString::number(value);
}

QString Or(const QString& first, const QString& second) {
    return first.isEmpty() ? second : first;
}

TJebFormBody Pairs() {
    return TJebFormBody(65001, TJebFormEscape::Percent);
}

QString Query(QChar lead, const TJebFormBody& pairs) {
    return pairs.IsEmpty() ? QString() : lead + pairs.Encoded();
}

QString CountSince(QChar lead, int32_t count, const QString& sinceId) {
    return Query(lead, Pairs().Add("count", count).AddIf("since_id", sinceId));
}

QString CountSincePage(QChar lead, int32_t count, const QString& sinceId) {
    return Query(lead,
                 Pairs().Add("count", count).AddIf("since_id", sinceId).Add("page", "%d", Raw));
}

QString NetEaseCount(QChar lead, int32_t count, const QString& sinceId) {
    TJebFormBody pairs = Pairs().Add("count", count);
    if (!sinceId.isEmpty())
        pairs.Add("max_id", Enc(sinceId) + QStringLiteral("%3A") + NowMs(), Raw);
    return Query(lead, pairs);
}

QString TwitterTimeline(QChar lead, int32_t count, const QString& sinceId) {
    return Query(lead, Pairs()
                           .Add("include_entities", "true")
                           .Add("count", count)
                           .AddIf("since_id", sinceId)
                           .Add("page", "%d", Raw));
}

QString SincePage(QChar lead, const QString& sinceId) {
    return Query(lead, Pairs().AddIf("since_id", sinceId).Add("page", "%d", Raw));
}

QString Pick(int kind, const QString& k1, const QString& k2, const QString& k3) {
    return kind == 1 ? k1 : kind == 2 ? k2 : kind == 3 ? k3 : QString();
}

}  // namespace KibMBQuery
