// A page fetched by Dunmere's page tools: decoded by its declaration, its
// title, a link or meta attribute, and its ping addresses looked up.
#include "DunmereParser.h"
#include "DunmereTasks.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString page = DecodeHTMLPage(FuzzBytes(data, size));
    (void)FindHTMLTitle(page);
    (void)FindTagAttribute(page, {QString(), QStringLiteral("link"), QStringLiteral("title"),
                                  QStringLiteral("rsd"), QStringLiteral("href")});
    (void)FindTagAttribute(page, {QString(), QStringLiteral("meta"), QStringLiteral("name"),
                                  QStringLiteral("generator"), QStringLiteral("content")});
    (void)FindTagAttribute(page, {QString(), QStringLiteral("a"), QStringLiteral("rel"),
                                  QStringLiteral("trackback"), QStringLiteral("href")});
    (void)TDunmereHTMLParser::TrackBackMarkerURL(page);
    return 0;
}
