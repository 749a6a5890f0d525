// A home timeline of 200 statuses read into the status records, in the JSON
// form (NetEase 163's) and the XML form (Twitter's with its entities), against
// Python reading every field of the same bytes (json, xml.etree). Ours and
// Python's rounds alternate; each figure is the best of its rounds.

#include "BenchPeer.h"
#include "KibMicroBlogCommonApi.h"
#include "KibMicroBlogSettings.h"
#include "TestPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// Ids run from 200 down to 1, so a complete read reports 200 statuses and a last id of 1.
constexpr int kStatuses = 200;
// Five turns of five rounds give 25 readings of ours. Python is started once per turn and told to
// do the same five rounds.
constexpr int kTurns = 5;
constexpr int kRounds = 5;

// Takes one whole answer through the client's own steps: begin the operation, check the response,
// then append the statuses in the form the service uses. The format follows from the service type
// alone.
class TReader : public TKibMicroBlogCommonApi {
public:
    explicit TReader(int32_t service) { SetServiceType(service); }
    qsizetype Read(const QByteArray& answer) {
        BeginOperation(kKibMBOpGetPublicStatus);
        // The roots read below take no argument, so they depend on this check having taken in the
        // answer first. A failure gives -1, which can't be mistaken for an empty timeline of 0.
        if (!CheckResponse(answer))
            return -1;
        TJebMBMicroBlogStatusArray statuses;
        const bool read = ServiceType() == kKibMBTwitter
                              ? AppendXmlStatuses({}, XmlRoot(), statuses)
                              : AppendJsonStatuses({}, JsonRoot(), statuses);
        // Kept for the printed line, where it can be compared with the last id Python found.
        last_ = statuses.isEmpty() ? QString() : statuses.last().Id;
        return read ? statuses.size() : -1;
    }
    QString last_;
};

// The parts depend on the number: every third status opens with a mention, every fourth has a
// hashtag and every fifth a link. Number 60 has all three. MakeXml relies on the mention being at
// the very start and the link at the very end.
QByteArray Text(int i) {
    const QByteArray n = QByteArray::number(i);
    QByteArray text = i % 3 == 0 ? "@friend" + n + ": " : QByteArray();
    text += "Status " + n +
            " about the harbour at dawn \xe6\xb8\xaf\xe5\x8f\xa3 & the boats, the gulls "
            "over the water";
    if (i % 4 == 0)
        text += " #sea" + n;
    if (i % 5 == 0)
        text += " http://t.co/x" + n;
    return text;
}

// Each status a second apart.
QByteArray CreatedAt(int i, const char* zone) {
    // Number 200 becomes 10:03:20, since 200 / 60 is 3 and 200 % 60 is 20. The highest number is
    // the latest time and is written first, so the list runs from newest to oldest.
    return QByteArray("Tue Apr 07 ") + QByteArray::number(10 + i / 3600).rightJustified(2, '0') +
           ':' + QByteArray::number(i / 60 % 60).rightJustified(2, '0') + ':' +
           QByteArray::number(i % 60).rightJustified(2, '0') + ' ' + zone + " 2009";
}

// The ampersand has to be replaced first; done last, it would turn the lt entity just written into
// an escaped ampersand followed by lt.
QByteArray Escaped(const QByteArray& text) {
    QByteArray out = text;
    return out.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
}

// Adds the surrounding quotes as well. Backslashes are doubled first, or those put before quotes
// and slashes would be doubled too. Control characters are not handled; the texts used here have
// none.
QByteArray JsonString(const QByteArray& text) {
    QByteArray out = text;
    return '"' + out.replace("\\", "\\\\").replace("\"", "\\\"").replace("/", "\\/") + '"';
}

QByteArray MakeJson() {
    QByteArray out = "[";
    for (int i = kStatuses; i >= 1; --i) {
        const QByteArray n = QByteArray::number(i);
        // The statuses are shared out among 37 users, so the same user block comes back several
        // times: numbers 37, 74 and 111 all belong to user 0.
        const QByteArray u = QByteArray::number(i % 37);
        // A comma goes before each status but the first one written, which is number kStatuses
        // because the loop counts down.
        if (i != kStatuses)
            out += ',';
        out +=
            "{\"id\":\"" + n +
            "\",\"source\":" + JsonString("<a href=\"http://app.test/\">App</a>") +
            ",\"created_at\":\"" + CreatedAt(i, "+0800") + "\",\"text\":" + JsonString(Text(i)) +
            ",\"truncated\":false,\"cursor_id\":\"" + n +
            "\",\"flag\":\"\",\"favorited\":false,\"in_reply_to_status_id\":null,"
            "\"in_reply_to_user_id\":null,\"in_reply_to_screen_name\":null,\"user\":{\"id\":\"u" +
            u + "\",\"screen_name\":\"user" + u + "\",\"name\":\"User " + u +
            "\",\"location\":\"\\u676d\\u5dde\",\"description\":" +
            JsonString("Writes about boats & the sea.") +
            ",\"profile_image_url\":\"http:\\/\\/img.test\\/u" + u +
            ".png\",\"url\":\"http:\\/\\/user.test\\/" + u +
            "\",\"followers_count\":120,\"friends_count\":80,\"statuses_count\":900}}";
    }
    return out + "]";
}

QByteArray MakeXml() {
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><statuses type=\"array\">";
    for (int i = kStatuses; i >= 1; --i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray u = QByteArray::number(i % 37);
        const QByteArray text = Text(i);
        QByteArray entities;
        // Finds the space before the hash sign, hence tag + 1 for the start. The end is tag + 1
        // plus the four characters of #sea plus the digits: with tag 90 and number 200 the entity
        // spans 91 to 98.
        const qsizetype tag = text.indexOf(" #sea");
        if (tag >= 0)
            entities += "<hashtags><hashtag start=\"" + QByteArray::number(tag + 1) + "\" end=\"" +
                        QByteArray::number(tag + 5 + n.size()) + "\"><text>sea" + n +
                        "</text></hashtag></hashtags>";
        // The same condition as in Text, and the two must change together. The seven characters of
        // @friend plus the digits give the end: 9 for number 60.
        if (i % 3 == 0)
            entities += "<user_mentions><user_mention start=\"0\" end=\"" +
                        QByteArray::number(7 + n.size()) + "\"><screen_name>friend" + n +
                        "</screen_name><name>Friend</name><id>" + n +
                        "</id></user_mention></user_mentions>";
        // The link is the last thing in the text, so its end is simply the text's length.
        // Positions are taken in the raw text, before Escaped makes it longer.
        const qsizetype url = text.indexOf("http://t.co/");
        if (url >= 0)
            entities += "<urls><url start=\"" + QByteArray::number(url) + "\" end=\"" +
                        QByteArray::number(text.size()) + "\"><url>http://t.co/x" + n +
                        "</url><display_url>example.org/" + n +
                        "</display_url><expanded_url>http://example.org/" + n +
                        "</expanded_url></url></urls>";
        out += "<status><created_at>" + CreatedAt(i, "+0000") + "</created_at><id>" + n +
               "</id><text>" + Escaped(text) + "</text><source>" +
               Escaped("<a href=\"http://app.test/\" rel=\"nofollow\">App</a>") +
               "</source><truncated>false</truncated><favorited>false</favorited>"
               "<in_reply_to_status_id></in_reply_to_status_id><in_reply_to_user_id>"
               "</in_reply_to_user_id><in_reply_to_screen_name></in_reply_to_screen_name>"
               "<user><id>" +
               u + "</id><screen_name>user" + u + "</screen_name><name>User " + u +
               "</name><location>\xe6\x9d\xad\xe5\xb7\x9e</location><description>Writes about "
               "boats &amp; the sea.</description><profile_image_url>http://img.test/u" +
               u + ".png</profile_image_url><url>http%3A%2F%2Fuser.test%2F" + u +
               "</url><protected>false</protected><followers_count>120</followers_count>"
               "<friends_count>80</friends_count><statuses_count>900</statuses_count></user>"
               "<entities>" +
               entities + "</entities></status>";
    }
    return out + "</statuses>";
}

// Negative seconds mean that Python has given no result. The other two are kept as text because
// they are only printed.
struct TPeer {
    double seconds = -1;
    QString statuses, last;
};

// The script's answer is read as three parts: seconds, number of statuses and last id. An empty
// list leaves the peer at its default of -1 seconds.
TPeer Python(const QString& file, const char* form) {
    const QStringList parts = RunPythonPeer(
        QStringLiteral("/bench/timelines/timeline_peer.py"),
        {file, QString::fromLatin1(form), QString::number(kRounds)}, 10 * 60 * 1000, "python");
    TPeer peer;
    if (parts.isEmpty())
        return peer;
    peer.seconds = parts.value(0).toDouble();
    peer.statuses = parts.value(1);
    peer.last = parts.value(2);
    return peer;
}

double Ours(TReader& reader, const QByteArray& answer, qsizetype& read) {
    // Larger than any real round, so the first one replaces it.
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        // Overwritten each round, so the caller sees the count of the last round, not of the
        // fastest.
        read = reader.Read(answer);
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void Run(const char* what, const char* form, int32_t service, const QByteArray& answer,
         const QString& file) {
    // One reader serves all turns, so each reading starts with whatever state the previous one
    // left in it.
    auto reader = MakeInterfaced<TReader>(service);
    double ours = 1e9;
    TPeer python;
    qsizetype read = 0;
    for (int turn = 0; turn < kTurns; ++turn) {
        ours = std::min(ours, Ours(*reader, answer, read));
        const TPeer peer = Python(file, form);
        // The first run that worked is taken as it is, later ones only if faster. The whole record
        // is replaced, so the count and id printed belong to the time printed, and a failed run
        // doesn't wipe out an earlier good one.
        if (peer.seconds >= 0 && (python.seconds < 0 || peer.seconds < python.seconds))
            python = peer;
    }
    std::printf("%s, %d statuses, %.0f KB: ours %.3f ms (%lld read, last %s)", what, kStatuses,
                answer.size() / 1024.0, ours * 1000, static_cast<long long>(read),
                reader->last_.toUtf8().constData());
    if (python.seconds < 0) {
        std::printf("; python did not run\n");
        return;
    }
    // The factor is Python's time over ours: 30 ms against 3 ms prints as 10.00, and a value below
    // 1 means Python was faster.
    std::printf("; python %.3f ms (%s read, last %s): %.2f times faster\n", python.seconds * 1000,
                python.statuses.toUtf8().constData(), python.last.toUtf8().constData(),
                python.seconds / ours);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Has to outlive both runs, because Python reads the answers from files in this folder.
    QTemporaryDir dir;
    const QByteArray json = MakeJson();
    Run("home timeline JSON (163)", "json", kKibMB163, json,
        WriteBenchFile(dir, "home.json", json));
    const QByteArray xml = MakeXml();
    Run("home timeline XML (Twitter)", "xml", kKibMBTwitter, xml,
        WriteBenchFile(dir, "home.xml", xml));
    // The figures are only printed; no ratio makes the program fail.
    return 0;
}
