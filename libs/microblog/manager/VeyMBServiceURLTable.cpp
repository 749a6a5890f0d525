#include "VeyMBServiceURLTable.h"

#include "KibMicroBlogCommonApiIntf.h"
#include "KibMicroBlogSettings.h"

#include <array>
#include <initializer_list>

namespace {

struct TCellRec {
    int32_t Operation;
    const char* Path;
};

using TRow = std::initializer_list<TCellRec>;

// "{key}" stands for the service's application key.
const TRow Twitter = {
    {1, "/1/statuses/public_timeline.xml"},
    {2, "/1/statuses/user_timeline.xml"},
    {3, "/1/statuses/update.xml"},
    {4, "/1/account/verify_credentials.xml"},
    {5, "/1/statuses/home_timeline.xml"},
    {6, "/1/statuses/show/%s.xml"},
    {7, "/1/statuses/destroy/%s.xml"},
    {8, "/1/users/show.xml"},
    {9, "/1/statuses/update.xml"},
    {10, "/1/statuses/retweet/%s.xml"},
    {11, "/1/direct_messages/new.xml"},
    {12, "/1/statuses/friends.xml"},
    {13, "/1/statuses/followers.xml"},
    {14, "/1/favorites.xml"},
    {15, "/1/statuses/mentions.xml"},
    {16, "/1/statuses/user_timeline.xml?screen_name=%s"},
    {17, "/1/direct_messages.xml"},
    {18, "/1/direct_messages/sent.xml"},
    {19, "/1/direct_messages/destroy/%s.xml"},
    {20, "/1/friendships/create/%s.xml"},
    {21, "/1/friendships/destroy/%s.xml"},
    {22, "/1/friendships/exists.xml?user_a=%s&user_b=%s"},
    {23, "/1/favorites/create/%s.xml"},
    {24, "/1/favorites/destroy/%s.xml"},
    {25, "/1/blocks/create/%s.xml"},
    {26, "/1/blocks/destroy/%s.xml"},
    {30, "/1/statuses/retweeted_by_me.xml"},
    {31, "/1/statuses/retweeted_to_me.xml"},
    {32, "/1/statuses/retweets_of_me.xml"},
    {33, "/1/statuses/retweeted_to_user.xml"},
    {34, "/1/statuses/retweeted_by_user.xml"},
    {35, "/1/direct_messages/%s.xml"},
    {36, "/1/statuses/update_with_media.xml"},
};

const TRow Jiwai = {
    {1, "/statuses/public_timeline.xml"},
    {2, "/statuses/user_timeline.xml"},
    {3, "/statuses/update.xml"},
    {4, "/account/verify_credentials.xml"},
    {5, "/statuses/friends_timeline.xml"},
    {6, "/statuses/show/%s.xml"},
    {7, "/statuses/destroy/%s.xml"},
    {8, "/users/show/%s.xml"},
    {9, "/statuses/update.xml"},
    {10, "/statuses/update.xml"},
    {11, "/direct_messages/new.xml"},
    {12, "/statuses/friends.xml"},
    {13, "/statuses/followers.xml"},
    {15, "/statuses/replies.xml"},
    {16, "/statuses/user_timeline/%s.xml"},
    {17, "/direct_messages.xml"},
    {18, "/direct_messages/sent.xml"},
    {19, "/direct_messages/destroy/%s.xml"},
    {20, "/friendships/create/%s.xml"},
    {21, "/friendships/destroy/%s.xml"},
};

const TRow Fanfou = {
    {1, "/statuses/public_timeline.xml"},
    {2, "/statuses/user_timeline.xml"},
    {3, "/statuses/update.xml"},
    {4, "/account/verify_credentials.xml"},
    {5, "/statuses/home_timeline.xml"},
    {6, "/statuses/show/%s.xml"},
    {7, "/statuses/destroy.xml?id=%s"},
    {8, "/users/show.xml?id=%s"},
    {9, "/statuses/update.xml"},
    {10, "/statuses/update.xml"},
    {11, "/direct_messages/new.xml"},
    {12, "/users/friends.xml"},
    {13, "/users/followers.xml"},
    {14, "/favorites.xml"},
    {15, "/statuses/replies.xml"},
    {16, "/statuses/user_timeline.xml?id=%s"},
    {17, "/direct_messages/inbox.xml"},
    {18, "/direct_messages/sent.xml"},
    {19, "/direct_messages/destroy.xml?id=%s"},
    {20, "/friendships/create.xml?id=%s"},
    {21, "/friendships/destroy.xml?id=%s"},
    {22, "/friendships/exists.xml?user_a=%s&user_b=%s"},
    {23, "/favorites/create/%s.xml"},
    {24, "/favorites/destroy/%s.xml"},
    {25, "/blocks/create.xml?id=%s"},
    {26, "/blocks/destroy.xml?id=%s"},
    {36, "/photos/upload.xml"},
};

const TRow Zuosa = {
    {1, "/statuses/public_timeline.xml"},
    {2, "/statuses/user_timeline.xml"},
    {3, "/statuses/update.xml"},
    {4, "/account/verify_credentials.xml"},
    {5, "/statuses/friends_timeline.xml"},
    {6, "/statuses/show.xml?id=%s"},
    {7, "//statuses/destroy.xml?id=%s"},
    {8, "/users/show.xml?id=%s"},
    {9, "/statuses/update.xml"},
    {10, "/statuses/update.xml"},
    {11, "/direct_messages/new.xml"},
    {12, "/users/friends.xml"},
    {13, "/users/followers.xml"},
    {14, "/favorites.xml"},
    {15, "/statuses/mentions.xml"},
    {16, "/statuses/user_timeline.xml?id=%s"},
    {17, "/direct_messages/inbox.xml"},
    {18, "/direct_messages/outbox.xml"},
    {19, "/direct_messages/destroy.xml?id=%s"},
    {20, "/friendships/create.xml?id=%s"},
    {21, "/friendships/destroy.xml?id=%s"},
    {22, "/friendships/exists.xml?user_a=%s&user_b=%s"},
    {23, "/favorites/create.xml?id=%s"},
    {24, "/favorites/destroy.xml?id=%s"},
    {25, "/blocks/create.xml?id=%s"},
    {26, "/blocks/destroy.xml?id=%s"},
};

const TRow Minicloud = {
    {1, "/statuses/public_timeline.xml"},
    {2, "/statuses/user_timeline.xml?userIdOrName=%s"},
    {3, "/statuses/update.xml"},
    {4, "/account/verify.xml?isAllInfo=true"},
    {5, "/statuses/friends_timeline.xml"},
    {6, "/statuses/show/%s.xml"},
    {7, "/statuses/destroy/%s.xml"},
    {8, "/users/show/%s.xml"},
    {9, "/statuses/update.xml"},
    {10, "/statuses/update.xml"},
    {11, "/messages/handle/new.xml"},
    {12, "/statuses/friends.xml"},
    {13, "/statuses/followers.xml"},
    {14, "/favorites.xml"},
    {15, "/statuses/replies.xml"},
    {16, "/statuses/user_timeline.xml?userIdOrName=%s"},
    {17, "/messages/100.xml"},
    {19, "/messages/handle/destroy/%s.xml"},
    {20, "/friendships/create.xml?userIdOrName=%s"},
    {21, "/friendships/destroy.xml?userIdOrName=%s"},
    {22, "/friendships/exists.xml?userIdOrNameA=%s&userIdOrNameB=%s"},
    {23, "/favorites/create/%s.xml"},
    {24, "/favorites/destroy/%s.xml"},
};

const TRow Follow5 = {
    {1, "/api/statuses/public_timeline.xml?api_key={key}"},
    {2, "/api/statuses/user_timeline.xml?api_key={key}"},
    {3, "/api/statuses/update.xml"},
    {4, "/api/users/verify_credentials.xml?api_key={key}"},
    {5, "/api/statuses/friends_timeline.xml?api_key={key}"},
    {6, "/api/statuses/show.xml?api_key={key}&id=%s"},
    {7, "/api/statuses/destroy.xml?api_key={key}&id=%s"},
    {8, "/api/users/show.xml?api_key={key}&id=%s"},
    {9, "/api/statuses/reply.xml"},
    {12, "/api/users/friends.xml?api_key={key}"},
    {13, "/api/users/followers.xml?api_key={key}"},
    {16, "/api/statuses/user_timeline.xml?api_key={key}&id=%s"},
    {20, "/api/follow/create.xml?api_key={key}&id=%s"},
    {21, "/api/follow/destroy.xml?api_key={key}&id=%s"},
    {22, "/api/follow/exists.xml?api_key={key}&id=%s&fid=%s"},
};

const TRow Sina = {
    {1, "/statuses/public_timeline.xml?source={key}"},
    {2, "/statuses/user_timeline.xml?source={key}"},
    {3, "/statuses/update.xml?source={key}"},
    {4, "/account/verify_credentials.xml?source={key}"},
    {5, "/statuses/friends_timeline.xml?source={key}"},
    {6, "/statuses/show/%s.xml?source={key}"},
    {7, "/statuses/destroy/%s.xml?source={key}"},
    {8, "/users/show.xml?source={key}"},
    {9, "/statuses/comment.xml"},
    {10, "/statuses/repost.xml"},
    {12, "/statuses/friends.xml?source={key}"},
    {13, "/statuses/followers.xml?source={key}"},
    {14, "/favorites.xml?source={key}"},
    {15, "/statuses/mentions.xml?source={key}"},
    {16, "/statuses/user_timeline.xml?source={key}"},
    {20, "/friendships/create.xml?source={key}"},
    {21, "/friendships/destroy.xml?source={key}"},
    {22, "/friendships/exists.xml?user_a=%s&user_b=%s&source={key}"},
    {23, "/favorites/create/%s.xml?source={key}"},
    {24, "/favorites/destroy/%s.xml?source={key}"},
    {27, "/statuses/comments_timeline.xml?source={key}"},
    {28, "/statuses/reply.xml?source={key}"},
    {29, "/statuses/comment_destroy/%s.xml?source={key}"},
    {30, "/statuses/repost_by_me.xml"},
    {34, "/statuses/repost_by_me.xml"},
    {36, "/statuses/upload.xml"},
};

const TRow QQ = {
    {1, "/api/statuses/public_timeline?format=xml&pos=0"},
    {2, "/api/statuses/broadcast_timeline?format=xml"},
    {3, "/api/t/add"},
    {4, "/api/user/info?format=xml"},
    {5, "/api/statuses/home_timeline?format=xml"},
    {6, "/api/t/show?format=xml&id=%s"},
    {7, "/api/t/del"},
    {8, "/api/user/other_info?format=xml&name=%s"},
    {9, "/api/t/comment"},
    {10, "/api/t/re_add"},
    {11, "/api/private/add"},
    {12, "/api/friends/idollist?format=xml"},
    {13, "/api/friends/fanslist?format=xml"},
    {14, "/api/fav/list_t?format=xml"},
    {15, "/api/statuses/mentions_timeline?format=xml"},
    {16, "/api/statuses/user_timeline?format=xml"},
    {17, "/api/private/recv?format=xml"},
    {18, "/api/private/send?format=xml"},
    {19, "/api/private/del"},
    {20, "/api/friends/add"},
    {21, "/api/friends/del"},
    {22, "/api/friends/check?format=xml"},
    {23, "/api/fav/addt"},
    {24, "/api/fav/delt"},
    {25, "/api/friends/addblacklist"},
    {26, "/api/friends/delblacklist"},
    {27, "/api/t/re_list?format=xml&flag=1"},
    {28, "/api/t/comment"},
    {36, "/api/t/add_pic"},
};

const TRow NetEase = {
    {1, "/statuses/public_timeline.json"},
    {2, "/statuses/user_timeline.json"},
    {3, "/statuses/update.json"},
    {4, "/account/verify_credentials.json"},
    {5, "/statuses/home_timeline.json"},
    {6, "/statuses/show/%s.json"},
    {7, "/statuses/destroy/%s.json"},
    {8, "/users/show.json?id=%s"},
    {9, "/statuses/reply.json"},
    {10, "/statuses/retweet/%s.json"},
    {11, "/direct_messages/new.json"},
    {12, "/statuses/friends.json"},
    {13, "/statuses/followers.json"},
    {14, "/favorites/%s.json"},
    {15, "/statuses/mentions.json"},
    {16, "/statuses/user_timeline.json"},
    {17, "/direct_messages.json"},
    {18, "/direct_messages/sent.json"},
    {19, "/direct_messages/destroy/%s.json"},
    {20, "/friendships/create.json"},
    {21, "/friendships/destroy.json"},
    {22, "/friendships/show.json"},
    {23, "/favorites/create/%s.json"},
    {24, "/favorites/destroy/%s.json"},
    {25, "/blocks/create.json"},
    {26, "/blocks/destroy.json"},
    {28, "/statuses/reply.json"},
    {32, "/statuses/retweets_of_me.json"},
    {36, "/statuses/upload.json"},
};

// Cells 14 and 24 spell "favourites", cell 23 "favorites".
const TRow Sohu = {
    {1, "/statuses/public_timeline.json"},
    {2, "/statuses/user_timeline.json"},
    {3, "/statuses/update.json"},
    {4, "/account/verify_credentials.json"},
    {5, "/statuses/friends_timeline.json"},
    {6, "/statuses/show/%s.json"},
    {7, "/statuses/destroy/%s.json"},
    {8, "/users/show/%s.json"},
    {9, "/statuses/comment.json"},
    {10, "/statuses/transmit/%s.json"},
    {11, "/direct_messages/new.json"},
    {12, "/statuses/friends/%s.json"},
    {13, "/statuses/followers/%s.json"},
    {14, "/favourites.json"},
    {15, "/statuses/mentions_timeline.json"},
    {16, "/statuses/user_timeline/%s.json"},
    {17, "/direct_messages.json"},
    {18, "/direct_messages/sent.json"},
    {19, "/direct_messages/destroy/%s.json"},
    {20, "/friendships/create/%s.json"},
    {21, "/friendships/destroy/%s.json"},
    {22, "/friendships/show.json"},
    {23, "/favorites/create/%s.json"},
    {24, "/favourites/destroy/%s.json"},
    {27, "/statuses/comments_timeline.xml"},
    {28, "/statuses/comment.xml"},
    {29, "/statuses/comment_destroy/%s.xml"},
    {36, "/statuses/upload.json"},
};

const TRow Plurk = {
    {2, "/APP/Timeline/getPlurks?filter=only_user"},
    {3, "/APP/Timeline/plurkAdd"},
    {4, "/APP/Profile/getOwnProfile"},
    {5, "/APP/Timeline/getPlurks"},
    {6,
     "/APP/Timeline/getPlurk?plurk_id=%s&favorers_detail=true&limited_detail=true&"
     "replurkers_detail=true"},
    {7, "/APP/Timeline/plurkDelete?plurk_id=%s"},
    {8, "/APP/Profile/getPublicProfile?user_id=%s"},
    {9, "/APP/Responses/responseAdd"},
    {11, "/APP/Timeline/plurkAdd"},
    {12, "/APP/FriendsFans/getFriendsByOffset"},
    {13, "/APP/FriendsFans/getFansByOffset"},
    {14, "/APP/Timeline/getPlurks?filter=only_favorite"},
    {16, "/APP/Timeline/getPublicPlurks"},
    {17, "/APP/Timeline/getPlurks?filter=only_private"},
    {19, "/APP/Timeline/plurkDelete?plurk_id=%s"},
    {20, "/APP/FriendsFans/setFollowing"},
    {21, "/APP/FriendsFans/setFollowing"},
    {23, "/APP/Timeline/favoritePlurks"},
    {24, "/APP/Timeline/unfavoritePlurks"},
    {25, "/APP/Blocks/block"},
    {26, "/APP/Blocks/unblock"},
};

const TRow Renren = {
    {2, "/restserver.do"},  {3, "/restserver.do"},  {4, "/restserver.do"},  {6, "/restserver.do"},
    {8, "/restserver.do"},  {9, "/restserver.do"},  {12, "/restserver.do"}, {16, "/restserver.do"},
    {22, "/restserver.do"}, {28, "/restserver.do"},
};

const TRow Empty = {};

const std::array<const TRow*, TVeyMBServiceURLTable::ServiceCount> Rows = {
    &Twitter, &Jiwai, &Fanfou,  &Zuosa, &Minicloud, &Minicloud, &Follow5, &Sina,
    &Sina,    &QQ,    &NetEase, &Sohu,  &Plurk,     &Empty,     &Renren};

const char* RawPath(int32_t serviceType, int32_t operation) {
    if (serviceType < 1 || serviceType > TVeyMBServiceURLTable::ServiceCount || operation < 1 ||
        operation > TVeyMBServiceURLTable::OperationCount)
        return nullptr;
    for (const TCellRec& cell : *Rows[serviceType - 1])
        if (cell.Operation == operation)
            return cell.Path;
    return nullptr;
}

}  // namespace

QString TVeyMBServiceURLTable::Path(int32_t serviceType, int32_t operation) {
    const char* raw = RawPath(serviceType, operation);
    if (!raw)
        return {};
    QString path = QString::fromLatin1(raw);
    if (path.contains(QLatin1String("{key}")))
        path.replace(QLatin1String("{key}"), MicroBlogServiceSettings(serviceType).AppKey);
    return path;
}

bool TVeyMBServiceURLTable::IsSupported(int32_t serviceType, int32_t operation) {
    return RawPath(serviceType, operation) != nullptr;
}

QString TVeyMBServiceURLTable::Cell(int32_t serviceType, int32_t operation) {
    const QString path = Path(serviceType, operation);
    if (path.isEmpty())
        return {};
    const TKibMicroBlogServiceSettings settings = MicroBlogServiceSettings(serviceType);
    if (serviceType == kKibMBTwitter && operation == 36)
        return MicroBlogHostURL(settings.UploadHost, path);
    TKibMicroBlogHostRec host = settings.ApiHost;
    // Reading one direct message is served over TLS only.
    if (serviceType == kKibMBTwitter && operation == 35)
        host.Scheme = QStringLiteral("https");
    return MicroBlogHostURL(host, path);
}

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
