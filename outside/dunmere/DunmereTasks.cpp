#include "DunmereTasks.h"

#include "CodePage.h"
#include "DunmereLog.h"
#include "HtmlTokenizer.h"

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

}  // namespace

QString DecodeHTMLPage(const QByteArray& bytes) {
    if (const std::optional<QString> text = DecodeByByteOrderMark(bytes))
        return *text;
    const QByteArray charset = THtmlDocument::FindMetaCharset(bytes);
    if (!charset.isEmpty()) {
        const QByteArray name = THtmlDocument::ConverterName(charset);
        if (!name.isEmpty()) {
            QStringDecoder decoder(name.constData());
            return decoder.decode(bytes);
        }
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
