#pragma once

// The Sina blog (host 3001): the single sign-on log-in, then the owner's
// pages for every operation. All public operations are its own, so the
// capability bytes stay 0.

#include "VeySiteParser.h"

#include <memory>

struct TVeySiteTag;

class TVeySinaBlogClass : public TVeySiteParser {
public:
    TVeySinaBlogClass();
    ~TVeySinaBlogClass() override;

    VEY_SITE_OPERATIONS;

    struct TPostErrorCodeRec {
        const char* Code;
        QString Message;
    };
    struct TChannelRec {
        const char* Id;
        QString Name;
    };
    [[nodiscard]] static const QList<TPostErrorCodeRec>& PostErrorCodes();
    [[nodiscard]] static const QList<TChannelRec>& Channels();
    static void FindChannel(const QString& tags, QString& id, QString& name);
    [[nodiscard]] static QStringList ChannelNames();

    // "HH%3Ann%3Ass" of the time a post goes out with; the date is moved to
    // today (or now) on the way.
    QString TodayTimeText(TDateTime& date);
    QString PageTimeText(const QString& pageDate, const QString& pageTime, TDateTime& date);
    [[nodiscard]] static QString DateText(TDateTime date);
    [[nodiscard]] TDateTime ParseSinaDate(const QString& text);

    static constexpr uint8_t Id = 1;
    static constexpr uint8_t CodeUnexpected = 96;
    static constexpr uint8_t CodeCategoryFailed = 98;
    static constexpr uint8_t CodeRefused = 104;
    static constexpr uint8_t CodeLoginRefused = 109;
    static constexpr uint8_t CodePictureType = 145;

protected:
    VEY_SITE_CODED_PAGE_STEPS;

private:
    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    bool PostLogin(const QString& body, QString& answer);
    bool CheckPostAnswer(const QString& text);
    bool PageGet(const QString& url, QByteArray& bytes);
    [[nodiscard]] static QString ReadUid(const QByteArray& page);
    bool EnsureUid();
    void SetListHeaders();
    void FailWith(uint8_t code, const QString& message);
    void ReadTag(const QString& tag, const QString& attr, const QString& value, bool& wantText,
                 bool& wantRaw);

    QString login_, loginSecure_, blog_, control_, category_, upload_, picture_, numbered_;
    QByteArray homePage_;
    QString blogName_;
    QString blogHomeURL_;
    QString datePart_;
    int32_t totalCount_ = 0;
    int32_t listCount_ = 0;
    uint8_t listKind_ = 0;
    QString vtoken_;
    bool nextIsVtoken_ = false;
    bool selectedSeen_ = false;
    std::unique_ptr<TVeySiteTag> tag_;
};
