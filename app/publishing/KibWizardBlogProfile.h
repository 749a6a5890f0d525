#pragma once

#include "JovForms.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class TDataSetModel;
class TframSelectBlogListTree;
class TKibBlogListProfileDataController;

inline constexpr int kBlogProfileWizardSetup = 0;     // from the choice of action
inline constexpr int kBlogProfileWizardNewGroup = 1;  // straight to the name of a new group
inline constexpr UINT WM_KIB_BLOG_GROUP_REMOVE = 3339;

// "Blog Group Setup": adds, configures and removes blog groups.
class TfrmKibWizardBlogProfile : public TfrmJovWizard {
public:
    explicit TfrmKibWizardBlogProfile(QWidget* parent = nullptr);
    ~TfrmKibWizardBlogProfile() override;

    // Opens the first page of the mode and shows the wizard modally.
    bool Execute(int Mode);
    // Opens the first page of the mode without showing the wizard.
    void Start(int Mode);

    [[nodiscard]] QRadioButton* rbAddProfile() const { return add_; }
    [[nodiscard]] QRadioButton* rbConfigureProfile() const { return configure_; }
    [[nodiscard]] QRadioButton* rbRemoveProfile() const { return remove_; }
    [[nodiscard]] QLineEdit* cxedProfileName() const { return name_; }
    [[nodiscard]] TframSelectBlogListTree* BlogTree() const { return tree_; }
    [[nodiscard]] QTableView* cxgProfiles() const { return grid_; }
    [[nodiscard]] TKibBlogListProfileDataController* Controller() const { return controller_; }
    // The delete button of a grid row.
    void DeleteRow(int row);

    void ThemeChanged(const TJovThemeInfoRec& theme) override;

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;
    void PreviousPage(int currentIndex, TJovPageInfoRec& info) override;
    LRESULT FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void OpenChoicePage();
    void OpenNamePage();
    void OpenBlogPage();
    void OpenGroupsPage(bool removeMode);
    void CheckName();
    void Finish();
    void RemoveFocused();

    TKibBlogListProfileDataController* controller_ = nullptr;
    std::unique_ptr<TDataSetModel> model_;
    QRadioButton* add_ = nullptr;
    QRadioButton* configure_ = nullptr;
    QRadioButton* remove_ = nullptr;
    QLabel* configureHint_ = nullptr;
    QLabel* removeHint_ = nullptr;
    QLineEdit* name_ = nullptr;
    TframSelectBlogListTree* tree_ = nullptr;
    QTableView* grid_ = nullptr;
    int32_t editedId_ = 0;
    bool newGroupMode_ = false;
    bool removeMode_ = false;
};
