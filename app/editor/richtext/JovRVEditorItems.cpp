// Pictures, links, emoticons, videos, tables and the intro marker of the
// rich-text editor.

#include "JovContentMarkers.h"
#include "JovEditorTagUtils.h"
#include "JovRVDialogs.h"
#include "JovRVEditControl.h"
#include "JovRVEditor.h"
#include "JovRVItems.h"
#include "JovRVNativeFormat.h"
#include "RichTextLog.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QUuid>
#include <QtMath>
#include <stdexcept>

namespace M = JovContentMarkers;
using JovRVItems::Kind;

namespace {

// The tag text of an embedded item travels with its character as a format property. A character
// without that property yields an empty string, which ReadPictureRecord takes as a picture that
// has no tag yet.
QString ItemText(const QTextFormat& format) {
    return format.stringProperty(JovRVItems::PropItemText);
}

// An embedded item is a single character, so the selection runs from its position to the next one.
// The order of the two calls matters: charFormat() on a cursor describes the character before the
// cursor's position, so with the anchor in front and the position behind, it returns the item's
// own format.
QTextCursor SelectAt(QTextDocument* document, int position) {
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    return cursor;
}

// Reports an image that could not be loaded. PreparePicture and InsertEmoticon reach this before
// they touch the document, so a throw from them leaves the text unchanged.
[[noreturn]] void RaiseFileError(const QString& file) {
    throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". No such file or directory")
                                 .arg(file)
                                 .toStdString());
}

QString TagValue(const QString& text, const char* name) {
    TJovEditorTagUtilsClass tag;
    tag.SetText(text);
    return tag.GetValue(QString::fromLatin1(name));
}

// The comparison runs on the lowered value, so "TOP" and "top" both give AbsTop. A missing or
// unrecognised align attribute ends up as AbsBottom.
JovRVItems::VAlign AlignOf(TJovEditorTagUtilsClass& tag) {
    using JovRVItems::VAlign;
    const QString align = tag.GetValue(QStringLiteral("align")).toLower();
    if (align == QLatin1String("left"))
        return VAlign::Left;
    if (align == QLatin1String("right"))
        return VAlign::Right;
    if (align == QLatin1String("texttop") || align == QLatin1String("top"))
        return VAlign::AbsTop;
    if (align == QLatin1String("absmiddle") || align == QLatin1String("middle"))
        return VAlign::AbsMiddle;
    if (align == QLatin1String("baseline"))
        return VAlign::Baseline;
    return VAlign::AbsBottom;
}

// The exact alignment is kept in PropVAlign because the Qt alignment set below is coarser: Left,
// Right and AbsBottom all become AlignBottom. Code that needs to tell them apart has to read the
// property, not verticalAlignment().
void ApplyVAlign(QTextCharFormat& format, JovRVItems::VAlign align) {
    using JovRVItems::VAlign;
    format.setProperty(JovRVItems::PropVAlign, static_cast<int>(align));
    switch (align) {
        case VAlign::Baseline:
            format.setVerticalAlignment(QTextCharFormat::AlignBaseline);
            break;
        case VAlign::AbsMiddle:
            format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            break;
        case VAlign::AbsTop:
            format.setVerticalAlignment(QTextCharFormat::AlignTop);
            break;
        default:
            format.setVerticalAlignment(QTextCharFormat::AlignBottom);
            break;
    }
}

// The range of the link run holding a position, within its paragraph.
bool LinkRunAt(const QTextDocument& document, int position, int& from, int& to) {
    // Finds the fragment that holds the position, then widens to both sides while the neighbours
    // carry the same link tag. A link with one bold word is three fragments, say 10-14, 14-18 and
    // 18-25; position 15 then yields from = 10 and to = 25. Two touching links with identical tags
    // count as one run. On a false return from and to are left as they were.
    const QTextBlock block = document.findBlock(position);
    QList<QTextFragment> fragments;
    int index = -1;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().contains(position))
            index = static_cast<int>(fragments.size());
        fragments.append(it.fragment());
    }
    if (index < 0)
        return false;
    const auto tagOf = [&fragments](int i) {
        return fragments[i].charFormat().stringProperty(JovRVItems::PropLinkTag);
    };
    const QString tag = tagOf(index);
    // Without this exit, untagged text would match its untagged neighbours and be returned as a
    // link.
    if (tag.isEmpty())
        return false;
    int first = index;
    int last = index;
    while (first > 0 && tagOf(first - 1) == tag)
        --first;
    while (last + 1 < fragments.size() && tagOf(last + 1) == tag)
        ++last;
    from = fragments[first].position();
    to = fragments[last].position() + fragments[last].length();
    return true;
}

}  // namespace

// ---------------------------------------------------------------- item editing

void TJovRVEditor::InsertItem(const QTextCharFormat& format) {
    // Works on a copy of the control's cursor, so the caret must be handed back to end up behind
    // the new item. A current selection is replaced by the item, as insertText does.
    QTextCursor cursor = control_->textCursor();
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    control_->setTextCursor(cursor);
}

void TJovRVEditor::SetItemFormat(int position, const QTextCharFormat& format) {
    // setCharFormat replaces the whole format and does not merge, so callers pass a complete
    // format, usually read from the item and then modified. A partial one would drop the item's
    // kind, tag text and image key. The text length stays the same, so positions collected earlier
    // remain valid.
    SelectAt(Document(), position).setCharFormat(format);
}

// ------------------------------------------------------------ picture records

void TJovRVEditor::ReadHyperlinkTag(const QString& tagText, TJovHyperlinkInfoRec& link) const {
    // Adds to the given record and does not clear it: attributes are appended, and LinkMarker
    // keeps the caller's value when the tag has no type attribute. ReadPictureRecord relies on
    // this by setting kJovNoLink beforehand.
    TJovEditorTagUtilsClass tag;
    tag.ParseHyperlinkTag(tagText);
    for (int32_t i = 0; i < tag.GetCount(); ++i) {
        const QString name = tag.GetNameAt(i);
        const QString value = tag.GetValueAt(i);
        if (name == QLatin1String(M::TagKeyType)) {
            static const char* const kinds[] = {"linkURL", "linkFile", "linkBookmark", "linkEmail",
                                                "linkOrigin"};
            // The marker is the index of the type name in the table: "linkEmail" gives 3 and
            // "linkOrigin" gives 4. "linkURL" and unknown names stay at 0. The type is held only
            // in LinkMarker, so it is not added to the attribute list.
            link.LinkMarker = 0;
            for (uint8_t k = 1; k < 5; ++k)
                if (value == QLatin1String(kinds[k]))
                    link.LinkMarker = k;
            continue;
        }
        link.LinkAttributes.append({name, value});
        // The address is kept twice, in the attribute list and in LinkText2. Code that changes one
        // must change the other, as SetOriginLinkHref does.
        if (name.toLower() == QLatin1String(M::TagKeyHref))
            link.LinkText2 = value;
    }
}

bool TJovRVEditor::ReadPictureRecord(const QTextCursor& item, TJovArticlePictureRec& record) {
    // The record is reset first, so nothing from an earlier picture survives. A false return can
    // still leave it partly filled, so callers must check the result before using it.
    record = TJovArticlePictureRec{};
    record.Picture.Link.LinkMarker = kJovNoLink;
    QTextCursor at(item.document());
    // The lower end of the selection plus one puts the cursor right behind the item, whichever way
    // the selection was made, so that charFormat() reads the item itself.
    at.setPosition(qMin(item.anchor(), item.position()) + 1);
    const QTextCharFormat format = at.charFormat();
    if (!JovRVItems::IsPicture(format))
        return false;
    // A starting value: it is replaced below by the state of the picture's file when the tag names
    // one.
    record.ItemFlag = 1;
    TJovPictureInfoRec& info = record.Picture;
    if (JovRVItems::KindOf(format) == Kind::HotPicture) {
        info.Link.LinkKind = 3;
        info.Link.HasLink = 1;
        ReadHyperlinkTag(format.stringProperty(JovRVItems::PropLinkTag), info.Link);
    }
    const QString text = ItemText(format);
    const QImage image = JovRVNative::ImageOf(*item.document(), format);
    // A picture without tag text has no attributes to read. Its pixels are written to a PNG with a
    // unique name in the temporary folder, and the callback fills the record from that file; a
    // result of 0 means it was not accepted. Without a callback or an image there is nothing to
    // report.
    if (text.isEmpty()) {
        if (!onGetPictureByFile_ || image.isNull())
            return false;
        const QString file =
            QDir(QDir::tempPath())
                .filePath(QUuid::createUuid().toString(QUuid::Id128).toUpper() + ".png");
        if (!image.save(file, "PNG"))
            return false;
        int32_t result = 0;
        onGetPictureByFile_(file, result, 2, record);
        return result != 0;
    }
    TJovEditorTagUtilsClass tag;
    tag.ParsePictureTag(text);
    const int group = tag.GetItemGroup(tag.GetText());
    if (group == M::ItemGroupLink)
        return false;
    // Height and Width hold the natural size of the image, the display fields the size shown in
    // the text. intProperty gives 0 for a property that is not set, so a size below 1 means "as
    // large as the image".
    info.Height = image.height();
    info.Width = image.width();
    const int setHeight = format.intProperty(JovRVItems::PropHeight);
    const int setWidth = format.intProperty(JovRVItems::PropWidth);
    info.DisplayHeight = setHeight < 1 ? info.Height : setHeight;
    info.DisplayWidth = setWidth < 1 ? info.Width : setWidth;
    // Shrinking is tested first, so it wins when the two directions differ: an 800 x 600 image
    // shown at 400 x 700 gets 2. With equal sizes the value from the reset record stays.
    if (info.DisplayHeight < info.Height || info.DisplayWidth < info.Width)
        info.SecondByte = 2;
    else if (info.DisplayHeight > info.Height || info.DisplayWidth > info.Width)
        info.SecondByte = 1;
    const auto attribute = [&info](const QString& name, const QString& value) {
        info.HTMLAttributes.append({name, value});
    };
    // Splits the tag into record fields and HTML attributes. Height and width are written with the
    // shown size instead of the text in the tag, the name goes out as "alt", and names not listed
    // here pass through unchanged. The version has an empty branch of its own, which keeps it out
    // of the HTML attributes.
    for (int32_t i = 0; i < tag.GetCount(); ++i) {
        const QString name = tag.GetNameAt(i);
        const QString value = tag.GetValueAt(i);
        if (name == QLatin1String(M::TagKeyPictureId)) {
            (group == M::ItemGroupImage ? record.ItemId : info.PhotoId) = value.toInt();
        } else if (name == QLatin1String(M::TagKeyStoreId)) {
            info.PhotoId = value.toInt();
        } else if (name == QLatin1String(M::TagKeyPictureFile)) {
            info.LocalFile = value;
            record.ItemFlag = M::PictureFileState(value);
        } else if (name == QLatin1String(M::TagKeyType)) {
            info.PictureKind = tag.GetPictureSourceKind();
        } else if (name == QLatin1String(M::TagKeyVersion)) {
        } else if (name == QLatin1String("height")) {
            attribute(name, QString::number(info.DisplayHeight));
        } else if (name == QLatin1String("width")) {
            attribute(name, QString::number(info.DisplayWidth));
        } else if (name == QLatin1String(M::TagKeyName)) {
            info.Name = value;
            attribute(QStringLiteral("alt"), value);
        } else if (name == QLatin1String("src")) {
            info.Source = value;
            attribute(name, value);
        } else {
            attribute(name, value);
        }
    }
    return true;
}

// A local picture linked to its own full-size form points at its publish
// address.
void TJovRVEditor::SetOriginLinkHref(TJovArticlePictureRec& record) const {
    // Applies to picture kinds 0 and 4 whose link has marker 4, the "linkOrigin" type; other
    // records are left alone. The address is built from ItemId, so the number must be assigned
    // before this call. An existing href is overwritten, and one is added when the link has none.
    TJovHyperlinkInfoRec& link = record.Picture.Link;
    if ((record.Picture.PictureKind != 0 && record.Picture.PictureKind != 4) ||
        link.LinkMarker != 4)
        return;
    link.LinkText2 = M::LocalPicturePublishAddress(record.ItemId);
    for (TJovHTMLPropertyRec& attribute : link.LinkAttributes) {
        if (attribute.Name.toLower() == QLatin1String(M::TagKeyHref)) {
            attribute.Value = link.LinkText2;
            return;
        }
    }
    link.LinkAttributes.append({QString::fromLatin1(M::TagKeyHref), link.LinkText2});
}

// Lists the document's pictures in text order. With assign set, each listed picture also gets a
// new number, which is written back into its tag text and, for links to the original, into the
// link address.
void TJovRVEditor::CollectPictures(bool assign, TJovArticlePictureArray& pictures) {
    if (!control_)
        return;
    QTextDocument* document = Document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Positions are gathered before anything is changed, because setting a format can split or
        // join the fragments the iterator is walking over. Neighbouring pictures with equal
        // formats share one fragment, hence one entry per character and not per fragment.
        QList<int> positions;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (JovRVItems::IsPicture(it.fragment().charFormat()))
                for (int i = 0; i < it.fragment().length(); ++i)
                    positions.append(it.fragment().position() + i);
        for (const int position : positions) {
            TJovArticlePictureRec record;
            if (!ReadPictureRecord(SelectAt(document, position), record))
                continue;
            const uint8_t kind = record.Picture.PictureKind;
            // Pictures of these three kinds are neither numbered nor listed.
            if (kind == 5 || kind == 6 || kind == 7)
                continue;
            if (assign) {
                // Without a callback the number stays 0, and 0 is then written into the tag as
                // well.
                int32_t key = 0;
                if (onGetNextPictureNumber_)
                    onGetNextPictureNumber_(key);
                record.ItemId = key;
                // The new tag text is stored before the link is applied. ApplyLinkToItem reads the
                // format from the document again, so it picks up this text; the reverse order with
                // the format held here would overwrite the link.
                QTextCharFormat format = SelectAt(document, position).charFormat();
                format.setProperty(JovRVItems::PropItemText,
                                   TJovEditorTagUtilsClass().BuildPictureTag(record));
                SetItemFormat(position, format);
                if (record.Picture.Link.LinkMarker != kJovNoLink) {
                    SetOriginLinkHref(record);
                    ApplyLinkToItem(SelectAt(document, position), record.Picture.Link);
                }
            }
            pictures.append(record);
        }
    }
}

// ---------------------------------------------------------------------- links

void TJovRVEditor::ApplyLinkToItem(QTextCursor item, const TJovHyperlinkInfoRec& link) {
    // Gives one item a link, or takes it away when the built tag is blank. A picture's kind
    // follows the link, HotPicture with one and Picture without, and ReadPictureRecord looks for
    // link data only on a HotPicture. The remaining properties are kept because the change starts
    // from the item's current format.
    const QString tag = TJovEditorTagUtilsClass().BuildHyperlinkTag(link);
    const QString title = TagValue(tag, M::TagKeyTitle);
    const int position = qMin(item.anchor(), item.position());
    QTextCharFormat format = SelectAt(Document(), position).charFormat();
    if (JovRVItems::IsPicture(format))
        format.setProperty(
            JovRVItems::PropKind,
            static_cast<int>(tag.trimmed().isEmpty() ? Kind::Picture : Kind::HotPicture));
    JovRVItems::SetLink(format, tag.trimmed().isEmpty() ? QString() : tag, title);
    SetItemFormat(position, format);
}

void TJovRVEditor::ApplyLinkToSelection(const QString& tag, const QString& title) {
    if (!control_)
        return;
    QTextCursor cursor = control_->textCursor();
    int from = cursor.selectionStart();
    int to = cursor.selectionEnd();
    // Without a selection: the link run at the caret, else the picture
    // before it; plain text around the caret keeps its own style.
    if (!cursor.hasSelection()) {
        const int caret = cursor.position();
        // Looks at the character before the caret, so a caret right behind a link still counts as
        // being in it. At the start of a paragraph that character belongs to the previous
        // paragraph, which is why the case is excluded.
        const bool inRun = !cursor.atBlockStart() && LinkRunAt(*Document(), caret - 1, from, to);
        if (!inRun) {
            if (cursor.atBlockStart() ||
                !JovRVItems::IsPicture(SelectAt(Document(), caret - 1).charFormat()))
                return;
            from = caret - 1;
            to = caret;
        }
    }
    // An empty tag means the link is removed; RemoveHyperlink uses this method that way.
    const bool on = !tag.isEmpty();
    cursor.beginEditBlock();
    // All ranges and their formats are copied first and changed afterwards, since setCharFormat
    // rearranges fragments during a walk. The edit block makes the whole change a single undo
    // step.
    QList<QPair<QPair<int, int>, QTextCharFormat>> runs;
    for (QTextBlock block = Document()->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Clips each fragment to the range: for a range of 5 to 12 and a fragment covering 0
            // to 8, only 5 to 8 is changed.
            const int start = qMax(fragment.position(), from);
            const int end = qMin(fragment.position() + fragment.length(), to);
            if (start < end)
                runs.append({{start, end}, fragment.charFormat()});
        }
    }
    for (const auto& [range, source] : runs) {
        // Each run starts from its own format, so bold or coloured parts within one link keep
        // their differences as far as ConvertedStyle leaves them. Pictures only switch kind, text
        // changes style, and other items such as videos or the intro marker are passed over and
        // get no link.
        QTextCharFormat format = source;
        const Kind kind = JovRVItems::KindOf(format);
        if (kind == Kind::Picture || kind == Kind::HotPicture)
            format.setProperty(JovRVItems::PropKind,
                               static_cast<int>(on ? Kind::HotPicture : Kind::Picture));
        else if (kind != Kind::None)
            continue;
        else
            format = ConvertedStyle(format, on ? 17 : 18);
        JovRVItems::SetLink(format, tag, title);
        QTextCursor run(Document());
        run.setPosition(range.first);
        run.setPosition(range.second, QTextCursor::KeepAnchor);
        run.setCharFormat(format);
    }
    cursor.endEditBlock();
}

void TJovRVEditor::InsertLinkText(const QString& text, const QString& tag, const QString& title) {
    // Starts from the format at the caret, so the link text follows the surrounding text where the
    // link style does not say otherwise. insertText replaces a current selection.
    QTextCharFormat format = ConvertedStyle(control_->currentCharFormat(), 17);
    JovRVItems::SetLink(format, tag, title);
    QTextCursor cursor = control_->textCursor();
    cursor.insertText(text, format);
    control_->setTextCursor(cursor);
}

void TJovRVEditor::TagReadLinks(int from, int to) {
    struct TRun {
        int From, To;
        QTextCharFormat Format;
    };
    // Gives a link tag to anchors that so far have only Qt's own href. Runs that already carry
    // PropLinkTag are skipped, so going over the same range again does not rebuild their tags. The
    // runs are collected first because the formats are changed in the second loop.
    QList<TRun> runs;
    for (QTextBlock block = Document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (fragment.position() + fragment.length() <= from || fragment.position() >= to ||
                !format.isAnchor() || format.anchorHref().isEmpty() ||
                format.hasProperty(JovRVItems::PropLinkTag))
                continue;
            // A link that reaches beyond the range is tagged only for the part inside it.
            runs.append({qMax(from, fragment.position()),
                         qMin(to, fragment.position() + fragment.length()), format});
        }
    }
    for (TRun& run : runs) {
        const QString href = run.Format.anchorHref();
        TJovHyperlinkInfoRec link;
        // The link type is derived from the start of the address, with the same numbers
        // ReadHyperlinkTag uses: 3 for mail, 4 for a link to the original, 0 for everything else.
        link.LinkMarker = href.startsWith(QLatin1String(M::MailtoPrefix))       ? 3
                          : href.startsWith(QLatin1String(M::OriginLinkMarker)) ? 4
                                                                                : 0;
        link.LinkAttributes = {{QString::fromLatin1(M::TagKeyHref), href}};
        JovRVItems::SetLink(run.Format, TJovEditorTagUtilsClass().BuildHyperlinkTag(link),
                            QString());
        QTextCursor range(Document());
        range.setPosition(run.From);
        range.setPosition(run.To, QTextCursor::KeepAnchor);
        range.setCharFormat(run.Format);
    }
}

bool TJovRVEditor::GetHyperlinkAtCaret(TJovHyperlinkInfoRec& link) {
    if (!control_)
        return false;
    // Besides filling the record, this changes the control's selection: a caret in or beside a
    // link is widened to the whole link, so that a following InsertHyperlink without text acts on
    // all of it.
    QTextCursor cursor = control_->textCursor();
    if (!cursor.hasSelection()) {
        int from = 0, to = 0;
        const int position = cursor.position();
        // The character on the left is tried first and the one on the right second. Between two
        // different links the left one is therefore chosen. The paragraph limits keep both lookups
        // within the caret's own paragraph.
        const bool found = (position > cursor.block().position() &&
                            LinkRunAt(*Document(), position - 1, from, to)) ||
                           (!cursor.atBlockEnd() && LinkRunAt(*Document(), position, from, to));
        if (found) {
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            control_->setTextCursor(cursor);
        }
    }
    QString text = cursor.selection().toPlainText();
    // Embedded items appear as object characters in the plain text. They are removed, so a
    // selected picture gives an empty LinkText, and InsertHyperlink then links the picture instead
    // of replacing it with text.
    text.remove(QChar::ObjectReplacementCharacter);
    link.LinkText = text;
    if (!cursor.hasSelection()) {
        link.LinkKind = 0;
        return false;
    }
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    // One entry per fragment touched by the selection, so text with mixed formatting gives several
    // entries even inside one link.
    QList<QTextCharFormat> items;
    for (QTextBlock block = Document()->findBlock(from); block.isValid() && block.position() < to;
         block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() < to && fragment.position() + fragment.length() > from)
                items.append(fragment.charFormat());
        }
    const bool onePicture =
        items.size() == 1 && JovRVItems::IsPicture(items.first()) && to - from == 1;
    // 0 was set above for no selection; here 1 stands for several fragments, 3 for exactly one
    // picture and 2 for a single fragment otherwise. Two adjacent pictures sharing a fragment give
    // 2, because the selection is then two characters long.
    link.LinkKind = items.size() > 1 ? 1 : (onePicture ? 3 : 2);
    for (const QTextCharFormat& format : items) {
        link.HasLink = JovRVItems::IsPicture(format) ? 1 : 0;
        ReadHyperlinkTag(format.stringProperty(JovRVItems::PropLinkTag), link);
    }
    return true;
}

void TJovRVEditor::InsertHyperlink(const TJovHyperlinkInfoRec& link) {
    if (!control_)
        return;
    // The title is read back from the finished tag, so the tooltip and the tag cannot differ.
    // Given text is inserted as a new link; without it the link goes onto the selection, or onto
    // the link or picture at the caret.
    const QString tag = TJovEditorTagUtilsClass().BuildHyperlinkTag(link);
    const QString title = TagValue(tag, M::TagKeyTitle);
    if (!link.LinkText.isEmpty())
        InsertLinkText(link.LinkText, tag, title);
    else
        ApplyLinkToSelection(tag, title);
}

void TJovRVEditor::RemoveHyperlink() {
    ApplyLinkToSelection({}, {});
}

// -------------------------------------------------------------------- pictures

bool TJovRVEditor::GetPictureAtCaret(TJovArticlePictureRec& picture) {
    if (!control_)
        return false;
    const QTextCursor cursor = control_->textCursor();
    // With a selection its first character is examined, otherwise the one before the caret. At the
    // very start of the document this is -1, and there is no picture to read.
    int position = cursor.hasSelection() ? cursor.selectionStart() : cursor.position() - 1;
    if (position < 0)
        return false;
    return ReadPictureRecord(SelectAt(Document(), position), picture);
}

int TJovRVEditor::PictureRoom() const {
    if (!control_ || !control_->isVisible())
        return 0;
    // A tall picture brings the vertical scroll bar: room for it too.
    const int bar = control_->verticalScrollBar()->isVisible()
                        ? 0
                        : control_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The width left for a picture in pixels. With a viewport of 640, a hidden scroll bar of 16
    // and a document margin of 4 this gives 640 - 16 - 8 - 2 = 614. A result of 0 means "no limit"
    // to PreparePicture; it is also returned below 100, so that a very narrow or hidden editor
    // does not shrink pictures to almost nothing.
    const int room =
        control_->viewport()->width() - bar - 2 * qCeil(Document()->documentMargin()) - 2;
    return room >= 100 ? room : 0;
}

// Builds the complete item format without inserting anything. InsertPicture and ReplacePicture
// call it before opening their edit block, so an exception for an unreadable file cannot leave the
// block open.
QTextCharFormat TJovRVEditor::PreparePicture(const TJovArticlePictureRec& picture) {
    TJovEditorTagUtilsClass tag;
    const QString text = tag.BuildPictureTag(picture);
    const QString source = tag.GetValue(QStringLiteral("src"));
    const uint8_t kind = picture.Picture.PictureKind;
    QString file = source;
    // For kinds 2 and 3 the pixels come from a local file, either the one named in the record or
    // the one found for the source. For the other kinds the source itself is the file to load.
    if (kind == 2 || kind == 3)
        file = picture.Picture.LocalFile.isEmpty() ? LocalFileOfSource(source)
                                                   : picture.Picture.LocalFile;
    const QImage image = LoadPictureFile(file);
    if (image.isNull())
        RaiseFileError(file);
    QTextCharFormat format = JovRVItems::NewItem(Kind::Picture, text);
    int height = tag.GetInteger(QStringLiteral("height"), 0);
    int width = tag.GetInteger(QStringLiteral("width"), 0);
    // A picture wider than the page is shown at the page's width; the file
    // stays whole and the post takes the shown size.
    const int room = PictureRoom();
    const int shownWidth = width > 0 ? width : image.width();
    if (room > 0 && shownWidth > room && image.width() > 0) {
        const int shownHeight = width > 0 && height > 0 ? height : image.height();
        // Scales the height by the same factor as the width. A 1200 x 900 image without a set size
        // and a room of 600 becomes 900 * 600 / 1200 = 450 high. The lower limit of 1 matters for
        // very flat images, since 0 would be read as "not set".
        height = qMax(1, qRound(double(shownHeight) * room / shownWidth));
        width = room;
    }
    // Both values may still be 0 when the tag gives no size and the picture fits;
    // ReadPictureRecord then falls back to the size of the image.
    format.setProperty(JovRVItems::PropHeight, height);
    format.setProperty(JovRVItems::PropWidth, width);
    format.setProperty(JovRVItems::PropResizable, true);
    ApplyVAlign(format, AlignOf(tag));
    format.setProperty(JovRVItems::PropImageKey, JovRVNative::StoreImage(*Document(), image));
    return format;
}

void TJovRVEditor::InsertPicture(const TJovArticlePictureRec& picture, bool select) {
    CreateEditingObjects();
    const QTextCharFormat format = PreparePicture(picture);
    QTextCursor group = control_->textCursor();
    group.beginEditBlock();
    // Taken before the insertion: the new item replaces the selection and so lands at its start,
    // while the caret moves on behind it. The link and the final selection both need this
    // position.
    const int position = group.selectionStart();
    InsertItem(format);
    if (picture.Picture.Link.LinkMarker != kJovNoLink) {
        // The address is changed in a copy, because the caller's record is const. Insertion and
        // link share one edit block and are undone together.
        TJovArticlePictureRec linked = picture;
        SetOriginLinkHref(linked);
        ApplyLinkToItem(SelectAt(Document(), position), linked.Picture.Link);
    }
    group.endEditBlock();
    if (select)
        control_->setTextCursor(SelectAt(Document(), position));
}

void TJovRVEditor::ReplacePicture(const TJovArticlePictureRec& picture) {
    if (!control_)
        return;
    const QTextCursor cursor = control_->textCursor();
    const int position = cursor.hasSelection() ? cursor.selectionStart() : cursor.position() - 1;
    if (position < 0 || !JovRVItems::IsPicture(SelectAt(Document(), position).charFormat()))
        return;
    // The old item's character stays and only its format is exchanged, so the surrounding text and
    // the caret do not move. A link on the old picture is not carried over; it has to be in the
    // new record.
    const QTextCharFormat format = PreparePicture(picture);
    QTextCursor group(Document());
    group.beginEditBlock();
    SetItemFormat(position, format);
    if (picture.Picture.Link.LinkMarker != kJovNoLink) {
        TJovArticlePictureRec linked = picture;
        SetOriginLinkHref(linked);
        ApplyLinkToItem(SelectAt(Document(), position), linked.Picture.Link);
    }
    group.endEditBlock();
}

void TJovRVEditor::InsertEmoticon(const IPtr<IJovEmoticonInfo>& emoticon) {
    CreateEditingObjects();
    if (!emoticon)
        return;
    const QString file = emoticon->GetCachePath();
    const QImage image = LoadPictureFile(file);
    if (image.isNull())
        RaiseFileError(file);
    // An emoticon is stored as an ordinary picture item that sits on the baseline, keeps the
    // natural size of its image and cannot be resized.
    QTextCharFormat format =
        JovRVItems::NewItem(Kind::Picture, TJovEditorTagUtilsClass().BuildEmoticonTag(*emoticon));
    format.setProperty(JovRVItems::PropWidth, image.width());
    format.setProperty(JovRVItems::PropHeight, image.height());
    format.setProperty(JovRVItems::PropResizable, false);
    ApplyVAlign(format, JovRVItems::VAlign::Baseline);
    format.setProperty(JovRVItems::PropImageKey, JovRVNative::StoreImage(*Document(), image));
    InsertItem(format);
}

void TJovRVEditor::InsertFlashMovie(const TJovFlashMovieRec& movie) {
    CreateEditingObjects();
    // A video has no stored image, so no image key is set. Its size comes from the record and is
    // written both into the tag and into the item's properties.
    QTextCharFormat format = JovRVItems::NewItem(
        Kind::Video,
        TJovEditorTagUtilsClass().BuildVideoTag(movie.Address, movie.Height, movie.Width));
    format.setProperty(JovRVItems::PropWidth, movie.Width);
    format.setProperty(JovRVItems::PropHeight, movie.Height);
    format.setProperty(JovRVItems::PropResizable, true);
    ApplyVAlign(format, JovRVItems::VAlign::Baseline);
    InsertItem(format);
}

void TJovRVEditor::UpdatePictureFile(const QString& oldSource, const QString& newFile) {
    if (!control_)
        return;
    QTextDocument* document = Document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // The positions are collected first for the same reason as in CollectPictures: the loop
        // below changes formats.
        QList<int> positions;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (JovRVItems::IsPicture(it.fragment().charFormat()))
                for (int i = 0; i < it.fragment().length(); ++i)
                    positions.append(it.fragment().position() + i);
        for (const int position : positions) {
            QTextCharFormat format = SelectAt(document, position).charFormat();
            TJovEditorTagUtilsClass tag;
            tag.ParsePictureTag(ItemText(format));
            // Matches the source in the tag, so every picture showing it is updated. The file is
            // loaded only after a match; a file that cannot be read raises an error only if some
            // picture needs it.
            if (tag.GetValue(QStringLiteral("src")) != oldSource)
                continue;
            const QImage image = LoadPictureFile(newFile);
            if (image.isNull())
                RaiseFileError(newFile);
            // Only the file entry is replaced and the source stays, so the picture can still be
            // found by the same source later. The shown size is reset to that of the new image,
            // and a size the user had set is lost.
            tag.SetValue(QString::fromLatin1(M::TagKeyPictureFile), newFile);
            format.setProperty(JovRVItems::PropItemText, tag.GetText());
            ApplyVAlign(format, AlignOf(tag));
            format.setProperty(JovRVItems::PropHeight, image.height());
            format.setProperty(JovRVItems::PropWidth, image.width());
            format.setProperty(JovRVItems::PropImageKey, JovRVNative::StoreImage(*document, image));
            SetItemFormat(position, format);
        }
    }
}

// ----------------------------------------------------------------- intro marker

void TJovRVEditor::InsertIntroMarker() {
    // Any earlier marker is removed first, which keeps the document at one marker when this is
    // called repeatedly. The removal also corrects the caret, so the new marker goes where the
    // user was.
    CreateEditingObjects();
    (void)RemoveIntroMarker();
    QTextCharFormat format =
        JovRVItems::NewItem(Kind::IntroMarker, QString::fromLatin1(JovRVItems::IntroName));
    // 1 is the shown state and 0 the other one; ToggleIntroMarker switches between them.
    format.setProperty(JovRVItems::PropImageList, 1);
    ApplyVAlign(format, JovRVItems::VAlign::Baseline);
    InsertItem(format);
}

bool TJovRVEditor::RemoveIntroMarker() {
    QTextCursor marker;
    if (!FindNamedItem(QString::fromLatin1(JovRVItems::IntroName), marker))
        return false;
    int caret = control_->textCursor().position();
    // Removing the marker moves everything behind it back by one character: with the marker at 10,
    // a caret at 15 becomes 14, and a caret at 10 stays. Any selection is dropped, because only
    // the caret position is restored.
    if (marker.selectionStart() < caret)
        --caret;
    marker.removeSelectedText();
    QTextCursor cursor(Document());
    cursor.setPosition(caret);
    control_->setTextCursor(cursor);
    return true;
}

void TJovRVEditor::SelectIntro() {
    QTextCursor marker;
    if (!FindNamedItem(QString::fromLatin1(JovRVItems::IntroName), marker))
        return;
    QTextCursor at(Document());
    at.setPosition(marker.selectionStart());
    // The intro begins at the start of the document or, if the marker is inside a table, at the
    // start of the marker's cell. This keeps the selection from crossing the cell border. The
    // marker itself is not included.
    int start = 0;
    if (QTextTable* table = at.currentTable())
        start = table->cellAt(at).firstPosition();
    QTextCursor selection(Document());
    selection.setPosition(start);
    selection.setPosition(marker.selectionStart(), QTextCursor::KeepAnchor);
    control_->setTextCursor(selection);
    control_->viewport()->update();
}

bool TJovRVEditor::ToggleIntroMarker() {
    QTextCursor marker;
    if (!FindNamedItem(QString::fromLatin1(JovRVItems::IntroName), marker))
        return false;
    const int position = marker.selectionStart();
    QTextCharFormat format = marker.charFormat();
    if (JovRVItems::KindOf(format) != Kind::IntroMarker)
        return false;
    // Returns the new state, so false means either "now off" or "no marker found"; HasIntroMarker
    // tells the two apart. The intro is selected only when the marker is switched on.
    const bool show = format.intProperty(JovRVItems::PropImageList) == 0;
    format.setProperty(JovRVItems::PropImageList, show ? 1 : 0);
    SetItemFormat(position, format);
    if (show)
        SelectIntro();
    control_->viewport()->update();
    return show;
}

bool TJovRVEditor::HasIntroMarker() {
    QTextCursor marker;
    // The name alone is not enough: another kind of item may carry it, so the kind is checked as
    // well.
    return FindNamedItem(QString::fromLatin1(JovRVItems::IntroName), marker) &&
           JovRVItems::KindOf(marker.charFormat()) == Kind::IntroMarker;
}

// ----------------------------------------------------------------------- tables

void TJovRVEditor::ShowTableDialog() {
    if (!control_)
        return;
    TfrmJovDlgInsertTable dialog(control_);
    if (dialog.exec() == QDialog::Accepted)
        InsertTable(dialog.edtRows->value(), dialog.edtColumns->value());
}

void TJovRVEditor::InsertTable(int32_t rows, int32_t columns) {
    CreateEditingObjects();
    // Sizes below 1 insert nothing, although the editing objects have been created by then.
    if (rows < 1 || columns < 1)
        return;
    QTextTableFormat format;
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setBorder(1);
    format.setBorderBrush(Qt::black);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(2);
    QTextCursor cursor = control_->textCursor();
    cursor.insertTable(rows, columns, format);
    control_->setTextCursor(cursor);
    control_->viewport()->update();
}

void TJovRVEditor::TableInsertColumnLeft() {
    RunTableCommand(0);
}
void TJovRVEditor::TableInsertColumnRight() {
    RunTableCommand(1);
}
void TJovRVEditor::TableInsertRowAbove() {
    RunTableCommand(2);
}
void TJovRVEditor::TableInsertRowBelow() {
    RunTableCommand(3);
}
void TJovRVEditor::TableDeleteColumns() {
    RunTableCommand(4);
}
void TJovRVEditor::TableDeleteRows() {
    RunTableCommand(5);
}
void TJovRVEditor::TableMergeCells() {
    RunTableCommand(6);
}
void TJovRVEditor::TableSplitCells() {
    RunTableCommand(7);
}

namespace {

void DeleteTable(QTextDocument* document, QTextTable* table) {
    QTextCursor cursor(document);
    // One position further out on each side takes in the characters that mark the start and end of
    // the table's frame. Removing only what lies between them would empty the cells and leave the
    // table standing. The table pointer must not be used after this.
    cursor.setPosition(table->firstPosition() - 1);
    cursor.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// A cell becomes two side by side; the other rows keep one cell over both.
void SplitCell(QTextTable* table, const QTextTableCell& cell) {
    // The numbers are copied before the table changes, because the splits and insertions below
    // alter the spans.
    const int row = cell.row();
    const int column = cell.column();
    const int rowSpan = cell.rowSpan();
    const int columnSpan = cell.columnSpan();
    if (columnSpan > 1) {
        // A cell that already covers several columns is divided along the existing grid, without a
        // new column. It is first cut into single columns at full row height, then joined into two
        // parts: a span of 5 becomes 2 and 3.
        const int left = columnSpan / 2;
        table->splitCell(row, column, rowSpan, 1);
        table->mergeCells(row, column, rowSpan, left);
        table->mergeCells(row, column + left, rowSpan, columnSpan - left);
        return;
    }
    // A cell one column wide needs a new grid column, which appears in every row. In a table of 3
    // rows and 2 columns, splitting the cell at row 1, column 0 gives 3 columns; in rows 0 and 2
    // the first two are then merged, so those rows look as before.
    table->insertColumns(column + 1, 1);
    for (int r = 0; r < table->rows(); ++r) {
        // The rows of the split cell itself are left out, otherwise the two halves would be joined
        // again.
        if (r >= row && r < row + rowSpan)
            continue;
        const QTextTableCell other = table->cellAt(r, column);
        // cellAt returns the same merged cell for every place it covers. Only its top left place
        // is handled, so that a cell spanning several rows is merged once.
        if (other.row() != r || other.column() != column)
            continue;
        table->mergeCells(r, column, other.rowSpan(), other.columnSpan() + 1);
    }
}

}  // namespace

void TJovRVEditor::RunTableCommand(int command) {
    if (!control_ || control_->isReadOnly())
        return;
    QTextCursor cursor = control_->textCursor();
    QTextTable* table = cursor.currentTable();
    if (!table)
        return;
    // Insert commands go by the cell at the caret, the others by the selected block of cells.
    // Without such a block Qt reports a first row of -1, and the block becomes the caret's cell
    // with its full span.
    const QTextTableCell cell = table->cellAt(cursor);
    int firstRow = -1, rowCount = 0, firstColumn = -1, columnCount = 0;
    cursor.selectedTableCells(&firstRow, &rowCount, &firstColumn, &columnCount);
    if (firstRow < 0) {
        firstRow = cell.row();
        rowCount = cell.rowSpan();
        firstColumn = cell.column();
        columnCount = cell.columnSpan();
    }
    // The early exits all lie above this line, and the switch has one way out, so the flag and the
    // edit block are both closed after each command.
    tableCommandRunning_ = true;
    cursor.beginEditBlock();
    switch (command) {
        case 0:
            table->insertColumns(cell.column(), 1);
            break;
        case 1:
            table->insertColumns(cell.column() + cell.columnSpan(), 1);
            break;
        case 2:
            table->insertRows(cell.row(), 1);
            break;
        case 3:
            table->insertRows(cell.row() + cell.rowSpan(), 1);
            break;
        case 4:
            // When all columns are selected the table itself is removed. The row command does the
            // same with all rows.
            if (columnCount >= table->columns())
                DeleteTable(Document(), table);
            else
                table->removeColumns(firstColumn, columnCount);
            break;
        case 5:
            if (rowCount >= table->rows())
                DeleteTable(Document(), table);
            else
                table->removeRows(firstRow, rowCount);
            break;
        case 6:
            if (rowCount * columnCount > 1)
                table->mergeCells(firstRow, firstColumn, rowCount, columnCount);
            break;
        case 7: {
            // Each merged cell is listed once, by its top left place. The loop below looks every
            // cell up again by row and column, because earlier splits have already changed the
            // table.
            QList<QTextTableCell> cells;
            for (int r = firstRow; r < firstRow + rowCount; ++r)
                for (int c = firstColumn; c < firstColumn + columnCount; ++c) {
                    const QTextTableCell at = table->cellAt(r, c);
                    if (at.row() == r && at.column() == c)
                        cells.append(at);
                }
            // From the right, so that new columns do not move the cells still to split.
            for (auto it = cells.rbegin(); it != cells.rend(); ++it)
                SplitCell(table, table->cellAt(it->row(), it->column()));
            break;
        }
        default:
            break;
    }
    cursor.endEditBlock();
    tableCommandRunning_ = false;
}

void TJovRVEditor::GetTableCellState(TJovTableCellState& state) {
    // The first entry tells whether the caret is in a table. When it is 0 the second entry is not
    // written and must not be read.
    state[0] = 0;
    if (!control_)
        return;
    const QTextCursor cursor = control_->textCursor();
    QTextTable* table = cursor.currentTable();
    if (!table)
        return;
    state[0] = 15;
    switch (table->cellAt(cursor).format().verticalAlignment()) {
        case QTextCharFormat::AlignTop:
            state[1] = 1;
            break;
        case QTextCharFormat::AlignMiddle:
            state[1] = 2;
            break;
        case QTextCharFormat::AlignBottom:
            state[1] = 3;
            break;
        default:
            state[1] = 0;
            break;
    }
}

void TJovRVEditor::SetCellVerticalAlignment(const TJovTableCellState& value) {
    // The second entry is an index into the table below, in the same order GetTableCellState
    // reports: 0 normal, 1 top, 2 middle, 3 bottom. Larger values are refused, since they would
    // read past the array. The first entry is not looked at.
    if (!control_ || control_->isReadOnly() || value[1] > 3)
        return;
    const QTextCursor cursor = control_->textCursor();
    QTextTable* table = cursor.currentTable();
    if (!table)
        return;
    static const QTextCharFormat::VerticalAlignment aligns[] = {
        QTextCharFormat::AlignNormal, QTextCharFormat::AlignTop, QTextCharFormat::AlignMiddle,
        QTextCharFormat::AlignBottom};
    QTextTableCell cell = table->cellAt(cursor);
    // Starts from the cell's present format so that its other properties, such as background or
    // spans, survive the change. Only the cell at the caret is changed, even when several are
    // selected.
    QTextCharFormat format = cell.format();
    format.setVerticalAlignment(aligns[value[1]]);
    cell.setFormat(format);
}
