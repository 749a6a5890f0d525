/*
 * Declares a site parser that answers the shared blog operations for an account served in either
 * of two ways. Beside Login stand PassportLogin, which hands back the site's answer, and Landing,
 * which takes such an answer in. The methods named Old fill the same result records as the shared
 * operations, so both ways end in the same types. Sign-in texts, parse flags and the post being
 * read are fields of the object, shared by its operations from call to call.
 */
#pragma once

// The BaiDu blog (host 3002): the pass-port log-in finds out which space the
// account has. The newer one sets every capability bit and is served by the
// Do operations; the older one keeps them clear and runs its own flows.

#include "VeySiteForm.h"
#include "VeySiteParser.h"

#include <memory>

struct TVeySiteTag;

class TVeyBaiDuBlogClass : public TVeySiteParser {
public:
    TVeyBaiDuBlogClass();
    // Has to be defined where TVeySiteTag is complete: tag_ deletes one, and here the type is only
    // declared.
    ~TVeyBaiDuBlogClass() override;

    VEY_SITE_OPERATIONS;

    [[nodiscard]] static QString ConvertFontTags(const QString& html);
    [[nodiscard]] TDateTime ParseQingDate(const QString& text);
    [[nodiscard]] TDateTime ParseBlogDate(const QString& text);
    [[nodiscard]] static QString LoginErrorText(int32_t error);
    // Gives out the object's own bytes without a length; the pointer is good only while the object
    // lives.
    [[nodiscard]] const uint8_t* Capabilities() const { return capabilities_; }
    // A reference to the field, not a copy, so it shows a new address as soon as the field
    // changes.
    [[nodiscard]] const QString& BlogAddress() const { return blogAddress_; }

    static constexpr uint8_t Id = 3;
    // Failure codes travel as uint8_t, as the parameters of FailWith and FailWithAnswer show, so a
    // new one has to fit in 0 to 255.
    static constexpr uint8_t CodeSiteFailure = 98;
    static constexpr uint8_t CodeSiteText = 99;
    static constexpr uint8_t CodeRefused = 104;
    static constexpr uint8_t CodePictureType = 105;
    static constexpr uint8_t CodeLoginRefused = 109;

protected:
    VEY_SITE_CODED_PAGE_STEPS;

    VEY_SITE_STEPS(, override);

private:
    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    bool PassportLogin(const TVeyCBACustomHostInfoRec& host, QString& answer);
    bool Landing(const TVeyCBACustomHostInfoRec& host, const QString& answer);
    void SetBrowserHeaders();
    void SetQingHeaders();
    [[nodiscard]] static QString ReadBdsToken(const QByteArray& page);
    // Gives two results: the message is returned and the code is written through the reference.
    // Being static, it cannot record the failure itself.
    [[nodiscard]] static QString ErrorMessageOf(const QString& answer, uint8_t& code);
    void FailWithAnswer(uint8_t code, const QString& answer);
    void FailWith(uint8_t code, const QString& errorClass, const QString& message);
    [[nodiscard]] static bool Accepted(bool ok, const QString& answer);
    // Const, so it leaves the object as it was; categories come back through created.
    [[nodiscard]] TVeyFormPairs BuildTagParams(const TVeyCBAPostInfoRec& post,
                                               TVeyCBAGetCategoriesItemResultArray& created) const;
    // The light blog's text form, alike for a new text and an edit.
    // content: the text encoded already (its length is what the site limits).
    [[nodiscard]] QString QingTextForm(const TVeyCBAPostInfoRec& post, const TVeyFormPairs& tags,
                                       const QString& content, int32_t images,
                                       const QString& hidden, const QString& token,
                                       const QString& qbid, const QString& refer, bool typeText);
    // The old blog's form: command 1 makes a post, 2 changes one.
    [[nodiscard]] static TJebFormBody OldBlogForm(const QString& token, const QString& command,
                                                  const QString& blogId, const QString& oldCategory,
                                                  const QString& title, const QString& text,
                                                  const QString& category, const QString& power,
                                                  const QString& key, const QString& code);
    [[nodiscard]] static TVeyCBAGetCategoriesItemResultArray SplitTagsToCategories(
        const QString& tags);
    [[nodiscard]] static QStringList SplitTagsToList(const QString& tags);
    [[nodiscard]] QString OnHost(const QString& role, const QString& address) const;
    bool FormToken(const QString& url, QString& token);
    bool FindQingLink(const QString& url, const QString& title, const QString& idMarker,
                      QString& link, QString& id);
    void RefusedPost(bool ok, const QString& content, const QString& answer, bool qing);

    // Of the old flows only this one is given the host record; the others work from their request
    // and the object's fields.
    void OldGetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                          TVeyCBAGetUsersBlogsResultRec& result);
    void OldGetCategories(TVeyCBAGetCategoriesResultRec& result);
    void OldGetPost(const TVeyCBAGetPostInfoRec& request, TVeyCBAGetPostResultRec& result);
    void OldGetRecentPosts(const TVeyCBAGetRecentPostsInfoRec& request,
                           TVeyCBAGetRecentPostsResultRec& result);
    void OldNewPost(const TVeyCBANewPostInfoRec& request, TVeyCBANewPostResultRec& result);
    void OldEditPost(const TVeyCBAEditPostInfoRec& request, TVeyCBAEditPostResultRec& result);
    bool OldDeletePost(const TVeyCBADeletePostInfoRec& request);
    void OldNewMediaObject(const TVeyCBANewMediaObjectInfoRec& request,
                           TVeyCBANewMediaObjectResultRec& result);

    QString blog_, passport_, upload_, photo_, static_, cookieDomain_, publicSpace_, album_;
    QString userEncoded_;
    QString codeString_;
    QString captchaKey_;
    QString loginAnswer_;
    QString blogAddress_;
    QString blogName_;
    QString lastHref_;
    QString tagsText_;
    TVeyCBAGetUsersBlogsResultRec usersBlogs_;
    TVeyCBAPostInfoRec post_;
    QString foundId_;
    QString foundLink_;
    // Fields, because a parse hands over tags and texts in separate calls; what one page leaves
    // here is still set for the next unless it is cleared.
    bool inList_ = false;
    bool inTitle_ = false;
    bool inBox_ = false;
    bool find_ = false;
    int32_t nameCount_ = 0;
    std::unique_ptr<TVeySiteTag> tag_;
};
