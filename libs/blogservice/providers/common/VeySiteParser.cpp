#include "VeySiteParser.h"

bool TVeySiteParser::ParsePage(const QString& url, uint8_t mode) {
    QByteArray bytes;
    if (!HttpGetText(url, bytes))
        return false;
    ParsePageText(RawToText(bytes), mode);
    return true;
}

void TVeySiteParser::ParsePageText(const QString& text, uint8_t mode) {
    parseMode_ = mode;
    parseState_ = 0;
    tag_ = TVeySiteTag{};
    ParseHTMLText(text);
}

void TVeySiteParser::SiteFailure(const QString& message) {
    SetFailure(CodeSiteFailure, QStringLiteral("EJebServerError"), message);
}
