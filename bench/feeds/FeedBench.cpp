// Feed reading against python3-feedparser (Debian's feedparser 6, the
// common reader of RSS and Atom feeds): a 5 MB RSS 2.0 feed of 5,000 items
// with HTML descriptions through TJebRSSParser into the RSS client's result
// record, and a 5 MB Atom feed through TJebAtompubXML into post records. Both
// sides get the same bytes; each figure is the best of several rounds.

#include "BenchPeer.h"
#include "JebAtompubApi.h"
#include "JebRSSApi.h"
#include "JebRSSParser.h"
#include "TestPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kRounds = 5;
constexpr qsizetype kTarget = 5 * 1024 * 1024;

// The markup is escaped once, as feeds carry HTML, so an XML parser hands on real tags and a bare
// ampersand. The two escaped bytes are one accented letter in UTF-8, which makes both sides decode
// text beyond ASCII.
QByteArray Description(int i) {
    return "&lt;p&gt;Item " + QByteArray::number(i) +
           " has &lt;b&gt;bold&lt;/b&gt; text, a &lt;a href=\"http://example.org/" +
           QByteArray::number(i) +
           "\"&gt;link&lt;/a&gt; and caf\xc3\xa9 &amp; more words "
           "to read, written the way a blog writes its comment feed.&lt;/p&gt;";
}

QByteArray MakeRSS() {
    QByteArray out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel>"
        "<title>Bench</title><link>http://example.org/</link>"
        "<description>Feed</description>"
        "<pubDate>Tue, 10 Jun 2003 04:00:00 GMT</pubDate>\n";
    const int items = 5000;
    QByteArray padding;
    for (int i = 0; i < items; ++i) {
        out += "<item><title>Comment " + QByteArray::number(i) +
               " on A &amp; B</title><link>http://example.org/p/" + QByteArray::number(i) +
               "#c</link><author>ann@example.org</author><pubDate>Tue, 10 Jun 2003 04:00:00 "
               "GMT</pubDate><guid>http://example.org/?c=" +
               QByteArray::number(i) + "</guid><category>news</category><description>" +
               Description(i);
        // Fill each description so that the 5,000 items reach 5 MB.
        if (padding.isEmpty()) {
            // Only the first item is measured. 5,242,880 / 5,000 allows 1,048 bytes an item, the
            // 200 roughly discounts the channel's head, and the 40 leaves room for the closing
            // tags. The padding is non-empty from then on, so later items reuse it as it is.
            const qsizetype per = kTarget / items - (out.size() - 200) / (i + 1);
            while (padding.size() < per - 40)
                padding += " &lt;i&gt;more&lt;/i&gt; text";
        }
        out += padding + "</description></item>\n";
    }
    return out + "</channel></rss>";
}

QByteArray MakeAtom() {
    QByteArray out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Bench</title>"
        "<link rel=\"alternate\" href=\"http://example.org/\"/>\n";
    // The size ends this loop, not a count, so the number of entries follows from their length and
    // the last one may run past the target.
    for (int i = 0; out.size() < kTarget; ++i)
        out += "<entry><id>urn:bench:" + QByteArray::number(i) + "</id><title type=\"text\">Post " +
               QByteArray::number(i) +
               " &amp; more</title><published>2009-03-04T10:00:00Z</published>"
               "<updated>2009-03-04T10:00:00+01:00</updated><author><name>Ann</name></author>"
               "<category term=\"a\"/><category term=\"b\"/><content type=\"html\">" +
               Description(i) + Description(i + 1) +
               "</content><link rel=\"edit\" href=\"http://example.org/e/" + QByteArray::number(i) +
               "\"/><link rel=\"alternate\" href=\"http://example.org/p/" + QByteArray::number(i) +
               "\"/></entry>\n";
    return out + "</feed>";
}

// Keeps the shortest round, since other load on the machine can only lengthen one. The work runs
// kRounds times, so whatever it writes to captured variables is the last round's result when this
// returns.
template <class F>
double Best(F&& work) {
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// seconds, entries and the last title feedparser read; seconds < 0 when it could not run.
struct TPeer {
    double seconds = -1;
    QString entries, lastTitle;
};

// Has the script parse the same file with the same number of rounds. Its reply is the seconds, the
// entry count and then the title, whose words are joined again from the third part on. An empty
// reply keeps seconds at -1, which Report takes as no run; a short one gives empty strings,
// because value() tolerates a missing index.
TPeer Feedparser(const QString& file) {
    const QStringList parts =
        RunPythonPeer(QStringLiteral("/bench/feeds/feedparser_parse.py"),
                      {file, QString::number(kRounds)}, 30 * 60 * 1000, "feedparser");
    TPeer peer;
    if (parts.isEmpty())
        return peer;
    peer.seconds = parts.value(0).toDouble();
    peer.entries = parts.value(1);
    peer.lastTitle = parts.mid(2).join(u' ');
    return peer;
}

// The closing ratio is the peer's time over ours: 250 ms against 50 ms prints 5.0 times, and a
// figure below 1 means feedparser was faster. Counts and last titles of both sides are printed so
// that a reader can see whether they read the same feed.
void Report(const char* what, qsizetype bytes, double ours, int entries, const QString& lastTitle,
            const TPeer& peer) {
    std::printf("%s, %.1f MB: ours %.1f ms (%d entries, last \"%s\")", what, bytes / 1048576.0,
                ours * 1000, entries, lastTitle.toUtf8().constData());
    if (peer.seconds < 0) {
        std::printf("; feedparser did not run\n");
        return;
    }
    std::printf("; feedparser %.1f ms (%s entries, last \"%s\"): %.1f times\n", peer.seconds * 1000,
                peer.entries.toUtf8().constData(), peer.lastTitle.toUtf8().constData(),
                peer.seconds / ours);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Removes the feed files when it goes out of scope, so it has to outlive both feedparser runs.
    QTemporaryDir dir;

    const QByteArray rss = MakeRSS();
    const QString rssFile = WriteBenchFile(dir, "feed.rss", rss);
    TJebRSSCommentsResultRec rssResult;
    const double rssOurs = Best([&] {
        // The client decodes the reply into text first, as ReadFeed does.
        TJebRSSParser parser;
        parser.LoadFromString(TVeyGeneral::DecodeText(rss, 0));
        // Starting from an empty record keeps the reported count to one round's items. The record
        // lives outside the lambda because Report needs it afterwards.
        rssResult = TJebRSSCommentsResultRec();
        TJebRSSApi::ReadDocument(parser, rssResult);
    });
    // Feedparser runs while the arguments are evaluated, so the line appears only after the peer
    // has finished. last() must not be called on an empty list, hence the check for an empty
    // result.
    Report("RSS 2.0", rss.size(), rssOurs, int(rssResult.Items.size()),
           rssResult.Items.isEmpty() ? QString() : rssResult.Items.last().Title,
           Feedparser(rssFile));

    const QByteArray atom = MakeAtom();
    const QString atomFile = WriteBenchFile(dir, "feed.atom", atom);
    TVeyAtomPostInfoArray posts;
    const double atomOurs = Best([&] {
        TJebAtompubXML xml;
        xml.LoadFromString(TVeyGeneral::DecodeText(atom, 0));
        posts.clear();
        for (const auto& entry : xml.GetFeed()->GetEntries()) {
            // A new record for each entry, so a field that one entry lacks cannot keep the value
            // of the entry before.
            TVeyAtomPostInfoRec post;
            TJebAtompubApi::ReadPost(*entry, true, post);
            posts << post;
        }
    });
    Report("Atom", atom.size(), atomOurs, int(posts.size()),
           posts.isEmpty() ? QString() : posts.last().Title, Feedparser(atomFile));
    return 0;
}
