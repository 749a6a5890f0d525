/*
 * Prepares blog posts on their way to and from the server. For upload, post files are read, local
 * picture addresses are exchanged for uploaded ones, the signature is added and the result goes to
 * a new file beside the source. For a downloaded post, web pictures are listed with local names,
 * and ReplaceImages can later point the img tags at the local files. Rewriting goes through
 * THtmlDocument and THtmlWriter, and a text without a hit is returned as it came. A page the
 * tokenizer refuses stops an upload with an exception, but is only logged in the other operations.
 */
#include "DunmerePostParser.h"

#include "DunmereLog.h"
#include "Exception.h"
#include "HtmlTokenizer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace {

QString ReadUtf8(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("The post file \"%1\" cannot be read").arg(path));
    return QString::fromUtf8(file.readAll());
}

// Flush is part of the check because QFile buffers its writes: a full disk may show up only there.
void WriteUtf8(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0 ||
        !file.flush())
        throw Exception(QStringLiteral("The post file \"%1\" cannot be written").arg(path));
}

// The file an address names: a file URL or a path, absolute or bare.
QString LocalPathOf(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QDir::cleanPath(QUrl(trimmed).toLocalFile());
    return QDir::cleanPath(QDir::fromNativeSeparators(trimmed));
}

// Only the last extension is dropped: /tmp/a.b.html gives /tmp/a.b.post.html. The source file
// itself is not written to.
QString Rewritten(const QString& path) {
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".post.html"));
}

// Picture addresses of a text (img sources), in order, each once; seen
// holds what earlier texts found.
void AddPictureAddresses(const QString& html, QStringList& found, QSet<QString>& seen) {
    THtmlDocument document;
    document.LoadText(html);
    if (!document.Refusal().isEmpty())
        qCWarning(lcDunmere, "no pictures taken from the post: %s", qPrintable(document.Refusal()));
    for (const THtmlPiece& piece : document.Pieces())
        if (piece.Kind == THtmlPieceKind::StartTag && piece.TagName == QLatin1String("img")) {
            const QString src = piece.Attribute(QStringLiteral("src")).trimmed();
            if (!src.isEmpty() && !seen.contains(src)) {
                seen.insert(src);
                found.append(src);
            }
        }
}

QString ReplaceSources(const QString& html, const TVeyImageReplaceListArray& list) {
    if (html.isEmpty() || list.isEmpty())
        return html;
    // The first entry with a local file wins for an address.
    QHash<QString, QString> local;
    // Entries without a local file are skipped before the test for duplicates, so they cannot
    // block a later entry for the same address that has one.
    for (const TVeyImageReplaceRec& item : list)
        if (!item.LocalFile.isEmpty() && !local.contains(item.URL))
            local.insert(item.URL, QUrl::fromLocalFile(item.LocalFile).toString());
    THtmlDocument document;
    document.LoadText(html);
    if (!document.Refusal().isEmpty()) {
        qCWarning(lcDunmere, "the post's pictures stay as they are: %s",
                  qPrintable(document.Refusal()));
        return html;
    }
    THtmlWriter writer(document);
    const THtmlPieceList& pieces = document.Pieces();
    bool changed = false;
    for (int i = 0; i < pieces.size(); ++i) {
        const THtmlPiece& piece = pieces[i];
        if (piece.Kind != THtmlPieceKind::StartTag || piece.TagName != QLatin1String("img"))
            continue;
        // A copy, as the document's pieces are read-only here; the writer takes the whole
        // attribute list back under the piece's index.
        THtmlAttributeList attributes = piece.Attributes;
        bool hit = false;
        for (THtmlAttribute& attribute : attributes) {
            if (attribute.Name != QLatin1String("src"))
                continue;
            // The page's value is trimmed for the lookup but the entry's URL is not, which fits
            // the trimmed addresses that ParseDownloadedPost hands out.
            const auto found = local.constFind(attribute.Value.trimmed());
            if (found == local.constEnd())
                continue;
            attribute.Value = *found;
            hit = true;
        }
        if (hit) {
            writer.SetAttributes(i, attributes);
            changed = true;
        }
    }
    // Without a hit the writer is left out, so the text stays exactly as it was.
    return changed ? writer.Result() : html;
}

}  // namespace

// Answers the index of the first match. With /home/u/a.png in the list, both that full path and
// the bare a.png match, while img/a.png does not, because an address with a slash must equal the
// whole path.
int TDunmerePostTask::MatchLocalFile(const QString& address,
                                     const QList<TVeyUploadPictureRec>& pictures) {
    if (address.trimmed().isEmpty())
        return -1;
    const QString path = LocalPathOf(address);
    const bool bare = !path.contains(QLatin1Char('/'));
    for (int i = 0; i < pictures.size(); ++i) {
        const QString local = QDir::cleanPath(QDir::fromNativeSeparators(pictures[i].LocalFile));
        // A picture without a local file can never be meant by an address.
        if (local.isEmpty())
            continue;
        if (path == local || (bare && QFileInfo(local).fileName() == path))
            return i;
    }
    return -1;
}

QString TDunmerePostTask::RewriteForUpload(const QString& html,
                                           const QList<TVeyUploadPictureRec>& pictures) {
    THtmlDocument document;
    document.LoadText(html);
    // Sent as it is, the post would point at the user's own files.
    if (!document.Refusal().isEmpty())
        throw Exception(document.Refusal());
    THtmlWriter writer(document);
    const THtmlPieceList& pieces = document.Pieces();
    bool changed = false;
    for (int i = 0; i < pieces.size(); ++i) {
        const THtmlPiece& piece = pieces[i];
        if (piece.Kind != THtmlPieceKind::StartTag)
            continue;
        const bool image = piece.TagName == QLatin1String("img");
        const bool link = piece.TagName == QLatin1String("a");
        if (!image && !link)
            continue;
        // Only src of an img and href of an a are looked at; other attributes may go on naming
        // local files.
        const QString name = image ? QStringLiteral("src") : QStringLiteral("href");
        THtmlAttributeList attributes = piece.Attributes;
        bool hit = false;
        for (THtmlAttribute& attribute : attributes) {
            if (attribute.Name != name)
                continue;
            const int at = MatchLocalFile(attribute.Value, pictures);
            if (at < 0)
                continue;
            const TVeyUploadPictureRec& picture = pictures[at];
            // A link to the picture goes to its full size when there is one.
            const QString target =
                link && !picture.FullSizeURL.isEmpty() ? picture.FullSizeURL : picture.URL;
            // A picture that has no web address yet leaves the attribute alone instead of emptying
            // it.
            if (target.isEmpty())
                continue;
            attribute.Value = target;
            hit = true;
        }
        if (hit) {
            writer.SetAttributes(i, attributes);
            changed = true;
        }
    }
    return changed ? writer.Result() : html;
}

void TDunmerePostTask::ParseUploadPost(uint8_t, const TVeyUploadParseInputRec& Input,
                                       TVeyUploadParseResultRec& Result) {
    // A whole page's body ends before "</body>": the signature goes inside it,
    // as the post is the page's body only.
    static const QRegularExpression bodyEnd(QStringLiteral("</body\\s*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The signature goes in after the rewriting, so addresses inside it are not matched against
    // the pictures. The last closing body tag is used; a fragment without one gets the signature
    // at its end. An empty path gives an empty result and writes nothing.
    const auto rewrite = [&](const QString& path, bool signed_) -> QString {
        if (path.isEmpty())
            return {};
        QString html = RewriteForUpload(ReadUtf8(path), Input.Pictures);
        if (signed_ && !Input.Signature.isEmpty()) {
            const qsizetype end = html.lastIndexOf(bodyEnd);
            html.insert(end < 0 ? html.size() : end, Input.Signature);
        }
        const QString out = Rewritten(path);
        WriteUtf8(out, html);
        return out;
    };
    const bool split = !Input.IntroFile.isEmpty();
    // The signature ends what the blog shows last: the more text when it
    // holds any, else the intro.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>|&nbsp;"));
    // Text before the body tag is cut off, so that a title in the head does not count. A body of
    // <p>&nbsp;</p> leaves nothing after the removal and counts as empty.
    const auto hasText = [&](const QString& path) {
        if (path.isEmpty() || !QFileInfo::exists(path))
            return false;
        QString text = ReadUtf8(path);
        const qsizetype open = text.indexOf(QStringLiteral("<body"), 0, Qt::CaseInsensitive);
        if (open >= 0)
            text = text.mid(open);
        return !text.remove(tag).trimmed().isEmpty();
    };
    const bool more = split && hasText(Input.MoreTextFile);
    // The full content is signed in every case, and of the two parts at most one. Intro with
    // filled more text: the more text is signed. Intro with empty more text: the intro is. No
    // intro: the post is not split and no more text file is written. An exception on the way
    // leaves files already written in place.
    Result.FullContentFile = rewrite(Input.FullContentFile, true);
    Result.IntroFile = rewrite(Input.IntroFile, split && !more);
    Result.MoreTextFile = split ? rewrite(Input.MoreTextFile, more) : QString();
}

void TDunmerePostTask::ParseDownloadedPost(const TVeyHTMLParseSourceRec& Source,
                                           TVeyDownloadHTMLParseResultRec& Result) {
    Result.Content = Source.Content;
    Result.MoreText = Source.MoreText;
    Result.Text1 = Source.Text;
    Result.Pictures.clear();
    // Without this option bit the caller gets the texts and an empty picture list.
    if ((Source.Options & 2) == 0)
        return;
    QStringList addresses;
    // Shared by both calls, so a picture in the content and again in the more text is listed once.
    QSet<QString> seen;
    AddPictureAddresses(Source.Content, addresses, seen);
    AddPictureAddresses(Source.MoreText, addresses, seen);
    QSet<QString> names;
    for (const QString& address : addresses) {
        const QUrl url(address);
        if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
            continue;
        QString name = QFileInfo(url.path()).fileName();
        // A name that would leave the folder takes the digest form too.
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            name.clear();
        if (name.isEmpty() || names.contains(name))
            name = QString::fromLatin1(
                       QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1)
                           .toHex()
                           .left(16)) +
                   QStringLiteral(".img");
        names.insert(name);
        TJovPictureInfoRec picture;
        picture.Source = address;
        picture.Name = name;
        // Only names the place for the picture; nothing is downloaded here.
        picture.LocalFile = QDir(Source.PictureFolder).filePath(name);
        picture.PictureKind = kJovPictureWeb;
        Result.Pictures.append(picture);
    }
}

void TDunmerePostTask::ReplaceImages(const TVeyImageReplaceListArray& List,
                                     TVeyHTMLParseFileRec& File) {
    // The two texts are handled apart: a refusal of one does not keep the other from being
    // changed.
    File.Content = ReplaceSources(File.Content, List);
    File.MoreText = ReplaceSources(File.MoreText, List);
}

void TDunmerePostTask::ConvertText(const QString& Text, QString& Result) {
    THtmlDocument document;
    document.LoadText(Text);
    if (!document.Refusal().isEmpty())
        qCWarning(lcDunmere, "no text taken: %s", qPrintable(document.Refusal()));
    QString text;
    // A br or p tag adds a line break only after text that does not already end in one, so both
    // <p>a</p><p>b</p> and a<br><br>b give a and b on two adjacent lines. Script and style
    // contents are left out.
    for (const THtmlPiece& piece : document.Pieces()) {
        if (piece.Kind == THtmlPieceKind::Text && piece.TagName != QLatin1String("script") &&
            piece.TagName != QLatin1String("style"))
            text += piece.Text;
        else if (piece.IsTag() &&
                 (piece.TagName == QLatin1String("br") || piece.TagName == QLatin1String("p")))
            if (!text.endsWith(QLatin1Char('\n')) && !text.isEmpty())
                text += QLatin1Char('\n');
    }
    Result = text.trimmed();
}
