#pragma once

#include "JovArticlePictureRecords.h"
#include "JovForms.h"

#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// Inserts, edits or removes the hyperlink at the caret: a web address, a
// local file, a bookmark of the article or a mail address, or for a picture
// the link to the original picture.
class TfrmKibDlgHyperlinkEditor : public TfrmJovDialog {
public:
    enum TLinkType : uint8_t { ltWeb = 0, ltFile = 1, ltBookmark = 2, ltMail = 3, ltOriginal = 4 };
    enum TItem : int { itWeb = 0, itMail = 1, itBookmark = 2, itFile = 3 };

    explicit TfrmKibDlgHyperlinkEditor(QWidget* parent = nullptr);

    // Loads the record, shows the dialog modally and on OK stores into it.
    int Execute(TJovHyperlinkInfoRec& link);
    void LoadLink(const TJovHyperlinkInfoRec& link);
    void StoreLink(TJovHyperlinkInfoRec& link);
    void ShowLinkType(int item);
    [[nodiscard]] int CurrentItem() const { return item_; }
    [[nodiscard]] bool RemoveRequested() const { return removeRequested_; }

    [[nodiscard]] static QString MakeMailto(const QString& recipient, const QString& subject);
    static void SplitMailto(const QString& text, QString& recipient, QString& subject);
    [[nodiscard]] static bool IsValidURL(const QString& url);
    [[nodiscard]] static QString FileToURL(const QString& path);
    [[nodiscard]] static QString GetClipboardURL();
    // 0 web, 1 local file, 2 bookmark, 3 mail.
    [[nodiscard]] static uint8_t LinkKindOf(const QString& address);

    // Names of the article's bookmarks, for the bookmark field's button.
    std::function<void(QStringList& names)> OnGetBookmarks;
    // The link library: true with an address (and its title) chosen.
    std::function<bool(QString& address, QString& title)> OnPickLink;
    // The HTML property editor over the link's attributes; true on OK.
    std::function<bool(TJovHTMLPropertiesArray& attributes)> OnEditProperties;

    QLineEdit* DisplayBox() const { return edtDisplay_; }
    QLineEdit* HintBox() const { return edtHint_; }
    QCheckBox* NewWindowBox() const { return chkNewWindow_; }
    QLineEdit* URLBox() const { return edtURL_; }
    QLineEdit* FileBox() const { return edtFile_; }
    QLineEdit* BookmarkBox() const { return edtBookmark_; }
    QLineEdit* RecipientBox() const { return edtRecipient_; }
    QLineEdit* SubjectBox() const { return edtSubject_; }
    QRadioButton* OriginalButton() const { return rbOriginal_; }
    QRadioButton* URLButton() const { return rbURL_; }
    QPushButton* RemoveButton() const { return btnRemove_; }
    QLabel* TitleLabel() const { return lblTitle_; }

protected:
    void acOkExecute() override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateURLEnabled();
    void SyncTarget();
    [[nodiscard]] QString Attribute(const QString& name) const;
    void SetAttribute(const QString& name, const QString& value);
    void BrowseFile();
    void BrowseBookmark();
    void PickLink();
    void EditProperties();
    [[nodiscard]] bool OriginalChosen() const;
    [[nodiscard]] bool Refuse(const QString& message, QLineEdit* field);
    void FocusPageField();

    TJovHTMLPropertiesArray attributes_;
    bool removeRequested_ = false;
    int item_ = itWeb;
    QLabel* lblTitle_ = nullptr;
    QLabel* lblDescription_ = nullptr;
    QLineEdit* edtDisplay_ = nullptr;
    QLineEdit* edtHint_ = nullptr;
    QCheckBox* chkNewWindow_ = nullptr;
    QListWidget* lstTypes_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QLabel* lblURL_ = nullptr;
    QLineEdit* edtURL_ = nullptr;
    QPushButton* btnLinks_ = nullptr;
    QRadioButton* rbOriginal_ = nullptr;
    QRadioButton* rbURL_ = nullptr;
    QLineEdit* edtFile_ = nullptr;
    QLineEdit* edtBookmark_ = nullptr;
    QLineEdit* edtRecipient_ = nullptr;
    QLineEdit* edtSubject_ = nullptr;
    QPushButton* btnProperties_ = nullptr;
    QPushButton* btnRemove_ = nullptr;
};
