#pragma once

// SouFun's blog (host 8008): pages and forms whose Chinese text travels as
// "%uXXXX" sequences, a code on every new post, answers in the system code
// page.

#include "VeySiteParser.h"

class TKibSouFunClass : public TVeySiteParser {
public:
    TKibSouFunClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    // Every character above 254 as "%u" and four upper-case hex digits.
    [[nodiscard]] static QString EscapeUnicode(const QString& text);
    [[nodiscard]] static QString EncodeFormValue(const QString& text);
    [[nodiscard]] TDateTime ParseListDate(const QString& text);

    static constexpr uint8_t Id = 24;
    static constexpr int64_t PictureLimit = 819200;

protected:
    VEY_SITE_CODED_PAGE_STEPS;

private:
    struct TArticleForm;
    bool AskVerifyCode(QString& code);
    [[nodiscard]] static bool IsVerifyCodeWrong(const QString& answer);
    bool PostBody(const QString& url, const QString& body, QString& answer);
    bool ReadList(const QString& path, uint8_t mode);
    bool Prepare(const TVeyCBACustomHostInfoRec& host, const QString& blogId,
                 TVeyCBAPostInfoRec& post, uint8_t state, TDateTime& date,
                 TVeyCBAGetCategoriesItemResultArray& created, TArticleForm& form);
    [[nodiscard]] QString FormBody(const TArticleForm& form);
    [[nodiscard]] QString DetailLink(const QString& postId) const;
    [[nodiscard]] static QString ResultText(const QString& answer);
    void ListTag(const QString& attrName, const QString& attrValue, bool& wantText);
    void EditTag(const QString& attrName, const QString& attrValue, bool& wantText);

    QString blog_, upload_, icon_;
    QString optionValue_;
    bool categoryChosen_ = false;
};
