#pragma once

// The note editor's text rules: the prefilled text of a reply or a retweet
// from the source service's templates, and how long a text is for a service.

#include "JovNoteRecords.h"
#include "KibDataType.h"

#include <QString>
#include <cstdint>

// A prefilled text and the caret's place in it.
struct TKibComposedTextRec {
    QString Text;
    int Position = 0;
};

// The retweet rule's default content: 0 none, 1 the template, 2 the template
// only for a retweet of a retweet.
[[nodiscard]] int KibDefaultRetweetContent(uint8_t retweetFlags);
[[nodiscard]] bool KibSupportsRetweetApi(const TVeyMicroBlogServerInfoRec& service);
[[nodiscard]] bool KibSupportsCommentOnRetweet(const TVeyMicroBlogServerInfoRec& service);

[[nodiscard]] TKibComposedTextRec KibBuildReplyText(const TJovNoteInfoRec& note,
                                                    const TVeyMicroBlogServerInfoRec& service);
[[nodiscard]] TKibComposedTextRec KibBuildRetweetText(const TJovNoteInfoRec& note,
                                                      const TVeyMicroBlogServerInfoRec& service);

// "Characters: %d " with "[Text to Image]" beyond 140.
[[nodiscard]] QString KibCharacterCountText(const QString& text);

// The text's length as the service counts it: type 0 bytes in the system
// code page, 1 UTF-16 units. Raises "Unsupported length count method." for
// other types.
[[nodiscard]] int KibServiceTextLength(const QString& text, uint8_t lengthCountType);
// The text when it fits the limit (0: none), else its longest beginning with
// "..." that does; a character is never split.
[[nodiscard]] QString KibTextWithinLimit(const QString& text, int limit, uint8_t lengthCountType);
