#pragma once

// Blogger (hosts 1 and 10001): the picture upload that its programming
// interface lacks, through the web sign-in and the blog's upload form. Every
// other operation is left to the base (unsupported).

#include "VeyCommonParser.h"

class TVeyBloggerClass : public TVeyCommonParser {
public:
    TVeyBloggerClass();

    void NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                        const TVeyCBANewMediaObjectInfoRec& request,
                        TVeyCBANewMediaObjectResultRec& result) override;

    bool Login(const TVeyCBACustomHostInfoRec& host);
    // The id between "/feeds/" and "/posts/", else the text itself.
    [[nodiscard]] static QString BlogIdOf(const QString& text);

    static constexpr uint8_t Id = 13;
    static constexpr uint8_t CodeNoSignInAddress = 96;
    static constexpr uint8_t CodeNoPictureAddress = 113;

private:
    void SetFormHeaders(const QString& referer, bool form);

    QString service_;
    QString accounts_;
    QString terms_;
    // The last sign-in was restored or taken as done without a redirect,
    // so only the upload tells whether it holds.
    bool unconfirmedLogin_ = false;
};
