// The WYSIWYG view's insertion of text, links, pictures, media, bookmarks
// and the intro flag, and the page rendered into a picture.

#include "Fenwyr.h"

#include "FenwyrLog.h"
#include "Fenwyr_p.h"
#include "JebHTMLEditorUtils.h"

#include <QCursor>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QWebEnginePage>

using namespace FenwyrInternal;

void TFenwyr::InsertText(const QString& text, bool newListItem) {
    if (!ready_)
        return;
    // Both calls need a ready view, so text that arrives earlier is dropped and the caller is not
    // told. The text goes in as HTML: markup in it is parsed, not shown.
    engine_->InsertHTML(text, newListItem, false);
    engine_->AfterCommand();
}

void TFenwyr::InsertTextLine(const QString& text, bool withBreak, bool atEnd) {
    if (!ready_)
        return;
    // At the caret this is InsertText, with withBreak passed on as its newListItem. Only the
    // append at the end of the body writes a Br element in front of the text.
    if (!atEnd) {
        InsertText(text, withBreak);
        return;
    }
    engine_->AppendBodyHTML(withBreak ? QStringLiteral("<Br />") + text : text);
}

void TFenwyr::InsertFormattedText(const QString& text, const TJovFontInfoRec& font,
                                  bool newListItem) {
    if (!ready_)
        return;
    // Built as elements, so a font name cannot add markup or attributes.
    QVariantList wrappers;
    // Style is a set of bits and each one adds its own wrapper, while Script is a single choice,
    // so SUP and SUB cannot meet. For example, Style 5 (1 + 4) with Script 1 gives the list
    // STRONG, U, SUP.
    if (font.Style & 1)
        wrappers.append(QStringLiteral("STRONG"));
    if (font.Style & 2)
        wrappers.append(QStringLiteral("EM"));
    if (font.Style & 4)
        wrappers.append(QStringLiteral("U"));
    if (font.Style & 8)
        wrappers.append(QStringLiteral("STRIKE"));
    if (font.Script == 1)
        wrappers.append(QStringLiteral("SUP"));
    else if (font.Script == 2)
        wrappers.append(QStringLiteral("SUB"));
    // The page call below takes no list item flag, so the new item is asked for beforehand with an
    // empty insertion. Swapping the two would put the request for the item after the text.
    if (newListItem)
        engine_->InsertHTML(QString(), true, false);
    View("insertFormatted", {text, font.Size, font.Name, ColorToHTMLColor(font.Color), wrappers});
    engine_->AfterCommand();
}

// --- Links ------------------------------------------------------------------------

bool TFenwyr::GetLinkInfo(TJovHyperlinkInfoRec& link) {
    // The record is reset before the first return, so a caller that ignores the result still finds
    // kJovNoLink and no values of an earlier call. A true result does not promise a link: it means
    // that the page answered, and LinkMarker tells whether there is one.
    link = TJovHyperlinkInfoRec{};
    link.LinkMarker = kJovNoLink;
    if (!ready_)
        return false;
    const QVariantMap info = View("linkInfo").toMap();
    if (info.isEmpty())
        return false;
    link.LinkKind = static_cast<uint8_t>(info.value(QStringLiteral("kind")).toInt());
    // HasLink takes the page's "picture" answer here. The page's own "hasLink" answer only decides
    // whether the rest of the record is filled.
    link.HasLink = info.value(QStringLiteral("picture")).toBool() ? 1 : 0;
    link.LinkText = info.value(QStringLiteral("text")).toString();
    if (!info.value(QStringLiteral("hasLink")).toBool())
        return true;
    const QString href = CleanLinkAddress(info.value(QStringLiteral("href")).toString());
    const bool named = !info.value(QStringLiteral("name")).toString().isEmpty();
    // Replaces the text stored above with the link's own text, now that a link is known to exist.
    link.LinkText = info.value(QStringLiteral("linkText")).toString();
    link.LinkText2 = href;
    // Both inputs matter: an anchor with a name and an empty address gives 2, while the same empty
    // address without a name gives 0.
    link.LinkMarker = LinkKindOf(href, named);
    link.LinkAttributes = FromList(info.value(QStringLiteral("attributes")));
    return true;
}

// Passes the attributes to the page as name and value pairs, with relative href values turned into
// local link addresses by ToList. The engine checks for changed content before the change handlers
// run, and those run under the shared change lock, so a handler may block other views that raise
// the same event.
void TFenwyr::ApplyLink(const TJovHyperlinkInfoRec& link) {
    if (!ready_)
        return;
    // Set through the DOM: a quote or "<" in a value stays inside it.
    View("applyLink", {ToList(link.LinkAttributes, true), link.LinkText});
    engine_->AfterCommand();
    engine_->CheckContentChanged();
    Raise(kLockChange, onChange_);
}

void TFenwyr::RemoveLink() {
    if (!ready_)
        return;
    View("removeLink");
    Notify();
}

// --- Pictures ---------------------------------------------------------------------

namespace {

// Gives the mouse position in the widget's own coordinates, or (-1, -1) when the pointer is
// outside it. The position is read at the moment of the call, so a caller that waits first may ask
// about another spot.
QPoint PointerIn(QWidget* widget) {
    const QPoint p = widget->mapFromGlobal(QCursor::pos());
    return widget->rect().contains(p) ? p : QPoint(-1, -1);
}

}  // namespace

bool TFenwyr::GetPictureInfo(QString& localFile, TJovArticlePictureRec& picture) {
    // Cleared before any return, so that a false result never leaves the path of an earlier
    // picture. The picture record itself is written only after the page has answered.
    localFile.clear();
    if (!ready_)
        return false;
    const QPoint at = PointerIn(engine_);
    const QVariantMap info = View("pictureInfo", {at.x(), at.y()}).toMap();
    if (info.isEmpty())
        return false;
    TJovPictureInfoRec& p = picture.Picture;
    // SecondByte separates the two kinds of failure: it becomes 1 when there is a picture that is
    // still loading, and it is left alone when the page reports no picture at all. The sizes are
    // not read in either case.
    if (info.value(QStringLiteral("loading")).toBool()) {
        p.SecondByte = 1;
        return false;
    }
    p.SecondByte = 0;
    p.DisplayHeight = info.value(QStringLiteral("height")).toInt();
    p.DisplayWidth = info.value(QStringLiteral("width")).toInt();
    // Only a file address has a local file; there is no cache of web pictures.
    localFile = LocalFileOf(info.value(QStringLiteral("url")).toString());
    p.HTMLAttributes = FromList(info.value(QStringLiteral("attributes")));
    // The caller may pass a record that is already filled, so the link part is reset before the
    // page's answer is looked at. Without this a picture with no link would keep the old one.
    p.Link = TJovHyperlinkInfoRec{};
    p.Link.LinkMarker = kJovNoLink;
    if (info.value(QStringLiteral("hasLink")).toBool()) {
        const QString href = CleanLinkAddress(info.value(QStringLiteral("linkHref")).toString());
        p.Link.HasLink = 1;
        p.Link.LinkAttributes = FromList(info.value(QStringLiteral("linkAttributes")));
        p.Link.LinkText = info.value(QStringLiteral("linkText")).toString();
        p.Link.LinkText2 = href;
        // The second argument is fixed to true, so a link around the picture with an empty address
        // counts as kind 2 and not as 0.
        p.Link.LinkMarker = LinkKindOf(href, true);
    }
    return true;
}

void TFenwyr::InsertPicture(const TJovArticlePictureRec& picture, bool select) {
    if (!ready_)
        return;
    // LinkMarker decides about the link, not the attribute list: with kJovNoLink the page gets an
    // invalid variant, otherwise a list, which may be empty. Only the link's href is prefixed; the
    // picture's own attributes go over unchanged.
    const TJovPictureInfoRec& p = picture.Picture;
    const QVariant link = p.Link.LinkMarker == kJovNoLink
                              ? QVariant()
                              : QVariant(ToList(p.Link.LinkAttributes, true));
    View("insertPicture", {ToList(p.HTMLAttributes, false), link, select});
    engine_->AfterCommand();
    Notify();
}

void TFenwyr::SetPictureProperties(const TJovArticlePictureRec& picture) {
    if (!ready_)
        return;
    const TJovPictureInfoRec& p = picture.Picture;
    // The picture is not named by the caller. The page gets the pointer position along with the
    // new attributes, and (-1, -1) tells it that the pointer is not over the view.
    const QPoint at = PointerIn(engine_);
    const QVariant link = p.Link.LinkMarker == kJovNoLink
                              ? QVariant()
                              : QVariant(ToList(p.Link.LinkAttributes, true));
    // The change event depends on the page's answer, so a call that altered no picture raises
    // nothing.
    if (View("setPictureProperties", {at.x(), at.y(), ToList(p.HTMLAttributes, false), link})
            .toBool())
        Raise(kLockChange, onChange_);
}

void TFenwyr::InsertEmoticon(const IPtr<IJovEmoticonInfo>& emoticon) {
    if (!ready_ || !emoticon)
        return;
    // The list of names may be empty, and first() must not be called on an empty list, hence the
    // test in the call below.
    const QStringList& names = emoticon->GetNames();
    View("insertEmoticon", {EmoticonAddress(*emoticon), names.isEmpty() ? QString() : names.first(),
                            emoticon->GetExtraValue2(), emoticon->GetExtraValue1(), 0});
    engine_->AfterCommand();
    Notify();
}

void TFenwyr::InsertFlashMovie(const TJovFlashMovieRec& movie) {
    if (ready_)
        engine_->PasteHTMLAtCaret(movie.Address, false);
}

bool TFenwyr::GetSelectedHTML(QString& html) {
    html.clear();
    if (!ready_)
        return false;
    // The marker span that InsertEmbeddedMedia uses is taken out before the selection is read, so
    // that it cannot turn up in the returned HTML.
    View("removeId", {QLatin1StringView(JebHTMLEditorIds::MediaMarkerId)});
    const QVariantMap found = View("selectedHTML").toMap();
    html = found.value(QStringLiteral("html")).toString();
    return found.value(QStringLiteral("ok")).toBool();
}

void TFenwyr::InsertEmbeddedMedia(const QString& html, bool clearSelection) {
    if (!ready_)
        return;
    // The marker span goes in directly before the new media. It serves the insertion only and is
    // removed again by its id right after it.
    const QString text = QStringLiteral("<span id=\"%1\">&nbsp;</span>")
                             .arg(QLatin1StringView(JebHTMLEditorIds::MediaMarkerId)) +
                         html;
    // The EMBED elements already in the page get the attribute flagid with kMediaFlagValue as part
    // of this call. That mark is what later lets MediaTick tell the new object from the old ones,
    // so both places must use the same value.
    engine_->InsertHTMLMarkingExisting(text, QStringLiteral("EMBED"), true, clearSelection,
                                       QLatin1StringView(kMediaFlagValue),
                                       QStringLiteral("flagid"));
    View("removeId", {QLatin1StringView(JebHTMLEditorIds::MediaMarkerId)});
    View("liftEmbeds");
    // Set before the timer starts, because MediaTick reads it to decide whether to hand the mark
    // to the page.
    mediaCollection_ = true;
    mediaTimer_->start();
    Notify();
}

void TFenwyr::MediaTick() {
    // Stopping first makes this a single run for each start of the timer, also when the view is no
    // longer ready. The flag is reset at the end, so a later run without a new insertion passes an
    // empty string.
    mediaTimer_->stop();
    if (!ready_)
        return;
    // The new object is the one that was not marked before the insertion.
    View("activateMedia", {mediaCollection_ ? QString::fromLatin1(kMediaFlagValue) : QString()});
    mediaCollection_ = false;
}

// --- Bookmarks --------------------------------------------------------------------

bool TFenwyr::GetBookmarkAtCaret(QString& name) {
    if (!ready_)
        return false;
    // A missing answer means that there is no bookmark, and then name keeps whatever the caller
    // had in it.
    const QVariant found = View("bookmarkAtCaret");
    if (found.isNull() || !found.isValid())
        return false;
    name = found.toString();
    return true;
}

void TFenwyr::InsertBookmark(const QString& name) {
    if (!ready_)
        return;
    View("insertBookmark", {name});
    engine_->AfterCommand();
    Notify();
}

void TFenwyr::RenameBookmark(const QString& oldName, const QString& newName) {
    if (!ready_)
        return;
    View("renameBookmark", {oldName, newName});
    Notify();
}

void TFenwyr::DeleteBookmark(const QString& name) {
    if (!ready_)
        return;
    View("deleteBookmark", {name});
    Notify();
}

void TFenwyr::GoToBookmark(const QString& name) {
    // The selection grows to the line only after the page reports that it reached the bookmark.
    // For an unknown name the user's selection is not widened here.
    if (ready_ && View("goToBookmark", {name}).toBool())
        engine_->ExpandSelectionToLine();
}

void TFenwyr::GetBookmarks(QStringList& names) {
    if (!ready_)
        return;
    // The names are appended and the list is not cleared, so entries that the caller already had
    // stay in front.
    for (const QVariant& name : View("bookmarks").toList())
        names.append(name.toString());
}

// --- Intro flag -------------------------------------------------------------------

bool TFenwyr::HasIntroFlag() {
    // Also refreshes the remembered state: a view that is not ready answers false and stores
    // false, whatever was stored before.
    hasIntroFlag_ = ready_ && View("hasIntroFlag").toBool();
    return hasIntroFlag_;
}

void TFenwyr::InsertIntroFlag() {
    if (!ready_)
        return;
    // Any earlier flag goes first, so that a second insertion moves the flag to the caret and does
    // not add another.
    View("removeIntroFlag");
    engine_->PasteHTMLAtCaret(temp_.IntroElement, true);
    engine_->AfterCommand();
    hasIntroFlag_ = true;
}

void TFenwyr::RemoveIntroFlag() {
    // When the page removed nothing, the stored state stays as it is and the engine is not told of
    // a command.
    if (!ready_ || !View("removeIntroFlag").toBool())
        return;
    hasIntroFlag_ = false;
    engine_->AfterCommand();
}

bool TFenwyr::ToggleIntroFlag() {
    if (!ready_)
        return false;
    // The page loads its images by address, so the path of the image file is turned into a file
    // address.
    return View("toggleIntroFlag", {QUrl::fromLocalFile(temp_.IntroImageFile).toString()}).toBool();
}

void TFenwyr::SelectIntro() {
    if (ready_)
        View("selectIntro");
}

// --- The page as a picture ---------------------------------------------------------

bool TFenwyr::WaitForDocument(int timeoutMs) {
    // Returns at once for a complete document. Otherwise it runs a local event loop that ends at
    // the page's load end or after timeoutMs, whichever comes first. Slots and timers of the
    // program still run meanwhile, so members may have changed when it returns.
    if (documentComplete_)
        return true;
    QEventLoop loop;
    QTimer limit;
    bool timedOut = false;
    // Woken by the page's load end: a load run from inside this wait marks
    // the document complete before the loop gets to return.
    QObject::connect(engine_->page(), &QWebEnginePage::loadFinished, &loop, &QEventLoop::quit);
    // The loop is the context object of this connection, so it ends together with the locals that
    // the lambda holds by reference.
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    limit.setSingleShot(true);
    limit.start(timeoutMs);
    // Keys and mouse clicks are held back during the wait, so the user cannot edit the page in the
    // middle of it.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The end of a load is not enough by itself: the loop also wakes for a load that never marked
    // the document complete, and that counts as failure.
    return !timedOut && documentComplete_;
}

// Scales pictures to the page width. With pageWidth 600, a picture in a list may take 600 - 30 -
// 40 = 530 pixels. One of 800 x 400 becomes 530 x 265. One that is 300 wide is above half of 530
// and is passed on at its own size. One that is 200 wide is touched only when its size had to be
// asked for.
void TFenwyr::FitPictures(int pageWidth) {
    const QVariantList pictures = View("pictures").toList();
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const QVariantMap p = pictures[i].toMap();
        const int allowed = pageWidth - 30 - (p.value(QStringLiteral("inList")).toBool() ? 40 : 0);
        int width = p.value(QStringLiteral("width")).toInt();
        int height = p.value(QStringLiteral("height")).toInt();
        bool setSize = false;
        // A width of 0 means that the page does not know the size, so the handler is asked by
        // address. It fills the height first and then the width, and its answer counts only when
        // both are positive.
        if (width == 0 && onGetPictureSize_) {
            int32_t h = 0;
            int32_t w = 0;
            onGetPictureSize_(CleanLinkAddress(p.value(QStringLiteral("src")).toString()), h, w);
            if (w > 0 && h > 0) {
                width = w;
                height = h;
                setSize = true;
            }
        }
        if (width <= 0) {
            if (setSize)
                View("fitPicture", {i, width, height, true, false, false});
            continue;
        }
        if (width > allowed) {
            height = static_cast<int>(qRound(static_cast<double>(height) * allowed / width));
            View("fitPicture", {i, allowed, height, true, true, true});
        } else if (width > allowed / 2) {
            View("fitPicture", {i, width, height, setSize, true, true});
        } else if (setSize) {
            View("fitPicture", {i, width, height, true, false, false});
        }
    }
}

void TFenwyr::SaveContentToImageHere(const QString& fileName, int32_t pageWidth, int32_t& result,
                                     QString& message) {
    // The result is 0 when the file exists at the end, 1 when a picture's local file is missing,
    // and 2 in every other case, so each early return below stands for 2 unless it sets something
    // else. It has to run on the UI thread, as it works on the page directly.
    result = 2;
    if (!ready_)
        return;
    if (!WaitForDocument(kSnapshotWaitMs)) {
        // The text names the limit in words, so it has to change together with kSnapshotWaitMs.
        message = QStringLiteral("The document did not complete within 30 seconds");
        return;
    }
    // Embedded media are replaced by one still picture, which the handler supplies for a fixed id.
    // Without a handler, or when it finds nothing, the media stay in the page.
    if (engine_->GetElementsByTag(QStringLiteral("embed")) > 0 && onFindPictureById_) {
        bool found = false;
        TJovArticlePictureRec picture;
        onFindPictureById_(-100001, found, picture);
        if (found) {
            const TJovPictureInfoRec& p = picture.Picture;
            // The address ends up inside a quoted attribute, so quotes and ampersands in the file
            // name are escaped. On a page of 600 a picture of 400 x 300 keeps both sizes. One that
            // is 900 wide, or whose width is 0, gets the width 570 and no height, and the browser
            // then keeps its proportions.
            const QString src = QUrl::fromLocalFile(p.LocalFile).toString().toHtmlEscaped();
            const QString html =
                p.Width != 0 && p.Width <= pageWidth - 30
                    ? QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\"/>")
                          .arg(src)
                          .arg(p.Width)
                          .arg(p.Height)
                    : QStringLiteral("<img src=\"%1\" width=\"%2\" />")
                          .arg(src)
                          .arg(pageWidth - 30);
            View("replaceEmbeds", {html});
        }
    }
    // Comes after the replacement, so that the still picture is measured and fitted with the
    // others.
    FitPictures(pageWidth);
    for (const QVariant& item : View("pictures").toList()) {
        // LocalFileOf answers with an empty string for anything but a file address, so web
        // pictures are not checked here. The first missing file ends the run before anything is
        // written.
        const QString file = LocalFileOf(item.toMap().value(QStringLiteral("url")).toString());
        if (!file.isEmpty() && !QFileInfo::exists(file)) {
            result = 1;
            message = QStringLiteral("The picture file %1 is missing").arg(file);
            return;
        }
    }
    // An empty page is not drawn: the result stays 2 and there is no message.
    if (engine_->GetBodyHTML().isEmpty())
        return;
    QString error;
    if (!engine_->SaveSnapshotPNG(pageWidth, fileName, error))
        qCDebug(lcFenwyr, "No page picture was written");
    message = error;
    result = QFileInfo::exists(fileName) ? 0 : 2;
}

void TFenwyr::SaveContentToImage(const QString& fileName, int32_t pageWidth, int32_t& result,
                                 int32_t kind) {
    // Set first, so that a view that is not ready, a missing host form or a kind other than 1 and
    // 2 all answer 2.
    result = 2;
    if (!ready_ || !HostForm() || (kind != 1 && kind != 2))
        return;
    QString message;
    int32_t answer = 2;
    // The document lives on the UI thread; a worker's call is carried there.
    if (QThread::currentThread() == HostForm()->thread()) {
        // A blocking queued call to the thread it is made from would wait for itself for ever, so
        // on the UI thread the work is called directly.
        SaveContentToImageHere(fileName, pageWidth, answer, message);
    } else {
        // The lambda refers to locals of this call. That holds only because the blocking
        // connection keeps the worker here until the lambda has finished; a plain queued call
        // would outlive them.
        QMetaObject::invokeMethod(
            HostForm(), [&] { SaveContentToImageHere(fileName, pageWidth, answer, message); },
            Qt::BlockingQueuedConnection);
    }
    if (!message.isEmpty())
        qCWarning(lcFenwyr, "The page picture %s: %s", qPrintable(fileName), qPrintable(message));
    result = answer;
}
