// An RTF file as Open, Paste and the import read it: read into a document,
// laid out, written as HTML and as the editor's own stream.
#include "FuzzInput.h"
#include "JovRVNativeFormat.h"
#include "JovRVRtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTextDocument>

#include <cstdlib>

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
    QTextDocument document;
    QStringList leftOut;
    if (!JovRVRtf::Read(FuzzBytes(data, size), document, {}, &leftOut))
        return 0;
    document.setTextWidth(600);
    (void)document.size();
    (void)document.toHtml();
    (void)JovRVNative::ToBytes(document);
    return 0;
}
