#pragma once

#include "JovForms.h"

#include <QString>
#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Kinds of the names the dialog checks.
enum : uint8_t {
    KibRenameCollection = 1,
    KibRenameCategory = 2,
    KibRenameTag = 3,
    KibRenameAlbum = 5,
    KibRenameMediaGroup = 6,
    KibRenameBlogProfile = 7,
};

// True when a name of that kind already exists (under the parent id where
// the kind has parents). The data modules answer it; unset, nothing exists.
using TKibRenameNameExists =
    std::function<bool(uint8_t kind, int32_t parentId, const QString& name)>;
void SetKibRenameNameExists(TKibRenameNameExists lookup);

class TfrmKibDlgRename : public TfrmJovDialog {
public:
    explicit TfrmKibDlgRename(QWidget* parent = nullptr);

    int Execute(const QString& caption, const QString& labelText, const QString& initialName,
                const QString& fieldName, uint8_t kind, int32_t parentId);
    [[nodiscard]] const QString& NewName() const { return newName_; }
    [[nodiscard]] static QString RefusalMessage(uint8_t kind);

    [[nodiscard]] QLineEdit* cxedNewName() const { return edit_; }
    [[nodiscard]] QLabel* lblNewName() const { return label_; }
    [[nodiscard]] QCheckBox* cxchkSetAsDefault() const { return setAsDefault_; }
    [[nodiscard]] QPushButton* btnOk() const { return ok_; }
    [[nodiscard]] QPushButton* btnCancel() const { return cancel_; }

protected:
    void acOkExecute() override;

private:
    QLabel* label_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QCheckBox* setAsDefault_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    uint8_t kind_ = 0;
    int32_t parentId_ = 0;
    QString fieldName_;
    QString newName_;
};
