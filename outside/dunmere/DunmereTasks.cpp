#include "DunmereTasks.h"

#include "CodePage.h"
#include "DunmereLog.h"

#include <QFile>
#include <QStringDecoder>

#include <gumbo.h>

#include <memory>
#include <optional>

namespace {

struct TGumboOutputDeleter {
    void operator()(GumboOutput* output) const {
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
};
using TGumboOutputPtr = std::unique_ptr<GumboOutput, TGumboOutputDeleter>;

TGumboOutputPtr Parse(const QByteArray& utf8) {
    return TGumboOutputPtr(gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(),
                                                    static_cast<size_t>(utf8.size())));
}

// Walks the element tree in document order; visit returns true to stop.
template <class Visit>
bool WalkElements(const GumboNode* node, Visit& visit) {
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE &&
        node->type != GUMBO_NODE_DOCUMENT)
        return false;
    if (node->type != GUMBO_NODE_DOCUMENT && visit(node->v.element))
        return true;
    const GumboVector& children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i)
        if (WalkElements(static_cast<const GumboNode*>(children.data[i]), visit))
            return true;
    return false;
}

QByteArray Attribute(const GumboElement& element, const char* name) {
    const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, name);
    return attribute ? QByteArray(attribute->value).trimmed() : QByteArray();
}

// "text/html; charset=gbk" -> "gbk".
QByteArray CharsetOfContentType(const QByteArray& content) {
    const QByteArray lower = content.toLower();
    const qsizetype at = lower.indexOf("charset");
    if (at < 0)
        return {};
    qsizetype pos = at + 7;
    while (pos < lower.size() && lower.at(pos) == ' ')
        ++pos;
    if (pos >= lower.size() || lower.at(pos) != '=')
        return {};
    QByteArray value = content.mid(pos + 1).trimmed();
    if (value.startsWith('"') || value.startsWith('\''))
        value = value.mid(1);
    qsizetype end = 0;
    while (end < value.size() && !QByteArrayView(";\"' ").contains(value.at(end)))
        ++end;
    return value.left(end);
}

// The meta elements hold only ASCII, so the page is read as Latin-1 to find
// them before its encoding is known.
QByteArray DeclaredCharset(const QByteArray& bytes) {
    const TGumboOutputPtr output = Parse(QString::fromLatin1(bytes).toUtf8());
    QByteArray charset;
    auto visit = [&charset](const GumboElement& element) {
        if (element.tag != GUMBO_TAG_META)
            return false;
        charset = Attribute(element, "charset");
        if (charset.isEmpty() &&
            Attribute(element, "http-equiv").compare("content-type", Qt::CaseInsensitive) == 0)
            charset = CharsetOfContentType(Attribute(element, "content"));
        return !charset.isEmpty();
    };
    WalkElements(output->document, visit);
    return charset;
}

// Pages labelled gb2312 are GBK in practice, as browsers read them.
QByteArray ConverterName(const QByteArray& charset) {
    const QByteArray lower = charset.toLower();
    if (lower == "gb2312" || lower == "x-gbk" || lower == "gbk")
        return "GBK";
    return charset;
}

}  // namespace

QString DecodeHTMLPage(const QByteArray& bytes) {
    if (const std::optional<QString> text = DecodeByByteOrderMark(bytes))
        return *text;
    const QByteArray charset = DeclaredCharset(bytes);
    if (!charset.isEmpty()) {
        QStringDecoder decoder(ConverterName(charset).constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
        qCDebug(lcDunmere, "unknown declared character set %s", charset.constData());
    }
    return DecodeFromCodePage(bytes);
}

QString FindHTMLTitle(const QString& page) {
    const TGumboOutputPtr output = Parse(page.toUtf8());
    QString title;
    auto visit = [&title](const GumboElement& element) {
        if (element.tag != GUMBO_TAG_TITLE)
            return false;
        for (unsigned int i = 0; i < element.children.length; ++i) {
            const auto* child = static_cast<const GumboNode*>(element.children.data[i]);
            if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE)
                title += QString::fromUtf8(child->v.text.text);
        }
        return true;
    };
    WalkElements(output->document, visit);
    return title.simplified();
}

void TDunmereHTMLTask::GetHTMLTitle(const QString& FileName, QString& Title) {
    Title.clear();
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcDunmere, "%s cannot be read: %s", qPrintable(FileName),
                qPrintable(file.errorString()));
        return;
    }
    Title = FindHTMLTitle(DecodeHTMLPage(file.readAll()));
}

void TDunmereTidyProcess::CleanHTML(const QString& HTML, uint8_t /*Mode*/, QString& Result,
                                    QString& /*Text*/) {
    Result = HTML;
}

void TDunmereExtendedProperties::ProcessFile(const QString& /*FileName*/,
                                             const TVeyHTMLExtendedPropertiesRec& /*Properties*/) {}
