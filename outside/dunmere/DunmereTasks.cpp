/*
 * Turns the bytes of an HTML page into text, finds its title, and implements the simpler task
 * objects. GetHTMLTitle reads a file and sends it through DecodeHTMLPage and then FindHTMLTitle;
 * the page parser uses the same decoding for downloaded pages.
 */
#include "DunmereTasks.h"

#include "CodePage.h"
#include "DunmereLog.h"
#include "HtmlTokenizer.h"

#include <QFile>
#include <QStringDecoder>

#include <gumbo.h>

#include <optional>

// The order is the rule: a byte order mark beats the declared character set, and a declaration
// with no known converter falls through to the handling of undeclared text.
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
    return DecodeUndeclaredText(bytes);
}

QString FindHTMLTitle(const QString& page) {
    // Gumbo reads UTF-8, hence the conversion; its nodes belong to the tree, which must outlive
    // the walk.
    const THtmlTree tree(page.toUtf8());
    QString title;
    WalkHtmlElements(tree.Document(), [&title](const GumboNode& node) {
        const GumboElement& element = node.v.element;
        if (element.tag != GUMBO_TAG_TITLE)
            return false;
        for (unsigned int i = 0; i < element.children.length; ++i) {
            const auto* child = static_cast<const GumboNode*>(element.children.data[i]);
            if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE)
                title += QString::fromUtf8(child->v.text.text);
        }
        return true;
    });
    // Collapses line breaks and runs of blanks within a title.
    return title.simplified();
}

// An unreadable file gives an empty title and a debug message, not an exception.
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
    // The markup goes back unchanged, whatever the mode.
    Result = HTML;
}

void TDunmereExtendedProperties::ProcessFile(const QString& /*FileName*/,
                                             const TVeyHTMLExtendedPropertiesRec& /*Properties*/) {}
