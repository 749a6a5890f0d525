#pragma once

#include "Interfaces.h"
#include "JovForms.h"

#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
struct IJovArticleTaskUI;

// Lists the article's bookmarks and adds, renames, deletes and goes to them.
class TfrmKibDlgInsertBookmark : public TfrmJovDialog {
public:
    explicit TfrmKibDlgInsertBookmark(QWidget* parent = nullptr);

    int Execute(IJovArticleTaskUI& task);
    void ReloadList();

    void Add();
    void Delete();
    void Edit();
    void GoTo();

    [[nodiscard]] QLineEdit* NameBox() const { return edtName_; }
    [[nodiscard]] QListWidget* List() const { return lstBookmarks_; }
    [[nodiscard]] QPushButton* AddButton() const { return btnAdd_; }
    [[nodiscard]] QPushButton* DeleteButton() const { return btnDelete_; }
    [[nodiscard]] QPushButton* EditButton() const { return btnEdit_; }
    [[nodiscard]] QPushButton* GoToButton() const { return btnGoTo_; }

    // The rename dialog's run; a test answers in its place. Empty: the dialog.
    std::function<bool(QString& name)> AskNewName;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ListClicked();
    void FollowSelection();
    [[nodiscard]] QString SelectedName() const;

    IPtr<IJovArticleTaskUI> task_;
    QLineEdit* edtName_ = nullptr;
    QListWidget* lstBookmarks_ = nullptr;
    QPushButton* btnAdd_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
    QPushButton* btnEdit_ = nullptr;
    QPushButton* btnGoTo_ = nullptr;
};

// Asks for a new name of one bookmark.
class TfrmKibDlgEditBookmark : public TfrmJovDialog {
public:
    explicit TfrmKibDlgEditBookmark(QWidget* parent = nullptr);

    void SetBookmarkName(const QString& name);
    [[nodiscard]] QString BookmarkName() const { return name_; }
    [[nodiscard]] QLineEdit* NameBox() const { return edtName_; }
    [[nodiscard]] QPushButton* OkButton() const { return btnOk_; }

protected:
    void acOkExecute() override;
    void showEvent(QShowEvent* event) override;

private:
    QString name_;
    QLineEdit* edtName_ = nullptr;
    QPushButton* btnOk_ = nullptr;
};

// Picks one bookmark from a list of names (for the hyperlink dialog).
class TfrmKibDlgListBookmark : public TfrmJovDialog {
public:
    explicit TfrmKibDlgListBookmark(QWidget* parent = nullptr);

    int Execute(const QStringList& names);
    // Fills the list as Execute does, without showing it.
    void SetNames(const QStringList& names);
    [[nodiscard]] QString BookmarkName() const { return name_; }
    [[nodiscard]] QLineEdit* FilterBox() const { return edtFilter_; }
    [[nodiscard]] QListWidget* List() const { return lstBookmarks_; }

protected:
    void acOkExecute() override;
    void showEvent(QShowEvent* event) override;

private:
    QString name_;
    QLineEdit* edtFilter_ = nullptr;
    QListWidget* lstBookmarks_ = nullptr;
};

// Selects the first entry that begins with the text, case-insensitively,
// searching from the second entry and wrapping round; no match clears the
// selection. Answers the row or -1.
int SelectBookmarkByPrefix(QListWidget& list, const QString& text);
