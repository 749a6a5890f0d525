/*
 * Rewrites pages and style sheets so that their references name files in one target folder, and
 * lists what has to be fetched for them. SetTarget comes first, since it fixes the folder and the
 * base address for relative links. A page is then walked piece by piece, with start tags going to
 * RewriteTag and style text to FixStyleText; both end in RewriteLink, which gives out the local
 * names. The address map, the used names and the resource list live across pages until Clear, so a
 * resource shared by several pages gets one name and one record.
 */
#include "JebSourceParser.h"

#include "CodePage.h"
#include "Exception.h"
#include "HtmlTokenizer.h"
#include "OskelleLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace {

const QString kUtf8Declaration =
    QStringLiteral(R"(<meta http-equiv="Content-Type" content="text/html; charset=utf-8" />)");
const QString kUtf8Content = QStringLiteral("text/html; charset=utf-8");

bool StartsWithHttp(const QString& address) {
    return address.startsWith(QLatin1String("http:"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
}

// Catches addresses such as "mailto:" or "data:", which have nothing to download; a relative
// "img/a.png" has no scheme and passes.
bool HasOtherScheme(const QString& address) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return !StartsWithHttp(address) && scheme.match(address).hasMatch();
}

// The attributes of a start tag that name a resource to fetch.
QStringList ResourceAttributes(const THtmlPiece& tag, bool keepScripts) {
    const QString& name = tag.TagName;
    if (name == QLatin1String("img") || name == QLatin1String("frame") ||
        name == QLatin1String("iframe") || name == QLatin1String("embed"))
        return {QStringLiteral("src")};
    if (name == QLatin1String("object"))
        return {QStringLiteral("data")};
    if (name == QLatin1String("applet"))
        return {QStringLiteral("code")};
    if (name == QLatin1String("input") &&
        tag.Attribute(QStringLiteral("type"))
                .trimmed()
                .compare(QLatin1String("image"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("src")};
    if (name == QLatin1String("body") || name == QLatin1String("table") ||
        name == QLatin1String("td") || name == QLatin1String("th"))
        return {QStringLiteral("background")};
    // The word is searched inside rel, so "alternate stylesheet" counts as well.
    if (name == QLatin1String("link") &&
        tag.Attribute(QStringLiteral("rel"))
            .contains(QLatin1String("stylesheet"), Qt::CaseInsensitive))
        return {QStringLiteral("href")};
    if (name == QLatin1String("script") && keepScripts)
        return {QStringLiteral("src")};
    // Other tags, anchors among them, name nothing to fetch, so their addresses stay as written.
    return {};
}

// Set changes the first attribute of that name, compared without case, or appends it when absent.
// Add appends without looking, Delete does nothing when the name is absent, and an unknown
// operation leaves the list alone.
void ApplyAttributeOperation(const TVeyAttrOperInfoRec& info, THtmlAttributeList& attributes) {
    const auto find = [&attributes, &info] {
        for (qsizetype i = 0; i < attributes.size(); ++i)
            if (attributes[i].Name.compare(info.Attribute, Qt::CaseInsensitive) == 0)
                return i;
        return qsizetype(-1);
    };
    const qsizetype at = find();
    switch (info.Operation) {
        case VeyAttrOperSet:
            if (at >= 0)
                attributes[at].Value = info.Value;
            else
                attributes.append({info.Attribute.toLower(), info.Value});
            break;
        case VeyAttrOperAdd:
            attributes.append({info.Attribute.toLower(), info.Value});
            break;
        case VeyAttrOperDelete:
            if (at >= 0)
                attributes.removeAt(at);
            break;
        default:
            break;
    }
}

// The strongest evidence wins: a byte order mark, then an explicit UTF-8 @charset rule, then the
// reader's charset. Only when that charset has no known converter is the text decoded as
// undeclared.
QString DecodeStyleSheet(const QByteArray& bytes, const QByteArray& readerCharSet) {
    if (const std::optional<QString> marked = DecodeByByteOrderMark(bytes))
        return *marked;
    if (bytes.toLower().contains("@charset \"utf-8\";"))
        return QString::fromUtf8(bytes);
    const QByteArray name = THtmlDocument::ConverterName(readerCharSet);
    if (name.isEmpty())
        return DecodeUndeclaredText(bytes);
    QStringDecoder decoder(name.constData());
    return decoder.decode(bytes);
}

// The last path segment with the query, which goes before the extension so
// that the file still reads as what it is: "a.css?v=2" -> "a?v=2.css".
QString NameWithQuery(const QUrl& url) {
    QString name = url.fileName(QUrl::FullyDecoded);
    if (!url.hasQuery())
        return name;
    const QString query = QLatin1Char('?') + url.query(QUrl::FullyDecoded);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts no extension, so the query then goes to the end, as it does for a name
    // without a dot.
    return dot > 0 ? name.left(dot) + query + name.mid(dot) : name + query;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCWarning(lcOskelle, "%s cannot be written: %s", qPrintable(path),
                  qPrintable(file.errorString()));
        return false;
    }
    return file.write(bytes) == bytes.size();
}

bool ReadFile(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}

}  // namespace

TJebSourceParser::TJebSourceParser() {
    Clear();
}

// Forgets names and addresses too, so numbering of duplicates starts again at 1. The target, the
// charsets, the hooks and the script setting stay.
void TJebSourceParser::Clear() {
    resources_.clear();
    addressMap_.clear();
    usedNames_.clear();
    renamings_ = 0;
    charsetWritten_ = false;
}

// Switching this on overwrites the reader charset; switching it off does not bring the former one
// back.
void TJebSourceParser::SetForceReaderCharSet(bool value) {
    forceReaderCharSet_ = value;
    if (value)
        readerCharSet_ = "UTF-8";
}

// The folder is stored absolute and with a trailing slash, so a local name can simply be appended
// to it.
void TJebSourceParser::SetTarget(const QString& folder, const QString& pageURL, bool keepFileName) {
    QDir().mkpath(folder);
    folder_ = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QLatin1Char('/');
    baseURL_ = pageURL;
    fileName_ = QStringLiteral("index.htm");
    const QUrl url(pageURL);
    if (keepFileName && !url.fileName().isEmpty())
        fileName_ = SafeFileName(NameWithQuery(url));
}

// Letters and digits of any script stay; slashes, "%", "#", "?" and blanks become "_", so a name
// can neither add a path level nor be read as a query or fragment.
QString TJebSourceParser::SafeFileName(const QString& name) {
    static const QString kept = QStringLiteral(".-_[]()~+=,!");
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name)
        safe += c.isLetterOrNumber() || kept.contains(c) ? c : QLatin1Char('_');
    // No hidden files, and never "." or "..".
    if (safe.startsWith(QLatin1Char('.')))
        safe.prepend(QLatin1Char('_'));
    // Keeps 80 characters from the front and 40 from the back, 120 in all, so that the extension
    // survives. Two long names may become equal here, which UniqueName sorts out afterwards.
    if (safe.size() > 120)
        safe = safe.left(80) + safe.right(40);
    return safe;
}

// Finds these extensions anywhere after the scheme, not just at the end: "style.php?f=a.css" is
// skipped although it ends in ".css".
bool TJebSourceParser::IsSkippedAddress(const QString& address) {
    QString a = address.toLower();
    a.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype scheme = a.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        a = a.mid(scheme + 3);
    for (const char* skipped : {".php", ".xml", ".asp", ".aspx", ".jsp", ".shtml"})
        if (a.contains(QLatin1String(skipped)))
            return true;
    return false;
}

bool TJebSourceParser::IsInsideFolder(const QString& folder, const QString& path) {
    // The trailing slash keeps a sibling out: "/out/blog2/a.css" does not start with "/out/blog/".
    // The folder itself does not count as inside.
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QLatin1Char('/');
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return target.startsWith(root) && target.size() > root.size();
}

// The counter is shared by all names: a second "a.css" becomes "a[1].css" and a second "b.css"
// after it "b[2].css". The loop also passes over numbered names already taken. The caller has to
// record the result in usedNames_.
QString TJebSourceParser::UniqueName(const QString& name) {
    if (!usedNames_.contains(name))
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    QString candidate;
    do {
        candidate =
            stem + QLatin1Char('[') + QString::number(++renamings_) + QLatin1Char(']') + extension;
    } while (usedNames_.contains(candidate));
    return candidate;
}

// Refusals return the address exactly as given, blanks included, so callers can compare the
// strings to see whether anything changed.
QString TJebSourceParser::RewriteLink(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || IsSkippedAddress(trimmed) ||
        HasOtherScheme(trimmed))
        return address;
    QUrl absolute =
        StartsWithHttp(trimmed) ? QUrl(trimmed) : QUrl(baseURL_).resolved(QUrl(trimmed));
    // Checked after resolving, because a relative address takes its scheme from the base; with an
    // empty or non-http base it stays unchanged.
    if (!absolute.isValid() ||
        (absolute.scheme() != QLatin1String("http") && absolute.scheme() != QLatin1String("https")))
        return address;
    // "a.htm#x" and "a.htm#y" are one file, so the fragment must not be part of the key.
    absolute.setFragment(QString());
    const QString key = absolute.toString(QUrl::FullyEncoded);
    QString name = NameWithQuery(absolute);
    if (!name.contains(QLatin1Char('.')))
        return address;
    // Must come before UniqueName, which would otherwise see the name as taken and number the same
    // resource again.
    if (const auto known = addressMap_.constFind(key); known != addressMap_.constEnd())
        return *known;
    name = UniqueName(SafeFileName(name));
    // Before SetTarget the folder is empty and nothing is recorded.
    if (folder_.isEmpty() || !IsInsideFolder(folder_, folder_ + name))
        return address;
    addressMap_.insert(key, name);
    usedNames_.insert(name);
    TVeyURIResourceRec resource;
    resource.URL = key;
    resource.LocalPath = folder_ + name;
    // The kind comes from the local name alone, with ".css" tested first; anything matching
    // neither test stays VeyResourceOther.
    const QString lower = name.toLower();
    if (lower.contains(QLatin1String(".css")))
        resource.Kind = VeyResourceStyleSheet;
    else if (lower.contains(QLatin1String(".htm")))
        resource.Kind = VeyResourcePage;
    resource.ReaderCharSet = readerCharSet_;
    resource.WriterCharSet = writerCharSet_;
    resources_.append(resource);
    return name;
}

// Runs two passes, first over url(...) and then over @import up to its semicolon. With "img/a.png"
// seen for the first time, url( 'img/a.png' ) becomes url("a.png"): blanks and old quotes go, and
// new double quotes are put around the result even when the address stays the same.
QString TJebSourceParser::FixStyleText(const QString& text) {
    static const QRegularExpression blanksAfterColon(QStringLiteral(":[ \\t]{2,}"));
    QString s = text;
    s.replace(blanksAfterColon, QStringLiteral(": "));
    struct TFormat {
        QLatin1String Start;
        QLatin1String End;
    };
    // Each pass builds its result: replacing in place moves the whole rest
    // of the text for every reference.
    for (const TFormat& format : {TFormat{QLatin1String("url("), QLatin1String(")")},
                                  TFormat{QLatin1String("@import "), QLatin1String(";")}}) {
        QString out;
        out.reserve(s.size() + s.size() / 8);
        qsizetype pos = 0;
        while (true) {
            const qsizetype at = s.indexOf(format.Start, pos, Qt::CaseInsensitive);
            if (at < 0)
                break;
            const qsizetype valueStart = at + format.Start.size();
            const qsizetype end = s.indexOf(format.End, valueStart);
            // A reference that is never closed ends the pass, and the rest is copied as it is.
            if (end < 0)
                break;
            QString value = s.mid(valueStart, end - valueStart).trimmed();
            value.remove(QLatin1Char('"'));
            value.remove(QLatin1Char('\''));
            const qsizetype next = end + format.End.size();
            // "@import url(...)" was handled by the url() pass already.
            if (value.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0 ||
                value.startsWith(QLatin1String("url("), Qt::CaseInsensitive)) {
                out += QStringView(s).mid(pos, next - pos);
            } else {
                out += QStringView(s).mid(pos, valueStart - pos);
                out += QLatin1Char('"') + RewriteLink(value) + QLatin1Char('"');
                out += format.End;
            }
            pos = next;
        }
        out += QStringView(s).mid(pos);
        s = std::move(out);
    }
    return s;
}

// The order matters: the hook acts first, so an address it sets is still made local, and a charset
// it sets in the declaration is still replaced by UTF-8.
void TJebSourceParser::RewriteTag(int index, THtmlWriter& writer, const THtmlDocument& document) {
    const THtmlPiece& tag = document.Pieces().at(index);
    THtmlAttributeList attributes = tag.Attributes;
    bool changed = false;
    if (onAttribute_) {
        TVeyAttrOperInfoRec info{VeyAttrOperNone, tag.TagName, QString(), QString()};
        onAttribute_(info);
        if (info.Operation != VeyAttrOperNone) {
            ApplyAttributeOperation(info, attributes);
            changed = true;
        }
    }
    // Covers both forms of the declaration, the charset attribute and the content attribute. The
    // page is written in UTF-8, so the old value would make browsers misread it.
    if (index == document.DeclarationPiece()) {
        for (THtmlAttribute& a : attributes) {
            if (a.Name == QLatin1String("charset"))
                a.Value = QStringLiteral("utf-8");
            else if (a.Name == QLatin1String("content"))
                a.Value = kUtf8Content;
        }
        charsetWritten_ = true;
        changed = true;
    }
    // Which attributes count is decided from the tag as it was read, not from what the hook made
    // of it.
    for (const QString& name : ResourceAttributes(tag, keepScripts_)) {
        for (THtmlAttribute& a : attributes) {
            if (a.Name != name)
                continue;
            const QString local = RewriteLink(a.Value);
            if (local != a.Value) {
                a.Value = local;
                changed = true;
            }
        }
    }
    if (changed)
        writer.SetAttributes(index, attributes);
}

// Loads the page, walks its pieces once and records edits in the writer, which builds the result
// at the end. A page the document refuses raises here, and ProcessStream and ProcessFile turn that
// into false.
QByteArray TJebSourceParser::RewritePage(const QByteArray& page) {
    THtmlDocument document;
    document.Load(page, forceReaderCharSet_ ? QByteArray("UTF-8") : readerCharSet_,
                  !forceReaderCharSet_);
    if (!document.Refusal().isEmpty())
        throw Exception(document.Refusal());
    // RewriteLink copies readerCharSet_ into each record, so the page's own charset stands in for
    // the walk and the configured one is put back after it.
    const QByteArray configuredReader = readerCharSet_;
    // Resources found on this page are read the way the page was.
    if (!forceReaderCharSet_ && !document.ReadCharset().isEmpty())
        readerCharSet_ = document.ReadCharset();
    charsetWritten_ = false;
    THtmlWriter writer(document);
    const THtmlPieceList& pieces = document.Pieces();
    const bool declared = document.DeclarationPiece() >= 0;
    int headStart = -1;
    bool declarationWritten = declared;
    for (int i = 0; i < pieces.size(); ++i) {
        const THtmlPiece& piece = pieces[i];
        if (piece.Kind == THtmlPieceKind::StartTag && piece.TagName == QLatin1String("script") &&
            !keepScripts_) {
            // Removes everything from the start tag through the matching end tag. With the start
            // at piece 4, its text at 5 and the end at 6, i becomes 6 and the loop goes on at 7.
            // Without an end tag the removal runs to the end of the page.
            int last = i;
            while (last + 1 < pieces.size() && !(pieces[last].Kind == THtmlPieceKind::EndTag &&
                                                 pieces[last].TagName == QLatin1String("script")))
                ++last;
            writer.Remove(i, last);
            i = last;
            continue;
        }
        switch (piece.Kind) {
            case THtmlPieceKind::StartTag:
                if (piece.TagName == QLatin1String("head"))
                    headStart = i;
                RewriteTag(i, writer, document);
                break;
            case THtmlPieceKind::EndTag:
                // A page without a declaration gets one just before its head closes, once even if
                // there are several such end tags.
                if (piece.TagName == QLatin1String("head") && !declarationWritten) {
                    writer.InsertBefore(i, kUtf8Declaration);
                    declarationWritten = true;
                }
                break;
            case THtmlPieceKind::Text:
            case THtmlPieceKind::Title:
                // Style text goes to the link rewriting and never to the text hook; script text,
                // present when scripts are kept, goes to neither.
                if (piece.TagName == QLatin1String("style")) {
                    const QString fixed = FixStyleText(piece.Text);
                    if (fixed != piece.Text)
                        writer.SetText(i, fixed, true);
                } else if (onText_ && piece.TagName != QLatin1String("script")) {
                    QString text = piece.Text;
                    bool flag = false;
                    onText_(text, flag);
                    if (text != piece.Text)
                        writer.SetText(i, text);
                }
                break;
            // Comments stay as they are, with any markup inside them.
            case THtmlPieceKind::Comment:
                break;
        }
    }
    // No closing head tag was found: the declaration goes right after the last opening one, else
    // before the first piece, and an empty page consists of it alone.
    if (!declarationWritten) {
        if (headStart >= 0)
            writer.InsertAfter(headStart, kUtf8Declaration);
        else if (!pieces.isEmpty())
            writer.InsertBefore(0, kUtf8Declaration);
        else
            writer.InsertAtEnd(kUtf8Declaration);
    }
    readerCharSet_ = configuredReader;
    return writer.ResultUtf8();
}

bool TJebSourceParser::ProcessStream(const QByteArray& page) {
    const QString target = folder_ + fileName_;
    // Tested before the rewriting, so a page that has no valid place to go records no resources.
    if (folder_.isEmpty() || !IsInsideFolder(folder_, target))
        return false;
    try {
        // The rewriting finishes before WriteFile opens and truncates the target, so a refused
        // page leaves an existing file as it was. The three bytes are the UTF-8 byte order mark,
        // which matches the encoding of the result.
        return WriteFile(target, "\xEF\xBB\xBF" + RewritePage(page));
    } catch (const std::exception& e) {
        qCWarning(lcOskelle, "the page could not be saved: %s", qPrintable(ExceptionMessage(e)));
        return false;
    }
}

// Rewrites a file of the target folder in place. It is read whole and closed before it is opened
// again for writing.
bool TJebSourceParser::ProcessFile(const QString& path) {
    QByteArray page;
    if (!IsInsideFolder(folder_, path) || !ReadFile(path, page))
        return false;
    try {
        return WriteFile(path, "\xEF\xBB\xBF" + RewritePage(page));
    } catch (const std::exception& e) {
        qCWarning(lcOskelle, "%s could not be rewritten: %s", qPrintable(path),
                  qPrintable(ExceptionMessage(e)));
        return false;
    }
}

// Works in place like ProcessFile, but adds no byte order mark. The result is UTF-8 whatever
// charset the sheet was read in.
bool TJebSourceParser::FixStyleFile(const QString& path) {
    QByteArray bytes;
    if (!IsInsideFolder(folder_, path) || !ReadFile(path, bytes))
        return false;
    try {
        return WriteFile(path, FixStyleText(DecodeStyleSheet(bytes, readerCharSet_)).toUtf8());
    } catch (const std::exception& e) {
        qCWarning(lcOskelle, "%s could not be rewritten: %s", qPrintable(path),
                  qPrintable(ExceptionMessage(e)));
        return false;
    }
}
