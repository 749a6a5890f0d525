/*
 * Turns the editor's content into a file of the asked kind, or into a single picture. ExportToFile
 * picks the path: kinds 1, 4, 5 and 6 first build a separate document through Part, while the text
 * kinds read the editor's document and reflow it with PlainText. Bytes built here go out through
 * WriteBytes, which reports failure as false; the HTML kinds leave the writing to JovRVHtmlExport,
 * which throws instead.
 */
#include "JovRVFileExport.h"

#include "CodePage.h"
#include "Exception.h"
#include "JovRVEditControl.h"
#include "JovRVEditor.h"
#include "JovRVHtmlExport.h"
#include "JovRVItems.h"
#include "JovRVNativeFormat.h"
#include "JovRVRender.h"
#include "JovRVRtfWriter.h"
#include "RichTextLog.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace JovRVFileExport {

namespace {

// QSaveFile collects the data apart from the target and replaces it on commit, so an existing file
// survives a failed write. The || chain keeps the order: commit runs only after all bytes were
// accepted.
bool WriteBytes(const QString& fileName, const QByteArray& bytes) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcRichText) << "Cannot write" << fileName << file.errorString();
        return false;
    }
    return true;
}

// The selection, or the whole document, as a document of its own that
// keeps its pictures.
std::unique_ptr<QTextDocument> Part(TJovRVEditor& editor, bool selectionOnly) {
    QTextDocument& document = *editor.Document();
    const QTextCursor selection = editor.Control()->textCursor();
    if (!selectionOnly || !selection.hasSelection())
        return JovRVRender::PaintableCopy(document);
    auto part = std::make_unique<QTextDocument>();
    // Text without font properties of its own falls back to the document's default font, so the
    // part takes that font over.
    part->setDefaultFont(document.defaultFont());
    QTextCursor(part.get()).insertFragment(selection.selection());
    JovRVNative::CopyImages(*part, document, *part);
    return part;
}

QString PlainText(const QTextDocument& document) {
    QString text = document.toPlainText();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // Embedded objects stand in the text as one such character each; left in, they would count
    // towards the 80 columns. The line ends become CRLF last, because WrapLines splits at a bare
    // newline and would count the extra character.
    text.remove(QChar::ObjectReplacementCharacter);
    return WrapLines(text, 80).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// Has no false result: a failed page write leaves as an exception. For "report.html" the pictures
// go to "report_files" beside it.
bool ExportHtml(TJovRVEditor& editor, const QTextDocument& part, const QString& fileName,
                bool styleSheet, const QString& title) {
    const QFileInfo info(fileName);
    const QString folder =
        info.absoluteDir().filePath(QStringLiteral("%1_files").arg(info.completeBaseName()));
    JovRVHtmlExport::TExport job;
    job.PictureFiles = true;
    job.StyleSheet = styleSheet;
    job.Title = title;
    job.PictureFolder = folder;
    if (styleSheet)
        job.StyleSheetFile = QDir(folder).filePath(QStringLiteral("style.css"));
    // A borrowed pointer, so part has to live until WriteFile returns.
    job.Source = &part;
    JovRVHtmlExport::WriteFile(editor, fileName, job);
    return true;
}

}  // namespace

QString WrapLines(const QString& text, int width) {
    QStringList out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        while (line.size() > width) {
            // Width 5 and "hello world": the search starts at index 5, finds the blank there,
            // keeps "hello" and drops the blank, leaving "world". "abcdefgh" has no blank, so it
            // splits into "abcde" and "fgh". A blank at index 0 counts as none, as cutting there
            // would give an empty line. Width must be at least 1, or the line would not get
            // shorter.
            qsizetype cut = line.lastIndexOf(QLatin1Char(' '), width);
            if (cut <= 0)
                cut = width;
            out.append(line.left(cut));
            line = line.mid(line.at(cut) == QLatin1Char(' ') ? cut + 1 : cut);
        }
        out.append(line);
    }
    return out.join(QLatin1Char('\n'));
}

QString FreeFileName(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const QFileInfo info(name);
    // With "TweetImage.emf" taken, the next tries are "TweetImage1.emf", then "TweetImage2.emf".
    for (int number = 1;; ++number) {
        const QString candidate =
            QStringLiteral("%1%2.%3").arg(info.completeBaseName()).arg(number).arg(info.suffix());
        if (!QFileInfo::exists(dir.filePath(candidate)))
            return dir.filePath(candidate);
    }
}

void SaveContentToImage(TJovRVEditor& editor, const QString& fileName, int32_t width,
                        uint8_t& result, bool otherOutput) {
    // Set before anything can fail, so the throw and the early return for a width of 20 or less
    // both leave 2 behind.
    result = 2;
    if (otherOutput)
        throw Exception(QStringLiteral("Output type not supported!"));
    if (width <= 20)
        return;
    const QImage image = JovRVRender::RenderImage(*editor.Document(), width);
    const bool written = fileName.endsWith(QLatin1String(".emf"), Qt::CaseInsensitive)
                             ? JovRVRender::SaveEmf(image, fileName)
                             : image.save(fileName, "PNG");
    if (written && QFileInfo::exists(fileName))
        result = 0;
}

bool ExportToFile(TJovRVEditor& editor, const QString& fileName, uint8_t kind, bool selectionOnly,
                  const QString& title) {
    switch (kind) {
        case 1: {
            JovRVNative::TWriteOptions options;
            options.PictureBodies = true;
            return WriteBytes(fileName,
                              JovRVNative::ToBytes(*Part(editor, selectionOnly), options));
        }
        case 2: {
            const QString text = PlainText(*editor.Document());
            // The byte-order mark for little-endian UTF-16; the text follows in the host's byte
            // order, two bytes per code unit.
            QByteArray bytes("\xFF\xFE", 2);
            bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
            return WriteBytes(fileName, bytes);
        }
        case 3:
            return WriteBytes(fileName, EncodeToCodePage(PlainText(*editor.Document())));
        case 4: {
            const bool written =
                WriteBytes(fileName, JovRVRtf::Write(*Part(editor, selectionOnly)));
            // The article's picture goes beside, never over an earlier one.
            uint8_t imageResult = 2;
            SaveContentToImage(
                editor,
                FreeFileName(QFileInfo(fileName).absolutePath(), QStringLiteral("TweetImage.emf")),
                440, imageResult, false);
            // Tells about the RTF file alone; the outcome of the picture is dropped.
            return written;
        }
        case 5:
        case 6:
            return ExportHtml(editor, *Part(editor, selectionOnly), fileName, kind == 6, title);
        default:
            return false;
    }
}

}  // namespace JovRVFileExport
