#pragma once

// The emoticon tables of five services: code as written in a status, and
// the picture URL on the service's picture host (Sohu's sprite rows hold a
// "background-position:" value instead). The built-in tables hold sample
// rows only. Lookups take a table, scan from the first row and stop at the
// first match, so row order decides between duplicate codes. A table is
// never changed once built: any thread may read it.

#include <QList>
#include <QString>
#include <memory>

struct TKibMicroBlogMoodInfoRec {
    QString Code;
    QString Picture;
};
using TKibSinaMicroBlogMoodInfoRec = TKibMicroBlogMoodInfoRec;
using TKibQQMicroBlogMoodInfoRec = TKibMicroBlogMoodInfoRec;
using TKib163MicroBlogMoodInfoRec = TKibMicroBlogMoodInfoRec;
using TKibSOHUMicroBlogMoodInfoRec = TKibMicroBlogMoodInfoRec;
using TKibAIDIGUMicroBlogMoodInfoRec = TKibMicroBlogMoodInfoRec;
using TKibMoodTable = QList<TKibMicroBlogMoodInfoRec>;
using TKibMoodTablePtr = std::shared_ptr<const TKibMoodTable>;

// Built for the service's picture hosts as they are set at the call.
[[nodiscard]] TKibMoodTablePtr SinaMoodTable();
[[nodiscard]] TKibMoodTablePtr QQMoodTable();
[[nodiscard]] TKibMoodTablePtr NetEaseMoodTable();
[[nodiscard]] TKibMoodTablePtr SohuMoodTable();
[[nodiscard]] TKibMoodTablePtr MinicloudMoodTable();

// Rows of "code<TAB>path<TAB>host number"; a path joins the numbered picture
// host (1 when none is given), a sprite position stays as it is; "#" lines
// are comments.
[[nodiscard]] TKibMoodTable ParseMoodTable(const QString& text, int32_t serviceType);

// The first row whose code equals the code exactly; nil when none does.
[[nodiscard]] const TKibMicroBlogMoodInfoRec* FindMood(const TKibMoodTable& table,
                                                       const QString& code);
// QQ's form: the first row whose code begins the text ("/" and a name).
[[nodiscard]] const TKibMicroBlogMoodInfoRec* FindMoodPrefix(const TKibMoodTable& table,
                                                             const QString& text);
[[nodiscard]] bool IsSpriteMood(const TKibMicroBlogMoodInfoRec& row);
