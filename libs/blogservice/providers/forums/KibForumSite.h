#pragma once

// What the providers of the forum and site engines share: pages read in the
// site's own encoding, a refusal that ends the flow it stops, and progress
// that always shows its start and its end.

#include "VeySiteParser.h"

class TKibForumSite : public TVeySiteParser {
public:
    static constexpr uint8_t CodeServerAnswer = 98;
    static constexpr uint8_t EncodingUTF8 = 3;
    static constexpr uint8_t EncodingGBK = 4;

    [[nodiscard]] uint8_t PageEncoding() const { return pageEncoding_; }

protected:
    [[nodiscard]] QString DecodePage(const QByteArray& bytes) const;
    // The site's answer as the failure; false, for the flow to end with.
    bool Fail(const QString& message);
    void ReportProgress(int32_t percent);

    uint8_t pageEncoding_ = EncodingUTF8;
    TVeyCBAGetRecentPostsResultRec recent_;
};
