// The item parsers: one status, user, message or comment of a service's
// answer into its record, by the keys each service uses. Every item starts
// from an emptied record; a missing key leaves its field empty.

#include "CodePage.h"
#include "JebLibUtils.h"
#include "KibMicroBlogCommonApi.h"
#include "KibMicroBlogSettings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Which of the user keys after "id", "screen_name" and "name" a service reads.
constexpr unsigned kLocation = 1u << 0;
// Each flag is one bit, so a call joins the flags it needs with | and drops one with & ~, as the
// author of a forwarded Twitter status does with kAllCounts & ~kProtected. ReadUser and
// ReadJsonUser take the same flags, so a new one has to be handled in both.
constexpr unsigned kDescription = 1u << 1;
constexpr unsigned kImage = 1u << 2;
constexpr unsigned kUrl = 1u << 3;
constexpr unsigned kProtected = 1u << 4;
constexpr unsigned kFollowers = 1u << 5;
constexpr unsigned kFriends = 1u << 6;
constexpr unsigned kStatuses = 1u << 7;
constexpr unsigned kUrlDecoded = 1u << 8;
constexpr unsigned kUrlOneEmpty = 1u << 9;       // "http://1" stands for no address
constexpr unsigned kDescriptionHtml = 1u << 10;  // HTML-decoded
constexpr unsigned kFollowersZero = 1u << 11;    // a missing count is 0, not -1
constexpr unsigned kSwapped = 1u << 12;          // "name" is the handle, "screen_name" the name
// The six lowest bits, 0x3F; kAllCounts adds bits 6 and 7 and comes to 0xFF. The bits from
// kUrlDecoded up change how a key is read or where it goes, so neither set holds them and a call
// adds those it needs. kUrlDecoded and kUrlOneEmpty have an effect only together with kUrl,
// kDescriptionHtml only with kDescription, and kFollowersZero only with kFollowers.
constexpr unsigned kToFollowers =
    kLocation | kDescription | kImage | kUrl | kProtected | kFollowers;
constexpr unsigned kAllCounts = kToFollowers | kFriends | kStatuses;

// Empty text, text that is no number and a number outside 32 bits all make toInt clear ok, so they
// give 0: "12" is 12, "" is 0 and "3000000000" is 0. Used where the record's count has no value
// for "not known".
int32_t IntOrZero(const QString& text) {
    bool ok = false;
    const int32_t value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// Code pages in which every ASCII byte stands for itself.
bool AsciiCompatible(int codePage) {
    // A code page that is not listed answers false. That changes no result: UrlDecoded then takes
    // the general decoder instead of the ASCII shortcut. A page may be added here only if bytes
    // below 0x80 mean ASCII in it, since AsciiUrlDecoded turns such bytes straight into
    // characters.
    return codePage == 65001 || codePage == 936 || codePage == 950 || codePage == 949 ||
           codePage == 54936 || (codePage >= 1250 && codePage <= 1258) ||
           (codePage >= 28591 && codePage <= 28599);
}

// The value of one hexadecimal digit in either case, 0 to 15, or -1 for another character. The
// caller tests for a negative value, so a digit 0 is not mistaken for a failure.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// ASCII that decodes to ASCII, read without the round trip through the code
// page (which the decoder would make for every address); nothing otherwise.
// The rules are the decoder's: "+" a blank, "%%" one "%", and a broken
// escape leaves the whole text as it is.
std::optional<QString> AsciiUrlDecoded(const QString& text) {
    // Three outcomes leave this function: the decoded text, the text unchanged when an escape is
    // broken, and nothing when the general decoder is needed. For example "a%20b+c%%d" becomes "a
    // b c%d", while "a+b%zz" comes back whole, with its "+" still in place.
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return std::nullopt;
        if (c == u'+') {
            out += u' ';
            continue;
        }
        if (c != u'%') {
            out += QChar(c);
            continue;
        }
        // Tested before the hexadecimal digits, since "%" is no digit and the pair would otherwise
        // count as a broken escape. The second "%" is skipped and starts no escape of its own:
        // "%%41" gives "%41", not "%A".
        if (i + 1 < size && text[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // An escape needs two characters after the "%". At the end of the text, as in "50%" or
        // "50%4", the index test fails before text is read out of range, both values become -1 and
        // the escape counts as broken.
        const int hi = i + 2 < size ? HexValue(text[i + 1].unicode()) : -1;
        const int lo = i + 2 < size ? HexValue(text[i + 2].unicode()) : -1;
        if (hi < 0 || lo < 0)
            return text;
        const int byte = hi * 16 + lo;
        // "%41" is 4 * 16 + 1 = 65, the letter A in every code page let in here. "%C3" is 12 * 16
        // + 3 = 195, a byte whose meaning depends on the code page and perhaps on the bytes after
        // it, so the whole text goes to the general decoder.
        if (byte >= 0x80)
            return std::nullopt;
        out += QChar(byte);
        // Steps over the two digits; the loop's own step passes the "%".
        i += 2;
    }
    return out;
}

QString UrlDecoded(const QString& text) {
    // Plain ASCII without escapes comes back as it is.
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x80 && c != u'%' && c != u'+';
    });
    if (plain)
        return text;
    // The shortcut is tried only where a byte below 0x80 is the same character in the system's
    // code page. When it answers nothing, the text goes on to the raw decoder, whose bytes are
    // then read in the code page.
    if (AsciiCompatible(SystemCodePage()))
        if (std::optional<QString> ascii = AsciiUrlDecoded(text))
            return *ascii;
    return DecodeFromCodePage(TJebLibUtils::URLDecodeRaw(text));
}

// get: the text of a key of the user's item, called as get("screen_name").
template <class Get>
void ReadUser(const Get& get, TJebMBMicroBlogUserRec& user, unsigned keys) {
    // Id, ScreenName and Name are read for every service. A field whose flag is missing from keys
    // is not touched and keeps what the record held, so callers pass a fresh record. The get
    // function hides where the text comes from, which lets XML elements and JSON objects share
    // this code.
    user.Id = get("id");
    const bool swapped = keys & kSwapped;
    user.ScreenName = get(swapped ? "name" : "screen_name");
    user.Name = get(swapped ? "screen_name" : "name");
    if (keys & kLocation)
        user.Location = get("location");
    if (keys & kDescription) {
        user.Description = get("description");
        if (keys & kDescriptionHtml)
            user.Description = TJebLibUtils::HTMLDecode(user.Description);
    }
    if (keys & kImage)
        user.ProfileImageUrl = get("profile_image_url");
    if (keys & kUrl) {
        user.Url = get("url");
        if (keys & kUrlDecoded)
            user.Url = UrlDecoded(user.Url);
        // Compared after the decoding above, so an address that arrives with its colon and slashes
        // escaped is recognized as well. The test needs the whole address to match; a longer one
        // that merely begins this way is kept.
        if ((keys & kUrlOneEmpty) && user.Url == QLatin1String("http://1"))
            user.Url.clear();
    }
    if (keys & kProtected)
        user.Protected = get("protected").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    if (keys & kFollowers) {
        // The count is fetched once and read in one of two ways: with kFollowersZero an empty text
        // gives 0, which reads as "no followers", and without it ParseCount gives -1 for a missing
        // count, which keeps "not known" apart from a real zero.
        const QString count = get("followers_count");
        user.FollowersCount =
            (keys & kFollowersZero) ? IntOrZero(count) : TKibMicroBlogCommonApi::ParseCount(count);
    }
    if (keys & kFriends)
        user.FriendsCount = TKibMicroBlogCommonApi::ParseCount(get("friends_count"));
    if (keys & kStatuses)
        user.StatusesCount = TKibMicroBlogCommonApi::ParseCount(get("statuses_count"));
}

// The fields a forwarded status shares with a status.
TJebMBMicroBlogRetweetStatusRec AsRetweet(const TJebMBMicroBlogStatusRec& s) {
    // The two records are different types, so each shared field is copied by name; a field added
    // to both has to be added here too, or forwarded statuses lose it. The status's own Retweeted
    // is not among them, so a forwarded status carries no further forward inside it.
    TJebMBMicroBlogRetweetStatusRec r;
    r.CreatedAt = s.CreatedAt;
    r.Id = s.Id;
    r.Text = s.Text;
    r.HtmlText = s.HtmlText;
    r.Source = s.Source;
    r.ThumbnailPic = s.ThumbnailPic;
    r.MiddlePic = s.MiddlePic;
    r.OriginalPic = s.OriginalPic;
    r.Truncated = s.Truncated;
    r.InReplyToStatusId = s.InReplyToStatusId;
    r.InReplyToUserId = s.InReplyToUserId;
    r.Favorited = s.Favorited;
    r.InReplyToUserName = s.InReplyToUserName;
    r.InReplyToScreenName = s.InReplyToScreenName;
    r.User = s.User;
    return r;
}

// Display text: the status text with finished markup placed over ranges of
// it, written in one pass over the ranges in order; the text between them is
// escaped. A range is placed only where the text is still plain.
class TDisplayText {
public:
    // The text never changes after this. Markup goes into the map by its offsets and is joined to
    // the text in Html(), so a range placed early does not shift the offsets of those placed
    // later, and entities can arrive in any order.
    explicit TDisplayText(const QString& text) : text_(text) {}

    // False when [start, end) is empty, outside the text or overlaps markup.
    bool Place(qsizetype start, qsizetype end, const QString& html) {
        // Ranges are half open, so neighbors may touch: with [3, 6) in place, [6, 8) is accepted
        // and [5, 8) is refused. The bounds are tested before the search for an overlap. The first
        // range to claim a stretch keeps it; a refused one leaves the object as it was.
        if (start < 0 || end <= start || end > text_.size() ||
            Overlapping(start, end) != spans_.end())
            return false;
        spans_.emplace(start, TSpan{end, html});
        return true;
    }

    // For entities without their place: every plain occurrence of the piece,
    // leftmost first, or only the first.
    void ReplaceFirst(const QString& piece, const QString& html) { Replace(piece, html, true); }
    void ReplaceAll(const QString& piece, const QString& html) { Replace(piece, html, false); }

    // Goes behind the whole text, in the order of the calls, and is written out without escaping.
    // The caller has to hand over finished markup in which any text of the service is already
    // escaped.
    void Append(const QString& html) { tail_ += html; }

    [[nodiscard]] QString Html() const {
        if (spans_.empty() && tail_.isEmpty())
            return TKibMicroBlogCommonApi::EscapeHtml(text_);
        QString out;
        // An estimate, so that the string seldom has to grow: the text, the tail and the placed
        // markup, plus an eighth for characters that become longer when escaped. More escapes than
        // that merely cost another allocation.
        qsizetype room = text_.size() + tail_.size();
        for (const auto& entry : spans_)
            room += entry.second.html.size();
        out.reserve(room + room / 8);
        qsizetype at = 0;
        // The map hands out the ranges by their start, and they do not overlap, so "at" only moves
        // forward. For "hi @bob!" with [3, 7) placed, the loop writes the escaped "hi ", then the
        // markup, and sets at to 7; the line after the loop adds the escaped "!".
        for (const auto& [start, span] : spans_) {
            out += TKibMicroBlogCommonApi::EscapeHtml(text_.mid(at, start - at));
            out += span.html;
            at = span.end;
        }
        out += TKibMicroBlogCommonApi::EscapeHtml(text_.mid(at));
        out += tail_;
        return out;
    }

private:
    // The start of a range is its key in the map, and end is one past its last character. The html
    // is finished markup and is written out as it is.
    struct TSpan {
        qsizetype end = 0;
        QString html;
    };
    using TSpans = std::map<qsizetype, TSpan>;

    // The first placed range that overlaps [start, end), or the end.
    TSpans::const_iterator Overlapping(qsizetype start, qsizetype end) const {
        // Two neighbors are enough. As placed ranges never overlap, their ends rise together with
        // their starts, so of those that begin before start only the last can reach into the
        // range. Of those that begin at start or later, the first is the one that could begin
        // before end.
        auto next = spans_.lower_bound(start);
        if (next != spans_.begin()) {
            const auto before = std::prev(next);
            if (before->second.end > start)
                return before;
        }
        if (next != spans_.end() && next->first < end)
            return next;
        return spans_.end();
    }

    void Replace(const QString& piece, const QString& html, bool once) {
        // An empty piece is found at every position and has no length, so from would never move on
        // and the loop below would not end.
        if (piece.isEmpty())
            return;
        qsizetype from = 0;
        for (qsizetype at = text_.indexOf(piece); at >= 0; at = text_.indexOf(piece, from)) {
            const qsizetype end = at + piece.size();
            // A find that touches markup is passed over, and the search goes on behind that
            // markup. With a piece of 3 found at 10 and markup over [11, 20), from becomes max(11,
            // 20) = 20. An overlapping range ends after the find begins, so from is at least one
            // past it and the loop moves on each time.
            const auto blocking = Overlapping(at, end);
            if (blocking != spans_.end()) {
                // No plain occurrence can start before the markup's end.
                from = std::max(end - piece.size() + 1, blocking->second.end);
                continue;
            }
            spans_.emplace(at, TSpan{end, html});
            if (once)
                return;
            from = end;
        }
    }

    QString text_;
    TSpans spans_;
    QString tail_;
};

// Entities without their place in the text are found by a search of the whole
// text each; past this many in one status the rest stay plain text.
constexpr int kMaxSearchedEntities = 64;

// Where an entity's "start" and "end" attributes place it in the text. The
// services count characters, not UTF-16 units; a text without characters
// beyond the first plane has the same count either way.
class TEntityPlaces {
public:
    explicit TEntityPlaces(const QString& text) {
        // For a text without high surrogates units_ stays empty, which tells Unit that a
        // character's number is already its offset. This saves the table for the common case.
        bool wide = false;
        for (const QChar c : text)
            wide = wide || c.isHighSurrogate();
        if (!wide)
            return;
        // One entry for each character, holding the offset of its first unit. For a letter, a
        // character of two units and another letter the table is 0, 1, 3 and, from the line after
        // the loop, 4. Character 2 therefore begins at unit 3. A surrogate without its partner
        // counts as a character of its own.
        for (qsizetype i = 0; i < text.size(); ++i) {
            units_.push_back(i);
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
        }
        // The end of a range may be one past the last character, so the table has an entry for
        // that place as well; without it an entity at the very end of the text would find no end.
        units_.push_back(text.size());
    }

    // False without both attributes.
    bool Range(pugi::xml_node entity, qsizetype& start, qsizetype& end) const {
        const pugi::xml_attribute from = entity.attribute("start");
        const pugi::xml_attribute to = entity.attribute("end");
        if (!from || !to)
            return false;
        // Refuses negative and empty ranges. For a text without surrogates no upper limit is
        // tested here, as Unit hands the number back unchanged, so an end past the text can come
        // out as true: the hashtags cut it to the text's size, and Place refuses it for the
        // others.
        start = Unit(from.as_llong(-1));
        end = Unit(to.as_llong(-1));
        return start >= 0 && end > start;
    }

private:
    [[nodiscard]] qsizetype Unit(long long character) const {
        // With an empty table, or a negative number, the number comes back as it is. With a table,
        // a number beyond its last entry becomes -1, which Range turns into a refusal.
        if (units_.empty() || character < 0)
            return static_cast<qsizetype>(character);
        if (character >= static_cast<long long>(units_.size()))
            return -1;
        return units_[static_cast<size_t>(character)];
    }

    std::vector<qsizetype> units_;
};

// The entities of each kind in document order, as FindChildren finds them
// deep: the element's own children of that name, or when it has none, every
// element of that name below it. One walk for all three kinds, by the parent
// links rather than by recursion.
struct TEntityNodes {
    TKibXmlNodeList hashtags;
    TKibXmlNodeList mentions;
    TKibXmlNodeList urls;
};

TEntityNodes EntityNodes(pugi::xml_node entities) {
    TEntityNodes below;
    TEntityNodes own;
    // Each match goes into below, and into own too when its parent is the entities element itself.
    // Keeping both lists during one walk means the choice between them can wait until the end,
    // when it is known whether there were children of that name at all.
    const auto sort = [&](pugi::xml_node at, TKibXmlNodeList TEntityNodes::*kind) {
        (below.*kind).push_back(at);
        if (at.parent() == entities)
            (own.*kind).push_back(at);
    };
    pugi::xml_node at = entities.first_child();
    while (at) {
        const bool element = at.type() == pugi::node_element;
        if (element) {
            const char* name = at.name();
            if (std::strcmp(name, "hashtag") == 0)
                sort(at, &TEntityNodes::hashtags);
            else if (std::strcmp(name, "user_mention") == 0)
                sort(at, &TEntityNodes::mentions);
            else if (std::strcmp(name, "url") == 0)
                sort(at, &TEntityNodes::urls);
        }
        // Children come before siblings, which gives document order. A matched element is entered
        // like any other, so a "url" inside a "url" is listed after the outer one unless the
        // direct children win at the end.
        if (element && at.first_child()) {
            at = at.first_child();
            continue;
        }
        // Climbs until an element with a next sibling is found. The test against entities comes
        // first, so the walk stops at its own root and does not go on into the siblings of the
        // entities element.
        while (at != entities && !at.next_sibling())
            at = at.parent();
        if (at == entities)
            break;
        at = at.next_sibling();
    }
    // Decided for each kind on its own: if the entities element has hashtags as direct children,
    // deeper hashtags are dropped, while the mentions may still come from the deeper levels.
    for (TKibXmlNodeList TEntityNodes::*kind :
         {&TEntityNodes::hashtags, &TEntityNodes::mentions, &TEntityNodes::urls})
        if (!(own.*kind).empty())
            below.*kind = std::move(own.*kind);
    return below;
}

}  // namespace

// ------------------------------------------------------------ settings

const TKibMicroBlogServiceSettings& TKibMicroBlogCommonApi::AnswerSettings(int32_t service) const {
    // The settings of one service are kept, with the service's number beside them, so that a page
    // of statuses does not build them again for each item. The reference points into that store: a
    // call for another service replaces the settings and ends the life of what was handed out
    // before.
    if (!answerSettings_ || answerSettings_->first != service)
        answerSettings_.emplace(service, MicroBlogServiceSettings(service));
    return answerSettings_->second;
}

const TKibMicroBlogMediaHosts& TKibMicroBlogCommonApi::AnswerMediaHosts() const {
    // Built at the first call and kept in the object; later calls hand out a reference to the same
    // record.
    if (!answerMedia_)
        answerMedia_ = MicroBlogMediaHosts();
    return *answerMedia_;
}

// An address on the service's web host for a path that begins with a slash, such as "/" and a
// user's id. It goes through AnswerSettings, so it can replace the stored settings when asked for
// another service.
QString TKibMicroBlogCommonApi::ServiceHost(int32_t service, const QString& path) const {
    return MicroBlogHostURL(AnswerSettings(service).WebHost, path);
}

// ------------------------------------------------------------ statuses

void TKibMicroBlogCommonApi::RewriteTwitterEntities(pugi::xml_node node, bool forwarded,
                                                    TJebMBMicroBlogStatusRec& status) const {
    // Turns the status text into display markup by the places the service names. It reads
    // status.Text, so the text has to be in the record before the call. Hashtags are placed first,
    // then mentions, addresses and media; where two claim the same characters the earlier one
    // keeps them. Without an entities element the text is merely escaped and nothing in it becomes
    // a link.
    const pugi::xml_node entities = node.child("entities");
    if (!entities) {
        status.HtmlText = EscapeHtml(status.Text);
        return;
    }
    const TKibMicroBlogServiceSettings& twitter = AnswerSettings(ServiceType());
    const QString searchBase = MicroBlogHostURL(twitter.LinkHost, QString());
    const QString profileBase = MicroBlogHostURL(twitter.WebHost, QString());
    const TKibMicroBlogMediaHosts& media = AnswerMediaHosts();
    TDisplayText display(status.Text);
    const TEntityPlaces places(status.Text);
    const auto value = [this](pugi::xml_node n, const char* key, bool deep = false) {
        QString v;
        XmlValue(n, key, v, deep);
        return v;
    };
    // An entity goes where its attributes place it when the text there is
    // what it names; otherwise the text is searched for it.
    int searched = 0;
    // Piece is the text the entity stands for and html its markup. Alone is a second form of the
    // piece: a mention gives "@bob" as the piece and "bob" as alone, since the place may cover the
    // name with or without its "@". If it covers the name alone, the link is placed there and the
    // "@" before it stays plain text.
    const auto put = [&](pugi::xml_node entity, const QString& piece, const QString& html,
                         const QString& alone = {}, const QString& aloneHtml = {}) {
        qsizetype start = 0;
        qsizetype end = 0;
        if (places.Range(entity, start, end)) {
            const QStringView there = QStringView(status.Text).mid(start, end - start);
            if (there == piece && display.Place(start, end, html))
                return;
            if (!alone.isEmpty() && there == alone && display.Place(start, end, aloneHtml))
                return;
        }
        // The counter is shared with the hashtags, so the limit holds for the whole status. In a
        // forwarded status the search goes for the form without the "@" when there is one, and an
        // "@" in front of the name remains as text beside the link. Every plain occurrence gets
        // the markup.
        if (++searched <= kMaxSearchedEntities)
            display.ReplaceAll(forwarded && !alone.isEmpty() ? alone : piece,
                               forwarded && !alone.isEmpty() ? aloneHtml : html);
    };

    const TEntityNodes found = EntityNodes(entities);
    // Taken from last to first, so where two hashtags claim overlapping places the later one in
    // the document gets it. A hashtag without a usable place is skipped and not searched for; its
    // characters stay plain text.
    for (auto it = found.hashtags.rbegin(); it != found.hashtags.rend(); ++it) {
        const QString tag = value(*it, "text");
        qsizetype start = 0;
        qsizetype end = 0;
        if (!places.Range(*it, start, end))
            continue;
        // The end can lie past the text, and Place would refuse such a range: in a text of 10
        // units, [6, 12) becomes [6, 10).
        end = std::min(end, status.Text.size());
        const QString html =
            WebLink(searchBase + QStringLiteral("/#!/search/%23") + tag, u'#' + tag);
        // Place fails here mostly because markup already covers the range. The same characters are
        // then looked for elsewhere in the text, and the first plain occurrence takes the link.
        // The counter rises only when the placing has failed, as && stops before it otherwise.
        if (!display.Place(start, end, html) && ++searched <= kMaxSearchedEntities)
            display.ReplaceFirst(status.Text.mid(start, end - start), html);
    }

    for (const pugi::xml_node mention : found.mentions) {
        const QString name = value(mention, "screen_name");
        // Without a name the piece would be a bare "@", and a search for it would put an empty
        // link on every "@" in the text.
        if (name.isEmpty())
            continue;
        const QString link = WebLink(profileBase + u'/' + name, name);
        put(mention, u'@' + name, u'@' + link, name, link);
    }

    // Player links are collected and appended at the end, behind the pictures that the loop below
    // appends one by one, so the display ends with the players.
    QStringList videos;
    const QString youtube =
        found.urls.empty() ? QString() : QStringLiteral("http://") + media.YouTubeShortHost + u'/';
    for (const pugi::xml_node link : found.urls) {
        // The three forms of one address: url is what stands in the text, shown is what the reader
        // sees, and expanded is where the link leads. Pictures and players are recognized by the
        // expanded form, as the short one tells nothing of its target.
        const QString url = value(link, "url");
        const QString shown = value(link, "display_url");
        const QString expanded = value(link, "expanded_url");
        if (!url.isEmpty())
            put(link, url, WebLink(expanded, shown));
        display.Append(PictureServiceImage(expanded));
        const qsizetype at = expanded.indexOf(youtube);
        // Whatever follows the short host counts as the id of the video. It is percent-encoded
        // before it goes into the player's address, so a "?" or "&" in it cannot add parameters of
        // its own. An address without an id adds no player.
        const QString id = at < 0 ? QString() : expanded.mid(at + youtube.size());
        if (!id.isEmpty()) {
            // A link to the player rather than the player itself.
            const QString player = media.YouTubeEmbedBase + QStringLiteral("/embed/") +
                                   QString::fromLatin1(QUrl::toPercentEncoding(id)) +
                                   QStringLiteral("?feature=player_embedded");
            videos << QStringLiteral("<br />") + MakeLink(player);
        }
    }

    // One media element is handled, and its values may lie deeper, hence the deep reads. For a
    // photo the link leads to the picture and shows the picture itself; for another type it shows
    // the display address.
    if (const pugi::xml_node item = entities.child("media")) {
        const QString type = value(item, "type", true);
        const QString url = value(item, "url", true);
        QString expanded = value(item, "expanded_url", true);
        QString shown = EscapeHtml(value(item, "display_url", true));
        if (type == QLatin1String("photo")) {
            status.OriginalPic = value(item, "media_url", true);
            // The order counts: expanded is set to the picture's address before shown is built
            // from it. If that address is not a web address, shown is empty, and the link text in
            // the status is replaced by nothing.
            expanded = status.OriginalPic;
            shown = IsWebAddress(expanded)
                        ? QStringLiteral("<img src=\"") +
                              TKibMicroBlogCommonApi::EscapeHtml(expanded) + QStringLiteral("\" />")
                        : QString();
        }
        // The place is on the media element or on its one item.
        const pugi::xml_node placed = item.attribute("start") ? item : item.first_child();
        // The short address in the text is replaced, at its place or by search. Only a web address
        // becomes a link; otherwise the shown part stands there without one.
        if (!url.isEmpty())
            put(placed, url,
                IsWebAddress(expanded) ? QStringLiteral("<a href=\"") + EscapeHtml(expanded) +
                                             QStringLiteral("\">") + shown + QStringLiteral("</a>")
                                       : shown);
    }
    for (const QString& video : videos)
        display.Append(video);
    status.HtmlText = display.Html();
}

void TKibMicroBlogCommonApi::ReadXmlStatusKeys(pugi::xml_node node,
                                               TJebMBMicroBlogStatusRec& s) const {
    // The keys shared by most of the XML services. The record is not emptied here, and HtmlText
    // and User are left alone: each service first makes its own changes to Text and then builds
    // the markup from it.
    const auto get = [&](const char* key) {
        QString v;
        XmlValue(node, key, v);
        return v;
    };
    s.CreatedAt = ParseDate(get("created_at"));
    s.Id = get("id");
    s.Text = get("text");
    s.Source = SafeAnchors(get("source"));
    s.Truncated = ParseBoolean(get("truncated"));
    s.InReplyToStatusId = get("in_reply_to_status_id");
    s.InReplyToUserId = get("in_reply_to_user_id");
    s.Favorited = ParseBoolean(get("favorited"));
}

void TKibMicroBlogCommonApi::ParseXmlStatus(pugi::xml_node node, TJebMBMicroBlogStatusRec& status) {
    // The record is emptied here and not in ParseXmlStatusAs, so a record used for several items
    // in turn carries nothing over from the one before.
    status = TJebMBMicroBlogStatusRec{};
    ParseXmlStatusAs(node, false, status);
}

void TKibMicroBlogCommonApi::ParseXmlStatusAs(pugi::xml_node node, bool forwarded,
                                              TJebMBMicroBlogStatusRec& s) {
    const auto get = [&](pugi::xml_node n, const char* key) {
        QString v;
        XmlValue(n, key, v);
        return v;
    };
    // Found once and used by every service that has a user element; the dialect then decides which
    // keys are read and how the text becomes markup. A dialect that is not handled leaves the
    // record as it came.
    const pugi::xml_node userNode = FindChildNode(node, QStringLiteral("user"));
    const auto user = [&](const char* key) { return get(userNode, key); };
    switch (Dialect()) {
        case TKibMBDialect::Twitter: {
            ReadXmlStatusKeys(node, s);
            s.InReplyToUserName = get(node, "in_reply_to_screen_name");
            // The service's own answer comes first. Only when it names nobody is the name taken
            // from the text.
            if (s.InReplyToUserName.isEmpty())
                s.InReplyToUserName = ExtractReplyName(s.Text);
            // The author of a forwarded status is read without "protected", so that field keeps
            // its initial value there. This does not mean that the service called the account
            // open.
            ReadUser(
                user, s.User,
                forwarded ? (kAllCounts & ~kProtected) | kUrlDecoded : kAllCounts | kUrlDecoded);
            RewriteTwitterEntities(node, forwarded, s);
            // A forwarded status is parsed with forwarded set and does not look for another one
            // inside it. This limits the recursion to one level, however deep the answer nests.
            if (!forwarded) {
                if (const pugi::xml_node inner = node.child("retweeted_status")) {
                    TJebMBMicroBlogStatusRec original;
                    ParseXmlStatusAs(inner, true, original);
                    s.Retweeted = AsRetweet(original);
                }
            }
            return;
        }
        case TKibMBDialect::Jiwai:
        case TKibMBDialect::Zuosa: {
            ReadXmlStatusKeys(node, s);
            // Zuosa's no-break spaces become plain blanks before the markup and the reply name are
            // made from the text, so both work on the same characters. Jiwai names the sending
            // program under "device", which replaces the source read a few lines above.
            if (Dialect() == TKibMBDialect::Zuosa)
                s.Text.replace(QChar(0xA0), u' ');
            else
                s.Source = SafeAnchors(get(node, "device"));
            s.HtmlText = LinkifyText(s.Text);
            s.InReplyToUserName = ExtractReplyName(s.Text);
            ReadUser(user, s.User, kToFollowers | kUrlDecoded);
            return;
        }
        case TKibMBDialect::Fanfou: {
            ReadXmlStatusKeys(node, s);
            s.HtmlText = LinkifyText(s.Text);
            s.InReplyToScreenName = s.InReplyToUserId;
            if (const pugi::xml_node photo = node.child("photo")) {
                s.ThumbnailPic = get(photo, "thumburl");
                s.MiddlePic = get(photo, "imageurl");
                s.OriginalPic = get(photo, "largeurl");
                // With a photo the markup made above is thrown away and built again from the text
                // before the first address, so that the picture stands in place of its link:
                // "Lunch " and an address become "Lunch " and the picture. Anything behind the
                // address is left out of the display too, while Text keeps all of it.
                const qsizetype link =
                    s.Text.indexOf(QLatin1String("http://"), 0, Qt::CaseInsensitive);
                s.HtmlText = EscapeHtml(link < 0 ? s.Text : s.Text.left(link));
                if (IsWebAddress(s.OriginalPic) && IsWebAddress(s.MiddlePic))
                    s.HtmlText += QStringLiteral("<br /><a href=\"") + EscapeHtml(s.OriginalPic) +
                                  QStringLiteral("\"><img src=\"") + EscapeHtml(s.MiddlePic) +
                                  QStringLiteral("\"></a>");
            }
            ReadUser(user, s.User, kToFollowers | kUrlDecoded);
            return;
        }
        case TKibMBDialect::Minicloud: {
            ReadXmlStatusKeys(node, s);
            // Normalized before anything is derived from it, so that Text and the markup agree.
            // The emoticons come last because their conversion works on finished markup; put in
            // earlier, LinkifyText would treat their markup as text.
            s.Text = NormalizeStatusText(s.Text);
            s.HtmlText = ConvertMinicloudEmoticons(LinkifyText(s.Text));
            s.InReplyToUserName = get(node, "in_reply_to_user_name");
            s.InReplyToScreenName = get(node, "in_reply_to_screen_name");
            ReadUser(user, s.User, kToFollowers | kUrlDecoded | kSwapped);
            return;
        }
        // Read key by key, as this service uses its own set: the user's Name takes the id, and the
        // reply's screen name takes the user id, since no other keys are read for them.
        case TKibMBDialect::Follow5: {
            s.CreatedAt = ParseDate(get(node, "created_at"));
            s.Id = get(node, "id");
            s.Text = get(node, "text");
            s.HtmlText = LinkifyText(s.Text);
            s.Source = SafeAnchors(get(node, "source"));
            s.InReplyToUserId = get(node, "in_reply_to_user_id");
            s.InReplyToUserName = get(node, "in_reply_to_screen_name");
            s.InReplyToScreenName = s.InReplyToUserId;
            s.User.Id = user("id");
            s.User.ScreenName = user("name");
            s.User.Name = s.User.Id;
            s.User.ProfileImageUrl = user("profile_image_url");
            s.User.Url = UrlDecoded(user("url"));
            return;
        }
        case TKibMBDialect::Sina:
            ParseSinaStatus(node, forwarded, s);
            return;
        case TKibMBDialect::QQ:
            ParseQQStatus(node, forwarded, s);
            return;
        case TKibMBDialect::Renren:
            ParseRenrenStatus(node, s);
            return;
        default:
            return;
    }
}

void TKibMicroBlogCommonApi::ParseSinaStatus(pugi::xml_node node, bool forwarded,
                                             TJebMBMicroBlogStatusRec& s) {
    const auto get = [&](pugi::xml_node n, const char* key) {
        QString v;
        XmlValue(n, key, v);
        return v;
    };
    // Fills the shared fields, of which Source is replaced just below: the content of the source
    // element is read again as markup, so that a link inside it survives, and then passes through
    // SafeAnchors.
    ReadXmlStatusKeys(node, s);
    QString source;
    ChildMarkup(node, QStringLiteral("source"), source);
    s.Source = SafeAnchors(source);
    s.ThumbnailPic = get(node, "thumbnail_pic");
    s.MiddlePic = get(node, "bmiddle_pic");
    s.OriginalPic = get(node, "original_pic");
    s.InReplyToUserName = get(node, "in_reply_to_user_name");
    s.InReplyToScreenName = get(node, "in_reply_to_screen_name");
    if (s.InReplyToScreenName.isEmpty())
        s.InReplyToScreenName = ExtractReplyName(s.Text);
    const pugi::xml_node userNode = FindChildNode(node, QStringLiteral("user"));
    ReadUser([&](const char* key) { return get(userNode, key); }, s.User,
             kSwapped | kLocation | kDescription | kImage | kUrl | kUrlDecoded | kUrlOneEmpty |
                 kFollowers | kFriends | kStatuses);
    // The steps build on each other: links in the plain text first, then the picture behind it,
    // then the author's name as a link to the profile, and the emoticons last. ScreenName and Id
    // are needed for the name's link, so the user has to be read before this line.
    s.HtmlText = AppendPictureBlock(LinkifyText(s.Text), s.OriginalPic, s.MiddlePic);
    s.HtmlText = ConvertSinaEmoticons(LinkNameInText(s.HtmlText, s.User.ScreenName,
                                                     ServiceHost(ServiceType(), u'/' + s.User.Id)));
    // Ends the work for a status inside another one, so neither its own forward nor a comment's
    // target is followed further.
    if (forwarded)
        return;
    // The same method serves statuses and comments, told apart by the element's name. A status may
    // carry a forwarded one; anything named "comment" goes on below, where the reply fields are
    // filled from what it answers.
    if (QString::fromUtf8(node.name()) != QLatin1String("comment")) {
        if (const pugi::xml_node inner = node.child("retweeted_status")) {
            TJebMBMicroBlogStatusRec original;
            ParseSinaStatus(inner, true, original);
            s.Retweeted = AsRetweet(original);
        }
        return;
    }
    const pugi::xml_node commented = node.child("status");
    const pugi::xml_node reply = node.child("reply_comment");
    // A reply to another comment points to that comment; otherwise the comment points to the
    // status. The reply fields read further up are overwritten here from the element chosen.
    const pugi::xml_node from = reply ? reply : commented;
    const pugi::xml_node fromUser = FindChildNode(from, QStringLiteral("user"));
    s.InReplyToStatusId = get(from, "id");
    s.InReplyToUserId = get(fromUser, "id");
    s.InReplyToUserName = get(fromUser, "name");
    s.InReplyToScreenName = get(fromUser, "screen_name");
    // With both present, the reply fields already describe the answered comment, so the commented
    // status is kept as Retweeted. With the status alone, the reply fields describe it and
    // Retweeted stays empty.
    if (reply && commented) {
        TJebMBMicroBlogStatusRec original;
        ParseSinaStatus(commented, true, original);
        s.Retweeted = AsRetweet(original);
    }
}

void TKibMicroBlogCommonApi::ParseQQStatus(pugi::xml_node node, bool forwarded,
                                           TJebMBMicroBlogStatusRec& s) {
    const auto get = [&](pugi::xml_node n, const char* key) {
        QString v;
        XmlValue(n, key, v);
        return v;
    };
    // The id comes under one of two names; "tweetid" is asked for when "id" is empty.
    s.Id = get(node, "id");
    if (s.Id.isEmpty())
        s.Id = get(node, "tweetid");
    // A forwarded status goes straight to "timestamp". An outer one prefers "time" and falls back
    // to "timestamp" when that is empty.
    QString time = forwarded ? QString() : get(node, "time");
    if (time.isEmpty())
        time = get(node, "timestamp");
    // Only the outer status reports its time for the paging. The forwarded one is another status
    // with a time of its own, and reporting it as well would replace the time of the item that
    // stands in the page.
    if (!forwarded)
        SetPageTime(time);
    s.CreatedAt = TJebLibUtils::UnixStrToDateTime(time);
    s.Source = EscapeHtml(get(node, "from"));
    s.Text = get(node, "text");
    // The service gives one base address, and a size is added as the last part of the path: "/160"
    // for the thumbnail, "/460" for the middle picture and "/2000" for the large one. Without an
    // image the three fields stay empty; a suffix alone would look like an address.
    const QString image = get(node, "image");
    if (!image.isEmpty()) {
        s.ThumbnailPic = image + QStringLiteral("/160");
        s.MiddlePic = image + QStringLiteral("/460");
        s.OriginalPic = image + QStringLiteral("/2000");
    }
    s.InReplyToUserId = ExtractReplyName(s.Text);
    s.InReplyToUserName = s.InReplyToUserId;
    // The markup is made from the text as it arrived, and only then is Text itself normalized.
    // Turning the two lines round would build the display from the normalized text. The emoticons
    // are converted in the markup alone.
    s.HtmlText = AppendPictureBlock(LinkifyText(s.Text), s.OriginalPic, s.MiddlePic);
    s.Text = NormalizeStatusText(s.Text);
    s.HtmlText = ConvertQQEmoticons(s.HtmlText);
    QString player;
    XmlValue(node.child("video"), QStringLiteral("player"), player);
    player = TJebLibUtils::HTMLDecode(player);
    // The service's player becomes a link to it: nothing of it runs inside the view.
    if (!player.isEmpty() && IsWebAddress(player))
        s.HtmlText += QStringLiteral("<br />") + MakeLink(player);
    // This service has no user element: the author's keys lie in the status itself. The handle
    // under "name" serves as both Id and ScreenName, and "nick" is the name to show.
    s.User.Id = get(node, "name");
    s.User.ScreenName = s.User.Id;
    s.User.Name = get(node, "nick");
    s.User.Location = get(node, "location");
    s.User.Url = ServiceHost(ServiceType(), u'/' + s.User.ScreenName);
    // The portrait's address needs a size as well, here "/100". An empty head leaves the field
    // empty instead of making an address of the suffix.
    const QString head = get(node, "head");
    if (!head.isEmpty())
        s.User.ProfileImageUrl = head + QStringLiteral("/100");
    if (forwarded)
        return;
    const pugi::xml_node inner = node.child("source");
    QString innerText;
    // The forwarded status counts as present only if it has text; an element without text leaves
    // Retweeted empty. The call below passes forwarded as true, which ends the recursion after
    // this one level.
    XmlValue(inner, QStringLiteral("text"), innerText);
    if (innerText.isEmpty())
        return;
    TJebMBMicroBlogStatusRec original;
    ParseQQStatus(inner, true, original);
    s.Retweeted = AsRetweet(original);
}

void TKibMicroBlogCommonApi::ParseRenrenStatus(pugi::xml_node node, TJebMBMicroBlogStatusRec& s) {
    const auto get = [&](pugi::xml_node n, const char* key) {
        QString v;
        XmlValue(n, key, v);
        return v;
    };
    // The element's name decides between two layouts: "status" for a user's status and "feed_post"
    // for an entry of the feed. For another name the record stays as it was given.
    const QString name = QString::fromUtf8(node.name());
    const auto profile = [this](const QString& id) {
        return ServiceHost(ServiceType(), QStringLiteral("/%1/profile").arg(id));
    };
    if (name == QLatin1String("status")) {
        // A filled "forward_message" marks a forward: it holds what the user wrote, so it becomes
        // the text, and the "root_" keys further down describe the status that was forwarded.
        // Without it the text is "message" and Retweeted stays empty.
        const QString forward = get(node, "forward_message");
        s.Text = forward.isEmpty() ? get(node, "message") : forward;
        s.CreatedAt = ParseDate(get(node, "time"));
        s.Id = get(node, "status_id");
        s.Source = WebLink(get(node, "source_url"), get(node, "source_name"));
        s.HtmlText = LinkifyText(s.Text);
        s.User.Id = get(node, "uid");
        const pugi::xml_node place = node.child("place");
        s.User.ScreenName = get(place, "name");
        s.User.Name = s.User.ScreenName;
        s.User.Location = get(place, "location");
        s.User.Url = profile(s.User.Id);
        if (!forward.isEmpty()) {
            s.Retweeted.Id = get(node, "root_status_id");
            s.Retweeted.Text = get(node, "root_message");
            s.Retweeted.HtmlText = LinkifyText(s.Retweeted.Text);
            s.Retweeted.User.Id = get(node, "root_uid");
            s.Retweeted.User.ScreenName = get(node, "root_username");
            s.Retweeted.User.Name = s.Retweeted.User.ScreenName;
        }
        return;
    }
    if (name != QLatin1String("feed_post"))
        return;
    s.Text = get(node, "message");
    s.HtmlText = LinkifyText(s.Text);
    s.CreatedAt = ParseDate(get(node, "update_time"));
    s.Id = get(node, "post_id");
    // An entry without a message shows its title and description instead. Text joins them with a
    // line end, while the markup turns each part into links on its own and puts a line break
    // element between them, as a line end in the text would not show there.
    if (s.Text.isEmpty()) {
        const QString title = get(node, "title");
        const QString description = get(node, "description");
        s.Text = title + QStringLiteral("\r\n") + description;
        s.HtmlText = LinkifyText(title) + QStringLiteral("<br />") + LinkifyText(description);
    }
    const pugi::xml_node source = node.child("source");
    s.Source = WebLink(get(source, "href"), get(source, "text"));
    const pugi::xml_node mediaNode = node.child("attachment").child("feed_media");
    // Photos alone fill the picture fields. The service offers one small address, used for the
    // thumbnail and the middle picture; the large one falls back to it when "raw_src" is missing.
    if (mediaNode && get(mediaNode, "media_type") == QLatin1String("photo")) {
        s.ThumbnailPic = get(mediaNode, "src");
        s.MiddlePic = s.ThumbnailPic;
        s.OriginalPic = get(mediaNode, "raw_src");
        if (s.OriginalPic.isEmpty())
            s.OriginalPic = s.ThumbnailPic;
        // The caption of the photo, when there is one, replaces the text and markup made above,
        // including those put together from the title and description. It therefore has to come
        // after them.
        const QString content = get(mediaNode, "content");
        if (!content.isEmpty()) {
            s.Text = content;
            s.HtmlText = LinkifyText(content);
        }
    }
    s.InReplyToStatusId = get(node, "source_id");
    s.User.Id = get(node, "actor_id");
    s.User.ScreenName = get(node, "name");
    s.User.Name = s.User.ScreenName;
    s.User.ProfileImageUrl = get(node, "headurl");
    s.User.Url = profile(s.User.Id);
}

namespace {

// 163's picture link: the short link in the text becomes the picture and
// leaves the text.
void Take163Picture(const TKibMicroBlogServiceSettings& netease, QString& text, QString& picture) {
    picture.clear();
    // The link holds the host, which most texts do not: no address is built for them.
    const QString& host = netease.LinkHost.Host;
    if (host.isEmpty() || TKibMicroBlogCommonApi::FindText(text, host) < 0)
        return;
    // The slash at the end makes the match cover the whole host, not just the beginning of a
    // longer one. The size test leaves out a prefix that is no more than the slash, which would be
    // found in almost every text.
    const QString prefix = MicroBlogHostURL(netease.LinkHost, "/");
    const qsizetype at = prefix.size() > 1 ? TKibMicroBlogCommonApi::FindText(text, prefix) : -1;
    if (at < 0)
        return;
    // The link runs to the next blank or, without one, to the end of the text. With a prefix of 9
    // characters at offset 4, start is 13; a blank at 15 makes the two characters between them the
    // rest of the picture's address. The blanks on both sides stay in the text.
    const qsizetype start = at + prefix.size();
    const qsizetype blank = text.indexOf(u' ', start);
    picture = prefix + text.mid(start, blank < 0 ? -1 : blank - start);
    text.remove(text.indexOf(picture), picture.size());
}

}  // namespace

void TKibMicroBlogCommonApi::ParseJsonStatus(const TKibJsonValue& json,
                                             TJebMBMicroBlogStatusRec& status) {
    // Emptied here for all three services, as their parsers set only the fields they find. A
    // dialect that answers in XML falls to the default and gets the empty record.
    status = TJebMBMicroBlogStatusRec{};
    switch (Dialect()) {
        case TKibMBDialect::NetEase:
            Parse163Status(json, status);
            return;
        case TKibMBDialect::Sohu:
            ParseSohuStatus(json, false, status);
            return;
        case TKibMBDialect::Plurk:
            ParsePlurkStatus(json, status);
            return;
        default:
            return;
    }
}

namespace {

// The keys of a user's item, in the order of TUserKey.
constexpr std::string_view kUserKeys[] = {"id",
                                          "screen_name",
                                          "name",
                                          "location",
                                          "description",
                                          "profile_image_url",
                                          "url",
                                          "protected",
                                          "followers_count",
                                          "friends_count",
                                          "statuses_count"};
// Each value is the index of its key in kUserKeys and of the result in the field array. A new key
// has to go into both lists at the same position, before kUserKeyCount, which gives the array its
// size; otherwise values land in the wrong fields without a word from the compiler.
enum TUserKey : size_t {
    kUserId,
    kUserScreenName,
    kUserName,
    kUserLocation,
    kUserDescription,
    kUserImage,
    kUserUrl,
    kUserProtected,
    kUserFollowers,
    kUserFriends,
    kUserStatuses,
    kUserKeyCount
};

// The keys of a 163 status, in the order of T163Key.
constexpr std::string_view k163Keys[] = {"id",
                                         "source",
                                         "created_at",
                                         "text",
                                         "truncated",
                                         "cursor_id",
                                         "flag",
                                         "in_reply_to_status_id",
                                         "retweet_created_at",
                                         "in_reply_to_status_text",
                                         "in_reply_to_user_id",
                                         "in_reply_to_screen_name",
                                         "in_reply_to_user_name",
                                         "favorited",
                                         "user",
                                         "retweeted_status"};
// Bound to k163Keys by position in the same way: a key added, moved or removed in one list needs
// the same change in the other, with k163KeyCount kept last.
enum T163Key : size_t {
    k163Id,
    k163Source,
    k163CreatedAt,
    k163Text,
    k163Truncated,
    k163Cursor,
    k163Flag,
    k163ReplyStatusId,
    k163RetweetCreatedAt,
    k163ReplyStatusText,
    k163ReplyUserId,
    k163ReplyScreenName,
    k163ReplyUserName,
    k163Favorited,
    k163User,
    k163Retweeted,
    k163KeyCount
};

}  // namespace

void TKibMicroBlogCommonApi::ReadJsonUser(const TKibJsonValue& json, TJebMBMicroBlogUserRec& user,
                                          unsigned keys) const {
    // All keys are looked up in one call, and the flags then choose among the values found. The
    // meaning of the flags is the same as in ReadUser; the difference is that a JSON value may be
    // a real boolean or number and need not pass through text.
    std::array<TKibJsonValue, kUserKeyCount> field;
    json.Fields(kUserKeys, field);
    const auto text = [&](TUserKey key) { return JsonText(field[key]); };
    user.Id = text(kUserId);
    const bool swapped = keys & kSwapped;
    user.ScreenName = text(swapped ? kUserName : kUserScreenName);
    user.Name = text(swapped ? kUserScreenName : kUserName);
    if (keys & kLocation)
        user.Location = text(kUserLocation);
    if (keys & kDescription) {
        user.Description = text(kUserDescription);
        if (keys & kDescriptionHtml)
            user.Description = TJebLibUtils::HTMLDecode(user.Description);
    }
    if (keys & kImage)
        user.ProfileImageUrl = text(kUserImage);
    if (keys & kUrl) {
        user.Url = text(kUserUrl);
        if (keys & kUrlDecoded)
            user.Url = UrlDecoded(user.Url);
        if ((keys & kUrlOneEmpty) && user.Url == QLatin1String("http://1"))
            user.Url.clear();
    }
    if (keys & kProtected) {
        // A JSON boolean is taken as it is. Failing that, the value's text is compared with "true"
        // in any case, so the string "True" counts as true and an absent value as false.
        bool flag = false;
        user.Protected =
            field[kUserProtected].Boolean(flag)
                ? flag
                : text(kUserProtected).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    if (keys & kFollowers) {
        // A JSON number is used directly. Otherwise the text is read, and kFollowersZero decides
        // whether a missing count is 0 or the -1 of ParseCount.
        int32_t count = 0;
        user.FollowersCount = field[kUserFollowers].Int32(count) ? count
                              : (keys & kFollowersZero)          ? IntOrZero(text(kUserFollowers))
                                                                 : ParseCount(text(kUserFollowers));
    }
    if (keys & kFriends)
        user.FriendsCount = JsonCount(field[kUserFriends]);
    if (keys & kStatuses)
        user.StatusesCount = JsonCount(field[kUserStatuses]);
}

QString TKibMicroBlogCommonApi::JsonSource(const TKibJsonValue& field) const {
    // A page's statuses share a few sources: the last one's bytes are kept,
    // so that the same source makes no text again.
    thread_local std::string lastBytes;
    // The stores are thread_local, so each thread keeps its own last source and needs no lock. The
    // service belongs to the comparison: the same bytes from another service are converted anew.
    thread_local int32_t lastService = -1;
    thread_local QString lastSource;
    std::string_view bytes;
    // A value without string bytes to compare, so it is converted each time and leaves the stored
    // source alone.
    if (!field.StringBytes(bytes))
        return SafeAnchors(JsonText(field));
    if (lastService != ServiceType() || bytes != lastBytes) {
        lastSource = SafeAnchors(JsonText(field));
        // The bytes are copied into a string of their own; the view is not kept past this call, so
        // the stored key does not depend on the JSON document.
        lastBytes.assign(bytes);
        lastService = ServiceType();
    }
    return lastSource;
}

void TKibMicroBlogCommonApi::Parse163Status(const TKibJsonValue& given,
                                            TJebMBMicroBlogStatusRec& s) {
    std::array<TKibJsonValue, k163KeyCount> field;
    given.Fields(k163Keys, field);
    s.Id = JsonText(field[k163Id]);
    // An item without an id of its own is read from its "retweeted_status" instead, and every
    // later field, the user included, then comes from there. The value is copied into inner first,
    // because Fields writes its results over the very array that holds it.
    if (s.Id.isEmpty()) {
        const TKibJsonValue inner = field[k163Retweeted];
        inner.Fields(k163Keys, field);
        s.Id = JsonText(field[k163Id]);
    }
    const auto get = [&](T163Key key) { return JsonText(field[key]); };
    s.Source = JsonSource(field[k163Source]);
    s.CreatedAt = JsonDate(field[k163CreatedAt]);
    s.Text = get(k163Text).trimmed();
    s.Truncated = JsonBoolean(field[k163Truncated]);
    // Has to come before the markup is made: it takes the picture's short link out of the text and
    // hands it over as the picture. Otherwise LinkifyText would show the link as well as the
    // picture block.
    Take163Picture(AnswerSettings(ServiceType()), s.Text, s.OriginalPic);
    s.HtmlText = Convert163Emoticons(AppendPictureBlock(LinkifyText(s.Text), s.OriginalPic, {}));
    QString cursor = get(k163Cursor);
    // The first colon is written as its percent escape, so the cursor "12:34" goes on as
    // "12%3A34"; a cursor without a colon is passed unchanged. This is done for each status
    // parsed, whether or not it turns out to be the last of the page.
    const qsizetype colon = cursor.indexOf(u':');
    if (colon >= 0)
        cursor.replace(colon, 1, QStringLiteral("%3A"));
    SetNextCursor(cursor);
    // The same "in_reply_to_" keys mean two things, and the flag tells which. For "retweet" they
    // describe the forwarded status and go into Retweeted, while the reply fields stay empty; for
    // "reply" they fill the reply fields. Any other flag leaves both alone. The flag is compared
    // in lower case.
    const QString flag = get(k163Flag).toLower();
    if (flag == QLatin1String("retweet")) {
        TJebMBMicroBlogRetweetStatusRec& r = s.Retweeted;
        r.Id = get(k163ReplyStatusId);
        r.CreatedAt = JsonDate(field[k163RetweetCreatedAt]);
        r.Text = get(k163ReplyStatusText).trimmed();
        Take163Picture(AnswerSettings(ServiceType()), r.Text, r.OriginalPic);
        r.HtmlText =
            Convert163Emoticons(AppendPictureBlock(LinkifyText(r.Text), r.OriginalPic, {}));
        r.User.Id = get(k163ReplyUserId);
        r.User.ScreenName = get(k163ReplyScreenName);
        r.User.Name = get(k163ReplyUserName);
        r.User.Url = ServiceHost(ServiceType(), u'/' + r.User.ScreenName);
    } else if (flag == QLatin1String("reply")) {
        s.InReplyToStatusId = get(k163ReplyStatusId);
        s.InReplyToUserId = get(k163ReplyUserId);
        s.Favorited = JsonBoolean(field[k163Favorited]);
        s.InReplyToUserName = get(k163ReplyScreenName);
        s.InReplyToScreenName = get(k163ReplyUserName);
        if (s.InReplyToScreenName.isEmpty())
            s.InReplyToScreenName = ExtractReplyName(s.Text);
    }
    ReadJsonUser(field[k163User], s.User,
                 kLocation | kDescription | kImage | kUrl | kFollowers | kFriends);
    // A user without an address of their own gets the profile page on the service's host. It is
    // built from ScreenName, so ReadJsonUser has to run first.
    if (s.User.Url.isEmpty())
        s.User.Url = ServiceHost(ServiceType(), u'/' + s.User.ScreenName);
}

void TKibMicroBlogCommonApi::ParseSohuStatus(const TKibJsonValue& json, bool forwarded,
                                             TJebMBMicroBlogStatusRec& s) {
    const auto get = [this](const TKibJsonValue& o, const char* key) {
        QString v;
        JsonValue(o, key, v);
        return v;
    };
    // Text is trimmed before the markup and the reply name are made from it. Of the reply fields,
    // an empty user name takes the user id and an empty screen name takes the name found in the
    // text.
    s.CreatedAt = ParseDate(get(json, "created_at"));
    s.Id = get(json, "id");
    s.Text = get(json, "text").trimmed();
    s.Source = SafeAnchors(get(json, "source"));
    s.ThumbnailPic = get(json, "small_pic");
    s.MiddlePic = get(json, "middle_pic");
    s.OriginalPic = get(json, "original_pic");
    s.Truncated = ParseBoolean(get(json, "truncated"));
    s.InReplyToStatusId = get(json, "in_reply_to_status_id");
    s.InReplyToUserId = get(json, "in_reply_to_user_id");
    s.Favorited = ParseBoolean(get(json, "favorited"));
    s.InReplyToUserName = get(json, "in_reply_to_user_name");
    if (s.InReplyToUserName.isEmpty())
        s.InReplyToUserName = s.InReplyToUserId;
    s.InReplyToScreenName = get(json, "in_reply_to_screen_name");
    if (s.InReplyToScreenName.isEmpty())
        s.InReplyToScreenName = ExtractReplyName(s.Text);
    s.HtmlText =
        ConvertSohuEmoticons(AppendPictureBlock(LinkifyText(s.Text), s.OriginalPic, s.MiddlePic));
    const TKibJsonValue user = JsonChild(json, "user");
    // The user of a forwarded status is read up to the followers, without the counts of friends
    // and statuses. In both cases "name" becomes ScreenName, and the id stands in when it is
    // empty.
    ReadUser(
        [&](const char* key) { return get(user, key); }, s.User,
        forwarded ? kToFollowers | kUrlDecoded | kSwapped : kAllCounts | kUrlDecoded | kSwapped);
    if (s.User.ScreenName.isEmpty())
        s.User.ScreenName = s.User.Id;
    if (forwarded)
        return;
    const TKibJsonValue inner = JsonChild(json, "retweeted_status");
    // An absent or null "retweeted_status" is no object and leaves Retweeted empty. The inner call
    // has forwarded set and returns before this point, so one level is read.
    if (inner.isObject()) {
        TJebMBMicroBlogStatusRec original;
        ParseSohuStatus(inner, true, original);
        s.Retweeted = AsRetweet(original);
    }
    // A reply that brings along the text it answers is shown like a forward: the answered status
    // becomes Retweeted, in place of one read just above. It has few keys, so its record is put
    // together here by hand.
    const QString repliedText = get(json, "in_reply_to_status_text").trimmed();
    if (repliedText.isEmpty())
        return;
    TJebMBMicroBlogRetweetStatusRec r;
    r.Id = s.InReplyToStatusId;
    r.Text = repliedText;
    r.HtmlText = LinkifyText(repliedText);
    r.InReplyToScreenName = ExtractReplyName(repliedText);
    r.User.Id = get(json, "in_reply_to_user_id");
    r.User.ScreenName = get(json, "in_reply_to_user_name");
    if (r.User.ScreenName.isEmpty())
        r.User.ScreenName = r.User.Id;
    r.User.Name = get(json, "in_reply_to_screen_name");
    s.Retweeted = r;
    // Cleared last, since the id in r was taken from these fields. With them empty the status no
    // longer counts as a reply as well as a forward of the same status.
    s.InReplyToStatusId.clear();
    s.InReplyToUserId.clear();
    s.InReplyToUserName.clear();
    s.InReplyToScreenName.clear();
}

void TKibMicroBlogCommonApi::ParsePlurkStatus(const TKibJsonValue& json,
                                              TJebMBMicroBlogStatusRec& s) {
    const auto get = [this](const TKibJsonValue& o, const char* key) {
        QString v;
        JsonValue(o, key, v);
        return v;
    };
    // Shared by both layouts of the answer. It sets the fields of the plurk itself and leaves the
    // user to the code below.
    const auto readPlurk = [&](const TKibJsonValue& plurk) {
        s.Id = get(plurk, "plurk_id");
        s.CreatedAt = ParseDate(get(plurk, "posted"));
        s.Text = get(plurk, "content").trimmed();
        s.HtmlText = LinkifyText(s.Text);
        s.Favorited = ParseBoolean(get(plurk, "favorite"));
    };
    // A "plurk_id" at the top means the flat layout, where the user is known by id alone: the
    // owner, or the writer when no owner is given. Otherwise the plurk and its user are two
    // objects side by side, read at the end.
    if (!get(json, "plurk_id").isEmpty()) {
        readPlurk(json);
        s.User.Id = get(json, "owner_id");
        if (s.User.Id.isEmpty())
            s.User.Id = get(json, "user_id");
        // An "id" beside the "plurk_id" marks a response to that plurk. With plurk_id 7 and id 31,
        // readPlurk has set Id to 7; it moves to InReplyToStatusId, and Id becomes 31. The first
        // assignment has to come before the second, or the plurk's id would be lost.
        const QString responseId = get(json, "id");
        if (!responseId.isEmpty()) {
            s.InReplyToStatusId = s.Id;
            s.Id = responseId;
        }
        return;
    }
    const TKibJsonValue user = JsonChild(json, "user");
    ReadPlurkUser(user, s.User);
    readPlurk(JsonChild(json, "plurk"));
}

// ------------------------------------------------------------ users

void TKibMicroBlogCommonApi::ReadPlurkUser(const TKibJsonValue& json,
                                           TJebMBMicroBlogUserRec& user) const {
    const auto get = [&](const char* key) {
        QString v;
        JsonValue(json, key, v);
        return v;
    };
    const TKibMicroBlogServiceSettings plurk = MicroBlogServiceSettings(ServiceType());
    user.Id = get("id");
    user.ScreenName = get("nick_name");
    user.Name = get("full_name");
    user.Location = get("location");
    const QString avatar = get("avatar");
    // Three cases. Without a picture of their own the user gets the service's default one. With
    // one, a version other than "0" goes into the file name: user 9 with avatar 4 gives
    // "/9-medium4.gif". An empty or "0" version gives "/9-medium.gif". Id has to be read before
    // this.
    if (get("has_profile_image") != QLatin1String("1"))
        user.ProfileImageUrl =
            MicroBlogHostURL(plurk.WebHost, QStringLiteral("/static/default_medium.gif"));
    else if (!avatar.isEmpty() && avatar != QLatin1String("0"))
        user.ProfileImageUrl = MicroBlogHostURL(
            plurk.LinkHost, QStringLiteral("/%1-medium%2.gif").arg(user.Id, avatar));
    else
        user.ProfileImageUrl =
            MicroBlogHostURL(plurk.LinkHost, QStringLiteral("/%1-medium.gif").arg(user.Id));
    user.Url = MicroBlogHostURL(plurk.WebHost, u'/' + user.ScreenName);
}

void TKibMicroBlogCommonApi::ReadXmlUserStatus(pugi::xml_node node, TJebMBMicroBlogStatusInfoRec& s,
                                               bool sourceFromDevice) const {
    const auto get = [&](const char* key) {
        QString v;
        XmlValue(node, key, v);
        return v;
    };
    // The latest status inside a user's item, which has a shorter record than a full status. The
    // reply's names are left to the caller, because the services keep them under different keys.
    s.CreatedAt = ParseDate(get("created_at"));
    s.Id = get("id");
    s.Text = get("text");
    if (Dialect() == TKibMBDialect::Zuosa)
        s.Text.replace(QStringLiteral("&#160"), QStringLiteral(" "));
    s.Source = SafeAnchors(get(sourceFromDevice ? "device" : "source"));
    s.Truncated = ParseBoolean(get("truncated"));
    s.InReplyToStatusId = get("in_reply_to_status_id");
    s.InReplyToUserId = get("in_reply_to_user_id");
    s.Favorited = ParseBoolean(get("favorited"));
}

void TKibMicroBlogCommonApi::ReadXmlProfileExtras(pugi::xml_node node,
                                                  TJebMBMicroBlogExtendedUserProfileRec& p) const {
    const auto get = [&](const char* key) {
        QString v;
        XmlValue(node, key, v);
        return v;
    };
    // Fills the fields that belong to the extended profile and touches neither User nor Status.
    // The counts go through IntOrZero, so a missing one is 0 here, while the friends and statuses
    // counts in User give -1 for the same missing key.
    p.ProfileBackgroundColor = get("profile_background_color");
    p.ProfileTextColor = get("profile_text_color");
    p.ProfileLinkColor = get("profile_link_color");
    p.ProfileSidebarFillColor = get("profile_sidebar_fill_color");
    p.ProfileSidebarBorderColor = get("profile_sidebar_border_color");
    p.ProfileFriendsCount = IntOrZero(get("friends_count"));
    p.CreatedAt = ParseDate(get("created_at"));
    p.FavouritesCount = IntOrZero(get("favourites_count"));
    p.UtcOffset = get("utc_offset");
    p.TimeZone = get("time_zone");
    p.ProfileBackgroundImageUrl = get("profile_background_image_url");
    p.ProfileBackgroundTile = ParseBoolean(get("profile_background_tile"));
    p.ProfileStatusesCount = IntOrZero(get("statuses_count"));
}

// The user keys and latest status the XML services share between the basic
// and the extended profile; answers false for the services read apart.
bool TKibMicroBlogCommonApi::ReadXmlUserCommon(pugi::xml_node node, bool extended,
                                               TJebMBMicroBlogUserRec& user,
                                               TJebMBMicroBlogStatusInfoRec& status) {
    const auto get = [&](pugi::xml_node n, const char* key) {
        QString v;
        XmlValue(n, key, v);
        return v;
    };
    const auto from = [&](const char* key) { return get(node, key); };
    // Looked up for every dialect, before it is known whether the service is one read here. The
    // flag extended changes nothing but the decoding of the description.
    const pugi::xml_node latest = FindChildNode(node, QStringLiteral("status"));
    switch (Dialect()) {
        case TKibMBDialect::Twitter:
        case TKibMBDialect::Fanfou:
        case TKibMBDialect::Zuosa:
            ReadUser(from, user, kAllCounts | kUrlDecoded | (extended ? kDescriptionHtml : 0));
            ReadXmlUserStatus(latest, status, false);
            status.InReplyToUserName = get(latest, "in_reply_to_screen_name");
            return true;
        case TKibMBDialect::Jiwai:
            // Differs from the group above in two points: the counts stop at the followers, and
            // the source of the latest status is read from "device".
            ReadUser(from, user, kToFollowers | kUrlDecoded);
            ReadXmlUserStatus(latest, status, true);
            status.InReplyToUserName = get(latest, "in_reply_to_screen_name");
            return true;
        case TKibMBDialect::Minicloud:
            ReadUser(from, user, kToFollowers | kUrlDecoded | kSwapped);
            ReadXmlUserStatus(latest, status, false);
            status.InReplyToUserName = get(latest, "in_reply_to_user_name");
            status.InReplyToScreenName = get(latest, "in_reply_to_screen_name");
            return true;
        case TKibMBDialect::Sina:
            // The description is HTML-decoded for the basic profile and left as it is for the
            // extended one, the reverse of the first group. The two conditions look alike, so take
            // care not to merge them.
            ReadUser(from, user,
                     kSwapped | kLocation | kDescription | kImage | kUrl | kUrlDecoded |
                         kUrlOneEmpty | kFollowers | kFriends | kStatuses |
                         (extended ? 0 : kDescriptionHtml));
            ReadXmlUserStatus(latest, status, false);
            status.InReplyToScreenName = get(latest, "in_reply_to_screen_name");
            return true;
        // A false answer has touched neither record and tells the caller to go on with
        // ReadXmlUserApart.
        default:
            return false;
    }
}

void TKibMicroBlogCommonApi::ReadXmlUserApart(pugi::xml_node node, bool extended,
                                              TJebMBMicroBlogUserRec& user) const {
    const auto get = [&](const char* key, bool deep = false) {
        QString v;
        XmlValue(node, key, v, deep);
        return v;
    };
    // For the services whose user keys have names of their own. Fields without a matching key keep
    // their initial value, so the caller has to pass an emptied record.
    switch (Dialect()) {
        case TKibMBDialect::Follow5:
            user.Id = get("id");
            user.ScreenName = get("name");
            user.Name = user.ScreenName;
            user.Location = get("location");
            user.Description = get("description");
            user.ProfileImageUrl = get("profile_image_url");
            user.Url = UrlDecoded(get("url"));
            if (extended)
                user.FollowersCount = ParseCount(get("followers_count"));
            return;
        case TKibMBDialect::QQ: {
            // The handle serves as the id as well, so it is read first and copied. The counts have
            // names of their own here: "fansnum" for the followers, "idolnum" for the friends and
            // "tweetnum" for the statuses.
            user.ScreenName = get("name");
            user.Id = user.ScreenName;
            user.Name = get("nick");
            user.Location = get("location");
            if (extended)
                user.Description = get("introduction");
            const QString head = get("head");
            if (!head.isEmpty())
                user.ProfileImageUrl = head + QStringLiteral("/100");
            user.Url = ServiceHost(ServiceType(), u'/' + user.ScreenName);
            user.FollowersCount = ParseCount(get("fansnum"));
            user.FriendsCount = ParseCount(get("idolnum"));
            user.StatusesCount = ParseCount(get("tweetnum"));
            return;
        }
        case TKibMBDialect::Renren:
            // The id comes as "uid" or, when that is empty, as "id"; it has to be settled before
            // the profile's address is built from it. Province and city are searched for below the
            // node's own children and joined without a blank.
            user.Id = get("uid");
            if (user.Id.isEmpty())
                user.Id = get("id");
            user.ScreenName = get("name");
            user.Name = user.ScreenName;
            user.Location = get("province", true) + get("city", true);
            user.ProfileImageUrl = get("headurl");
            user.Url = ServiceHost(ServiceType(), QStringLiteral("/%1/profile").arg(user.Id));
            if (extended) {
                user.FriendsCount = IntOrZero(get("friends_count"));
                user.StatusesCount = IntOrZero(get("status_count"));
            }
            return;
        default:
            return;
    }
}

void TKibMicroBlogCommonApi::ParseXmlBasicUser(pugi::xml_node node,
                                               TJebMBMicroBlogBasicUserProfileRec& user) {
    user = TJebMBMicroBlogBasicUserProfileRec{};
    // A true answer means that user and latest status are complete. Otherwise the user is read
    // apart, and of those services only QQ has its latest status read here as well.
    if (ReadXmlUserCommon(node, false, user.User, user.Status))
        return;
    ReadXmlUserApart(node, false, user.User);
    if (Dialect() != TKibMBDialect::QQ)
        return;
    const pugi::xml_node tweet = FindChildNode(node, QStringLiteral("tweet"));
    const auto get = [&](const char* key) {
        QString v;
        XmlValue(tweet, key, v);
        return v;
    };
    user.Status.Id = get("id");
    const QString stamp = get("timestamp");
    // Reported for each user in the list, as the time of the user's latest status and not of the
    // user.
    SetPageTime(stamp);
    user.Status.CreatedAt = TJebLibUtils::UnixStrToDateTime(stamp);
    user.Status.Source = EscapeHtml(get("from"));
    user.Status.Text = get("text");
    // The name after the first "@" up to the next blank: in "hi @bob ok" the "@" is at 3 and the
    // blank at 7, so mid(4, 3) gives "bob". A name that runs to the end of the text has no blank
    // behind it and stays unset. Without an "@" both values are -1, and the test fails as well.
    const qsizetype at = user.Status.Text.indexOf(u'@');
    const qsizetype blank = at < 0 ? -1 : user.Status.Text.indexOf(u' ', at);
    if (blank > at)
        user.Status.InReplyToUserId = user.Status.Text.mid(at + 1, blank - at - 1);
}

void TKibMicroBlogCommonApi::ParseXmlExtendedUser(pugi::xml_node node,
                                                  TJebMBMicroBlogExtendedUserProfileRec& profile) {
    profile = TJebMBMicroBlogExtendedUserProfileRec{};
    if (ReadXmlUserCommon(node, true, profile.User, profile.Status)) {
        // The extras go into a record of their own first, since Sina takes just two of them; its
        // other extended fields keep their initial values.
        TJebMBMicroBlogExtendedUserProfileRec extras;
        ReadXmlProfileExtras(node, extras);
        if (Dialect() == TKibMBDialect::Sina) {
            profile.CreatedAt = extras.CreatedAt;
            profile.FavouritesCount = extras.FavouritesCount;
            return;
        }
        // The whole record is about to be replaced by the extras, whose User and Status are still
        // empty, so the two already read are carried over first.
        extras.User = profile.User;
        extras.Status = profile.Status;
        profile = extras;
        return;
    }
    ReadXmlUserApart(node, true, profile.User);
    // Of the services read apart, this one alone also has extras, and four of them are taken. The
    // colors and the time zone are left at their initial values.
    if (Dialect() != TKibMBDialect::Follow5)
        return;
    TJebMBMicroBlogExtendedUserProfileRec extras;
    ReadXmlProfileExtras(node, extras);
    profile.ProfileFriendsCount = extras.ProfileFriendsCount;
    profile.CreatedAt = extras.CreatedAt;
    profile.FavouritesCount = extras.FavouritesCount;
    profile.ProfileStatusesCount = extras.ProfileStatusesCount;
}

void TKibMicroBlogCommonApi::ReadJsonUserCommon(const TKibJsonValue& json,
                                                TJebMBMicroBlogUserRec& user) const {
    // The one place that knows how each JSON service writes a user, shared by the basic and
    // extended profiles and by the direct messages of two of the services. An address or a handle
    // that is missing is filled in from another field, so those lines have to follow the reading.
    switch (Dialect()) {
        case TKibMBDialect::NetEase:
            ReadJsonUser(
                json, user,
                kLocation | kDescription | kImage | kUrl | kFollowers | kFriends | kStatuses);
            if (user.Url.isEmpty())
                user.Url = ServiceHost(ServiceType(), u'/' + user.ScreenName);
            return;
        case TKibMBDialect::Sohu:
            ReadJsonUser(json, user, kAllCounts | kUrlDecoded | kSwapped);
            if (user.ScreenName.isEmpty())
                user.ScreenName = user.Id;
            return;
        case TKibMBDialect::Plurk:
            ReadPlurkUser(json, user);
            return;
        default:
            return;
    }
}

void TKibMicroBlogCommonApi::Read163UserStatus(const TKibJsonValue& json,
                                               TJebMBMicroBlogStatusInfoRec& s) const {
    // The latest status is a child of the user's item. The reply's two names cross over:
    // "in_reply_to_screen_name" goes into InReplyToUserName and the other way round, the same as
    // in Parse163Status.
    const TKibJsonValue latest = JsonChild(json, "status");
    const auto get = [&](const char* key) {
        QString v;
        JsonValue(latest, key, v);
        return v;
    };
    s.CreatedAt = ParseDate(get("created_at"));
    s.Id = get("id");
    s.Text = get("text").trimmed();
    s.Source = SafeAnchors(get("source"));
    s.Truncated = ParseBoolean(get("truncated"));
    s.InReplyToStatusId = get("in_reply_to_status_id");
    s.InReplyToUserId = get("in_reply_to_user_id");
    s.InReplyToUserName = get("in_reply_to_screen_name");
    s.InReplyToScreenName = get("in_reply_to_user_name");
}

void TKibMicroBlogCommonApi::ParseJsonBasicUser(const TKibJsonValue& json,
                                                TJebMBMicroBlogBasicUserProfileRec& user) {
    user = TJebMBMicroBlogBasicUserProfileRec{};
    // The user is read for all three services; a latest status is filled in for NetEase alone and
    // stays empty for the others.
    ReadJsonUserCommon(json, user.User);
    if (Dialect() == TKibMBDialect::NetEase)
        Read163UserStatus(json, user.Status);
}

void TKibMicroBlogCommonApi::ParseJsonExtendedUser(const TKibJsonValue& json,
                                                   TJebMBMicroBlogExtendedUserProfileRec& profile) {
    profile = TJebMBMicroBlogExtendedUserProfileRec{};
    const auto get = [this](const TKibJsonValue& o, const char* key) {
        QString v;
        JsonValue(o, key, v);
        return v;
    };
    switch (Dialect()) {
        case TKibMBDialect::NetEase:
            ReadJsonUserCommon(json, profile.User);
            Read163UserStatus(json, profile.Status);
            // These counts repeat what User already holds, but with 0 instead of -1 when the key
            // is missing.
            profile.ProfileFriendsCount = IntOrZero(get(json, "friends_count"));
            profile.CreatedAt = ParseDate(get(json, "created_at"));
            profile.FavouritesCount = IntOrZero(get(json, "favourites_count"));
            profile.ProfileStatusesCount = IntOrZero(get(json, "statuses_count"));
            return;
        case TKibMBDialect::Sohu:
            ReadJsonUserCommon(json, profile.User);
            profile.CreatedAt = ParseDate(get(json, "created_at"));
            profile.FavouritesCount = ParseCount(get(json, "favourites_count"));
            return;
        case TKibMBDialect::Plurk: {
            // Set before ReadPlurkUser, which is allowed to run afterwards because it does not
            // write the count of followers. The count lies beside "user_info" in the answer, not
            // inside it.
            profile.User.FollowersCount = ParseCount(get(json, "fans_count"));
            profile.ProfileFriendsCount = IntOrZero(get(json, "friends_count"));
            const TKibJsonValue info = JsonChild(json, "user_info");
            ReadPlurkUser(info, profile.User);
            profile.CreatedAt = ParseDate(get(info, "date_of_birth"));
            // The list may hold plurks of other owners, so the first one that belongs to this user
            // becomes the latest status and ends the loop. The comparison needs User.Id, which
            // ReadPlurkUser has to set beforehand. If none matches, Status stays empty.
            for (const TKibJsonValue& plurk : JsonChild(json, "plurks").Items()) {
                if (get(plurk, "owner_id") != profile.User.Id)
                    continue;
                profile.Status.CreatedAt = ParseDate(get(plurk, "posted"));
                profile.Status.Id = get(plurk, "plurk_id");
                profile.Status.Text = get(plurk, "content").trimmed();
                break;
            }
            return;
        }
        default:
            return;
    }
}

// ------------------------------------------------------ direct messages

void TKibMicroBlogCommonApi::ParseXmlDirectMessage(pugi::xml_node node,
                                                   TJebMBMicroBlogDirectMessageInfoRec& m) {
    m = TJebMBMicroBlogDirectMessageInfoRec{};
    const auto get = [&](pugi::xml_node n, const char* key) {
        QString v;
        XmlValue(n, key, v);
        return v;
    };
    const pugi::xml_node sender = FindChildNode(node, QStringLiteral("sender"));
    const pugi::xml_node recipient = FindChildNode(node, QStringLiteral("recipient"));
    const auto fromSender = [&](const char* key) { return get(sender, key); };
    const auto fromRecipient = [&](const char* key) { return get(recipient, key); };
    // The five fields whose keys are the same wherever this is called. QQ does not use it, as its
    // ids and its time come under other names.
    const auto common = [&] {
        m.Id = get(node, "id");
        m.SenderId = get(node, "sender_id");
        m.RecipientId = get(node, "recipient_id");
        m.CreatedAt = ParseDate(get(node, "created_at"));
        m.Text = get(node, "text");
    };
    switch (Dialect()) {
        case TKibMBDialect::Twitter:
        case TKibMBDialect::Zuosa:
            common();
            if (Dialect() == TKibMBDialect::Zuosa)
                m.Text.replace(QStringLiteral("&#160"), QStringLiteral(" "));
            // The handles are taken from the message itself, and both users are then read in full
            // from their own elements.
            m.SenderScreenName = get(node, "sender_screen_name");
            m.RecipientScreenName = get(node, "recipient_screen_name");
            ReadUser(fromSender, m.Sender, kAllCounts | kUrlDecoded);
            ReadUser(fromRecipient, m.Recipient, kAllCounts | kUrlDecoded);
            return;
        case TKibMBDialect::Jiwai:
            common();
            m.SenderScreenName = get(node, "sender_screen_name");
            m.RecipientScreenName = get(node, "recipient_screen_name");
            // No user elements are read for this service: both users are put together from the
            // flat keys of the message, so they have no more than an id, a handle and an address.
            m.Sender.Id = m.SenderId;
            m.Sender.ScreenName = m.SenderScreenName;
            m.Sender.Url = get(node, "sender_profile_url");
            m.Recipient.Id = m.RecipientId;
            m.Recipient.ScreenName = m.RecipientScreenName;
            m.Recipient.Url = get(node, "recipient_profile_url");
            m.Recipient.FollowersCount = -1;
            return;
        case TKibMBDialect::Fanfou:
        case TKibMBDialect::Minicloud:
            common();
            // The message's own "screen_name" keys hold the names to show here, so they go into
            // SenderName and RecipientName. The handles come out of the user records below, which
            // is why those two lines stand after the calls of ReadUser. A recipient without a
            // count of followers gets 0, a sender -1.
            m.SenderName = get(node, "sender_screen_name");
            m.RecipientName = get(node, "recipient_screen_name");
            ReadUser(fromSender, m.Sender, kToFollowers | kUrlDecoded | kSwapped);
            ReadUser(fromRecipient, m.Recipient,
                     kToFollowers | kUrlDecoded | kSwapped | kFollowersZero);
            m.SenderScreenName = m.Sender.ScreenName;
            m.RecipientScreenName = m.Recipient.ScreenName;
            return;
        case TKibMBDialect::Sina: {
            common();
            m.SenderName = get(node, "sender_screen_name");
            m.RecipientName = get(node, "recipient_screen_name");
            const unsigned keys = kSwapped | kLocation | kDescription | kImage | kUrl |
                                  kUrlDecoded | kUrlOneEmpty | kFollowers | kFriends | kStatuses;
            ReadUser(fromSender, m.Sender, keys);
            ReadUser(fromRecipient, m.Recipient, keys);
            return;
        }
        case TKibMBDialect::QQ: {
            // Both users come from flat keys: the sender's under plain names and the recipient's
            // with "to" in front, as in "name" and "toname". Handle and id are the same text. A
            // portrait's address gets its size only when there is one to add it to.
            m.Id = get(node, "id");
            m.SenderId = get(node, "name");
            m.RecipientId = get(node, "toname");
            const QString stamp = get(node, "timestamp");
            SetPageTime(stamp);
            m.CreatedAt = TJebLibUtils::UnixStrToDateTime(stamp);
            m.Text = get(node, "text");
            m.SenderScreenName = m.SenderId;
            m.SenderName = get(node, "nick");
            m.RecipientScreenName = m.RecipientId;
            m.RecipientName = get(node, "tonick");
            m.Sender.Id = m.SenderId;
            m.Sender.ScreenName = m.SenderId;
            m.Sender.Name = m.SenderName;
            m.Sender.Location = get(node, "location");
            const QString head = get(node, "head");
            if (!head.isEmpty())
                m.Sender.ProfileImageUrl = head + QStringLiteral("/100");
            m.Sender.Url = ServiceHost(ServiceType(), u'/' + m.Sender.ScreenName);
            m.Recipient.Id = m.RecipientId;
            m.Recipient.ScreenName = m.RecipientId;
            m.Recipient.Name = m.RecipientName;
            const QString toHead = get(node, "tohead");
            if (!toHead.isEmpty())
                m.Recipient.ProfileImageUrl = toHead + QStringLiteral("/100");
            m.Recipient.Url = ServiceHost(ServiceType(), u'/' + m.Recipient.ScreenName);
            return;
        }
        default:
            return;
    }
}

void TKibMicroBlogCommonApi::ParseJsonDirectMessage(const TKibJsonValue& json,
                                                    TJebMBMicroBlogDirectMessageInfoRec& m) {
    m = TJebMBMicroBlogDirectMessageInfoRec{};
    const auto get = [this](const TKibJsonValue& o, const char* key) {
        QString v;
        JsonValue(o, key, v);
        return v;
    };
    const TKibJsonValue sender = JsonChild(json, "sender");
    const TKibJsonValue recipient = JsonChild(json, "recipient");
    switch (Dialect()) {
        case TKibMBDialect::NetEase:
        case TKibMBDialect::Sohu: {
            m.Id = get(json, "id");
            m.SenderId = get(json, "sender_id");
            m.RecipientId = get(json, "recipient_id");
            m.CreatedAt = ParseDate(get(json, "created_at"));
            m.Text = get(json, "text").trimmed();
            // Both users are read by the same code as a profile, which picks the keys by the
            // dialect, so a change there reaches the messages too.
            ReadJsonUserCommon(sender, m.Sender);
            ReadJsonUserCommon(recipient, m.Recipient);
            // The keys "sender_screen_name" and "recipient_screen_name" hold handles for NetEase
            // and names to show for Sohu. NetEase therefore takes the names from the user records,
            // which have to be read first.
            if (Dialect() == TKibMBDialect::NetEase) {
                m.SenderScreenName = get(json, "sender_screen_name");
                m.RecipientScreenName = get(json, "recipient_screen_name");
                m.SenderName = m.Sender.Name;
                m.RecipientName = m.Recipient.Name;
            } else {
                m.SenderName = get(json, "sender_screen_name");
                m.RecipientName = get(json, "recipient_screen_name");
            }
            return;
        }
        case TKibMBDialect::Plurk:
            // A plurk stands in for a message here: its owner, or its writer when no owner is
            // given, is the sender, and no recipient is filled in.
            m.Id = get(json, "plurk_id");
            m.SenderId = get(json, "owner_id");
            if (m.SenderId.isEmpty())
                m.SenderId = get(json, "user_id");
            m.CreatedAt = ParseDate(get(json, "posted"));
            m.Text = get(json, "content").trimmed();
            return;
        default:
            return;
    }
}

// ------------------------------------------------------------ comments

void TKibMicroBlogCommonApi::ParseXmlComment(pugi::xml_node node,
                                             TJebMBMicroBlogCommentInfoRec& comment) {
    comment = TJebMBMicroBlogCommentInfoRec{};
    const auto get = [&](pugi::xml_node n, const char* key) {
        QString v;
        XmlValue(n, key, v);
        return v;
    };
    // Both the comment's author and the status's author are read with these keys. The counts of
    // friends and statuses are left out, unlike in ParseSinaStatus.
    const unsigned sinaUser = kSwapped | kLocation | kDescription | kImage | kUrl | kUrlDecoded |
                              kUrlOneEmpty | kFollowers;
    // Used for the comment and again for the comment it replies to, so both are read alike.
    const auto readComment = [&](pugi::xml_node n, TJebMBMicroBlogBasicCommentRec& c) {
        c.CreatedAt = ParseDate(get(n, "created_at"));
        c.Id = get(n, "id");
        c.Text = get(n, "text");
        c.Source = SafeAnchors(get(n, "source"));
        const pugi::xml_node user = FindChildNode(n, QStringLiteral("user"));
        ReadUser([&](const char* key) { return get(user, key); }, c.User, sinaUser);
    };
    switch (Dialect()) {
        case TKibMBDialect::Sina: {
            readComment(node, comment.Comment);
            const pugi::xml_node status = FindChildNode(node, QStringLiteral("status"));
            // The commented status gets its plain fields and its author; HtmlText, the pictures
            // and a forwarded status are not filled in. When the service names no one as the
            // target of the reply, the name is taken from the text.
            TJebMBMicroBlogStatusRec& s = comment.Status;
            s.CreatedAt = ParseDate(get(status, "created_at"));
            s.Id = get(status, "id");
            s.Text = get(status, "text");
            s.Source = SafeAnchors(get(status, "source"));
            s.Truncated = ParseBoolean(get(status, "truncated"));
            s.InReplyToStatusId = get(status, "in_reply_to_status_id");
            s.InReplyToUserId = get(status, "in_reply_to_user_id");
            s.Favorited = ParseBoolean(get(status, "favorited"));
            s.InReplyToScreenName = get(status, "in_reply_to_screen_name");
            if (s.InReplyToScreenName.isEmpty())
                s.InReplyToScreenName = ExtractReplyName(s.Text);
            const pugi::xml_node user = FindChildNode(status, QStringLiteral("user"));
            ReadUser([&](const char* key) { return get(user, key); }, s.User, sinaUser);
            // Present when the comment answers another comment; otherwise ReplyComment stays
            // empty.
            if (const pugi::xml_node reply = FindChildNode(node, QStringLiteral("reply_comment")))
                readComment(reply, comment.ReplyComment);
            return;
        }
        case TKibMBDialect::QQ: {
            TJebMBMicroBlogBasicCommentRec& c = comment.Comment;
            // The author is read from the comment's own keys, and no commented status is filled
            // in. The time comes from "time" or, when that is empty, from "timestamp", and is
            // reported for the paging as with statuses.
            c.Id = get(node, "id");
            QString time = get(node, "time");
            if (time.isEmpty())
                time = get(node, "timestamp");
            SetPageTime(time);
            c.CreatedAt = TJebLibUtils::UnixStrToDateTime(time);
            c.Source = EscapeHtml(get(node, "from"));
            c.Text = get(node, "text");
            c.User.Id = get(node, "name");
            c.User.ScreenName = c.User.Id;
            c.User.Name = get(node, "nick");
            c.User.Location = get(node, "location");
            return;
        }
        default:
            return;
    }
}

void TKibMicroBlogCommonApi::ParseJsonComment(const TKibJsonValue& json,
                                              TJebMBMicroBlogCommentInfoRec& comment) {
    comment = TJebMBMicroBlogCommentInfoRec{};
    const auto get = [this](const TKibJsonValue& o, const char* key) {
        QString v;
        JsonValue(o, key, v);
        return v;
    };
    TJebMBMicroBlogBasicCommentRec& c = comment.Comment;
    TJebMBMicroBlogStatusRec& s = comment.Status;
    const TKibJsonValue user = JsonChild(json, "user");
    const auto fromUser = [&](const char* key) { return get(user, key); };
    switch (Dialect()) {
        case TKibMBDialect::NetEase: {
            c.CreatedAt = ParseDate(get(json, "created_at"));
            c.Id = get(json, "id");
            c.Text = get(json, "text").trimmed();
            c.Source = SafeAnchors(get(json, "source"));
            // Read without "protected" and without decoding the address, then given the profile
            // page when the address is empty.
            ReadUser(fromUser, c.User, kToFollowers & ~kProtected);
            if (c.User.Url.isEmpty())
                c.User.Url = ServiceHost(ServiceType(), u'/' + c.User.ScreenName);
            // Two levels lie flat in one object. The keys with "root_" in front describe the
            // status at the start of the thread and fill Status; the same keys without it describe
            // the comment being answered and fill ReplyComment below.
            s.Id = get(json, "root_in_reply_to_status_id");
            s.Text = get(json, "root_in_reply_to_status_text").trimmed();
            s.User.Id = get(json, "root_in_reply_to_user_id");
            s.User.ScreenName = get(json, "root_in_reply_to_screen_name");
            s.User.Name = get(json, "root_in_reply_to_user_name");
            s.Truncated = ParseBoolean(get(json, "truncated"));
            s.User.Url = ServiceHost(ServiceType(), u'/' + s.User.ScreenName);
            TJebMBMicroBlogBasicCommentRec& r = comment.ReplyComment;
            r.Id = get(json, "in_reply_to_status_id");
            r.Text = get(json, "in_reply_to_status_text").trimmed();
            r.User.Id = get(json, "in_reply_to_user_id");
            r.User.ScreenName = get(json, "in_reply_to_screen_name");
            r.User.Name = get(json, "in_reply_to_user_name");
            r.User.Url = ServiceHost(ServiceType(), u'/' + r.User.ScreenName);
            return;
        }
        case TKibMBDialect::Sohu:
            c.CreatedAt = ParseDate(get(json, "created_at"));
            c.Id = get(json, "id");
            c.Text = get(json, "text").trimmed();
            c.Source = SafeAnchors(get(json, "source"));
            c.Truncated = ParseBoolean(get(json, "truncated"));
            c.Favorited = ParseBoolean(get(json, "favorited"));
            // Here the "in_reply_to_" keys describe the commented status itself, not another
            // comment, so they go into Status and ReplyComment stays empty.
            s.Id = get(json, "in_reply_to_status_id");
            s.Text = get(json, "in_reply_to_status_text").trimmed();
            s.User.Id = get(json, "in_reply_to_user_id");
            s.User.Name = get(json, "in_reply_to_screen_name");
            ReadUser(fromUser, c.User, kToFollowers | kUrlDecoded | kSwapped);
            // The handle falls back to the id, as it does for this service's statuses and
            // profiles.
            if (c.User.ScreenName.isEmpty())
                c.User.ScreenName = c.User.Id;
            return;
        default:
            return;
    }
}
