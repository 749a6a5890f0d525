#include "KibNoteEditorRules.h"

#include "CodePage.h"
#include "Exception.h"

namespace {

constexpr uint8_t kUsername = 1;
constexpr uint8_t kDisplayName = 2;
constexpr uint8_t kMessage = 4;
constexpr uint8_t kComment = 8;

// Replaces the markers of the parameter bits in order; "[comment]" leaves
// the caret where it stood (1-based) and goes.
TKibComposedTextRec FillTemplate(QString text, uint8_t params,
                                 const TVeyMicroBlogPostUserRec& sender, const QString& content) {
    TKibComposedTextRec out;
    if (params & kUsername)
        text.replace(QStringLiteral("[username]"), sender.UserName);
    if (params & kDisplayName)
        text.replace(QStringLiteral("[displayname]"), sender.DisplayName);
    if (params & kMessage)
        text.replace(QStringLiteral("[message]"), content);
    if (params & kComment) {
        out.Position = int(text.indexOf(QStringLiteral("[comment]"))) + 1;
        text.remove(QStringLiteral("[comment]"));
    }
    out.Text = text;
    return out;
}

TKibComposedTextRec Mention(const QString& username, const QString& displayName,
                            uint8_t replyNameType) {
    TKibComposedTextRec out;
    if (replyNameType == 0)
        out.Text = QStringLiteral("@%1 ").arg(username);
    else if (replyNameType == 1)
        out.Text = QStringLiteral("@%1 ").arg(displayName);
    out.Position = int(out.Text.size()) + 1;
    return out;
}

}  // namespace

int KibDefaultRetweetContent(uint8_t retweetFlags) {
    for (int n = 0; n < 3; ++n)
        if (retweetFlags & (1u << (2 + n)))
            return n;
    return 2;
}

bool KibSupportsRetweetApi(const TVeyMicroBlogServerInfoRec& service) {
    return service.AdditionalInfo.RetweetRule.Flags & 1;
}

bool KibSupportsCommentOnRetweet(const TVeyMicroBlogServerInfoRec& service) {
    return service.AdditionalInfo.RetweetRule.Flags & 2;
}

TKibComposedTextRec KibBuildReplyText(const TJovNoteInfoRec& note,
                                      const TVeyMicroBlogServerInfoRec& service) {
    if (note.Posts.isEmpty())
        return {};
    const TVeyMicroBlogPostRec& m = note.Posts.first();
    const TVeyMicroBlogServerAdditionalInfoRec& info = service.AdditionalInfo;
    if (m.ServerId.isEmpty())
        return Mention(
            m.ReplyToUserName,
            m.SecondUser.DisplayName.isEmpty() ? m.ReplyToUserName : m.SecondUser.DisplayName,
            info.ReplyNameType);
    if (info.ReplyRule.Flags & 2)
        return FillTemplate(info.ReplyRule.DefaultReplyContentFormat, info.ReplyRule.Params, m.User,
                            note.Content);
    return Mention(m.User.UserName, m.User.DisplayName, info.ReplyNameType);
}

TKibComposedTextRec KibBuildRetweetText(const TJovNoteInfoRec& note,
                                        const TVeyMicroBlogServerInfoRec& service) {
    if (note.Posts.isEmpty())
        return {};
    const TKibMicroblogRetweetRuleRec& rule = service.AdditionalInfo.RetweetRule;
    const int content = KibDefaultRetweetContent(rule.Flags);
    const TVeyMicroBlogPostRec& m = note.Posts.first();
    if (content == 0 || (content == 2 && !m.HasRetweet))
        return {};
    return FillTemplate(rule.DefaultRetweetContentFormat, rule.Params, m.User, note.Content);
}

QString KibCharacterCountText(const QString& text) {
    QString shown = QStringLiteral("Characters: %1 ").arg(text.size());
    if (text.size() > 140)
        shown += QStringLiteral("[Text to Image]");
    return shown;
}

int KibServiceTextLength(const QString& text, uint8_t lengthCountType) {
    if (lengthCountType == 0)
        return int(EncodeToCodePage(text).size());
    if (lengthCountType == 1)
        return int(text.size());
    throw Exception(QStringLiteral("Unsupported length count method."));
}

QString KibTextWithinLimit(const QString& text, int limit, uint8_t lengthCountType) {
    if (limit <= 0 || KibServiceTextLength(text, lengthCountType) <= limit)
        return text;
    const QString more = QStringLiteral("...");
    const auto fits = [&](qsizetype size) {
        return KibServiceTextLength(text.left(size) + more, lengthCountType) <= limit;
    };
    // The longest beginning that fits: lengths grow with the beginning.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    if (low > 0 && text.at(low - 1).isHighSurrogate())
        --low;
    return low == 0 && !fits(0) ? QString() : text.left(low) + more;
}
