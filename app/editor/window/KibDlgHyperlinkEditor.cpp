/*
 * Edits one hyperlink record through four pages: web address, mail, bookmark and file. Execute
 * loads the record into the fields, runs the dialog and writes the fields back when it was
 * accepted and no removal was asked for. In between, attributes_ holds a working copy of the
 * link's HTML attributes, which the property editor may also change. item_ names the page in use
 * and decides which field is checked, stored and focused. The handlers for picking links, listing
 * bookmarks and editing properties are optional and are tested before they are called.
 */
#include "KibDlgHyperlinkEditor.h"

#include "KibDlgBookmark.h"
#include "KibLibDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Stands in the display box when its text cannot be edited. The box is disabled along with it, and
// StoreLink relies on that to keep this text out of the record.
const QString kSelectionPlaceholder = QStringLiteral("<<Selection in Document>>");
const QString kMailto = QStringLiteral("mailto:");
const QString kSubject = QStringLiteral("?subject=");
const QString kFileScheme = QStringLiteral("file:///");

// Texts for one link type and whether the new-window box applies to it.
struct TItemText {
    const char* Title;
    const char* Description;
    bool NewWindow;  // "&Open link in new browser" shown
};
// Indexed by the link-type item, so the order has to match both the entries of lstTypes_ and the
// pages in the stack.
const TItemText kItems[] = {
    {"Web", "Hyperlink or URL to web pages, images or other web resources", true},
    {"Email", "Email address of your recipient", false},
    {"Bookmark", "Special locations anchored within current entry", true},
    {"File", "External file on my computer or internal network", false},
};

QString LocalPathOf(const QString& text) {
    return text.startsWith(kFileScheme) ? QUrl(text).toLocalFile() : text;
}

// Existence is the whole test, so a folder passes as well as a file.
bool IsValidFile(const QString& text) {
    const QString path = LocalPathOf(text);
    return !path.isEmpty() && QFileInfo::exists(path);
}

}  // namespace

TfrmKibDlgHyperlinkEditor::TfrmKibDlgHyperlinkEditor(QWidget* parent) : TfrmJovDialog(parent) {
    setObjectName(QStringLiteral("frmKibDlgHyperlinkEditor"));
    SetFreeOnClose(false);  // the caller owns it
    setWindowTitle(QStringLiteral("Insert Hyperlink"));
    auto* layout = new QVBoxLayout(this);
    lblTitle_ = new QLabel(QStringLiteral("Hyperlink Settings"), this);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    SetHeadingFont(lblTitle_);
    lblDescription_ = new QLabel(QStringLiteral("Please fill in details for hyperlink"), this);
    lblDescription_->setObjectName(QStringLiteral("lblDescription"));
    layout->addWidget(lblTitle_);
    layout->addWidget(lblDescription_);

    auto* common = new QFormLayout;
    edtDisplay_ = new QLineEdit(this);
    edtDisplay_->setObjectName(QStringLiteral("edtDisplay"));
    common->addRow(QStringLiteral("Text to display:"), edtDisplay_);
    edtHint_ = new QLineEdit(this);
    edtHint_->setObjectName(QStringLiteral("edtHint"));
    common->addRow(QStringLiteral("Hint:"), edtHint_);
    layout->addLayout(common);

    auto* body = new QHBoxLayout;
    lstTypes_ = new QListWidget(this);
    lstTypes_->setObjectName(QStringLiteral("lstLinkTypes"));
    for (const TItemText& item : kItems)
        lstTypes_->addItem(QString::fromLatin1(item.Title));
    lstTypes_->setFixedWidth(96);
    // The test against item_ ignores a row that is already shown, and a row of -1 means that no
    // entry is current.
    connect(lstTypes_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != item_)
            ShowLinkType(row);
    });
    body->addWidget(lstTypes_);
    pages_ = new QStackedWidget(this);
    body->addWidget(pages_, 1);
    layout->addLayout(body, 1);

    auto* web = new QWidget(pages_);
    auto* webLayout = new QVBoxLayout(web);
    rbOriginal_ = new QRadioButton(QStringLiteral("Link to original picture"), web);
    rbOriginal_->setObjectName(QStringLiteral("rbOriginal"));
    rbURL_ = new QRadioButton(QStringLiteral("Link to URL:"), web);
    rbURL_->setObjectName(QStringLiteral("rbURL"));
    lblURL_ = new QLabel(QStringLiteral("URL:"), web);
    edtURL_ = new QLineEdit(web);
    edtURL_->setObjectName(QStringLiteral("edtURL"));
    btnLinks_ = new QPushButton(QStringLiteral("Hyperlinks..."), web);
    btnLinks_->setObjectName(QStringLiteral("btnLinks"));
    webLayout->addWidget(rbOriginal_);
    webLayout->addWidget(rbURL_);
    webLayout->addWidget(lblURL_);
    webLayout->addWidget(edtURL_);
    webLayout->addWidget(btnLinks_, 0, Qt::AlignLeft);
    webLayout->addStretch();
    // Switching between the two choices toggles both buttons, so the update runs twice, which does
    // no harm as it only sets states.
    for (QRadioButton* button : {rbOriginal_, rbURL_})
        connect(button, &QRadioButton::toggled, this, [this] { UpdateURLEnabled(); });
    connect(btnLinks_, &QPushButton::clicked, this, [this] { PickLink(); });

    // Builds a page with a caption and one input line. The field is passed by reference so that
    // the member gets the new line edit; a null browse pointer leaves out the "..." button.
    const auto fieldPage = [this](const QString& caption, QLineEdit*& field, const char* name,
                                  QToolButton** browse) {
        auto* page = new QWidget(pages_);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(new QLabel(caption, page));
        auto* row = new QHBoxLayout;
        field = new QLineEdit(page);
        field->setObjectName(QString::fromLatin1(name));
        row->addWidget(field);
        if (browse) {
            *browse = new QToolButton(page);
            (*browse)->setText(QStringLiteral("..."));
            row->addWidget(*browse);
        }
        pageLayout->addLayout(row);
        return std::pair{page, pageLayout};
    };
    QToolButton* browseFile = nullptr;
    QToolButton* browseBookmark = nullptr;
    auto [file, fileLayout] = fieldPage(QStringLiteral("File:"), edtFile_, "edtFile", &browseFile);
    fileLayout->addStretch();
    auto* completer = new QCompleter(this);
    auto* files = new QFileSystemModel(completer);
    files->setRootPath(QString());
    completer->setModel(files);
    // Typed paths are completed from the file system model, which belongs to the completer and
    // goes with it.
    edtFile_->setCompleter(completer);
    connect(browseFile, &QToolButton::clicked, this, [this] { BrowseFile(); });
    auto [bookmark, bookmarkLayout] =
        fieldPage(QStringLiteral("Bookmark:"), edtBookmark_, "edtBookmark", &browseBookmark);
    bookmarkLayout->addStretch();
    connect(browseBookmark, &QToolButton::clicked, this, [this] { BrowseBookmark(); });
    auto [mail, mailLayout] =
        fieldPage(QStringLiteral("Recipient:"), edtRecipient_, "edtRecipient", nullptr);
    mailLayout->addWidget(new QLabel(QStringLiteral("Subject:"), mail));
    edtSubject_ = new QLineEdit(mail);
    edtSubject_->setObjectName(QStringLiteral("edtSubject"));
    mailLayout->addWidget(edtSubject_);
    mailLayout->addStretch();
    // A pasted mail address with a subject fills both fields.
    connect(edtRecipient_, &QLineEdit::editingFinished, this, [this] {
        // The split runs each time, but the fields change only if a subject part is present.
        // "mailto:x?subject=Hi%20there" leaves "x" here and "Hi there" in the subject, while a
        // plain address stays as typed and keeps the subject already entered.
        QString recipient;
        QString subject;
        SplitMailto(edtRecipient_->text().trimmed(), recipient, subject);
        if (edtRecipient_->text().contains(kSubject, Qt::CaseInsensitive)) {
            edtRecipient_->setText(recipient);
            edtSubject_->setText(subject);
        }
    });
    // Page order follows the link-type items.
    pages_->addWidget(web);
    pages_->addWidget(mail);
    pages_->addWidget(bookmark);
    pages_->addWidget(file);

    chkNewWindow_ = new QCheckBox(QStringLiteral("&Open link in new browser"), this);
    chkNewWindow_->setObjectName(QStringLiteral("chkNewWindow"));
    layout->addWidget(chkNewWindow_);

    auto* buttons = new QHBoxLayout;
    btnProperties_ = new QPushButton(QStringLiteral("&HTML  Property..."), this);
    btnProperties_->setObjectName(QStringLiteral("btnProperties"));
    connect(btnProperties_, &QPushButton::clicked, this, [this] { EditProperties(); });
    btnRemove_ = new QPushButton(QStringLiteral("&Remove Hyperlink"), this);
    btnRemove_->setObjectName(QStringLiteral("btnRemove"));
    connect(btnRemove_, &QPushButton::clicked, this, [this] {
        // Removal also closes with mrOk; this flag tells it apart from an ordinary OK and makes
        // Execute leave the record as it was.
        removeRequested_ = true;
        SetModalResult(mrOk);
    });
    auto* ok = new QPushButton(acOk()->text(), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, acOk(), &QAction::trigger);
    auto* cancel = new QPushButton(acCancel()->text(), this);
    connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    buttons->addWidget(btnProperties_);
    buttons->addWidget(btnRemove_);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(520, 380);
    // Comes last because it touches the type list, the pages, both labels and the new-window box,
    // which must exist by then.
    ShowLinkType(itWeb);
}

// On cancel or removal the caller's record stays unchanged, since the fields and attributes_ are
// separate from it until StoreLink runs.
int TfrmKibDlgHyperlinkEditor::Execute(TJovHyperlinkInfoRec& link) {
    LoadLink(link);
    const int result = ShowModal();
    if (result == mrOk && !removeRequested_)
        StoreLink(link);
    return result;
}

// Fills the fields from the record, works out which link type it holds and opens that page.
// Optional handlers should be in place before this, as the state of the property and link buttons
// is taken from them here.
void TfrmKibDlgHyperlinkEditor::LoadLink(const TJovHyperlinkInfoRec& link) {
    attributes_ = link.LinkAttributes;
    // Link kind 3 gets the two radio buttons in place of the plain URL label.
    const bool picture = link.LinkKind == 3;
    rbOriginal_->setVisible(picture);
    rbURL_->setVisible(picture);
    lblURL_->setVisible(!picture);
    if (picture) {
        setTabOrder(rbOriginal_, rbURL_);
        setTabOrder(rbURL_, edtURL_);
    }
    btnProperties_->setEnabled(bool(OnEditProperties));

    // The display box holds a single line, so a text with line breaks cannot be edited there
    // without damage.
    const bool lineBreak =
        link.LinkText.contains(QLatin1Char('\r')) || link.LinkText.contains(QLatin1Char('\n'));
    switch (link.LinkKind) {
        case 1:
            // An existing link or a multi-line text is shown as the placeholder, and the selected
            // content is not offered for editing.
            if (link.HasLink || lineBreak) {
                edtDisplay_->setText(kSelectionPlaceholder);
                edtDisplay_->setEnabled(false);
            } else {
                edtDisplay_->setText(link.LinkText);
                edtDisplay_->setEnabled(true);
            }
            break;
        case 3:
            edtDisplay_->setText(kSelectionPlaceholder);
            edtDisplay_->setEnabled(false);
            break;
        case 0:
        case 2:
            edtDisplay_->setText(link.LinkText);
            edtDisplay_->setEnabled(true);
            break;
        default:
            break;
    }
    edtHint_->setText(Attribute(QStringLiteral("title")));
    // A target of whatever name counts as "new window"; SyncTarget later keeps that name while the
    // box stays checked.
    chkNewWindow_->setChecked(!Attribute(QStringLiteral("target")).isEmpty());

    // The marker decides the page only for a new link or a link to the original picture; otherwise
    // the address itself is classified below.
    uint8_t type = link.LinkMarker;
    const QString href = Attribute(QStringLiteral("href"));
    if (type == ltOriginal) {
        edtURL_->setText(GetClipboardURL());
        rbOriginal_->setChecked(true);
    } else if (href.isEmpty()) {
        // For a new link a web address on the clipboard is offered at once. The type is left
        // alone, so a record marked as a bookmark still opens on the bookmark page.
        edtURL_->setText(GetClipboardURL());
        rbURL_->setChecked(true);
    } else {
        type = LinkKindOf(href);
        switch (type) {
            case ltWeb:
                edtURL_->setText(href);
                rbURL_->setChecked(true);
                break;
            case ltFile:
                edtFile_->setText(href);
                break;
            case ltBookmark:
                edtBookmark_->setText(href);
                break;
            default: {
                QString recipient;
                QString subject;
                // An address without a subject comes back whole, "mailto:" included, and
                // MakeMailto will not add the prefix again.
                SplitMailto(href, recipient, subject);
                edtRecipient_->setText(recipient);
                edtSubject_->setText(subject);
                break;
            }
        }
    }
    // Called explicitly because the radio buttons signal only when their state changes, while
    // their visibility and OnPickLink count here as well.
    UpdateURLEnabled();
    switch (type) {
        case ltFile:
            ShowLinkType(itFile);
            break;
        case ltBookmark:
            ShowLinkType(itBookmark);
            break;
        case ltMail:
            ShowLinkType(itMail);
            break;
        default:
            ShowLinkType(itWeb);
            break;
    }
    // A link that already has an address is being edited, and only then is there something to
    // remove.
    const bool editing = !href.isEmpty();
    setWindowTitle(editing ? QStringLiteral("Edit Hyperlink") : QStringLiteral("Insert Hyperlink"));
    btnRemove_->setEnabled(editing);
}

// Takes the address from the page in use and ignores what was typed on the others. The input is
// expected to have passed acOkExecute.
void TfrmKibDlgHyperlinkEditor::StoreLink(TJovHyperlinkInfoRec& link) {
    uint8_t type = ltWeb;
    QString address;
    switch (item_) {
        case itFile: {
            type = ltFile;
            const QString text = edtFile_->text().trimmed();
            // A file URL is kept as it is; a path is converted, and that gives an empty address if
            // the file does not exist.
            address = text.startsWith(kFileScheme) ? text : FileToURL(text);
            break;
        }
        case itBookmark: {
            type = ltBookmark;
            const QString text = edtBookmark_->text().trimmed();
            // "top" is stored as "#top", while "#top" stays unchanged.
            address = text.startsWith(QLatin1Char('#')) ? text : QLatin1Char('#') + text;
            break;
        }
        case itMail:
            type = ltMail;
            address = MakeMailto(edtRecipient_->text().trimmed(), edtSubject_->text());
            break;
        default:
            type = OriginalChosen() ? ltOriginal : ltWeb;
            address = edtURL_->text();
            break;
    }
    link.LinkMarker = type;
    SetAttribute(QStringLiteral("href"), address);
    // A blank display text falls back to the address, so that the link has something to show. A
    // disabled box leaves the text empty, so the placeholder does not reach the document.
    if (edtDisplay_->isEnabled())
        link.LinkText = edtDisplay_->text().trimmed().isEmpty() ? address : edtDisplay_->text();
    else
        link.LinkText.clear();
    SetAttribute(QStringLiteral("title"), edtHint_->text());
    // Has to run before the copy below, which leaves out a target that this call has emptied.
    SyncTarget();
    link.LinkAttributes.clear();
    // Emptying a value is how an attribute gets removed: it stays in the working copy but is not
    // written to the record.
    for (const TJovHTMLPropertyRec& attribute : attributes_)
        if (!attribute.Value.isEmpty())
            link.LinkAttributes.append(attribute);
}

// Numbers outside the item range are ignored, which also protects the lookups in kItems.
void TfrmKibDlgHyperlinkEditor::ShowLinkType(int item) {
    if (item < itWeb || item > itFile)
        return;
    item_ = item;
    {
        // The row is being set to follow the page, so the list must not report it as a choice by
        // the user.
        const QSignalBlocker blocker(lstTypes_);
        lstTypes_->setCurrentRow(item);
    }
    pages_->setCurrentIndex(item);
    lblTitle_->setText(QString::fromLatin1(kItems[item].Title));
    lblDescription_->setText(QString::fromLatin1(kItems[item].Description));
    // This has an effect beyond looks: SyncTarget clears the target whenever the box is hidden, as
    // it is for mail and file links.
    chkNewWindow_->setVisible(kItems[item].NewWindow);
}

// Recipient "x" and subject "A&B" give "mailto:x?subject=A%26B". The three parts go in through one
// arg call, so percent signs inside them are not taken for place markers. An empty subject still
// leaves "?subject=" at the end.
QString TfrmKibDlgHyperlinkEditor::MakeMailto(const QString& recipient, const QString& subject) {
    // Encoded, so that "&" or "#" in the subject cannot end the address.
    const QString text = QStringLiteral("%1%2%3").arg(
        recipient, kSubject, QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    // Seven is the length of "mailto:". The prefix is compared in lower case, so "MailTo:" is
    // recognised and not doubled.
    return recipient.left(7).toLower() == kMailto ? text : kMailto + text;
}

// Reverses MakeMailto, but removes the "mailto:" prefix only when a subject follows. Without one
// the text is handed back whole and the subject is emptied.
void TfrmKibDlgHyperlinkEditor::SplitMailto(const QString& text, QString& recipient,
                                            QString& subject) {
    const int at = text.indexOf(kSubject, 0, Qt::CaseInsensitive);
    if (at < 0) {
        recipient = text;
        subject.clear();
        return;
    }
    // In "mailto:x?subject=Hi" the mark is found at 8 and start is 7, so the recipient is the one
    // character between them and the subject begins nine characters after the mark.
    const int start = text.left(7).toLower() == kMailto ? 7 : 0;
    recipient = text.mid(start, at - start);
    subject = QUrl::fromPercentEncoding(text.mid(at + kSubject.size()).toUtf8());
}

bool TfrmKibDlgHyperlinkEditor::IsValidURL(const QString& url) {
    static const QStringList bare = {QStringLiteral("http://"), QStringLiteral("https://"),
                                     QStringLiteral("ftp://"),  QStringLiteral("gopher://"),
                                     QStringLiteral("mms://"),  QStringLiteral("news://"),
                                     QStringLiteral("wais://"), QStringLiteral("telnet://")};
    return !url.isEmpty() && !bare.contains(url);
}

// Relative paths are resolved against the current directory, so the stored URL does not depend on
// it later.
QString TfrmKibDlgHyperlinkEditor::FileToURL(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString();
}

// Offers the first line of the clipboard text if it contains "://", otherwise nothing. Trimming
// comes first, so leading blank lines do not hide the address.
QString TfrmKibDlgHyperlinkEditor::GetClipboardURL() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    QString text = clipboard ? clipboard->text().trimmed() : QString();
    const int lineEnd = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (lineEnd >= 0)
        text = text.left(lineEnd).trimmed();
    return text.contains(QStringLiteral("://")) ? text : QString();
}

// The tests run in order and the first hit decides. A plain path is a file link only if it exists
// on disk at this moment; text that fits no other type is treated as a web address.
uint8_t TfrmKibDlgHyperlinkEditor::LinkKindOf(const QString& address) {
    if (address.startsWith(kMailto, Qt::CaseInsensitive) || address.contains(QLatin1Char('@')))
        return ltMail;
    if (address.startsWith(QLatin1Char('#')))
        return ltBookmark;
    if (address.startsWith(QStringLiteral("file:/"), Qt::CaseInsensitive) ||
        (!address.contains(QStringLiteral("://")) && QFileInfo::exists(address)))
        return ltFile;
    return ltWeb;
}

// Checks only the page in use, so unfinished input on another page does not hold up OK. Refuse
// answers true, which makes each failed check leave before the base class can close the dialog.
void TfrmKibDlgHyperlinkEditor::acOkExecute() {
    switch (item_) {
        case itFile:
            if (!IsValidFile(edtFile_->text().trimmed()) &&
                Refuse(QStringLiteral("Please specify a valid file path."), edtFile_))
                return;
            break;
        case itBookmark:
            if (edtBookmark_->text().trimmed().isEmpty() &&
                Refuse(QStringLiteral("Please specify a valid bookmark."), edtBookmark_))
                return;
            break;
        case itMail: {
            const QString recipient = edtRecipient_->text().trimmed();
            // A recipient holding only the scheme and slashes counts as missing.
            if ((recipient.isEmpty() || recipient == QStringLiteral("mailto://")) &&
                Refuse(QStringLiteral("Please specify a valid email address."), edtRecipient_))
                return;
            break;
        }
        default:
            // A link to the original picture needs no address, so the URL field is not examined
            // then.
            if (!OriginalChosen() && !IsValidURL(edtURL_->text().trimmed()) &&
                Refuse(QStringLiteral("Please specify a valid hyperlink."), edtURL_))
                return;
            break;
    }
    TfrmJovDialog::acOkExecute();
}

// The result is constantly true so that it can stand as the last term of a condition: the message
// appears only after the check before it has failed.
bool TfrmKibDlgHyperlinkEditor::Refuse(const QString& message, QLineEdit* field) {
    ShowInfoMessage(message, this);
    field->setFocus();
    return true;
}

void TfrmKibDlgHyperlinkEditor::showEvent(QShowEvent* event) {
    TfrmJovDialog::showEvent(event);
    // The page was chosen by LoadLink before the dialog appeared, so the matching field can take
    // the focus now.
    FocusPageField();
}

void TfrmKibDlgHyperlinkEditor::FocusPageField() {
    switch (item_) {
        case itFile:
            edtFile_->setFocus();
            break;
        case itBookmark:
            edtBookmark_->setFocus();
            break;
        case itMail:
            edtRecipient_->setFocus();
            break;
        default:
            // The URL field is disabled while the original picture is chosen, and the focus then
            // goes to that choice.
            if (OriginalChosen())
                rbOriginal_->setFocus();
            else if (edtURL_->isEnabled())
                edtURL_->setFocus();
            break;
    }
}

bool TfrmKibDlgHyperlinkEditor::OriginalChosen() const {
    // isHidden reflects the explicit setVisible call in LoadLink. isVisible would also be false
    // while the dialog itself is not yet on screen.
    return !rbOriginal_->isHidden() && rbOriginal_->isChecked();
}

// Without the radio buttons the URL field is in use; with them it follows "Link to URL". The link
// picker button also needs a handler behind it.
void TfrmKibDlgHyperlinkEditor::UpdateURLEnabled() {
    const bool url = rbOriginal_->isHidden() || rbURL_->isChecked();
    edtURL_->setEnabled(url);
    btnLinks_->setEnabled(url && OnPickLink);
}

// Names are compared without regard to case and the first match counts. A missing attribute and an
// empty one look the same to the callers.
QString TfrmKibDlgHyperlinkEditor::Attribute(const QString& name) const {
    for (const TJovHTMLPropertyRec& attribute : attributes_)
        if (attribute.Name.compare(name, Qt::CaseInsensitive) == 0)
            return attribute.Value;
    return {};
}

// Changes the first match in place, which keeps the attributes' order and the spelling of the
// name; a new name goes to the end.
void TfrmKibDlgHyperlinkEditor::SetAttribute(const QString& name, const QString& value) {
    for (TJovHTMLPropertyRec& attribute : attributes_)
        if (attribute.Name.compare(name, Qt::CaseInsensitive) == 0) {
            attribute.Value = value;
            return;
        }
    attributes_.append({name, value});
}

// Brings the target attribute in line with the check box. A target that is already set, such as a
// named frame, survives; "_blank" is filled in only where there was none. Unchecked or hidden, the
// box empties the value, and that drops the attribute on storing.
void TfrmKibDlgHyperlinkEditor::SyncTarget() {
    if (!chkNewWindow_->isHidden() && chkNewWindow_->isChecked()) {
        if (Attribute(QStringLiteral("target")).isEmpty())
            SetAttribute(QStringLiteral("target"), QStringLiteral("_blank"));
    } else {
        SetAttribute(QStringLiteral("target"), QString());
    }
}

void TfrmKibDlgHyperlinkEditor::BrowseFile() {
    const QString path =
        QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("All Files (*)"));
    // The path goes in as a file URL, a form that both the check on OK and StoreLink accept.
    if (!path.isEmpty())
        edtFile_->setText(QUrl::fromLocalFile(path).toString());
}

void TfrmKibDlgHyperlinkEditor::BrowseBookmark() {
    QStringList names;
    if (OnGetBookmarks)
        OnGetBookmarks(names);
    // Without a handler the list opens empty, and OK in it is refused for want of a selection.
    TfrmKibDlgListBookmark list(this);
    // The name arrives without "#", which StoreLink adds.
    if (list.Execute(names) == mrOk)
        edtBookmark_->setText(list.BookmarkName());
}

// The picked address replaces the current one, whereas the title fills the display text only if
// that is empty, so text already entered is kept.
void TfrmKibDlgHyperlinkEditor::PickLink() {
    QString address;
    QString title;
    if (!OnPickLink || !OnPickLink(address, title))
        return;
    edtURL_->setText(address);
    if (edtDisplay_->text().isEmpty())
        edtDisplay_->setText(title);
    // A disabled field cannot take the focus, so a locked display text sends it to the URL.
    QLineEdit* field = edtDisplay_->isEnabled() ? edtDisplay_ : edtURL_;
    field->setFocus();
    field->selectAll();
}

void TfrmKibDlgHyperlinkEditor::EditProperties() {
    // Done first, so that the property editor sees the target the check box currently stands for.
    SyncTarget();
    if (!OnEditProperties)
        return;
    // The handler works on a copy without the emptied attributes, so a cancelled edit leaves
    // attributes_ as it was.
    TJovHTMLPropertiesArray edited;
    for (const TJovHTMLPropertyRec& attribute : attributes_)
        if (!attribute.Value.isEmpty())
            edited.append(attribute);
    if (!OnEditProperties(edited))
        return;
    attributes_ = edited;
    // The editor may have added or removed the target. If the box did not follow, the next
    // SyncTarget would undo that change.
    chkNewWindow_->setChecked(!Attribute(QStringLiteral("target")).isEmpty());
}
