/*
 * Builds the emoticon tables from tab-separated resources and looks codes up in them. Each table
 * function keeps one static cache, which parses its resource at the first call and again when the
 * picture hosts differ from those it was built with. Callers share ownership of the table they
 * get, so one in use survives a rebuild.
 */
#include "KibMicroBlogMoods.h"

#include "KibMicroBlogCommonApiIntf.h"
#include "KibMicroBlogSettings.h"

#include <QFile>
#include <mutex>

namespace {

const QString SpritePrefix = QStringLiteral("background-position:");

// One table per service, rebuilt only when its picture hosts change.
class TMoodCache {
public:
    TMoodCache(const char* resource, int32_t serviceType)
        : resource_(QString::fromLatin1(resource)), serviceType_(serviceType) {}

    TKibMoodTablePtr Get() {
        QStringList hosts;
        // Compared as finished URLs, and gathered before the lock is taken, so the lock covers
        // just the table and the hosts that belong to it.
        for (const TKibMicroBlogHostRec& host : MicroBlogServiceSettings(serviceType_).PictureHosts)
            hosts << MicroBlogHostURL(host, QString());
        const std::lock_guard guard(lock_);
        if (!table_ || hosts != hosts_) {
            QFile file(resource_);
            // A resource that does not open reads as empty text and gives an empty table, which is
            // kept like any other until the hosts change.
            const QString text =
                file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
            table_ = std::make_shared<const TKibMoodTable>(ParseMoodTable(text, serviceType_));
            hosts_ = hosts;
        }
        return table_;
    }

private:
    const QString resource_;
    const int32_t serviceType_;
    std::mutex lock_;
    QStringList hosts_;
    TKibMoodTablePtr table_;
};

}  // namespace

TKibMoodTable ParseMoodTable(const QString& text, int32_t serviceType) {
    const QList<TKibMicroBlogHostRec> hosts = MicroBlogServiceSettings(serviceType).PictureHosts;
    TKibMoodTable table;
    for (const QString& line : text.split(u'\n')) {
        const QString row = line.trimmed();
        if (row.isEmpty() || row.startsWith(u'#'))
            continue;
        const QStringList fields = row.split(u'\t');
        // Trimming has taken a trailing tab away, so a code without a path has one field and is
        // dropped here.
        if (fields.size() < 2)
            continue;
        TKibMicroBlogMoodInfoRec mood{fields[0], fields[1]};
        if (!IsSpriteMood(mood)) {
            // Host numbers count from 1: "2" picks hosts[1]. Text that is no number reads as 0
            // and, like a number past the list, gives an empty host record.
            const int number = fields.size() > 2 ? fields[2].toInt() : 1;
            const TKibMicroBlogHostRec host =
                number >= 1 && number <= hosts.size() ? hosts[number - 1] : TKibMicroBlogHostRec{};
            mood.Picture = MicroBlogHostURL(host, mood.Picture);
        }
        table.append(mood);
    }
    return table;
}

#define KIB_MOOD_TABLE(Name, Resource, Service)     \
    TKibMoodTablePtr Name() {                       \
        static TMoodCache cache(Resource, Service); \
        return cache.Get();                         \
    }

KIB_MOOD_TABLE(SinaMoodTable, ":/quisset/moods/sina.tsv", kKibMBSina)
KIB_MOOD_TABLE(QQMoodTable, ":/quisset/moods/qq.tsv", kKibMBQQ)
KIB_MOOD_TABLE(NetEaseMoodTable, ":/quisset/moods/netease.tsv", kKibMB163)
KIB_MOOD_TABLE(SohuMoodTable, ":/quisset/moods/sohu.tsv", kKibMBSohu)
KIB_MOOD_TABLE(MinicloudMoodTable, ":/quisset/moods/minicloud.tsv", kKibMBMinicloud)

#undef KIB_MOOD_TABLE

const TKibMicroBlogMoodInfoRec* FindMood(const TKibMoodTable& table, const QString& code) {
    for (const TKibMicroBlogMoodInfoRec& row : table)
        if (row.Code == code)
            return &row;
    return nullptr;
}

const TKibMicroBlogMoodInfoRec* FindMoodPrefix(const TKibMoodTable& table, const QString& text) {
    for (const TKibMicroBlogMoodInfoRec& row : table)
        if (!row.Code.isEmpty() && text.startsWith(row.Code))
            return &row;
    return nullptr;
}

bool IsSpriteMood(const TKibMicroBlogMoodInfoRec& row) {
    return row.Picture.startsWith(SpritePrefix);
}
