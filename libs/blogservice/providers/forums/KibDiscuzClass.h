#pragma once

// The member blogs ("日志" of a member's space) of Discuz! X forums: one flow
// for four forums, each a row of the variant table, reached through the
// forum's own pages and form posts.

#include "KibForumSite.h"

struct TKibDiscuzVariant {
    enum class TCatId : uint8_t { None, Channel, FirstOption };
    enum class TText : uint8_t { UTF8, CodePage, ByEncoding };

    int32_t HostId = 0;
    uint8_t ProviderId = 0;
    const char* Role = "";  // the forum's address setting
    // 3 UTF-8, 4 GBK set by every sign-in; 0: learnt from the login form.
    uint8_t Encoding = 3;
    bool OneCodeAtSignIn = false;
    bool RecordsLogin = false;
    bool KeepAlive = false;
    bool CaptchaHeaders = false;
    int32_t WaitBeforePostCode = 0;  // ms
    TCatId CatId = TCatId::None;
    TText PostText = TText::UTF8;
    bool StopsWithoutRight = false;
    bool AcceptsSuccessPage = true;
    bool UrlRightMessage = false;
    bool DeleteAcceptsSuccessPage = false;
    bool NamesBlogFromSpace = false;  // the blog's name read from BlogURL
    bool Channels = false;
    bool OwnLinkRule = false;
};

// The four forums, in host id order: 4001, 4002, 4003, 8014.
[[nodiscard]] const TKibDiscuzVariant* DiscuzVariants();
inline constexpr int kDiscuzVariantCount = 4;
[[nodiscard]] const TKibDiscuzVariant* DiscuzVariant(int32_t hostId);

namespace VeyProviderRole {
inline constexpr char LidroidForum[] = "Lidroid.Forum";
inline constexpr char FuLingForum[] = "FuLing.Forum";
inline constexpr char HFTogoForum[] = "HFTogo.Forum";
inline constexpr char DiscuzForum[] = "Discuz.Forum";
}  // namespace VeyProviderRole

class TKibDiscuzClass : public TKibForumSite {
public:
    explicit TKibDiscuzClass(const TKibDiscuzVariant& variant);

    VEY_SITE_OPERATIONS;

    // The FuLing channels.
    static void FindChannel(const QString& text, QString& id, QString& name);
    [[nodiscard]] static QString GetChannelName(const QString& id);
    [[nodiscard]] static QStringList GetChannelNames();

protected:
    VEY_SITE_CODED_PAGE_STEPS;

private:
    struct TPostForm;
    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    void SetSite();
    [[nodiscard]] TDateTime ParseListDate(const QString& text);
    void SetAjaxHeaders(const QString& referer);
    void SetLoginFormHeaders();
    void SetBlogFormHeaders(const QString& referer, const QString& contentType);
    bool SendPost(const QString& formPage, const QString& target, const TVeyCBAPostInfoRec& post,
                  uint8_t publishState, bool isNew, QString& postId, QString& link,
                  TVeyCBAGetCategoriesItemResultArray& categories);
    bool PostForm(const QString& target, QIODevice& body, QString& answer);
    void ListTag(const QString& tag, const QString& attr, const QString& value, bool& wantText);
    void CategoryTag(const QString& tag, const QString& attr, const QString& value, bool& wantText);
    void EditFormTag(const QString& tag, const QString& attr, const QString& value, bool& wantText);

    const TKibDiscuzVariant& variant_;
    QString secHash_;
    QString siteURL_;
    QString optionValue_;
    bool ajaxHeader_ = false;
};
