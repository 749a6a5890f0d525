/*
 * Turns a video address, or pasted player markup, into markup for the site's player.
 * VideoToEmbedHtml gets an address out of its input and passes it to ApplySiteRules, which picks a
 * table row by host, cuts the video id out of the path and rewrites the address into what that
 * player wants. DefaultSize and PlayerHtml then select by the site's kind number. That number ties
 * the table to three switches, so a new site needs a row and a case in each of them. Pasted markup
 * from a host outside the table is handed back unchanged.
 */
#include "HolvaneVideo.h"

#include "JebFormBody.h"
#include "JebLibUtils.h"

#include <QRegularExpression>

#include <vector>

namespace {

// Uses the first match in the text. Without a match the result is a null string, which NumberOr
// cannot read as a number and so answers with its fallback.
QString MatchGroup(const QString& text, const QString& expression, int group) {
    const QRegularExpressionMatch match = QRegularExpression(expression).match(text);
    return match.hasMatch() ? match.captured(group) : QString();
}

// One way to cut an id out of a path: the text between start and end. An empty end occurs in the
// table for ids that nothing is expected to follow.
struct Marker {
    QString start;
    QString end;
    // Makes TakeId search with GetBetweenLast instead of GetBetween. Rows use it for a bare "/",
    // which as a rule occurs several times in a path.
    bool last = false;
};

// Everything needed to recognise a site and find its video id. The rewriting of the address is not
// in the table but in the switch of ApplySiteRules.
struct SiteRow {
    // Selects the case in ApplySiteRules, DefaultSize and PlayerHtml. A kind missing from either
    // of the first two ends as InputKind 0; one missing only from PlayerHtml gives empty markup
    // while InputKind still reports success.
    uint8_t kind;
    QStringList hosts;  // the host rule: host equals (exact) or contains one of these
    bool exactHost;
    std::vector<Marker> markers;
    // Both bounds are inclusive and count the characters of the id as TakeId returns it.
    int minLength;
    int maxLength;  // 0: any length
    QString name;
    // Written without a trailing slash, because the address templates append parts such as "/v/%1"
    // directly to it.
    QString home;
};

const QString Flash = QStringLiteral("application/x-shockwave-flash");

// The table is built on the first call and lives until the program ends, so references to its rows
// stay valid. Its order matters: ApplySiteRules stops at the first row whose host fits.
const std::vector<SiteRow>& SiteRows() {
    static const std::vector<SiteRow> rows = {
        {1,
         {"www.youtube.com", "youtube.com", "m.youtube.com", "youtu.be",
          "www.youtube-nocookie.com"},
         true,
         {{"?v=", "&"}, {"?v=", ""}, {"/embed/", "?"}, {"/embed/", ""}, {"/v/", "?"}, {"/v/", ""}},
         11,
         11,
         "YouTube",
         "https://www.youtube.com"},
        {12,
         {"youku.com"},
         false,
         {{"/v_show/id_", ".html"}, {"/sid/", "/v.swf"}},
         13,
         13,
         "Youku",
         "http://www.youku.com"},
        {11,
         {"tudou.com"},
         false,
         {{"/view/", "/"}, {"/v/", "/v.swf"}, {"/l/", "/"}},
         11,
         11,
         "Tudou",
         "http://www.tudou.com"},
        {13, {"v.ku6vms.com"}, false, {}, 0, 0, "Ku6 VMS", "http://v.ku6vms.com"},
        {2,
         {"vimeo.com"},
         false,
         {{"/video/", "?"}, {"clip_id=", "&"}, {"/", ""}},
         1,
         10,
         "Vimeo",
         "https://vimeo.com"},
        {8,
         {"metacafe.com"},
         false,
         {{"/movie/", ""}, {"/watch/", "/"}},
         1,
         10,
         "Metacafe",
         "http://www.metacafe.com"},
        {6,
         {"video.yahoo.com", "d.yimg.com"},
         false,
         {{"?vid=", "&"}, {"?vid=", ""}},
         1,
         10,
         "Yahoo! Video",
         "http://video.yahoo.com"},
        {10,
         {"o.aolcdn.com", "video.aol.com"},
         false,
         {{"/aol-video/spooky-shower/", ""}, {"?videoid=", "&"}},
         1,
         14,
         "AOL Video",
         "http://video.aol.com"},
        {5,
         {"video.msn.com", "msnbc.msn.com"},
         false,
         {{"/vid/", ""}, {"/m=", ","}, {"/", "?", true}, {"/", "", true}},
         1,
         11,
         "MSN Video",
         "http://video.msn.com"},
        {14,
         {"sohu.com"},
         false,
         {{"&vid=", ""}, {"&id=", "&"}, {"/u/vw/", "", true}, {"/", "/v.swf", true}},
         1,
         11,
         "Sohu Video",
         "http://tv.sohu.com"},
        {7,
         {"muvee.com"},
         false,
         {{"/player.php/", "-"}, {"muveeid=", "&"}},
         1,
         11,
         "muvee",
         "http://www.muvee.com"},
        {15,
         {"6.cn"},
         false,
         {{"/v_", ".html"}, {"/v_", ".swf"}},
         1,
         12,
         "6.cn",
         "http://www.6.cn"},
        {16,
         {"ku6.com"},
         false,
         {{"/refer/", "/v.swf"}, {"/", ".html", true}, {"?", ""}},
         16,
         16,
         "Ku6",
         "http://www.ku6.com"},
        {17,
         {"cntv.cn"},
         false,
         {{"/index.shtml#", ""}, {"guid=", "&"}},
         36,
         36,
         "CNTV",
         "http://www.cntv.cn"},
    };
    return rows;
}

// The listed hosts are in lower case and compared with case, so the caller lowers the host first.
// "v.youku.com" fits Youku because it contains "youku.com"; "music.youtube.com" does not fit
// YouTube, whose hosts must be equal.
bool HostFits(const SiteRow& row, const QString& host) {
    for (const QString& h : row.hosts) {
        if (row.exactHost ? host == h : host.contains(h))
            return true;
    }
    return false;
}

// Returns the first non-empty cut, or a null string when no marker pair gives one. The length is
// not looked at here, so a cut of the wrong length is not followed by a try with the next pair.
QString TakeId(const SiteRow& row, const QString& host, const QString& path) {
    // Short links hold the id directly after the slash, a form that YouTube's marker list does not
    // cover. If nothing is found there, the ordinary markers still get their turn.
    if (row.kind == 1 && host == QStringLiteral("youtu.be")) {
        const QString id = TJebLibUtils::GetBetween(path, QStringLiteral("/"), QString(), true);
        if (!id.isEmpty())
            return id;
    }
    // Narrow pairs must stand before wide ones. For YouTube, "?v=" up to "&" is tried before "?v="
    // with an empty end, so that further query parameters do not end up in the id.
    for (const Marker& m : row.markers) {
        const QString id = m.last ? TJebLibUtils::GetBetweenLast(path, m.start, m.end, true)
                                  : TJebLibUtils::GetBetween(path, m.start, m.end, true);
        if (!id.isEmpty())
            return id;
    }
    return {};
}

// Applies the site rules; sets Provider and VideoURL when a row fits.
void ApplySiteRules(QString& source, TKibValidateVideoResultRec& result, QString& playerName) {
    // An empty VideoURL is how this function reports failure, so a value left from an earlier use
    // of the record must not survive the early returns below.
    result.VideoURL.clear();
    QString host;
    QString path;
    int port = 0;
    bool ssl = false;
    if (!TJebLibUtils::ParseHostURL(source, host, path, port, ssl))
        return;
    // Only the host is lowered. The path keeps its case, since ids are cut from it and go into the
    // new addresses as they are.
    host = host.toLower();
    for (const SiteRow& row : SiteRows()) {
        if (!HostFits(row, host))
            continue;
        QString id;
        // This site has no markers. The whole address serves as the id when its path has the
        // expected form; otherwise the id stays empty and the address is refused below.
        if (row.kind == 13) {
            if (path.contains(QStringLiteral("/outplayrefer.php/vid="), Qt::CaseInsensitive))
                id = source;
        } else {
            id = TakeId(row, host, path);
        }
        // The length rule applies to the id as found; kind 15 adds its prefix afterwards.
        const int length = static_cast<int>(id.size());
        // A known host with an unusable id ends the search and leaves VideoURL empty, even for
        // pasted markup. For YouTube both bounds are 11, so an id of 10 or 12 characters is
        // refused.
        if (id.isEmpty() || length < row.minLength || (row.maxLength && length > row.maxLength))
            return;
        if (row.kind == 15)
            id = QStringLiteral("v_") + id;
        // Set only once the id has passed, so a refused address leaves the provider as it was.
        result.Provider = {row.kind, row.name, row.home};
        const QString& home = row.home;
        // Each case sets VideoURL, the address reported to the caller, and leaves in source what
        // PlayerHtml inserts. That is mostly a player address, but for kinds 6, 7 and 10 it is the
        // text of the flashvars attribute. Where VideoURL keeps the given address, it has to be
        // assigned before source is overwritten.
        switch (row.kind) {
            case 1:
                // For the id "abcdefghijk" VideoURL ends in "/v/abcdefghijk", while the frame
                // loads "/embed/abcdefghijk?rel=0".
                result.VideoURL = home + QStringLiteral("/v/%1").arg(id);
                source = QStringLiteral("https://www.youtube.com/embed/%1?rel=0").arg(id);
                break;
            case 12:
                result.VideoURL =
                    QStringLiteral("http://player.youku.com/player.php/sid/%1/v.swf").arg(id);
                source = result.VideoURL;
                break;
            case 11:
                result.VideoURL = home + QStringLiteral("/v/%1/v.swf").arg(id);
                source = result.VideoURL;
                break;
            case 13:
                result.VideoURL = source;
                break;
            case 2:
                result.VideoURL = home + QStringLiteral("/%1").arg(id);
                // The ampersands are already written as &amp; because PlayerHtml puts this text
                // into the src attribute without escaping it.
                source =
                    QStringLiteral(
                        "https://player.vimeo.com/video/%1?title=0&amp;byline=0&amp;portrait=0")
                        .arg(id);
                break;
            case 8:
                result.VideoURL = home + QStringLiteral("/movie/%1").arg(id);
                source = result.VideoURL;
                break;
            case 6:
                // An address on the other host of this row, d.yimg.com, belongs to the player and
                // not to a page, so the page address is rebuilt from the id.
                result.VideoURL =
                    host.contains(QStringLiteral("video.yahoo.com"))
                        ? source
                        : QStringLiteral("http://video.yahoo.com/video-detail?vid=%1").arg(id);
                // The player's flash variables, already in their wire form;
                // it wants the trailing '&'.
                source = TJebFormBody(65001, TJebFormEscape::Raw)
                             .Add(QStringLiteral("vid"), id)
                             .Add(QStringLiteral("shareUrl"),
                                  QStringLiteral("http%3A//video.yahoo.com/video-detail%3Fvid%3D") + id)
                             .Add(QStringLiteral("startScreenCarouselUI"), QStringLiteral("hide"))
                             .Encoded() +
                         QLatin1Char('&');
                break;
            case 10:
                result.VideoURL =
                    home + QStringLiteral("/aolvideo/aol-video/spooky-shower/%1").arg(id);
                // Needed by this site alone: PlayerHtml uses it as the id of the object element
                // and the name of the embed element.
                playerName = QStringLiteral("AOLVP_us_%1").arg(id);
                // A page address supplies just the id, from which the variables are made. An
                // address of the player loader already has its variables behind the "?", and they
                // are passed on as they stand.
                source = host.contains(QStringLiteral("video.aol.com"))
                             ? QStringLiteral("videoid=") + id
                             : TJebLibUtils::GetBetween(
                                   path, QStringLiteral("/AOL_PlayerLoader.swf?"), QString(), true);
                break;
            case 5:
                result.VideoURL = home + QStringLiteral("/video/vid/%1").arg(id);
                source =
                    QStringLiteral(
                        "http://images.video.msn.com/services/media/embed.aspx/m=%1,t=1,mt=video")
                        .arg(id);
                break;
            case 14:
                result.VideoURL = source;
                // Only addresses with "/u/vw/" are turned into a player address. Others that
                // yielded an id go into the player markup as given.
                if (source.contains(QStringLiteral("/u/vw/")))
                    source =
                        QStringLiteral("http://share.vrs.sohu.com/my/v.swf&topBar=1&id=%1").arg(id);
                break;
            case 7:
                result.VideoURL = source;
                source = QStringLiteral("muveeid=%1&amp;skin=1").arg(id);
                break;
            case 15:
                result.VideoURL = source;
                source = QStringLiteral("http://p.6.cn/%1.swf").arg(id);
                break;
            case 16:
                result.VideoURL = source;
                source = QStringLiteral("http://player.ku6.com/refer/%1/v.swf").arg(id);
                break;
            case 17:
                result.VideoURL = source;
                // Unlike kinds 6 and 7, this player gets its variables as part of its address, so
                // the encoded fields are joined to the address of the player file.
                source = TJebFormBody(65001, TJebFormEscape::Raw)
                             .Add(QStringLiteral("guid"), id)
                             .Add(QStringLiteral("pageurl"), home)
                             .Add(QStringLiteral("fromweb"), QStringLiteral("other"))
                             .Add(QStringLiteral("AutoPlay"), QStringLiteral("false"))
                             .AppendTo(home + QStringLiteral("/include/exterior.swf"));
                break;
            default:
                break;
        }
        // Later rows are not tried, whether or not the switch had a case for this kind.
        return;
    }
    // No row fits the host. Pasted markup is still accepted: with an empty provider and a filled
    // VideoURL, VideoToEmbedHtml returns the text itself. A plain address leaves VideoURL empty
    // here and is thereby refused.
    if (result.InputKind == 2) {
        result.Provider = {};
        result.VideoURL = source;
    }
}

struct PlayerSize {
    int width;
    int height;
};

// Supplies the size for when neither the input nor the caller gives a width. It also acts as a
// gate: VideoToEmbedHtml refuses a kind for which this returns false, even if a width is known.
bool DefaultSize(uint8_t kind, PlayerSize& size) {
    switch (kind) {
        case 1:
            size = {420, 315};
            return true;
        case 2:
            size = {400, 225};
            return true;
        case 5:
            size = {425, 360};
            return true;
        case 6:
            size = {576, 324};
            return true;
        case 7:
            size = {332, 312};
            return true;
        case 8:
            size = {425, 260};
            return true;
        case 10:
            size = {623, 352};
            return true;
        case 11:
            size = {480, 400};
            return true;
        case 12:
            size = {480, 400};
            return true;
        case 13:
            size = {480, 370};
            return true;
        case 14:
            size = {640, 506};
            return true;
        case 15:
            size = {480, 405};
            return true;
        case 16:
            size = {480, 400};
            return true;
        case 17:
            size = {400, 325};
            return true;
        default:
            return false;
    }
}

const QString FlashDownload = QStringLiteral("https://get.adobe.com/flashplayer/");
// Goes into the codebase attribute that accompanies the classid in the markup of kind 17.
const QString FlashCabinet = QStringLiteral(
    "https://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=7,0,19,0");

// The values go in through one arg call with several arguments, which replaces all placeholders in
// a single pass. A percent sequence inside s, such as the "%3A" in Yahoo's variables, is therefore
// not mistaken for a placeholder. Chained arg calls would lose that. The text s is inserted
// without escaping, and playerName matters for kind 10 only.
QString PlayerHtml(uint8_t kind, const QString& s, int w, int h, const QString& playerName) {
    const QString W = QString::number(w);
    const QString H = QString::number(h);
    switch (kind) {
        case 1:
            return QStringLiteral(
                       "<iframe width=\"%1\" height=\"%2\" src=\"%3\" frameborder=\"0\" "
                       "allowfullscreen></iframe>")
                .arg(W, H, s);
        case 2:
            return QStringLiteral(
                       "<iframe src=\"%1\" width=\"%2\" height=\"%3\" frameborder=\"0\" "
                       "webkitAllowFullScreen allowFullScreen></iframe>")
                .arg(s, W, H);
        case 5:
            return QStringLiteral(
                       "<object width=\"%1px\" height=\"%2px\" ><param name=\"allowFullScreen\" "
                       "value=\"true\"/><param name=\"wmode\" value=\"transparent\"/><param "
                       "name=\"movie\" value=\"%3\"/><embed src=\"%3\" width=\"%1\" height=\"%2\" "
                       "allowFullScreen=\"true\" type=\"application/x-shockwave-flash\" "
                       "wmode=\"transparent\"></embed></object>")
                .arg(W, H, s);
        // The player file is fixed here, and s holds its variables. They appear twice, in the
        // param element and in the embed element, so that a browser using either one starts the
        // same video.
        case 6: {
            const QString player = QStringLiteral("http://d.yimg.com/nl/vyc/site/player.swf");
            return QStringLiteral(
                       "<object width=\"%1\" height=\"%2\"><param name=\"movie\" "
                       "value=\"%3\"></param><param name=\"flashVars\" value=\"%4\"></param><param "
                       "name=\"allowfullscreen\" value=\"true\"></param><param name=\"wmode\" "
                       "value=\"transparent\"></param><embed width=\"%1\" height=\"%2\" "
                       "allowFullScreen=\"true\" src=\"%3\" type=\"application/x-shockwave-flash\" "
                       "flashvars=\"%4\"></embed></object>")
                .arg(W, H, player, s);
        }
        // Here too s is the flashvars text. The folder is passed separately as base, the address
        // against which the player resolves relative names.
        case 7: {
            const QString folder = QStringLiteral("http://www.muvee.com/player/");
            const QString loader = folder + QStringLiteral("loader.swf");
            return QStringLiteral(
                       "<object width=\"%1\" height=\"%2\" type=\"application/x-shockwave-flash\" "
                       "data=\"%3\"><param name=\"base\" value=\"%4\"/><param name=\"movie\" "
                       "value=\"%3\"/><param name=\"quality\" value=\"high\"/><param "
                       "name=\"wmode\" value=\"transparent\"/><param name=\"menu\" "
                       "value=\"false\"/><param name=\"flashvars\" value=\"%5\"/><embed src=\"%3\" "
                       "flashvars=\"%5\" type=\"application/x-shockwave-flash\" "
                       "wmode=\"transparent\" menu=\"false\" width=\"%1\" height=\"%2\" "
                       "base=\"%4\"></embed></object>")
                .arg(W, H, loader, folder, s);
        }
        case 8:
            return QStringLiteral(
                       "<object style='width:%1px;height:%2px;' width='%1' height='%2'><embed "
                       "src='%3' width='%1' height='%2' type='application/x-shockwave-flash' "
                       "allowscriptaccess='always' allowfullscreen='true'></embed><param "
                       "name='movie' value='%3'></param><param name='AllowFullscreen' "
                       "value='true'></param><param name='AllowScriptAccess' "
                       "value='always'></param></object>")
                .arg(W, H, s);
        // The loader is fixed and s again holds variables. The object's id and the embed's name
        // share playerName, so one name reaches the player in whichever element is used.
        case 10: {
            const QString loader =
                QStringLiteral("http://o.aolcdn.com/videocampaigns/aolvp/AOL_PlayerLoader.swf");
            return QStringLiteral(
                       "<object width=\"%1\" height=\"%2\" id=\"%3\"><param name=\"movie\" "
                       "value=\"%4\"></param><param name=\"bgcolor\" "
                       "value=\"#000000\"></param><param name=\"allowFullScreen\" "
                       "value=\"true\"></param><param name=\"wmode\" "
                       "value=\"transparent\"></param><param name=\"allowscriptaccess\" "
                       "value=\"always\"></param><param name=\"flashvars\" "
                       "value=\"%5\"></param><embed src=\"%4\" "
                       "type=\"application/x-shockwave-flash\" allowscriptaccess=\"always\" "
                       "wmode=\"transparent\" allowfullscreen=\"true\" bgcolor=\"#000000\" "
                       "width=\"%1\" height=\"%2\" name=\"%3\" flashvars=\"%5\"></embed></object>")
                .arg(W, H, playerName, loader, s);
        }
        case 11:
            return QStringLiteral(
                       "<embed src=\"%1\" type=\"application/x-shockwave-flash\" "
                       "allowscriptaccess=\"always\" allowfullscreen=\"true\" wmode=\"opaque\" "
                       "width=\"%2\" height=\"%3\"></embed>")
                .arg(s, W, H);
        case 12:
            return QStringLiteral(
                       "<embed src=\"%1\" allowFullScreen=\"true\" quality=\"high\" width=\"%2\" "
                       "height=\"%3\" align=\"middle\" allowScriptAccess=\"always\" "
                       "type=\"application/x-shockwave-flash\"></embed>")
                .arg(s, W, H);
        case 13:
            return QStringLiteral(
                       "<div><object id=\"ssss\" width=\"%1\" height=\"%2\"><param "
                       "name=\"allowScriptAccess\" value=\"always\" /><embed pluginspage=\"%3\" "
                       "src=\"%4\" type=\"application/x-shockwave-flash\" name=\"ssss\" "
                       "allowFullScreen=\"true\" allowScriptAccess=\"always\" width=\"%1\" "
                       "height=\"%2\"></embed></object></div>")
                .arg(W, H, FlashDownload, s);
        case 14:
            return QStringLiteral(
                       "<object width=%1 height=%2><param name=\"movie\" "
                       "value=\"%3\"></param><param name=\"allowFullScreen\" "
                       "value=\"true\"></param><param name=\"allowscriptaccess\" "
                       "value=\"always\"></param><param name=\"wmode\" "
                       "value=\"Transparent\"></param><embed width=%1 height=%2 "
                       "wmode=\"Transparent\" allowfullscreen=\"true\" "
                       "allowscriptaccess=\"always\" quality=\"high\" src=\"%3\" "
                       "type=\"application/x-shockwave-flash\"/></embed></object>")
                .arg(W, H, s);
        case 15:
            return QStringLiteral(
                       "<embed src=\"%1\" type=\"application/x-shockwave-flash\" width=\"%2\" "
                       "height=\"%3\" allowNetworking=\"all\" "
                       "allowScriptAccess=\"always\"></embed>")
                .arg(s, W, H);
        case 16:
            return QStringLiteral(
                       "<embed src=\"%1\" width=\"%2\" height=\"%3\" "
                       "allowscriptaccess=\"always\"></embed>")
                .arg(s, W, H);
        case 17:
            return QStringLiteral(
                       "<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" "
                       "codebase=\"%1\" width=\"%2\" height=\"%3\"><param name=\"movie\" "
                       "value=\"%4\" /><param name=\"quality\" value=\"high\" /><param "
                       "name=\"allowScriptAccess\" value=\"always\" /><embed src=\"%4\" "
                       "quality=\"high\" allowScriptAccess=\"always\" pluginspage=\"%5\" "
                       "type=\"application/x-shockwave-flash\" width=\"%2\" "
                       "height=\"%3\"></embed></object>")
                .arg(FlashCabinet, W, H, s, FlashDownload);
        default:
            return {};
    }
}

// The expression must hold the digits in its second group. The fallback is returned when the
// attribute is absent and also when its number does not fit an int, such as 99999999999.
int NumberOr(const QString& text, const QString& expression, int fallback) {
    bool ok = false;
    const int value = MatchGroup(text, expression, 2).toInt(&ok);
    return ok ? value : fallback;
}

QString SourceOfHtml(const QString& text) {
    // The lower-case copy serves only to recognise tags written in any case. Values are cut from
    // the original text, because video ids depend on case. The attribute names themselves are
    // matched in lower case.
    const QString lower = text.toLower();
    const QString dq = QStringLiteral("\"");
    const QString ap = QStringLiteral("'");
    QString source;
    if (lower.contains(QStringLiteral("<iframe ")) || lower.contains(QStringLiteral("<embed "))) {
        if (text.contains(QStringLiteral("src=\"")))
            source = TJebLibUtils::GetBetween(text, QStringLiteral("src=\""), dq, true);
        else if (text.contains(QStringLiteral("src='")))
            source = TJebLibUtils::GetBetween(text, QStringLiteral("src='"), ap, true);
    } else if (lower.contains(QStringLiteral("<script "))) {
        source = TJebLibUtils::GetBetween(text, QStringLiteral("src=\""), dq, true) + u'?' +
                 TJebLibUtils::GetBetween(text, QStringLiteral("id=\""), dq, true);
    } else {
        source = TJebLibUtils::GetBetween(text, QStringLiteral("<embed src=\""), dq, true);
    }
    // Players that keep the video id in flashvars have it outside src. Joining the two lets the
    // markers find it: "player.swf" with flashvars "vid=123&" becomes "player.swf?vid=123&", which
    // the Yahoo pair "?vid=" and "&" cuts to 123.
    if (text.contains(QStringLiteral("flashvars=\"")))
        source += u'?' + TJebLibUtils::GetBetween(text, QStringLiteral("flashvars=\""), dq, true);
    return source;
}

}  // namespace

// The height comes before the width in the parameters, and both have the same type, so swapped
// arguments compile without complaint. EmbedHtml is written only near the end; after a failure it
// holds whatever the caller left in it, so InputKind must be checked first.
void VideoToEmbedHtml(const QString& Text, int32_t DefaultHeight, int32_t DefaultWidth,
                      TKibValidateVideoResultRec& Result) {
    Result.Width = DefaultWidth;
    Result.Height = DefaultHeight;
    Result.InputKind = 0;
    if (Text.isEmpty())
        return;
    QString source;
    // A "<" anywhere in the text marks it as markup; anything else is taken as an address in full.
    // An address carries no size, so the defaults set above stay in force for it.
    if (!Text.contains(u'<')) {
        source = Text;
        Result.InputKind = 1;
    } else {
        source = SourceOfHtml(Text);
        if (source.isEmpty())
            return;
        if (source.startsWith(QStringLiteral("//")))
            source = QStringLiteral("http:") + source;
        // The size in the pasted markup wins over the caller's: width="560" gives 560. Width and
        // height are looked up separately, so one may come from the markup and the other from the
        // default.
        Result.Width =
            NumberOr(Text, QStringLiteral("width=(['\"]?)([0-9]+)(['\" >]?)"), DefaultWidth);
        Result.Height =
            NumberOr(Text, QStringLiteral("height=(['\"]?)([0-9]+)(['\" >]?)"), DefaultHeight);
        // Has to be set before ApplySiteRules runs, which reads it to decide whether an unknown
        // host is acceptable.
        Result.InputKind = 2;
    }
    QString playerName;
    ApplySiteRules(source, Result, playerName);
    // Covers each refusal in ApplySiteRules: an address that cannot be parsed, a known site
    // without a usable id, and a plain address on an unknown host.
    if (Result.VideoURL.isEmpty()) {
        Result.InputKind = 0;
        return;
    }
    const uint8_t kind = Result.Provider.SiteKind;
    // The site is unknown but the input was markup, so there is no template to fill and the text
    // is returned as it came.
    if (kind == 0) {
        Result.EmbedHtml = Text;
        return;
    }
    PlayerSize size{};
    if (kind == 3 || kind == 4 || kind == 9 || !DefaultSize(kind, size)) {
        Result.InputKind = 0;
        return;
    }
    // A width of 0 asks for the site's own size, and the height is then replaced as well, to keep
    // the pair matched. For YouTube, 0 by 300 becomes 420 by 315.
    if (Result.Width == 0) {
        Result.Width = size.width;
        Result.Height = size.height;
    }
    Result.EmbedHtml = PlayerHtml(kind, source, Result.Width, Result.Height, playerName);
}
