/*
 * Fills in the character formats for inline items and hyperlinks. Nothing here touches a document,
 * so the caller applies the finished format itself.
 */
#include "JovRVItems.h"

#include "JovContentMarkers.h"
#include "JovEditorTagUtils.h"

namespace JovRVItems {

QTextCharFormat NewItem(Kind kind, const QString& itemText) {
    QTextCharFormat format;
    format.setObjectType(ObjectType);
    format.setProperty(PropKind, static_cast<int>(kind));
    format.setProperty(PropItemText, itemText);
    return format;
}

void SetLink(QTextCharFormat& format, const QString& tag, const QString& title) {
    if (tag.isEmpty()) {
        // Taking a link off clears the anchor, address and tool tip besides the tag, or the text
        // would still act as an anchor with its old target.
        for (const int property :
             {int(PropLinkTag), int(PropLinkTitle), int(QTextFormat::AnchorHref),
              int(QTextFormat::IsAnchor), int(QTextFormat::TextToolTip)})
            format.clearProperty(property);
        return;
    }
    format.setProperty(PropLinkTag, tag);
    format.setProperty(PropLinkTitle, title);
    format.setAnchor(true);
    TJovEditorTagUtilsClass tagText;
    tagText.SetText(tag);
    format.setAnchorHref(tagText.GetValue(QString::fromLatin1(JovContentMarkers::TagKeyHref)));
    if (title.isEmpty())
        format.clearProperty(QTextFormat::TextToolTip);
    else
        format.setToolTip(title);
}

}  // namespace JovRVItems
