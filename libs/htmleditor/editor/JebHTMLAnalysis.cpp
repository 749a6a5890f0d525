/*
 * Converts an article's HTML between its saved, design, source, file, publish and export forms by
 * editing a parsed body. A conversion loads the text into the shared processor, collects the
 * fonts, objects, anchors and images, settles the intro flag where the form has one, gives the
 * images their new addresses and writes the body out. Pictures are looked up in the queue and
 * through the host's handlers, and what the host finds is offered to the queue for later look-ups.
 * The element lists hold raw pointers into the tree, so a step that removes or replaces nodes must
 * also mend its list. Processor, queue and intro state are members, so conversions on one object
 * must not overlap.
 */
#include "JebHTMLAnalysis.h"

#include "FenwyrLog.h"
#include "JebEditorTextUtils.h"
#include "JebHTMLEditorIds.h"
#include "JebLibUtilsHTML.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>

namespace Ids = JebHTMLEditorIds;
namespace Markers = JovContentMarkers;

namespace {

const QString kSrc = QStringLiteral("src");
const QString kHref = QStringLiteral("href");
const QString kId = QStringLiteral("id");

QString PictureHostPrefix() {
    return QLatin1String(Ids::JebHttp) + QLatin1String(Ids::PictureHostId) + QLatin1Char('/');
}

QString LinkHostPrefix() {
    return QLatin1String(Ids::JebHttp) + QLatin1String(Ids::LinkHostId) + QLatin1Char('/');
}

// LoadText passes this hidden image to SetBodyHTML along with the text, and RemoveGuard finds it
// again by its id.
QString GuardHTML() {
    return QStringLiteral("<img style=\"display: none\" id=\"%1\" />")
        .arg(QLatin1String(Ids::GuardElementId));
}

bool IsIntroId(const QString& id) {
    return id == QLatin1String(Markers::IntroFlagShownId) ||
           id == QLatin1String(Markers::IntroFlagHiddenId);
}

// Looks at the direct parent alone: in "<a><b><img></b></a>" the image counts as not linked.
TJebHTMLNode* ParentAnchor(const TJebHTMLNode& node) {
    TJebHTMLNode* parent = node.Parent();
    return parent && parent->TagName() == u"a" ? parent : nullptr;
}

// " 40 " gives 40, while "50%", "12.5" and an empty text give 0, so callers cannot tell a zero
// from something unreadable.
int WholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

bool IsAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// "scheme:" at the start, as ^[A-Za-z][A-Za-z0-9+.-]*: reads it.
bool HasScheme(QStringView address) {
    // "/a:b" and "1x:" stop here and count as relative addresses.
    if (address.isEmpty() || !IsAsciiLetter(address.front().unicode()))
        return false;
    for (const QChar c : address.mid(1)) {
        const char16_t u = c.unicode();
        if (u == u':')
            return true;
        if (!IsAsciiLetter(u) && !(u >= u'0' && u <= u'9') && u != u'+' && u != u'.' && u != u'-')
            return false;
    }
    // Reached by a text like "page.htm", made of scheme characters throughout but without a colon.
    return false;
}

// Where a lower-case ASCII needle first stands in text, letter case folded as
// QString's own search folds it. Called for every link: the library's search
// folds the needle again on each call.
qsizetype IndexOfFolded(QStringView text, QLatin1StringView needle) {
    const qsizetype n = needle.size();
    // A text shorter than the needle fails the condition at once and gives -1.
    for (qsizetype at = 0; at + n <= text.size(); ++at) {
        qsizetype i = 0;
        for (; i < n; ++i) {
            const char16_t c = text[at + i].unicode();
            // ASCII letters fold by adding 32, "A" (65) to "a" (97); other characters need the
            // Unicode table, where the Kelvin sign U+212A, for one, folds to "k".
            const char16_t folded = c < 0x80 ? (c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c)
                                             : char16_t(QChar::toCaseFolded(char32_t(c)));
            if (folded != char16_t(needle[i].unicode()))
                break;
        }
        if (i == n)
            return at;
    }
    return -1;
}

// Style declarations of an element, in order.
QList<QPair<QString, QString>> StyleDeclarations(const QString& style) {
    QList<QPair<QString, QString>> out;
    // "WIDTH:250px; color:red" gives ("width", "250px") and ("color", "red"). The cut is at the
    // first colon, so later colons stay in the value; a part without a colon is dropped.
    for (const QString& part : style.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        out.append({part.left(colon).trimmed().toLower(), part.mid(colon + 1).trimmed()});
    }
    return out;
}

// A property that is not there gives an empty string, which PixelValue turns into 0.
QString StyleValue(const TJebHTMLNode& node, const char* property) {
    for (const auto& [name, value] : StyleDeclarations(node.Attribute(QStringLiteral("style"))))
        if (name == QLatin1String(property))
            return value;
    return {};
}

// "250px" or "250" as a number; anything else 0.
int PixelValue(QString value) {
    value = value.trimmed();
    if (value.endsWith(QLatin1String("px"), Qt::CaseInsensitive))
        value.chop(2);
    return WholeNumber(value);
}

// Digest becomes Text and PictureKind becomes SourceKind, while Kind is reduced to emoticon or
// picture. AppendRecord makes the way back, so a field added here has to be added there too.
TJebPhotoInfo InfoFromRecord(const TJovArticlePictureRec& rec) {
    TJebPhotoInfo info;
    info.Id = rec.Picture.PhotoId;
    info.ContentNumber = rec.ItemId;
    info.Text = rec.Picture.Digest;
    info.LocalFile = rec.Picture.LocalFile;
    info.Name = rec.Picture.Name;
    info.SourceAddress = rec.Picture.Source;
    info.SourceKind = rec.Picture.PictureKind;
    info.Height = rec.Picture.Height;
    info.Width = rec.Picture.Width;
    info.Kind = rec.Picture.PictureKind == kJovPictureEmoticon ? TJebPhotoInfo::KindEmoticon
                                                               : TJebPhotoInfo::KindPicture;
    return info;
}

// This is not the opposite of IsAddressKind: a kind above 5 is in neither group. Replacing one
// test by the negation of the other changes what happens to such a kind.
bool IsStoreKind(uint8_t kind) {
    return kind == 0 || kind == 4 || kind == 5;
}
// For these kinds the saved text can keep SourceAddress as the image address, where other pictures
// get a marker with their content number.
bool IsAddressKind(uint8_t kind) {
    return kind >= 1 && kind <= 3;
}

}  // namespace

// Reads the first "[P:number]" or "[E:number]" in an address, letter case ignored and text around
// it allowed. In "[P:12]" the brackets stand at 0 and 5, so the text is the 5 - 0 - 3 = 2
// characters from 3 on, and Number is 12.
TJebAddressMarker ParseAddressMarker(const QString& address) {
    TJebAddressMarker marker;
    const qsizetype open = address.indexOf(QLatin1Char('['));
    const qsizetype close = address.indexOf(QLatin1Char(']'));
    // The kind and the colon are read at open + 1 and open + 2, so both places must lie inside the
    // text.
    if (open < 0 || close < 0 || open + 2 >= address.size())
        return marker;
    const QChar kind = address.at(open + 1).toLower();
    // A "]" in front of the "[" is refused here as well; the length taken below would be negative.
    if ((kind != u'p' && kind != u'e') || address.at(open + 2) != u':' || close < open + 3)
        return marker;
    marker.Text = address.mid(open + 3, close - open - 3);
    bool ok = false;
    marker.Number = marker.Text.toInt(&ok);
    // "[P:]" and "[E:smile]" end here with a fresh marker, so the Text already filled in is
    // dropped with the rest.
    if (!ok)
        return {};
    marker.Kind = kind == u'p' ? TJebAddressMarker::Picture : TJebAddressMarker::Emoticon;
    return marker;
}

// From "(H:120,W:80)" it takes the 6 - 1 - 2 = 3 characters behind "H:" and the 11 - 7 - 2 = 2
// behind "W:", giving height 120 and width 80. Without "H:" or a comma behind it both stay 0; if
// just the width cannot be read, the height still counts. The letters must be upper case.
void ParseMarkerSize(const QString& address, int& height, int& width) {
    height = 0;
    width = 0;
    const qsizetype h = address.indexOf(QLatin1String("H:"));
    const qsizetype comma = address.indexOf(QLatin1Char(','), h < 0 ? 0 : h);
    if (h < 0 || comma < 0)
        return;
    height = WholeNumber(address.mid(h + 2, comma - h - 2));
    const qsizetype w = address.indexOf(QLatin1String("W:"), comma);
    const qsizetype paren = address.indexOf(QLatin1Char(')'), w < 0 ? 0 : w);
    if (w >= 0 && paren >= 0)
        width = WholeNumber(address.mid(w + 2, paren - w - 2));
}

// Outcome of one picture look-up. HandlerCalled separates "the host said no" from "nobody could be
// asked", and Index is the picture's place in the queue, or -1 when that is not known.
struct TJebHTMLAnalysis::TResolved {
    bool Found = false;
    bool HandlerCalled = false;
    uint8_t HandlerKind = 0;
    int Index = -1;
    TJebPhotoInfo Info;

    // The host answered for a picture that is not a local file of its own;
    // the image stays as written.
    [[nodiscard]] bool KeptByHost() const {
        return HandlerCalled && HandlerKind != kJovPictureLocalFile;
    }
};

TJebHTMLAnalysis::TJebHTMLAnalysis() : processor_(std::make_unique<TJebHTMLProcessor>()) {}

// Defined in this file because deleting the processor through its unique_ptr needs the complete
// type.
TJebHTMLAnalysis::~TJebHTMLAnalysis() = default;

// ------------------------------------------------------------ building blocks

bool TJebHTMLAnalysis::LoadText(const QString& html, bool removeGuard) {
    // On false the processor still holds its previous document, so callers must leave without
    // reading a result.
    if (html.isEmpty())
        return false;
    QStringView text = html;
    // One leading line break goes, no more: "\n\n<p>" keeps its second one. The "\r\n" test must
    // come before the "\n" test to take both characters together.
    if (text.startsWith(u"\r\n"))
        text = text.mid(2);
    else if (text.startsWith(u'\n'))
        text = text.mid(1);
    // Blank text becomes an empty body, but the load still counts as done and returns true, unlike
    // an empty string.
    if (text.trimmed().isEmpty())
        text = {};
    processor_->SetBodyHTML(text, GuardHTML());
    if (removeGuard)
        RemoveGuard();
    return true;
}

// The guard is the body's first element unless the parser moved it.
void TJebHTMLAnalysis::RemoveGuard() {
    const QString id = QLatin1String(Ids::GuardElementId);
    for (const auto& child : processor_->Body()->Children()) {
        // Text and comments in front are passed over; the first element decides, and if it is not
        // the guard the whole tree is searched below.
        if (child->IsElement()) {
            if (child->Attribute(kId) == id) {
                child->Remove();
                // Leaving at once matters, because Remove changes the child list this loop is
                // walking.
                return;
            }
            break;
        }
    }
    if (TJebHTMLNode* guard = processor_->FindElement(id))
        guard->Remove();
}

TJebHTMLAnalysis::TElements TJebHTMLAnalysis::CollectElements() const {
    static const QList<QString> tags = {QStringLiteral("font"), QStringLiteral("object"),
                                        QStringLiteral("a"), QStringLiteral("img")};
    // The lists come back in the order of the tags, so indexes 0 to 3 must match both the tag list
    // and the field order of TElements.
    auto lists = processor_->GetElementsByTags(tags);
    return TElements{std::move(lists[0]), std::move(lists[1]), std::move(lists[2]),
                     std::move(lists[3])};
}

void TJebHTMLAnalysis::FontCleanup() {
    TElements elements = CollectElements();
    FontCleanup(elements.Fonts);
}

// A face attribute naming the default font says nothing; a font element
// left without attributes goes, keeping its content. The fonts kept stay in
// the list.
void TJebHTMLAnalysis::FontCleanup(QList<TJebHTMLNode*>& fonts) {
    const QString face = font_.StoredFont.Name;
    for (qsizetype i = fonts.size() - 1; i >= 0; --i) {
        TJebHTMLNode* font = fonts[i];
        // Without a stored font name no face is taken for the default one.
        if (!face.isEmpty() &&
            font->Attribute(QStringLiteral("face")).compare(face, Qt::CaseInsensitive) == 0)
            font->RemoveAttribute(QStringLiteral("face"));
        // Tested after the face may have gone: with "Arial" stored, <font face="arial">x</font>
        // has nothing left and becomes plain x.
        if (font->Attributes().empty()) {
            font->Unwrap();
            // The unwrapped element is gone from the tree; clearing its entry keeps
            // RemoveZeroSizes from touching it later.
            fonts[i] = nullptr;
        }
    }
    fonts.removeAll(nullptr);
}

// Drops the attribute and leaves the element. FromDesign calls it after FontCleanup, so a font
// that had just size="+0" stays in that result as a bare font tag.
void TJebHTMLAnalysis::RemoveZeroSizes(const QList<TJebHTMLNode*>& fonts) {
    for (TJebHTMLNode* e : fonts)
        if (e->Attribute(QStringLiteral("size")).trimmed() == u"+0")
            e->RemoveAttribute(QStringLiteral("size"));
}

// Replaces objects by the embed inside them, removes anchors that hold nothing, and puts links
// that lead to about: addresses under the link host. Since it may collect the elements afresh,
// pointers taken from the lists before the call must not be used after it.
void TJebHTMLAnalysis::NormalizeObjectsAndLinks(TElements& elements) {
    bool replaced = false;
    // With the list in document order, going backwards reaches an inner object before the outer
    // one is replaced and takes it along.
    for (auto it = elements.Objects.crbegin(); it != elements.Objects.crend(); ++it) {
        TJebHTMLNode* object = *it;
        QList<TJebHTMLNode*> embeds;
        object->CollectElements(QStringLiteral("embed"), embeds);
        if (!embeds.isEmpty()) {
            // The first embed stands in for the whole object, so params and further embeds are
            // lost; an object without an embed stays as it is.
            object->ReplaceWithHTML(embeds.first()->OuterHTML());
            replaced = true;
        }
    }
    // A replaced object took the elements inside it along.
    if (replaced)
        elements = CollectElements();
    QList<TJebHTMLNode*>& anchors = elements.Anchors;
    for (qsizetype i = anchors.size() - 1; i >= 0; --i) {
        TJebHTMLNode* a = anchors[i];
        // Such an anchor shows nothing and cannot be a jump target. An href alone does not save
        // it, but an id or a name does, even an empty one.
        if (!a->HasAttribute(kId) && a->Children().empty() &&
            !a->HasAttribute(QStringLiteral("name"))) {
            a->Remove();
            anchors[i] = nullptr;
            continue;
        }
        if (!a->HasAttribute(kHref))
            continue;
        QString href = a->Attribute(kHref);
        // A document at about:blank reads a relative address as one below it.
        if (!href.isEmpty() && !HasScheme(href))
            href.prepend(QLatin1String("about:blank"));
        QString changed = href;
        // The longer prefix goes first: "about:blankpage.htm" must become the link host prefix
        // plus "page.htm", not plus "blankpage.htm". DeleteHosts takes that prefix off again, so a
        // relative address comes through a full conversion unchanged.
        for (const QLatin1StringView prefix :
             {QLatin1StringView("about:blank"), QLatin1StringView("about:")}) {
            const qsizetype at = IndexOfFolded(changed, prefix);
            if (at >= 0)
                changed.replace(at, prefix.size(), LinkHostPrefix());
        }
        if (changed != a->Attribute(kHref))
            a->SetAttribute(kHref, changed);
    }
    anchors.removeAll(nullptr);
}

// Images removed leave the list; one replaced gives its place to the new one.
void TJebHTMLAnalysis::IntroFlagPass(TForm from, TForm to, QList<TJebHTMLNode*>& images) {
    // Reset for this pass; IsIntroImage reads it afterwards, so a flag found in an earlier
    // document must not count.
    introSeen_ = false;
    QString introPath = temp_.IntroImageFile;
    // Both sides of the comparison below get forward slashes, so "C:\a\intro.gif" and
    // "C:/a/intro.gif" match.
    introPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    bool recollect = false;
    for (qsizetype i = 0; i < images.size(); ++i) {
        TJebHTMLNode* img = images[i];
        if (!img)
            continue;
        const QString src = img->Attribute(kSrc);
        const QString id = img->Attribute(kId);
        bool counts = false;
        // A design flag is known by its id together with its picture address; in the saved and
        // source forms the marker address in src is enough, whatever the id.
        if (from == FormDesign) {
            QString s = src;
            s.replace(QLatin1Char('\\'), QLatin1Char('/'));
            // A hidden flag shows no picture: its address may be empty.
            counts = IsIntroId(id) &&
                     ((!introPath.isEmpty() && s.contains(introPath, Qt::CaseInsensitive)) ||
                      src == u"about:blank" || src.isEmpty());
        } else {
            counts = src.contains(QLatin1String(Markers::IntroFlagAddress));
        }
        if (!counts)
            continue;
        // An article has one intro flag and the first one wins. Stepping i back makes the loop
        // visit the image that moved into the freed place.
        if (introSeen_) {
            img->Remove();
            images.removeAt(i--);
            continue;
        }
        introSeen_ = true;
        if (to == FormDesign) {
            // A flag already in design form keeps its element and just gets the current image
            // file.
            if (from == FormDesign) {
                img->SetAttribute(kSrc, temp_.IntroImageFile);
            } else {
                // IntroElementHTML writes the shown id, so a hidden flag needs its own id put back
                // or it would turn visible.
                QString element = IntroElementHTML(temp_.IntroImageFile);
                if (id == QLatin1String(Markers::IntroFlagHiddenId))
                    element.replace(QLatin1String(Markers::IntroFlagShownId),
                                    QLatin1String(Markers::IntroFlagHiddenId));
                if (!ReplaceImage(images, i, element))
                    recollect = true;
            }
        } else {
            // Only src changes, so the id stays and still tells a hidden flag from a shown one on
            // the way back to design.
            img->SetAttribute(kSrc, QString(QLatin1String(Markers::IntroFlagAddress)));
        }
    }
    // The parser made something else of a replaced image here.
    if (recollect)
        images = CollectElements().Images;
}

// The old pointer is dead once the image is replaced, so the new node takes its place in the list
// even when it is null or not an img. False tells the caller to collect the images again before
// using the list.
bool TJebHTMLAnalysis::ReplaceImage(QList<TJebHTMLNode*>& images, qsizetype at,
                                    const QString& html) {
    TJebHTMLNode* made = images[at]->ReplaceWithHTML(html);
    images[at] = made;
    return made && made->TagName() == u"img";
}

// The id alone is not enough: IntroFlagPass must have run on this document and found a flag,
// otherwise the image is treated as a normal picture.
bool TJebHTMLAnalysis::IsIntroImage(const TJebHTMLNode& img) const {
    return introSeen_ && IsIntroId(img.Attribute(kId));
}

// True means the caller must go on to the next image, because with noView_ set this one has just
// been removed.
bool TJebHTMLAnalysis::SkipIntroImage(TJebHTMLNode& img) {
    if (!IsIntroImage(img))
        return false;
    if (noView_)
        img.Remove();
    return true;
}

QString TJebHTMLAnalysis::ResultOuter() const {
    return processor_->GetBodyOuterHTML();
}

QString TJebHTMLAnalysis::ResultInnerFinished() const {
    return FinishHTML(1, processor_->GetBodyHTML());
}

// Takes out every occurrence in the text, not just those in href or src. With pictureHost false,
// addresses under the picture host stay.
QString TJebHTMLAnalysis::DeleteHosts(QString text, bool pictureHost) {
    if (pictureHost)
        text.remove(PictureHostPrefix());
    text.remove(LinkHostPrefix());
    return text;
}

// ------------------------------------------------------------ resolution

TJebHTMLAnalysis::TResolved TJebHTMLAnalysis::FromRecord(const TJovArticlePictureRec& rec,
                                                         bool found, bool called) const {
    TResolved r;
    r.HandlerCalled = called;
    // The kind is kept even when nothing was found: KeptByHost uses it to decide whether an
    // unresolved image may stay.
    r.HandlerKind = rec.Picture.PictureKind;
    r.Found = found;
    if (found)
        r.Info = InfoFromRecord(rec);
    return r;
}

// Tries the queue by number, then by the marker's text as a name, then the host. What the host
// supplies is added to the queue, so the same emoticon need not be asked for again.
TJebHTMLAnalysis::TResolved TJebHTMLAnalysis::ResolveEmoticon(int id, const QString& text) {
    TResolved r;
    if (queue_->FindByIdAndKind(id, TJebPhotoInfo::KindEmoticon, r.Info, &r.Index) ||
        queue_->FindByName(text, r.Info)) {
        r.Found = true;
        return r;
    }
    if (!onEmoticonByTag_)
        return r;
    IPtr<IJovEmoticonInfo> emoticon;
    onEmoticonByTag_(TJebLibUtilsHTML::URLDecodeAnsi(text), emoticon);
    // An emoticon without a name counts as unknown; the first name is needed below.
    if (!emoticon || emoticon->GetNames().isEmpty())
        return r;
    TJebPhotoInfo info;
    info.Kind = TJebPhotoInfo::KindEmoticon;
    info.SourceKind = kJovPictureEmoticon;
    info.Id = emoticon->GetId();
    info.Name = emoticon->GetNames().first();
    info.Text = QString::number(info.Id);
    info.LocalFile = emoticon->GetLocalPath();
    info.SourceAddress = emoticon->GetFileName();
    info.Shortcut = emoticon->GetCode();
    info.Extra = emoticon->GetExtraText();
    queue_->Add(info);
    // ContentToSourceHTML writes EditAddress into src, so the result must not leave with an empty
    // one.
    if (info.EditAddress.isEmpty())
        info.EditAddress = TJebPhotoQueue::EmoticonPlaceholder(info.Id, info.Name);
    r.Info = info;
    r.Found = true;
    return r;
}

// Needs onByFile_ to be set; both callers test it first.
TJebHTMLAnalysis::TResolved TJebHTMLAnalysis::AskHostByFile(const QString& address) {
    auto ask = [this](const QString& what) {
        TJovArticlePictureRec rec;
        int32_t result = 0;
        onByFile_(what, result, 0, rec);
        return FromRecord(rec, result != 0, true);
    };
    TResolved r = ask(address);
    // "pic.jpg?x=1" is asked for as written and then, if unknown, as "pic.jpg". The second answer
    // replaces the first completely, including the kind that KeptByHost looks at.
    if (!r.Found && address.contains(QLatin1Char('?')))
        r = ask(address.left(address.indexOf(QLatin1Char('?'))));
    return r;
}

TJebHTMLAnalysis::TResolved TJebHTMLAnalysis::ResolveByFile(const QString& address,
                                                            bool sourceToDesign) {
    TResolved r;
    // The queue is tried by local file and then by normalized source address, so the host is asked
    // just for pictures not met before.
    if (queue_->FindByFile(address, r.Info, &r.Index) ||
        queue_->FindBySource(TJebPhotoQueue::NormalizeName(address), r.Info, &r.Index)) {
        r.Found = true;
        return r;
    }
    if (!onByFile_)
        return r;
    r = AskHostByFile(address);
    if (!r.Found)
        return r;
    // The address looked up stands in for a source the host does not give;
    // a web picture keeps its own.
    if (r.Info.SourceAddress.isEmpty())
        r.Info.SourceAddress = address;
    // A picture the queue refuses gets the address from the text as its edit address, and for the
    // design view as its file too, since SourceToDesignHTML writes LocalFile into src.
    if (!queue_->Add(r.Info)) {
        r.Info.EditAddress = address;
        if (sourceToDesign)
            r.Info.LocalFile = address;
    } else {
        // Add does not tell the place, so it is looked up; DrawKey needs it to update the entry.
        r.Index = queue_->FindIndexByFile(r.Info.LocalFile);
    }
    return r;
}

TJebHTMLAnalysis::TResolved TJebHTMLAnalysis::ResolveBySource(const QString& address) {
    TResolved r;
    if (queue_->FindBySource(address, r.Info, &r.Index)) {
        r.Found = true;
        return r;
    }
    if (!onBySource_)
        return r;
    TJovArticlePictureRec rec;
    bool found = false;
    onBySource_(address, 0, rec, found);
    r = FromRecord(rec, found, true);
    // Found stays true when the queue refuses the picture; then Index is -1 and the host's data is
    // used as it came.
    if (r.Found && queue_->Add(r.Info))
        r.Index = queue_->FindIndexByFile(r.Info.LocalFile);
    return r;
}

// For markers in saved text, whose number is a key known to the host and not a photo id. The host
// therefore goes first, and the queue is searched by the photo id from its answer.
TJebHTMLAnalysis::TResolved TJebHTMLAnalysis::ResolveById(int key) {
    TResolved r;
    if (!onById_)
        return r;
    TJovArticlePictureRec rec;
    bool found = false;
    onById_(key, found, rec);
    r = FromRecord(rec, found, true);
    if (!r.Found)
        return r;
    TJebPhotoInfo known;
    int index = -1;
    if (queue_->FindByIdAndKind(r.Info.Id, r.Info.Kind, known, &index)) {
        // The queued entry wins over the host's answer, so what the queue already knows, such as
        // its edit address, is kept.
        r.Info = known;
        r.Index = index;
        return r;
    }
    if (queue_->Add(r.Info))
        r.Index = queue_->FindIndexByFile(r.Info.LocalFile);
    return r;
}

// For markers in source text: here "[P:12]" means the photo with id 12, while ResolveById takes
// the 12 of a saved text as a key. Mixing up the two shows the wrong picture.
TJebHTMLAnalysis::TResolved TJebHTMLAnalysis::ResolveByStoreId(int storeId) {
    TResolved r;
    if (queue_->FindByIdAndKind(storeId, TJebPhotoInfo::KindPicture, r.Info, &r.Index)) {
        r.Found = true;
        return r;
    }
    if (!onByStoreId_)
        return r;
    TJovArticlePictureRec rec;
    bool found = false;
    onByStoreId_(storeId, found, rec);
    r = FromRecord(rec, found, true);
    if (!r.Found)
        return r;
    // Without a queue entry the picture's own source address serves as its edit address.
    if (!queue_->Add(r.Info))
        r.Info.EditAddress = r.Info.SourceAddress;
    else
        r.Index = queue_->FindIndexByFile(r.Info.LocalFile);
    return r;
}

// Expects that the caller has dealt with emoticon markers; such a marker would be looked up here
// as a plain address.
TJebHTMLAnalysis::TResolved TJebHTMLAnalysis::ResolveSourceImage(const TJebAddressMarker& marker,
                                                                 const QString& src,
                                                                 bool sourceToDesign) {
    if (marker.Kind == TJebAddressMarker::Picture)
        return ResolveByStoreId(marker.Number);
    TResolved r;
    TJebPhotoInfo info;
    int index = -1;
    // Source text may show the address a picture came from, so that is tried before the look-up by
    // file, which can end in a question to the host.
    if (!queue_->FindBySource(src, info, &index))
        return ResolveByFile(src, sourceToDesign);
    r.Found = true;
    r.Info = info;
    r.Index = index;
    return r;
}

// Removes the image if the emoticon is unknown, so the caller must not touch img afterwards.
void TJebHTMLAnalysis::ShowEmoticon(TJebHTMLNode& img, const TJebAddressMarker& marker) {
    const TResolved r = ResolveEmoticon(marker.Number, marker.Text);
    if (!r.Found) {
        img.Remove();
        return;
    }
    img.SetAttribute(QStringLiteral("alt"), r.Info.Name);
    img.SetAttribute(kSrc, r.Info.LocalFile);
}

void TJebHTMLAnalysis::DropUnresolved(TJebHTMLNode& img, const TJebAddressMarker& marker,
                                      const TResolved& r) {
    // A plain address stays if the host answered with a kind other than a local file. A marker
    // goes in either case, as it means nothing outside the editor, and so does an address no
    // handler was asked about.
    if (marker.Kind == TJebAddressMarker::None && r.KeptByHost())
        return;
    img.Remove();
}

// Gives the picture a new content number, 0 if no handler is set. It is drawn on every call, so a
// picture used twice gets two numbers and its queue entry keeps the later one.
void TJebHTMLAnalysis::DrawKey(TResolved& r) {
    int32_t number = 0;
    if (onNextNumber_)
        onNextNumber_(number);
    r.Info.ContentNumber = number;
    // The number goes into the queue as well, where AnchorFollowUp can later match a link by it; a
    // picture the queue refused has Index -1 and is skipped.
    if (r.Index >= 0 && r.Index < queue_->Count()) {
        TJebPhotoInfo entry = queue_->At(r.Index);
        entry.ContentNumber = number;
        queue_->Update(r.Index, entry);
    }
}

// The anchor around a picture that leads to the picture itself follows the
// picture's new address.
void TJebHTMLAnalysis::AnchorFollowUp(TJebHTMLNode& img, const QString& oldAddress,
                                      const QString& address, const TJebPhotoInfo& info) const {
    TJebHTMLNode* a = ParentAnchor(img);
    if (!a || !a->HasAttribute(kHref))
        return;
    // The link host prefix comes off first, otherwise a relative link would not compare equal to
    // the picture's file.
    const QString href = CleanLinkAddress(a->Attribute(kHref));
    const TJebAddressMarker hrefMarker = ParseAddressMarker(href);
    const TJebAddressMarker imgMarker = ParseAddressMarker(oldAddress);
    // Markers on both sides decide by number: a link to "[P:7]" around an image "[P:7]" leads to
    // that picture.
    bool same = hrefMarker.Kind == TJebAddressMarker::Picture &&
                imgMarker.Kind == TJebAddressMarker::Picture &&
                hrefMarker.Number == imgMarker.Number;
    // If the image itself has a plain address, the number in the link may be the photo id or the
    // content number.
    if (!same && hrefMarker.Kind == TJebAddressMarker::Picture)
        same = hrefMarker.Number == info.Id || hrefMarker.Number == info.ContentNumber;
    // Last come the file comparisons, with the old address, the local file and the edit address; a
    // link that matches none is someone else's and stays.
    if (!same)
        same = TJebPhotoQueue::SameFile(href, oldAddress) ||
               TJebPhotoQueue::SameFile(href, info.LocalFile) ||
               TJebPhotoQueue::SameFile(href, info.EditAddress);
    if (same)
        a->SetAttribute(kHref, address);
}

// The arguments have to fit the conversions in SavedPictureFormat in number, order and type, as
// asprintf does not check them.
QString TJebHTMLAnalysis::SavedAddress(const TJebPhotoInfo& info) const {
    return QString::asprintf(Markers::SavedPictureFormat, info.ContentNumber, info.Height,
                             info.Width);
}

// Call it after DrawKey and before src is changed: ItemId must be the number that SavedAddress
// writes into the text, and the attributes copied here include the image's src as it stood in the
// editor.
void TJebHTMLAnalysis::AppendRecord(TJebHTMLNode& img, const TJebPhotoInfo& info,
                                    TJovArticlePictureArray& pictures) const {
    TJovArticlePictureRec rec;
    rec.ItemId = info.ContentNumber;
    rec.Picture.PhotoId = info.Id;
    rec.Picture.Name = info.Name;
    rec.Picture.Digest = info.Text;
    rec.Picture.LocalFile = info.LocalFile;
    rec.Picture.Source = info.SourceAddress;
    rec.Picture.PictureKind = info.SourceKind;
    rec.Picture.Height = info.Height;
    rec.Picture.Width = info.Width;
    // The display size comes from the attributes alone; "50%" or a missing attribute gives 0.
    rec.Picture.DisplayHeight = WholeNumber(img.Attribute(QStringLiteral("height")));
    rec.Picture.DisplayWidth = WholeNumber(img.Attribute(QStringLiteral("width")));
    rec.Picture.Link.LinkMarker = kJovNoLink;
    for (const auto& attribute : img.Attributes())
        if (!attribute.Value.isEmpty())
            rec.Picture.HTMLAttributes.append(
                {attribute.Name.toString(), attribute.Value.toString()});
    if (TJebHTMLNode* a = ParentAnchor(img)) {
        const QString href = CleanLinkAddress(a->Attribute(kHref));
        // A link to another address is stored as marker 0 with its text. An empty link or one to a
        // picture gets 4, and for the store kinds its href is rewritten to the content number, for
        // example "[P:31]".
        if (ParseAddressMarker(href).Kind == TJebAddressMarker::None && !href.isEmpty()) {
            rec.Picture.Link.LinkMarker = 0;
            rec.Picture.Link.LinkText2 = href;
        } else {
            rec.Picture.Link.LinkMarker = 4;
            if (IsStoreKind(info.SourceKind))
                a->SetAttribute(kHref, QStringLiteral("[P:%1]").arg(info.ContentNumber));
        }
    }
    pictures.append(rec);
}

// ------------------------------------------------------------ conversions

QString TJebHTMLAnalysis::ContentToDesignHTML(const QString& html) {
    // The guard stays in the design text; the conversions that start from design ask for its
    // removal.
    if (!LoadText(html, false))
        return {};
    TElements elements = CollectElements();
    // Must come before the loop: it may drop or replace entries of this list, and SkipIntroImage
    // depends on the flag it sets.
    IntroFlagPass(FormSaved, FormDesign, elements.Images);
    for (TJebHTMLNode* img : elements.Images) {
        if (SkipIntroImage(*img))
            continue;
        const QString src = img->Attribute(kSrc);
        // An image without an address has nothing to look up.
        if (src.isEmpty()) {
            img->Remove();
            continue;
        }
        const TJebAddressMarker marker = ParseAddressMarker(src);
        if (marker.Kind == TJebAddressMarker::Emoticon) {
            ShowEmoticon(*img, marker);
            continue;
        }
        const TResolved r = marker.Kind == TJebAddressMarker::Picture ? ResolveById(marker.Number)
                                                                      : ResolveBySource(src);
        if (!r.Found) {
            DropUnresolved(*img, marker, r);
            continue;
        }
        // The link gets the edit address while the image gets the local file, so the two differ in
        // the design text.
        AnchorFollowUp(*img, src, r.Info.EditAddress, r.Info);
        img->SetAttribute(kSrc, r.Info.LocalFile);
    }
    return ResultOuter();
}

QString TJebHTMLAnalysis::ContentToSourceHTML(const QString& html) {
    if (!LoadText(html, true))
        return {};
    TElements elements = CollectElements();
    IntroFlagPass(FormSaved, FormSource, elements.Images);
    for (TJebHTMLNode* img : elements.Images) {
        if (SkipIntroImage(*img))
            continue;
        const QString src = img->Attribute(kSrc);
        if (src.isEmpty()) {
            img->Remove();
            continue;
        }
        const TJebAddressMarker marker = ParseAddressMarker(src);
        TResolved r;
        if (marker.Kind == TJebAddressMarker::Emoticon)
            r = ResolveEmoticon(marker.Number, marker.Text);
        else
            r = marker.Kind == TJebAddressMarker::Picture ? ResolveById(marker.Number)
                                                          : ResolveBySource(src);
        if (!r.Found) {
            DropUnresolved(*img, marker, r);
            continue;
        }
        // An emoticon has no large picture for a link to lead to, so its anchor stays as written.
        if (marker.Kind != TJebAddressMarker::Emoticon)
            AnchorFollowUp(*img, src, r.Info.EditAddress, r.Info);
        img->SetAttribute(kSrc, r.Info.EditAddress);
    }
    return ResultOuter();
}

namespace {

// Width and height leave the inline style; the attributes keep the size.
// Without a layout there is no measured size for "auto": it just goes.
void NormalizeImageSize(TJebHTMLNode& img) {
    // "WIDTH:90px;border:0" becomes "border: 0". The names arrive in lower case, and the style is
    // written anew from its parts, so spacing may change even where no size was removed.
    if (!img.HasAttribute(QStringLiteral("style")))
        return;
    QStringList kept;
    for (const auto& [name, value] : StyleDeclarations(img.Attribute(QStringLiteral("style")))) {
        if (name == u"width" || name == u"height")
            continue;
        kept.append(name + QLatin1String(": ") + value);
    }
    if (kept.isEmpty())
        img.RemoveAttribute(QStringLiteral("style"));
    else
        img.SetAttribute(QStringLiteral("style"), kept.join(QLatin1String("; ")));
}

// Joins ">\r\n<" to "><". A break with blanks, text or a second break between the tags stays.
QString CollapseLineBreaks(QString text) {
    static const QRegularExpression breaks(QStringLiteral(">\\r?\\n<"));
    return text.replace(breaks, QStringLiteral("><"));
}

}  // namespace

// The shared path of the design conversions: it cleans up, resolves the images and leaves the new
// address to usePicture, which is called for resolved images alone. Without introTo the intro flag
// is handled like any other image.
QString TJebHTMLAnalysis::FromDesign(const QString& html, std::optional<TForm> introTo,
                                     const TUsePicture& usePicture) {
    if (!LoadText(html, true))
        return {};
    TElements elements = CollectElements();
    FontCleanup(elements.Fonts);
    // Runs before the intro pass and the loop because it may collect the elements again, which
    // would undo the mending of the image list.
    NormalizeObjectsAndLinks(elements);
    if (introTo)
        IntroFlagPass(FormDesign, *introTo, elements.Images);
    for (TJebHTMLNode* img : elements.Images) {
        if (introTo && SkipIntroImage(*img))
            continue;
        // Done before usePicture, so that AppendRecord copies the attributes without the inline
        // size.
        NormalizeImageSize(*img);
        const QString src = img->Attribute(kSrc);
        TResolved r = ResolveByFile(src, false);
        if (!r.Found) {
            // Design images hold file addresses and not markers, so the host's answer alone
            // decides whether an unresolved one stays.
            if (!r.KeptByHost())
                img->Remove();
            continue;
        }
        usePicture(*img, src, r);
    }
    RemoveZeroSizes(elements.Fonts);
    return DeleteHosts(ResultOuter(), true);
}

QString TJebHTMLAnalysis::DesignToSourceHTML(const QString& html) {
    return FromDesign(html, FormSource,
                      [this](TJebHTMLNode& img, const QString& src, TResolved& r) {
                          AnchorFollowUp(img, src, r.Info.EditAddress, r.Info);
                          img.SetAttribute(kSrc, r.Info.EditAddress);
                      });
}

QString TJebHTMLAnalysis::SourceToDesignHTML(const QString& html) {
    if (!LoadText(CollapseLineBreaks(html), false))
        return {};
    TElements elements = CollectElements();
    NormalizeObjectsAndLinks(elements);
    IntroFlagPass(FormSource, FormDesign, elements.Images);
    for (TJebHTMLNode* img : elements.Images) {
        if (SkipIntroImage(*img))
            continue;
        const QString src = img->Attribute(kSrc);
        if (src.isEmpty()) {
            img->Remove();
            continue;
        }
        const TJebAddressMarker marker = ParseAddressMarker(src);
        if (marker.Kind == TJebAddressMarker::Emoticon) {
            ShowEmoticon(*img, marker);
            continue;
        }
        // With true, a picture the queue refuses still gets a LocalFile, namely its address, which
        // is written to src below.
        TResolved r = ResolveSourceImage(marker, src, true);
        if (!r.Found) {
            DropUnresolved(*img, marker, r);
            continue;
        }
        AnchorFollowUp(*img, src, r.Info.EditAddress, r.Info);
        img->SetAttribute(kSrc, r.Info.LocalFile);
    }
    return ResultOuter();
}

// Adds one record to pictures for each image that is not an emoticon; the array is not cleared
// first, so the caller passes an empty one for a fresh list.
QString TJebHTMLAnalysis::DesignToContentHTML(const QString& html,
                                              TJovArticlePictureArray& pictures) {
    return FromDesign(html, FormSaved, [&](TJebHTMLNode& img, const QString&, TResolved& r) {
        // Emoticons take neither a content number nor a record; their edit address goes into the
        // text.
        if (r.Info.Kind == TJebPhotoInfo::KindEmoticon) {
            img.SetAttribute(kSrc, r.Info.EditAddress);
            return;
        }
        // The order is fixed: DrawKey sets the content number, AppendRecord stores it as ItemId,
        // and SavedAddress writes it into src, so text and record name the same picture.
        DrawKey(r);
        AppendRecord(img, r.Info, pictures);
        img.SetAttribute(
            kSrc, IsAddressKind(r.Info.SourceKind) ? r.Info.SourceAddress : SavedAddress(r.Info));
    });
}

QString TJebHTMLAnalysis::SourceToContentHTML(const QString& html,
                                              TJovArticlePictureArray& pictures) {
    if (!LoadText(CollapseLineBreaks(html), true))
        return {};
    TElements elements = CollectElements();
    NormalizeObjectsAndLinks(elements);
    IntroFlagPass(FormSource, FormSaved, elements.Images);
    for (TJebHTMLNode* img : elements.Images) {
        if (SkipIntroImage(*img))
            continue;
        const QString src = img->Attribute(kSrc);
        const TJebAddressMarker marker = ParseAddressMarker(src);
        if (marker.Kind == TJebAddressMarker::Emoticon) {
            // A known emoticon keeps its marker as written; the look-up serves just to drop
            // unknown ones.
            if (!ResolveEmoticon(marker.Number, marker.Text).Found)
                img->Remove();
            continue;
        }
        TResolved r = ResolveSourceImage(marker, src, false);
        if (!r.Found) {
            DropUnresolved(*img, marker, r);
            continue;
        }
        DrawKey(r);
        AppendRecord(*img, r.Info, pictures);
        // A picture written as "[P:n]" is saved as a marker even for kinds 1 to 3; given by
        // address, those kinds keep their source address.
        const bool placeholder = marker.Kind == TJebAddressMarker::Picture;
        img->SetAttribute(kSrc, placeholder || !IsAddressKind(r.Info.SourceKind)
                                    ? SavedAddress(r.Info)
                                    : r.Info.SourceAddress);
    }
    return DeleteHosts(ResultOuter(), false);
}

QString TJebHTMLAnalysis::DesignToFileHTML(const QString& html) {
    return FromDesign(html, std::nullopt, [this](TJebHTMLNode& img, const QString&, TResolved& r) {
        // Emoticons are found by file here too, but they use up no content number.
        if (r.Info.Kind == TJebPhotoInfo::KindPicture)
            DrawKey(r);
        TJebHTMLNode* a = ParentAnchor(img);
        // The link changes just when it holds a picture marker, which a page outside the editor
        // could not follow.
        if (a && !IsAddressKind(r.Info.SourceKind) &&
            ParseAddressMarker(a->Attribute(kHref)).Kind == TJebAddressMarker::Picture)
            a->SetAttribute(kHref, r.Info.LocalFile);
        img.SetAttribute(kSrc, r.Info.LocalFile);
    });
}

// Has no intro pass, so an intro flag in the text goes through the same look-up as the pictures.
QString TJebHTMLAnalysis::SourceToFileHTML(const QString& html) {
    if (!LoadText(CollapseLineBreaks(html), true))
        return {};
    TElements elements = CollectElements();
    NormalizeObjectsAndLinks(elements);
    for (TJebHTMLNode* img : elements.Images) {
        const QString src = img->Attribute(kSrc);
        const TJebAddressMarker marker = ParseAddressMarker(src);
        TResolved r;
        if (marker.Kind == TJebAddressMarker::Emoticon) {
            r = ResolveEmoticon(marker.Number, marker.Text);
        } else {
            r = ResolveSourceImage(marker, src, false);
            // Drawn for found pictures only, so a dropped image uses up no number.
            if (r.Found)
                DrawKey(r);
        }
        if (!r.Found) {
            DropUnresolved(*img, marker, r);
            continue;
        }
        TJebHTMLNode* a = ParentAnchor(*img);
        if (a && IsStoreKind(r.Info.SourceKind) &&
            ParseAddressMarker(a->Attribute(kHref)).Kind == TJebAddressMarker::Picture)
            a->SetAttribute(kHref, r.Info.LocalFile);
        img->SetAttribute(kSrc, r.Info.LocalFile);
    }
    return DeleteHosts(ResultOuter(), true);
}

namespace {

// Replaces the whole queue by the article's pictures. One that is refused is merely logged; the
// host can still be asked for it during the conversion.
void QueuePictures(TJebPhotoQueue& queue, const TJovArticlePictureArray& pictures) {
    queue.Clear();
    for (const auto& rec : pictures) {
        TJebPhotoInfo info = InfoFromRecord(rec);
        if (!queue.Add(info))
            qCDebug(lcFenwyr, "picture %d without a local file left out of the queue", rec.ItemId);
    }
}

}  // namespace

QString TJebHTMLAnalysis::LoadDesignContent(QIODevice& content,
                                            const TJovArticlePictureArray& pictures) {
    // The queue must be filled first, as the conversion prefers its entries to the host's answers.
    QueuePictures(*queue_, pictures);
    return ContentToDesignHTML(TJebLibUtilsHTML::StreamToText(content, 0));
}

QString TJebHTMLAnalysis::LoadSourceContent(QIODevice& content,
                                            const TJovArticlePictureArray& pictures) {
    QueuePictures(*queue_, pictures);
    return ContentToSourceHTML(TJebLibUtilsHTML::StreamToText(content, 0));
}

// Needs neither queue nor picture handlers: picture addresses are built from the marker's number
// alone. Images without a marker stay untouched.
QString TJebHTMLAnalysis::ContentToPublishHTML(const QString& html) {
    if (!LoadText(html, true))
        return {};
    TElements elements = CollectElements();
    NormalizeObjectsAndLinks(elements);
    for (TJebHTMLNode* img : elements.Images) {
        const TJebAddressMarker marker = ParseAddressMarker(img->Attribute(kSrc));
        if (marker.Kind == TJebAddressMarker::Emoticon) {
            // Without a handler, or if it sets nothing, src is written empty.
            QString address;
            if (onEmoticonURL_)
                onEmoticonURL_(TJebLibUtilsHTML::URLDecodeAnsi(marker.Text), address);
            img->SetAttribute(kSrc, address);
        } else if (marker.Kind == TJebAddressMarker::Picture) {
            const QString address =
                QString::asprintf(Markers::LocalPicturePublishFormat, marker.Number);
            img->SetAttribute(kSrc, address);
            TJebHTMLNode* a = ParentAnchor(*img);
            // The number in the link is not compared: a link holding a picture marker gets the
            // address of the image inside it.
            if (a && a->Attribute(kHref).contains(QLatin1String("[P:"), Qt::CaseInsensitive))
                a->SetAttribute(kHref, address);
        }
    }
    return DeleteHosts(ResultInnerFinished(), false);
}

// Like ContentToPublishHTML, but it drops the intro flags, fixes the display sizes and adds a
// record for each picture marker.
QString TJebHTMLAnalysis::ContentToExportHTML(const QString& html,
                                              TJovArticlePictureArray& pictures) {
    if (!LoadText(html, true))
        return {};
    TElements elements = CollectElements();
    NormalizeObjectsAndLinks(elements);
    for (TJebHTMLNode* img : elements.Images) {
        const QString src = img->Attribute(kSrc);
        if (src.contains(QLatin1String(Markers::IntroFlagAddress))) {
            img->Remove();
            continue;
        }
        const TJebAddressMarker marker = ParseAddressMarker(src);
        if (marker.Kind == TJebAddressMarker::Emoticon) {
            QString address;
            if (onEmoticonURL_)
                onEmoticonURL_(TJebLibUtilsHTML::URLDecodeAnsi(marker.Text), address);
            img->SetAttribute(kSrc, address);
            continue;
        }
        // Images with an ordinary address stay in the text and give no record.
        if (marker.Kind != TJebAddressMarker::Picture)
            continue;
        const QString address =
            QString::asprintf(Markers::LocalPicturePublishFormat, marker.Number);
        TJovArticlePictureRec rec;
        rec.ItemId = marker.Number;
        auto& p = rec.Picture;
        // Height and Width are the size written in the marker; the display size comes from the
        // tag, first from its style.
        ParseMarkerSize(src, p.Height, p.Width);
        p.DisplayHeight = PixelValue(StyleValue(*img, "height"));
        p.DisplayWidth = PixelValue(StyleValue(*img, "width"));
        // If the style gives no height, both sizes come from the attributes, even when the style
        // had a width.
        if (p.DisplayHeight == 0) {
            p.DisplayHeight = WholeNumber(img->Attribute(QStringLiteral("height")));
            p.DisplayWidth = WholeNumber(img->Attribute(QStringLiteral("width")));
        }
        p.Link.LinkMarker = kJovNoLink;
        if (p.DisplayHeight > 0) {
            // Smaller in one direction is enough and is tested first. With a marker size of 120 by
            // 80, a display size of 60 by 40 gives 2, 240 by 160 gives 1, and 60 by 160 gives 2;
            // equal sizes leave SecondByte alone.
            if (p.DisplayHeight < p.Height || p.DisplayWidth < p.Width)
                p.SecondByte = 2;
            else if (p.Height < p.DisplayHeight || p.Width < p.DisplayWidth)
                p.SecondByte = 1;
            // A size taken from the style is now in the attributes too; the style itself stays.
            img->SetAttribute(QStringLiteral("height"), QString::number(p.DisplayHeight));
            img->SetAttribute(QStringLiteral("width"), QString::number(p.DisplayWidth));
        }
        img->SetAttribute(kSrc, address);
        if (TJebHTMLNode* a = ParentAnchor(*img)) {
            const QString href = a->Attribute(kHref);
            if (href.contains(QLatin1String("[P:"), Qt::CaseInsensitive)) {
                a->SetAttribute(kHref, address);
                p.Link.LinkMarker = 4;
            } else {
                p.Link.LinkMarker = 0;
                p.Link.LinkText2 = CleanLinkAddress(href);
            }
        }
        // Taken last, so that the stored tag has the published address and the final size.
        p.Source = img->OuterHTML();
        pictures.append(rec);
    }
    return DeleteHosts(ResultInnerFinished(), false);
}

// Cuts the serialized body at the flag, so <p>x, flag, y</p> gives "<p>x" and "y</p>": neither
// half need be balanced HTML. Without a flag it returns false and leaves both halves empty.
bool TJebHTMLAnalysis::SplitAtIntroFlag(const QString& html, QString& before, QString& after) {
    before.clear();
    after.clear();
    if (!LoadText(html, true))
        return false;
    FontCleanup();
    TJebHTMLNode* flag = processor_->FindElement(QLatin1String(Markers::IntroFlagShownId));
    // A shown flag is preferred; the hidden one is looked for if there is none.
    if (!flag)
        flag = processor_->FindElement(QLatin1String(Markers::IntroFlagHiddenId));
    if (!flag)
        return false;
    // A comment that no text can hold marks the flag's place.
    const QString mark = QLatin1String(Ids::CaretMarkerId) + QLatin1String(Ids::GuardElementId);
    flag->ReplaceWithHTML(QStringLiteral("<!--%1-->").arg(mark));
    const QString body = processor_->GetBodyHTML();
    const QString comment = QStringLiteral("<!--%1-->").arg(mark);
    const qsizetype at = body.indexOf(comment);
    before = body.left(at);
    after = body.mid(at + comment.size());
    return true;
}

// Asks the host directly, without a look in the queue first. It fills the ids, name, digest, file
// and kind; source, size and link in picture stay as the caller had them.
bool TJebHTMLAnalysis::AddPictureByFile(const QString& file, TJovArticlePictureRec& picture) {
    if (!onByFile_)
        return false;
    TResolved r = AskHostByFile(file);
    if (!r.Found)
        return false;
    // The file asked for replaces whatever source the host named, so a later look-up by that
    // address can find the queue entry.
    r.Info.SourceAddress = file;
    queue_->Add(r.Info);
    picture.ItemId = r.Info.ContentNumber;
    picture.Picture.PhotoId = r.Info.Id;
    picture.Picture.Name = r.Info.Name;
    picture.Picture.Digest = r.Info.Text;
    picture.Picture.LocalFile = r.Info.LocalFile;
    picture.Picture.PictureKind = r.Info.SourceKind;
    return true;
}

QString TJebHTMLAnalysis::GetDocumentText(const QString& html) {
    if (!LoadText(html, true))
        return {};
    return processor_->GetDocumentText();
}

QString TJebHTMLAnalysis::GetPlainText(const QString& html) {
    if (!LoadText(html, true))
        return {};
    FontCleanup();
    return processor_->GetBodyText();
}

void TJebHTMLAnalysis::GetTextAndPlainText(const QString& html, QString& outHTML,
                                           QString& plainText) {
    // The HTML is handed back unchanged, even when it is empty and there is no text to read.
    outHTML = html;
    plainText.clear();
    if (!LoadText(html, true))
        return;
    plainText = processor_->GetDocumentText();
    // Line breaks are removed, not turned into blanks: "a\r\nb" becomes "ab".
    plainText.remove(QLatin1Char('\r'));
    plainText.remove(QLatin1Char('\n'));
}

void TJebHTMLAnalysis::PlainTextToHTML(const QString& text, QString& html, QString& plainText) {
    // Replaces the processor's document directly, without LoadText, so there is no guard to remove
    // and empty text is accepted.
    processor_->SetBodyText(ReplaceNulBySpace(text));
    html = processor_->GetBodyHTML();
    plainText = processor_->GetDocumentText();
}

// Makes the relative image addresses in source absolute, based on the folder of fileName. If that
// file does not exist, the addresses stay as they are.
void TJebHTMLAnalysis::LoadHTMLFile(const QString& fileName, const QString& source, QString& html,
                                    QString& plainText) {
    processor_->SetBodyHTML(ReplaceNulBySpace(source));
    const QFileInfo file(fileName);
    if (file.exists()) {
        const QString folder = file.absolutePath();
        for (TJebHTMLNode* img : processor_->GetElementsByTag(QStringLiteral("img"))) {
            QString src = CleanLinkAddress(img->Attribute(kSrc));
            // A colon marks an address that is complete already, such as "http:" or "C:"; it is
            // written back only if cleaning took something off.
            if (src.contains(QLatin1Char(':')) || src.isEmpty()) {
                if (src != img->Attribute(kSrc))
                    img->SetAttribute(kSrc, src);
                continue;
            }
            src.replace(QLatin1Char('\\'), QLatin1Char('/'));
            // For "/docs/page.htm" the address "pics\a.gif" becomes "/docs/pics/a.gif", while
            // "/a.gif" stays.
            img->SetAttribute(kSrc, src.startsWith(QLatin1Char('/')) ? src : folder + u'/' + src);
        }
    }
    html = processor_->GetBodyHTML();
    plainText = processor_->GetDocumentText();
}

// Replaces the fifteen characters of the table and copies the others, including "&" and "<", so
// markup in the text survives. It does not make plain text fit for use as HTML.
QString TJebHTMLAnalysis::EncodeEntities(const QString& text) {
    static const struct {
        char16_t Code;
        const char* Entity;
    } table[] = {{0xA9, "&copy;"},   {0xAE, "&reg;"},    {0xA2, "&cent;"},   {0xB0, "&deg;"},
                 {0xB2, "&sup2;"},   {0xBB, "&raquo;"},  {0xAB, "&laquo;"},  {0xBC, "&frac14;"},
                 {0xBD, "&frac12;"}, {0xBE, "&frac34;"}, {0xB1, "&plusmn;"}, {0xFC, "&uuml;"},
                 {0xD8, "&Oslash;"}, {0xA1, "&iexcl;"},  {0xF1, "&ntilde;"}};
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const auto* hit = std::find_if(std::begin(table), std::end(table),
                                       [c](const auto& row) { return row.Code == c.unicode(); });
        if (hit != std::end(table))
            out += QLatin1String(hit->Entity);
        else
            out += c;
    }
    return out;
}

// With useDocument the text is parsed and its body written out anew; otherwise the body is cut
// from the string as it stands.
QString TJebHTMLAnalysis::ExtractBody(const QString& html, bool useDocument) {
    if (useDocument) {
        if (!LoadText(html, true))
            return {};
        return processor_->GetBodyHTML();
    }
    const qsizetype body = html.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    // Text without a body tag, or with one that is not closed by ">", is returned whole.
    if (body < 0)
        return html;
    // Searching for the ">" skips the attributes of the body tag.
    const qsizetype open = html.indexOf(QLatin1Char('>'), body);
    if (open < 0)
        return html;
    qsizetype close = html.indexOf(QLatin1String("</body>"), open, Qt::CaseInsensitive);
    // A missing end tag makes the body reach to the end of the text.
    if (close < 0)
        close = html.size();
    // For "<body>ab</body>" open is 5 and close is 8, so the 8 - 5 - 1 = 2 characters from 6 on
    // are taken.
    return html.mid(open + 1, close - open - 1);
}

// Lets the host's hook change the finished HTML. The text without the hook's changes is returned
// if there is no hook, if the marker is lost, or if nothing is left behind it.
QString TJebHTMLAnalysis::FinishHTML(int mode, const QString& html) const {
    QString text = CutLeadingLineBreak(html);
    if (!onProcessHTML_)
        return text;
    // The marker stands in front of the text; afterwards everything up to its end is cut off,
    // including what the hook put before it.
    const QString marker = QLatin1String(Ids::HookMarkerId);
    QString hooked = marker + text;
    // Style tags get another name while the hook runs, so it does not meet them as such. They are
    // found in any letter case but come back in lower case.
    hooked.replace(QLatin1String(Markers::StyleOpen), QLatin1String(Markers::StyleOpenRenamed),
                   Qt::CaseInsensitive);
    hooked.replace(QLatin1String(Markers::StyleClose), QLatin1String(Markers::StyleCloseRenamed),
                   Qt::CaseInsensitive);
    onProcessHTML_(mode, hooked, 0);
    // This search heeds letter case, so a renamed tag is restored only if the hook left its
    // spelling alone.
    hooked.replace(QLatin1String(Markers::StyleOpenRenamed), QStringLiteral("<style"));
    hooked.replace(QLatin1String(Markers::StyleCloseRenamed), QStringLiteral("</style>"));
    const qsizetype at = hooked.indexOf(marker);
    if (at < 0)
        return text;
    QString result = hooked.mid(at + marker.size());
    // A result of one or two characters is not trimmed.
    if (result.size() >= 3)
        result = CutLeadingLineBreak(result);
    return result.isEmpty() ? text : result;
}
