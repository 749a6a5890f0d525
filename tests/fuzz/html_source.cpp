// A page or style sheet saved as a template: the charset detection, the
// page reader and the saver, which writes into a scratch folder.
#include "FuzzInput.h"
#include "JebHTMLCharset.h"
#include "JebHTMLParser.h"
#include "JebSourceParser.h"

#include <QTemporaryDir>

// Runs one input through three independent consumers in turn: the charset detector, the page
// parser with its callbacks, and the saver. The options come from the input's length, so no byte
// is taken off the page. A 7-byte input gives character set 3 (7 % 4) and keeps scripts (7 & 1),
// so odd character sets always go with kept scripts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray page = FuzzBytes(data, size);
    TJebHTMLCharset charset;
    charset.LoadBytes(page);
    charset.SetProbe(QStringLiteral("the"));
    charset.Detect();

    TJebHTMLParser parser;
    parser.SetCharSet(size % 4);
    parser.SetOnTag([](const QString& tag, int32_t, bool& collectRaw, bool& wantText, bool&,
                       int32_t, QString&, const QString&) {
        collectRaw = tag == QLatin1String("div");
        wantText = true;
    });
    parser.SetOnText([](const QString&, const QString&, int32_t, QString&, const QString&) {});
    parser.SetOnRaw([](const QString&) {});
    parser.LoadBytes(page);
    parser.Parse();
    parser.ExtractText({QStringLiteral("a"), QStringLiteral("img")}, true);
    (void)parser.GetOutput();

    // One folder serves the whole process, so files saved for earlier inputs can still be there
    // when a later one is saved.
    static QTemporaryDir scratch;
    TJebSourceParser saver;
    saver.SetKeepScripts((size & 1) != 0);
    saver.SetTarget(scratch.filePath(QStringLiteral("site")),
                    QStringLiteral("http://blog.test/a/p.html"), true);
    (void)saver.ProcessStream(page);
    (void)saver.FixStyleText(QString::fromUtf8(page));
    return 0;
}
