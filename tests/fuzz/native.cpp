// The editor's own document stream as a file import, a paste or a stored
// body brings it: read, inserted into a second document, laid out, written
// as HTML and written and read again, which must succeed.
#include "FuzzInput.h"
#include "JovRVNativeFormat.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cstdlib>

namespace {

bool Load(QTextDocument& document, QByteArray bytes, QString& error) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return JovRVNative::Read(
        document, buffer,
        [](const QTextCharFormat&, const QByteArray& body) { return QImage::fromData(body); },
        error);
}

}  // namespace

// Qt keeps font and glyph caches for the life of the process, which the
// leak check at exit would report.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("tarnwick.*=false"));
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QTextDocument read;
    QString error;
    if (!Load(read, FuzzBytes(data, size), error))
        return 0;
    QTextDocument target;
    QTextCursor(&target).insertFragment(QTextDocumentFragment(&read));
    target.setTextWidth(600);
    (void)target.size();
    (void)target.toHtml();
    JovRVNative::TWriteOptions options;
    options.PictureBodies = true;
    QTextDocument again;
    if (!Load(again, JovRVNative::ToBytes(read, options), error))
        std::abort();  // what we wrote we must read
    return 0;
}
