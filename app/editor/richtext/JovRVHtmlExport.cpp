/*
 * Writes HTML pages from the editor's document or from one handed in. WriteFile is the common
 * path: it runs JovRVHtml::Write with callbacks that resolve pictures and videos, then decides
 * where the style sheet goes. The other entry points fill a TExport and call it; that record is
 * also an output, since the callbacks append the pictures they meet to its Pictures. A page that
 * cannot be written throws, whereas a picture that cannot be copied is logged and the page goes on
 * without that copy.
 */
#include "JovRVHtmlExport.h"

#include "DunmereIntf.h"
#include "Exception.h"
#include "JovContentMarkers.h"
#include "JovEditorTagUtils.h"
#include "JovRVEditor.h"
#include "JovRVHtmlWriter.h"
#include "JovRVItems.h"
#include "JovRVNativeFormat.h"
#include "KibLibraryGetters.h"
#include "RichTextLog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>

namespace M = JovContentMarkers;

namespace JovRVHtmlExport {

namespace {

// Replaces the target only on commit, so a throw leaves an earlier file as it was.
void WriteText(const QString& fileName, const QString& text) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw Exception(
            QStringLiteral("Cannot write the file \"%1\": %2").arg(fileName, file.errorString()));
}

// A plain copy: QFile::copy goes through a temporary file per picture.
bool CopyFile(const QString& from, const QString& to) {
    QFile source(from);
    QFile target(to);
    // NewOnly refuses a file that already exists. That case returns here, before the remove below,
    // so a file made by someone else is not deleted.
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::NewOnly))
        return false;
    if (target.write(source.readAll()) == source.size())
        return true;
    qCWarning(lcRichText) << "Cannot write the exported picture" << to << target.errorString();
    // A partly written picture must not stay behind, as the caller goes on to its next source
    // under a new name.
    target.remove();
    return false;
}

// Pictures without a key yet are each their own.
bool Listed(const TJovArticlePictureArray& pictures, int32_t key) {
    if (key <= 0)
        return false;
    for (const TJovArticlePictureRec& picture : pictures)
        if (picture.ItemId == key)
            return true;
    return false;
}

// Pictures written next to the HTML file: one file per picture key, each
// under its own number so that equal source names never share a file.
class TPictureFiles {
public:
    // The prefix turns a bare file name into an address relative to the page. Page folder "/out"
    // with picture folder "/out/page_files" gives "page_files/"; the same folder for both gives
    // "." and so an empty prefix.
    TPictureFiles(const QString& folder, const QString& pageFolder)
        : folder_(folder), prefix_(QDir(pageFolder).relativeFilePath(folder)) {
        if (prefix_ == QLatin1String("."))
            prefix_.clear();
        else if (!prefix_.isEmpty())
            prefix_ += QLatin1Char('/');
    }

    // Gives the address for the page, or an empty string when nothing could be written. A picture
    // with a positive key is written once and its address reused; one without a key gets a new
    // file at each use. Failures are not remembered, so a later use of the same key tries again.
    QString Write(const QTextCursor& item, const TJovArticlePictureRec& record) {
        const bool keyed = record.ItemId > 0;
        if (keyed && byKey_.contains(record.ItemId))
            return byKey_.value(record.ItemId);
        QString written = WriteNew(item, record);
        if (!written.isEmpty())
            written.prepend(prefix_);
        if (keyed && !written.isEmpty())
            byKey_.insert(record.ItemId, written);
        return written;
    }

private:
    // The counter only goes up during one export, so a number spent on a failed copy is not used
    // again. Files left by earlier exports are stepped over: with "img1.png" present the first PNG
    // becomes "img2.png".
    QString NextName(const QString& extension) {
        for (;;) {
            const QString name = QStringLiteral("img%1.%2").arg(++number_).arg(extension);
            if (!QFileInfo::exists(QDir(folder_).filePath(name)))
                return name;
        }
    }

    QString WriteNew(const QTextCursor& item, const TJovArticlePictureRec& record) {
        // The original bytes keep a JPEG a JPEG; a picture known only in
        // the document becomes PNG.
        for (const QString& source : {record.Picture.LocalFile, record.Picture.Source}) {
            const QFileInfo info(source);
            // Only an absolute path to an existing file can be copied; a web address fails this
            // test and falls through to the next source.
            if (source.isEmpty() || !info.isAbsolute() || !info.isFile())
                continue;
            const QString suffix = info.suffix().toLower();
            if (suffix.isEmpty())
                continue;
            const QString name = NextName(suffix);
            if (CopyFile(source, QDir(folder_).filePath(name)))
                return name;
        }
        QTextCursor at(item);
        // charFormat describes the character before the cursor. For a picture selected from 7 to 8
        // the cursor has to stand at 8, whichever end of the selection is the anchor.
        at.setPosition(qMin(item.anchor(), item.position()) + 1);
        const QImage image = JovRVNative::ImageOf(*item.document(), at.charFormat());
        if (image.isNull())
            return {};
        const QString name = NextName(QStringLiteral("png"));
        if (!image.save(QDir(folder_).filePath(name), "PNG")) {
            qCWarning(lcRichText) << "Cannot write the exported picture" << name;
            return {};
        }
        return name;
    }

    QString folder_;
    QString prefix_;
    int number_ = 0;
    QHash<int32_t, QString> byKey_;
};

QString PictureAddress(TJovRVEditor& editor, TExport& job, TPictureFiles& files,
                       const QTextCursor& item) {
    TJovArticlePictureRec record;
    if (!editor.ReadPictureRecord(item, record))
        return {};
    if (job.PictureFiles) {
        const QString written = files.Write(item, record);
        if (!written.isEmpty()) {
            // Both fields change before the switch, so the address returned and the record listed
            // in job.Pictures name the exported file. If no file was written, the original values
            // stay.
            record.Picture.Source = written;
            record.Picture.LocalFile = written;
        }
    }
    const uint8_t kind = record.Picture.PictureKind;
    switch (kind) {
        case 0:
        case 4:
            // Records without a positive key are appended at each use, because Listed does not
            // match them.
            if (job.Collect && !Listed(job.Pictures, record.ItemId))
                job.Pictures.append(record);
            return job.PictureFiles ? record.Picture.Source
                                    : M::LocalPicturePublishAddress(record.ItemId);
        case 1:
        case 2:
            return record.Picture.Source;
        case 5:
        case 6: {
            TJovOnGetEmoticonURLEvent handler;
            editor.GetOnGetEmoticonURL(handler);
            // An empty address is a valid answer: the writer then leaves out the src attribute but
            // still writes the image element.
            if (!handler)
                return {};
            QString address;
            handler(QString::number(record.Picture.PhotoId), address);
            // The handler is asked by PhotoId; when it leaves the address empty, the picture's
            // name takes its place.
            return address.isEmpty() ? record.Picture.Name : address;
        }
        default:
            return {};
    }
}

// The address comes from the tag kept in the item's text, the size from its properties. The
// handler takes the height before the html and the width after it. Without a handler the video
// leaves no trace on the page.
QString VideoHtml(TJovRVEditor& editor, const QTextCharFormat& item) {
    TJovOnGetVideoHTMLEvent handler;
    editor.GetOnGetVideoHTML(handler);
    if (!handler)
        return {};
    TJovEditorTagUtilsClass tag;
    tag.SetText(item.stringProperty(JovRVItems::PropItemText));
    QString html;
    handler(tag.GetValue(QString::fromLatin1(M::TagKeyVideoURL)),
            item.intProperty(JovRVItems::PropHeight), html,
            item.intProperty(JovRVItems::PropWidth));
    return html;
}

}  // namespace

QString EmbedStyle(const QString& html, const QString& css) {
    if (css.trimmed().isEmpty())
        return html;
    const QString block = QLatin1String("<style>") + css + QLatin1String("</style>");
    QStringList lines = html.split(QLatin1Char('\n'));
    qsizetype at = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().compare(QLatin1String("<body>"), Qt::CaseInsensitive) == 0) {
            at = i + 1;
            break;
        }
    }
    lines.insert(at, block);
    return lines.join(QLatin1Char('\n'));
}

// Starts by clearing job.Pictures, so a record used twice holds the pictures of its last run.
void WriteFile(TJovRVEditor& editor, const QString& fileName, TExport& job) {
    job.Pictures.clear();
    const QString pageFolder = QFileInfo(fileName).absolutePath();
    if (!job.PictureFolder.isEmpty() && !QDir().mkpath(job.PictureFolder))
        throw Exception(QStringLiteral("Cannot make the folder \"%1\"").arg(job.PictureFolder));
    TPictureFiles files(job.PictureFolder.isEmpty() ? pageFolder : job.PictureFolder, pageFolder);
    JovRVHtml::TWriteOptions options;
    options.Title = job.Title;
    options.StyleSheet = job.StyleSheet;
    // Links lose their own colour and underline in the plain form only.
    options.PlainLinks = !job.StyleSheet;
    JovRVHtml::TCallbacks callbacks;
    // Holds job and files by reference and runs while Write is at work, so job.Pictures is
    // complete once Write returns.
    callbacks.PictureAddress = [&](const QTextCursor& item) {
        return PictureAddress(editor, job, files, item);
    };
    callbacks.VideoHtml = [&editor](const QTextCharFormat& item) {
        return VideoHtml(editor, item);
    };
    const QTextDocument& source = job.Source ? *job.Source : *editor.Document();
    JovRVHtml::TResult result = JovRVHtml::Write(source, options, callbacks);
    // The plain form carries its styles on the elements and yields no rules, so there is no sheet
    // to place.
    if (!job.StyleSheet) {
        WriteText(fileName, result.Html);
        return;
    }
    if (!job.StyleSheetFile.isEmpty()) {
        WriteText(job.StyleSheetFile, result.Css);
        // The address is relative to the page, such as "page_files/style.css", so page and folder
        // can move together.
        const QString link =
            QLatin1String("<link rel=\"stylesheet\" type=\"text/css\" href=\"") +
            JovRVHtml::Escape(QDir(pageFolder).relativeFilePath(job.StyleSheetFile)) +
            QLatin1String("\">\n</head>");
        WriteText(fileName, result.Html.replace(QLatin1String("</head>"), link));
        return;
    }
    QString html = EmbedStyle(result.Html, result.Css);
    TJovOnProcessHTMLEvent process;
    editor.GetOnProcessHTML(process);
    // The handler may change the page in place before it is saved. Only the embedded form gets
    // here; the plain and the linked form have returned above.
    if (process)
        process(1, html, 0);
    WriteText(fileName, html);
}

bool GetHTML(TJovRVEditor& editor, const QString& fileName, uint32_t) {
    TExport job;
    job.PictureFiles = true;
    WriteFile(editor, fileName, job);
    IPtr<IVeyHTMLExtendedProperties> properties;
    GetHTMLExtendedProperties(properties);
    // Runs after WriteFile, because ProcessFile works on the finished file and needs the pictures
    // collected on the way.
    if (properties)
        properties->ProcessFile(fileName, TVeyHTMLExtendedPropertiesRec{job.Pictures});
    return true;
}

void SaveToHTMLFile(TJovRVEditor& editor, const QString& fileName, bool plain,
                    TJovArticlePictureArray& pictures) {
    TExport job;
    job.StyleSheet = !plain;
    WriteFile(editor, fileName, job);
    // Reached only when the page was written; after a throw the caller's list is unchanged.
    pictures = job.Pictures;
}

bool GetPublishHTML(TJovRVEditor& editor, const QString& introFile, const QString& moreFile,
                    bool plain) {
    std::unique_ptr<QIODevice> intro;
    std::unique_ptr<QIODevice> more;
    if (!editor.GetIntroStreams(intro, more))
        return false;
    // The editor itself is the workspace for both parts, so the whole article is saved before the
    // first load replaces it.
    QBuffer backup;
    backup.open(QIODevice::ReadWrite);
    editor.SaveContentToStream(&backup);
    const auto exportPart = [&](QIODevice* part, const QString& fileName) {
        QBuffer empty;
        empty.open(QIODevice::ReadOnly);
        // A missing part loads an empty buffer, so its file is still written and does not keep the
        // text of the other part.
        editor.LoadFromStream(part ? part : &empty, true);
        TExport job;
        job.Collect = false;
        job.StyleSheet = !plain;
        WriteFile(editor, fileName, job);
    };
    // Whatever happens, the editor shows the whole article again.
    struct TRestore {
        TJovRVEditor& editor;
        QBuffer& backup;
        ~TRestore() {
            // An exception leaving a destructor while another one unwinds would end the program,
            // so it is logged here. The guard is declared after the backup and is therefore
            // destroyed before it, while the buffer still exists.
            try {
                editor.LoadFromStream(&backup, true);
            } catch (const std::exception& error) {
                qCWarning(lcRichText)
                    << "Cannot restore the article after a publish export:" << error.what();
            }
        }
    } restore{editor, backup};
    // If the intro export throws, the second file is not written, but the guard still reloads the
    // article.
    exportPart(intro.get(), introFile);
    exportPart(more.get(), moreFile);
    return true;
}

}  // namespace JovRVHtmlExport
