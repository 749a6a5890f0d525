// A text or HTML file as the article import reads it: the first byte picks
// the rich-text editor's import (plain text or HTML, inserted, laid out and
// written back) or the HTML editor's (the content converter's file forms);
// the rest is the file.
#include "CodePage.h"
#include "FuzzInput.h"
#include "Interfaces.h"
#include "JebHTMLAnalysis.h"
#include "JovRVEditor.h"
#include "JovRVNativeFormat.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextDocument>

#include <memory>

// Qt keeps font and glyph caches for the life of the process, which the
// leak check at exit would report.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

QTemporaryDir* folder = nullptr;

QString WriteInput(const QByteArray& bytes, bool html) {
    const QString path =
        folder->filePath(html ? QStringLiteral("in.html") : QStringLiteral("in.txt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

void RichTextImport(const QString& path, bool html) {
    auto editor = MakeInterfaced<TJovRVEditor>();
    editor->Initialize({});
    if (!editor->ImportFile(path, html ? 4 : 2, true))
        return;
    QTextDocument& document = *editor->Document();
    document.setTextWidth(600);
    (void)document.size();
    (void)document.toHtml();
    (void)JovRVNative::ToBytes(document);
}

// The HTML editor's import decodes the same way before it converts.
void HtmlEditorImport(const QString& path, const QByteArray& bytes, bool html) {
    const std::optional<QString> marked = DecodeByByteOrderMark(bytes);
    const QString text = marked ? *marked : DecodeFromCodePage(bytes);
    TJebHTMLAnalysis converter;
    QString out;
    QString plainText;
    if (html)
        converter.LoadHTMLFile(path, text, out, plainText);
    else
        converter.PlainTextToHTML(text, out, plainText);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("tarnwick.*=false"));
    static QApplication app(*argc, *argv);
    static QTemporaryDir scratch;
    folder = &scratch;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t pick = data[0];
    const QByteArray bytes = FuzzBytes(data + 1, size - 1);
    const bool html = (pick & 1) != 0;
    const QString path = WriteInput(bytes, html);
    if ((pick & 2) != 0)
        HtmlEditorImport(path, bytes, html);
    else
        RichTextImport(path, html);
    return 0;
}
