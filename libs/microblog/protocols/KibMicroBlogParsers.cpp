// The item parsers' first cut: the id, time, text and author id that the
// stop rules and paging depend on. The full field mapping per service lands
// with the parser work; every item starts from an empty record.

#include "JebLibUtils.h"
#include "KibMicroBlogCommonApi.h"

namespace {

QString Text(const TKibMicroBlogCommonApi& api, pugi::xml_node node, const char* name) {
    QString value;
    api.XmlValue(node, QString::fromLatin1(name), value);
    return value;
}

}  // namespace

void TKibMicroBlogCommonApi::ParseXmlStatus(pugi::xml_node node, TJebMBMicroBlogStatusRec& status) {
    status = TJebMBMicroBlogStatusRec{};
    if (ServiceType() == kKibMBQQ) {
        status.Id = Text(*this, node, "id");
        if (status.Id.isEmpty())
            status.Id = Text(*this, node, "tweetid");
        QString time = Text(*this, node, "time");
        if (time.isEmpty())
            time = Text(*this, node, "timestamp");
        SetPageTime(time);
        status.CreatedAt = TJebLibUtils::UnixStrToDateTime(time);
        status.Text = Text(*this, node, "text");
        status.User.Id = Text(*this, node, "name");
        status.User.ScreenName = status.User.Id;
        return;
    }
    status.Id = Text(*this, node, "id");
    status.CreatedAt = ParseDate(Text(*this, node, "created_at"));
    status.Text = Text(*this, node, "text");
    status.User.Id = Text(*this, node.child("user"), "id");
}

void TKibMicroBlogCommonApi::ParseJsonStatus(const QJsonValue& json,
                                             TJebMBMicroBlogStatusRec& status) {
    status = TJebMBMicroBlogStatusRec{};
    const bool plurk = ServiceType() == kKibMBPlurk;
    JsonValue(json, plurk ? QStringLiteral("plurk_id") : QStringLiteral("id"), status.Id);
    QString date;
    JsonValue(json, plurk ? QStringLiteral("posted") : QStringLiteral("created_at"), date);
    status.CreatedAt = ParseDate(date);
    JsonValue(json, plurk ? QStringLiteral("content_raw") : QStringLiteral("text"), status.Text);
    status.Text = status.Text.trimmed();
    if (plurk) {
        JsonValue(json, QStringLiteral("owner_id"), status.User.Id);
        return;
    }
    JsonValue(JsonChild(json, QStringLiteral("user")), QStringLiteral("id"), status.User.Id);
    if (ServiceType() != kKibMB163)
        return;
    QString cursor;
    JsonValue(json, QStringLiteral("cursor_id"), cursor);
    const qsizetype colon = cursor.indexOf(u':');
    if (colon >= 0)
        cursor.replace(colon, 1, QStringLiteral("%3A"));
    SetNextCursor(cursor);
}

void TKibMicroBlogCommonApi::ParseXmlBasicUser(pugi::xml_node node,
                                               TJebMBMicroBlogBasicUserProfileRec& user) {
    user = TJebMBMicroBlogBasicUserProfileRec{};
    user.User.Id = Text(*this, node, ServiceType() == kKibMBQQ ? "name" : "id");
    user.User.FollowersCount = -1;
    user.User.FriendsCount = -1;
    user.User.StatusesCount = -1;
}

void TKibMicroBlogCommonApi::ParseJsonBasicUser(const QJsonValue& json,
                                                TJebMBMicroBlogBasicUserProfileRec& user) {
    user = TJebMBMicroBlogBasicUserProfileRec{};
    JsonValue(json, QStringLiteral("id"), user.User.Id);
    user.User.FollowersCount = -1;
    user.User.FriendsCount = -1;
    user.User.StatusesCount = -1;
}

void TKibMicroBlogCommonApi::ParseXmlComment(pugi::xml_node node,
                                             TJebMBMicroBlogCommentInfoRec& comment) {
    comment = TJebMBMicroBlogCommentInfoRec{};
    comment.Comment.Id = Text(*this, node, "id");
    comment.Comment.CreatedAt = ParseDate(Text(*this, node, "created_at"));
    comment.Comment.Text = Text(*this, node, "text");
}

void TKibMicroBlogCommonApi::ParseXmlDirectMessage(pugi::xml_node node,
                                                   TJebMBMicroBlogDirectMessageInfoRec& message) {
    message = TJebMBMicroBlogDirectMessageInfoRec{};
    message.Id = Text(*this, node, "id");
    message.CreatedAt = ParseDate(Text(*this, node, "created_at"));
    message.Text = Text(*this, node, "text");
    message.SenderId = Text(*this, node, "sender_id");
    message.RecipientId = Text(*this, node, "recipient_id");
}

void TKibMicroBlogCommonApi::ParseJsonDirectMessage(const QJsonValue& json,
                                                    TJebMBMicroBlogDirectMessageInfoRec& message) {
    message = TJebMBMicroBlogDirectMessageInfoRec{};
    const bool plurk = ServiceType() == kKibMBPlurk;
    JsonValue(json, plurk ? QStringLiteral("plurk_id") : QStringLiteral("id"), message.Id);
    QString date;
    JsonValue(json, plurk ? QStringLiteral("posted") : QStringLiteral("created_at"), date);
    message.CreatedAt = ParseDate(date);
    JsonValue(json, plurk ? QStringLiteral("content_raw") : QStringLiteral("text"), message.Text);
    message.Text = message.Text.trimmed();
    JsonValue(json, plurk ? QStringLiteral("owner_id") : QStringLiteral("sender_id"),
              message.SenderId);
}
