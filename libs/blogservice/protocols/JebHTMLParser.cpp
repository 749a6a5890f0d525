/*
 * Feeds the pieces of a loaded HTML document either to callbacks or into a reduced text. Load
 * first, then call Parse for the callbacks or ExtractText for the output string. During Parse the
 * tag handler steers the walk through its reference arguments: it marks an element, asks for texts
 * or switches raw collecting on, and the walk acts on those flags for the pieces that follow.
 */
#include "JebHTMLParser.h"

#include "Exception.h"
#include "HtmlTokenizer.h"
#include "OskelleLog.h"

namespace {

// The tag and attribute that the next reported text will be credited to. Marked tells a real entry
// from a cleared one.
struct TPending {
    QString Tag;
    QString AttributeName;
    QString AttributeValue;
    bool Marked = false;

    void Clear() { *this = TPending(); }
};

bool IsTextPiece(const THtmlPiece& piece) {
    // Script and style bodies are code, not element text.
    return piece.Kind == THtmlPieceKind::Text && piece.TagName != QLatin1String("script") &&
           piece.TagName != QLatin1String("style");
}

}  // namespace

TJebHTMLParser::TJebHTMLParser() : document_(std::make_unique<THtmlDocument>()) {}

TJebHTMLParser::~TJebHTMLParser() = default;

void TJebHTMLParser::SetCharSet(int32_t kind) {
    switch (kind) {
        case 1:
            readerCharSet_ = "GB2312";
            break;
        case 2:
            readerCharSet_ = "UTF-16LE";
            break;
        case 3:
            readerCharSet_ = "UTF-8";
            break;
        default:
            break;
    }
}

void TJebHTMLParser::LoadText(const QString& text) {
    // This setting stays in force, so call SetCharSet before a later LoadBytes that needs another
    // fallback.
    readerCharSet_ = "UTF-16LE";
    document_->LoadText(text);
    loaded_ = true;
    LogRefusal();
}

void TJebHTMLParser::LoadBytes(const QByteArray& bytes) {
    document_->Load(bytes, readerCharSet_, charsetDetection_);
    loaded_ = true;
    LogRefusal();
}

const QString& TJebHTMLParser::Refusal() const {
    return document_->Refusal();
}

void TJebHTMLParser::LogRefusal() const {
    if (!document_->Refusal().isEmpty())
        qCWarning(lcOskelle, "a page was not read: %s", qPrintable(document_->Refusal()));
}

QByteArray TJebHTMLParser::ReadCharSet() const {
    return document_->ReadCharset();
}

void TJebHTMLParser::Parse() {
    parsing_ = true;
    // An exception from a handler also ends up here: it stops the walk but does not reach the
    // caller of Parse.
    try {
        Walk();
    } catch (const std::exception& e) {
        qCDebug(lcOskelle, "the page walk ended early: %s", qPrintable(ExceptionMessage(e)));
    }
    loaded_ = true;
    parsing_ = false;
}

void TJebHTMLParser::Walk() {
    TPending pending;
    bool collectRaw = false;
    bool wantText = false;
    // Each walk starts afresh, so SetContinue(false) works only from within a handler. The current
    // piece is still finished, including its remaining attributes.
    continue_ = true;
    for (const THtmlPiece& piece : document_->Pieces()) {
        if (!continue_)
            break;
        if (piece.IsTag()) {
            const QString name = piece.Kind == THtmlPieceKind::EndTag
                                     ? QLatin1Char('/') + piece.TagName
                                     : piece.TagName;
            const qsizetype count = std::max<qsizetype>(piece.Attributes.size(), 1);
            for (qsizetype i = 0; i < count; ++i) {
                const bool has = i < piece.Attributes.size();
                const QString attributeName = has ? piece.Attributes[i].Name : QString();
                QString value = has ? piece.Attributes[i].Value : QString();
                // One attribute gives position 0, two give 0 and 2, four give 0, 1, 1 and 2.
                const int32_t position = i == 0 ? 0 : (i == count - 1 ? 2 : 1);
                bool mark = false;
                // collectRaw and wantText keep their values from call to call, while mark starts
                // false for each attribute. The handler may also change value, and the changed one
                // is what the text callback gets.
                if (onTag_)
                    onTag_(name, position, collectRaw, wantText, mark, 0, value, attributeName);
                // The latest entry wins. With wantText on, a tag with href and then class leaves
                // class pending; marking only href keeps href. A mark outlives later unmarked
                // tags, so marking td in "<td><b>Hi" credits "Hi" to td.
                if (wantText || mark)
                    pending = TPending{name, attributeName, value, true};
            }
        } else if (IsTextPiece(piece)) {
            // Blanks between tags are layout, not an element's text.
            if ((pending.Marked || wantText) && !piece.Text.trimmed().isEmpty()) {
                QString text = piece.Text;
                if (onText_)
                    onText_(pending.Tag, pending.AttributeName, 0, text, pending.AttributeValue);
                // One mark yields one text. With wantText on, a further text before the next tag
                // arrives with empty names.
                pending.Clear();
            }
        } else if (piece.Kind == THtmlPieceKind::Title) {
            // A page's title comes unasked: providers read it to tell pages apart.
            QString text = piece.Text;
            // An element already marked takes the title text under its own name; otherwise it is
            // reported as "title".
            if (!pending.Marked)
                pending = TPending{QStringLiteral("title"), QString(), QString(), true};
            if (onText_)
                onText_(pending.Tag, pending.AttributeName, 0, text, pending.AttributeValue);
            pending.Clear();
        }
        // Coming after the handlers, this includes the tag that switches collecting on and leaves
        // out the one that switches it off.
        if (collectRaw && onRaw_)
            onRaw_(piece.Text);
    }
}

void TJebHTMLParser::ExtractText(const QStringList& tagsToKeep, bool lineBreaks) {
    output_.clear();
    try {
        for (const THtmlPiece& piece : document_->Pieces()) {
            if (piece.IsTag()) {
                const bool end = piece.Kind == THtmlPieceKind::EndTag;
                if (tagsToKeep.contains(piece.TagName, Qt::CaseInsensitive)) {
                    if (end) {
                        output_ += QLatin1String("</") + piece.TagName + QLatin1Char('>');
                    } else {
                        THtmlAttributeList kept;
                        if (piece.HasAttribute(QStringLiteral("href")))
                            kept.append(
                                {QStringLiteral("href"), piece.Attribute(QStringLiteral("href"))});
                        output_ += THtmlWriter::TagText(piece.TagName, kept, piece.SelfClosed);
                    }
                }
                // Breaks do not depend on tagsToKeep: with no tags kept, "<p>One<br>Two</p>" gives
                // One, a line break, Two and two line breaks. A kept br gives both its tag and a
                // break.
                if (!lineBreaks)
                    continue;
                if (!end && piece.TagName == QLatin1String("br"))
                    output_ += QLatin1String("\r\n");
                else if (end && (piece.TagName == QLatin1String("div") ||
                                 piece.TagName == QLatin1String("p")))
                    output_ += QLatin1String("\r\n\r\n");
            } else if (IsTextPiece(piece)) {
                // Blank texts are kept here, unlike in Walk, and title pieces are left out.
                output_ += piece.Text;
            }
        }
    } catch (const std::exception& e) {
        // Whatever was gathered before the failure stays in the output.
        qCDebug(lcOskelle, "the text extraction ended early: %s", qPrintable(ExceptionMessage(e)));
    }
}
