#pragma once

// The ChinaCom blog (host 3024): an AJAX sign-in answered with a plain word,
// thread add and edit forms, thread lists sent as script data, the thread
// type (category) page and an image upload handler, all on one host.

#include "KibStockSite.h"

class TJebFormBody;

#include <utility>

class TKibChinaComClass : public TKibStockSite {
public:
    TKibChinaComClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    // The first channel of the table named anywhere in the text: id and
    // name, "0" "其他" when none.
    [[nodiscard]] static std::pair<QString, QString> FindChannel(const QString& text);
    [[nodiscard]] static QStringList GetChannelNames();
    [[nodiscard]] static QString ChannelNameOf(const QString& id);
    [[nodiscard]] TDateTime ParseListDate(const QString& text);

    static constexpr uint8_t Id = 27;

protected:
    VEY_SITE_PAGE_EVENTS;
    VEY_SITE_ADDS_CATEGORIES;

private:
    struct TThreadForm;
    // The thread form's fields after the ones that name the thread.
    [[nodiscard]] static QString ThreadBody(TJebFormBody& body, const TThreadForm& form);
    void ParseThreadList(const QString& page, uint8_t status);
    bool ReadList(const QString& kind, uint8_t status, int32_t wanted, bool withProgress);
    void PrepareForm(TVeyCBAPostInfoRec& post, TVeyCBAGetCategoriesItemResultArray& created,
                     TThreadForm& form);
    bool FindThread(const QString& kind, uint8_t status, const QString& title, QString& postId,
                    QString& link);

    QString blog_;
};
