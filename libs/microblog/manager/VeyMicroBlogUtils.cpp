#include "VeyMicroBlogUtils.h"

#include "GistrelIntf.h"
#include "JebLibUtils.h"
#include "KibLibraryGetters.h"
#include "KibMicroBlogCommonApiIntf.h"
#include "KibMicroBlogSettings.h"
#include "QuissetLog.h"
#include "VeyMicroBlogServerList.h"
#include "VeySystemInfo.h"

#include <QBuffer>
#include <QRegularExpression>
#include <array>
#include <mutex>

namespace VeyMicroBlogUtils {

namespace {

// Links the user follows are plain web addresses, as the services give them.
QString WebAddress(int32_t serviceType, const QString& path) {
    TKibMicroBlogHostRec web = MicroBlogServiceSettings(serviceType).WebHost;
    web.Scheme = QStringLiteral("http");
    return MicroBlogHostURL(web, path);
}

QString Enc(const QString& value) {
    return TJebLibUtils::URLEncode(value, true);
}

std::mutex accountsLock;
std::array<TKibMicroblogUserNameInfoRec, 12> officialAccounts;

}  // namespace

void GetUserHomepage(const TVeyMicroBlogGetUserHomepageRec& request, QString& address) {
    address.clear();
    const TKibMicroblogUserNameInfoRec& u = request.User;
    const int32_t type = request.ServiceType;
    switch (type) {
        case kKibMBTwitter:
        case kKibMBFanfou:
        case kKibMBZuosa:
        case kKibMBMinicloud:
        case kKibMBMinicloud2:
        case kKibMBQQ:
        case kKibMB163:
        case kKibMBPlurk:
            address = WebAddress(type, u'/' + Enc(u.ScreenName));
            break;
        case kKibMBJiwai:
            address = WebAddress(type, u'/' + Enc(u.ScreenName) + u'/');
            break;
        case kKibMBFollow5:
            address = WebAddress(type, QStringLiteral("/f5/mwfm/profile?aid=") + Enc(u.UserId));
            break;
        case kKibMBSina:
        case kKibMBSina2:
            address = WebAddress(type, u'/' + Enc(u.UserId));
            break;
        case kKibMBSohu:
            address = WebAddress(type, QStringLiteral("/u/") + Enc(u.UserId));
            break;
        default:
            break;
    }
}

void GetStatusPermalink(const TVeyMicroBlogGetStatusPermalinkRec& request, QString& address) {
    address.clear();
    // The user's hosts as they are now (read again only after a change).
    ReloadMicroBlogHostSettings();
    const int32_t type = request.ServiceType;
    // Sina and Sohu show a forward under its own address.
    const bool forwarded = !request.RetweetStatusId.isEmpty() && type != kKibMBSina &&
                           type != kKibMBSina2 && type != kKibMBSohu;
    const QString id = Enc(forwarded ? request.RetweetStatusId : request.StatusId);
    const TKibMicroblogUserNameInfoRec& author = forwarded ? request.RetweetAuthor : request.Author;
    switch (type) {
        case kKibMBTwitter:
        case kKibMB163:
            address =
                WebAddress(type, u'/' + Enc(author.ScreenName) + QStringLiteral("/status/") + id);
            break;
        case kKibMBJiwai:
            address =
                WebAddress(type, u'/' + Enc(author.ScreenName) + QStringLiteral("/statuses/") + id);
            break;
        case kKibMBFanfou:
            address = WebAddress(type, QStringLiteral("/statuses/") + id);
            break;
        case kKibMBZuosa:
            address = WebAddress(type, QStringLiteral("/Status/") + id);
            break;
        case kKibMBMinicloud:
        case kKibMBMinicloud2:
            address = WebAddress(type, QStringLiteral("/detail/") + id);
            break;
        case kKibMBFollow5:
            address = WebAddress(type, QStringLiteral("/f5/mwfm/home?c=note&nid=") + id);
            break;
        case kKibMBSina:
        case kKibMBSina2: {
            // Sina's status pages live on its API host.
            TKibMicroBlogHostRec api = MicroBlogServiceSettings(type).ApiHost;
            api.Scheme = QStringLiteral("http");
            address = MicroBlogHostURL(
                api, u'/' + Enc(author.UserId) + QStringLiteral("/statuses/") + id);
            break;
        }
        case kKibMBQQ:
            address = WebAddress(type, QStringLiteral("/t/") + id);
            break;
        case kKibMBSohu:
            address = WebAddress(type, QStringLiteral("/m/") + id);
            break;
        default:
            break;
    }
}

void SetOfficialAccount(int32_t serviceType, const TKibMicroblogUserNameInfoRec& account) {
    if (serviceType < 1 || serviceType > 12)
        return;
    const std::lock_guard guard(accountsLock);
    officialAccounts[serviceType - 1] = account;
}

void GetOfficialAccount(int32_t serviceType, TKibMicroblogUserNameInfoRec& account) {
    if (serviceType == kKibMBRenren) {
        account = {};
        return;
    }
    if (serviceType < 1 || serviceType > 12)
        return;
    const std::lock_guard guard(accountsLock);
    account = officialAccounts[serviceType - 1];
}

namespace {

const QString UserMark = QStringLiteral("[username]");
const QString DisplayMark = QStringLiteral("[displayname]");
const QString MessageMark = QStringLiteral("[message]");
const QString CommentMark = QStringLiteral("[comment]");

void Reply(TVeyMicroBlogServerAdditionalInfoRec& r, uint8_t flags, uint8_t params,
           const QString& format) {
    r.ReplyRule = {flags, params, format};
}

QString ReplyAt(const QString& name) {
    return QStringLiteral("@%1 %2").arg(name, CommentMark);
}

// name, message, comment
QString Forward(const char* format, const QString& name) {
    return QString::fromUtf8(format).arg(name, MessageMark, CommentMark);
}

// comment, name, message
QString ForwardAfter(const char* format, const QString& name) {
    return QString::fromUtf8(format).arg(CommentMark, name, MessageMark);
}

void Tail(TVeyMicroBlogServerAdditionalInfoRec& r, uint8_t pm, int32_t length, bool image) {
    r.PMRecipient = pm;
    r.ContentMaxLength = length;
    r.LengthCountType = 1;
    r.SupportImage = image;
}

}  // namespace

void BuildReplyText(int32_t serviceType, TVeyMicroBlogServerAdditionalInfoRec& r) {
    switch (serviceType) {
        case kKibMBTwitter:
            r.ReplyNameType = 0;
            r.AutheticationType = 1;
            Reply(r, 3, 9, ReplyAt(UserMark));
            r.RetweetRule.Flags = 37;
            Tail(r, 1, 140, true);
            break;
        case kKibMBJiwai:
        case kKibMBFollow5:
            r.ReplyNameType = 0;
            r.AutheticationType = 0;
            r.RetweetRule.Flags = 0;
            Tail(r, 1, 140, false);
            break;
        case kKibMBFanfou:
            r.ReplyNameType = 0;
            r.AutheticationType = 2;
            Reply(r, 1, 9, ReplyAt(UserMark));
            r.RetweetRule = {11, 13, Forward("转：@%1 %2 %3", UserMark)};
            Tail(r, 0, 140, true);
            break;
        case kKibMBZuosa:
            r.ReplyNameType = 0;
            r.AutheticationType = 0;
            Reply(r, 3, 9, ReplyAt(UserMark));
            r.RetweetRule = {74, 13, Forward("[转]@%1 %2 %3", UserMark)};
            Tail(r, 0, 0, false);
            break;
        case kKibMBMinicloud:
        case kKibMBMinicloud2:
            r.ReplyNameType = 1;
            r.AutheticationType = 0;
            Reply(r, 3, 8, CommentMark);
            r.RetweetRule = {74, 14, Forward("转载:@%1 %2 %3", DisplayMark)};
            Tail(r, 1, 140, false);
            break;
        case kKibMBSina:
        case kKibMBSina2:
            r.ReplyNameType = 1;
            r.AutheticationType = 1;
            Reply(r, 1, 10, ReplyAt(DisplayMark));
            r.RetweetRule = {83, 14, ForwardAfter("%1 //@%2: %3", DisplayMark)};
            Tail(r, 0, 140, true);
            break;
        case kKibMBQQ:
            r.ReplyNameType = 0;
            r.AutheticationType = 1;
            Reply(r, 1, 9, ReplyAt(UserMark));
            r.RetweetRule = {83, 13, ForwardAfter("%1 || @%2: %3", UserMark)};
            Tail(r, 0, 140, true);
            break;
        case kKibMB163:
            r.ReplyNameType = 1;
            r.AutheticationType = 1;
            Reply(r, 1, 10, ReplyAt(DisplayMark));
            r.RetweetRule = {83, 14, ForwardAfter("%1 ||@%2: %3", DisplayMark)};
            Tail(r, 1, 163, true);
            break;
        case kKibMBSohu:
            r.ReplyNameType = 1;
            r.AutheticationType = 1;
            Reply(r, 1, 10, ReplyAt(DisplayMark));
            r.RetweetRule.Flags = 71;
            Tail(r, 0, 300, true);
            break;
        case kKibMBRenren:
            r.ReplyNameType = 1;
            r.AutheticationType = 3;
            Reply(r, 1, 10, ReplyAt(DisplayMark));
            r.RetweetRule.Flags = 0;
            Tail(r, 1, 240, false);
            break;
        default:
            break;
    }
}

void GetSupportedServices(IGistrel& gistrel, uint8_t hostKind,
                          TVeyMicroBlogProviderInfoArray& services) {
    TVeySupportedMicroBlogInfoArray table;
    QString error;
    if (!gistrel.GetSupportedMicroBlogs(table, error)) {
        qCDebug(lcQuisset) << "no micro-blog services listed:" << error;
        return;
    }
    QList<int32_t> types;
    if ((hostKind >= 1 && hostKind <= 3) || (hostKind >= 5 && hostKind <= 10))
        types = {kKibMBTwitter};
    else if (hostKind == 4)
        types = {kKibMBTwitter, kKibMBSina2,     kKibMBQQ,         kKibMB163,  kKibMBSohu,
                 kKibMBFanfou,  kKibMBMinicloud, kKibMBMinicloud2, kKibMBSina, kKibMBRenren};
    for (int32_t type : types) {
        for (const TVeySupportedMicroBlogInfoRec& entry : table) {
            if (entry.ServiceType != type)
                continue;
            TVeyMicroBlogServerAdditionalInfoRec rules;
            BuildReplyText(type, rules);
            QByteArray icon = entry.Icon;
            QBuffer buffer(&icon);
            AddMicroBlogServerInfo(services, type, entry.Name, entry.URL, entry.RegisterURL,
                                   entry.URLPattern, rules, icon.isEmpty() ? nullptr : &buffer);
            break;
        }
    }
}

void GetSupportedServices(TVeyMicroBlogProviderInfoArray& services) {
    try {
        IPtr<IGistrel> gistrel;
        GetSystemRes(gistrel);
        TVeySystemInfo system;
        if (gistrel)
            GetSupportedServices(*gistrel, system.GetServiceState(), services);
    } catch (const std::exception& e) {
        // Without Gistrel or the system service nothing can be offered.
        qCWarning(lcQuisset) << "micro-blog services unknown:" << e.what();
    }
}

void ExtractMentions(int32_t serviceType, const QString& text, QStringList& mentions) {
    mentions.clear();
    if (serviceType < 1 || (serviceType > 12 && serviceType != kKibMBRenren))
        return;
    static const QRegularExpression pattern(QStringLiteral("@(.+?)[:，：,\\s]"));
    auto it = pattern.globalMatch(text);
    while (it.hasNext())
        mentions << it.next().captured(1);
}

}  // namespace VeyMicroBlogUtils
