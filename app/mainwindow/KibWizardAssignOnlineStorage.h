#pragma once

#include "JovForms.h"
#include "VeyBlogManagerRecords.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TdmImageUploadMethod;
class TframOnlineAlbum;
struct TVeyFocusedBlogList;

// The blog a storage is chosen for.
struct TVeyAssignBlogListInfo {
    int32_t ListKind = 0;
    int32_t BlogId = 0;
    QString BlogName;
    uint8_t HasBlogServerStorage = 0;
};

// "Assign Online Storage": where the pictures (purpose 0) or all files
// (purpose 3) published with one blog's posts are uploaded.
class TfrmKibWizardAssignOnlineStorage : public TfrmJovWizard {
public:
    explicit TfrmKibWizardAssignOnlineStorage(QWidget* parent = nullptr,
                                              TdmImageUploadMethod* storage = nullptr);
    ~TfrmKibWizardAssignOnlineStorage() override;

    // The modal result (1: OK, the target then holds the choice).
    int Execute(const TVeyAssignBlogListInfo& blog, uint8_t purpose, TVeySelectedAlbumRec& target);
    // Everything Execute does before the dialog shows, for callers that
    // drive the dialog themselves; Accept then fills the target.
    void Prepare(const TVeyAssignBlogListInfo& blog, uint8_t purpose,
                 const TVeySelectedAlbumRec& target);
    void Accept(TVeySelectedAlbumRec& target);
    [[nodiscard]] bool CanAccept();

    // The kinds a blog's storage may be.
    [[nodiscard]] static bool IsAcceptedKind(uint8_t kind);

    QLineEdit* edtBlog = nullptr;
    QCheckBox* chkUseBlogServer = nullptr;
    QPushButton* btnSetup = nullptr;
    TframOnlineAlbum* framOnlineAlbum = nullptr;

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateOk();
    void BlogServerToggled(bool checked);
    void Reload();

    std::unique_ptr<TdmImageUploadMethod> ownStorage_;
    TdmImageUploadMethod* storage_ = nullptr;
    TVeyAssignBlogListInfo blog_;
};

// The blog trees' storage asker: the dialog on the focused blog.
bool KibAskBlogStorage(QWidget* owner, const TVeyFocusedBlogList& blog, int storageKind,
                       TVeySelectedAlbumRec& album);
