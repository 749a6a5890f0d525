#pragma once

#include "JovForms.h"
#include "KibPostArchiveJobs.h"
#include "LannixArticleIntf.h"

#include <memory>
#include <mutex>

class QLabel;
class QLineEdit;
class QRadioButton;
class TMessageWindow;
class TdmArticlePingServer;

inline constexpr uint32_t WM_KIB_MYCOMMENT_WIZARD_PAGE = 3337;

// Adds or edits one post that the article comments on: typed by hand, or
// its notification addresses found from its permalink.
class TfrmKibWizardMyCommentSetup : public TfrmJovWizard {
public:
    // Page indexes.
    static constexpr int kMain = 0;
    static constexpr int kAutoDiscoverInfo = 1;
    static constexpr int kPingbackInfo = 2;
    static constexpr int kTrackbackInfo = 3;
    static constexpr int kProgress = 4;
    static constexpr int kAutoDiscoverResult = 5;

    explicit TfrmKibWizardMyCommentSetup(QWidget* parent = nullptr);
    ~TfrmKibWizardMyCommentSetup() override;

    int Execute(TdmArticlePingServer& Module);
    int EditEntry(TdmArticlePingServer& Module);
    // The pages as Execute and EditEntry leave them, without showing.
    void StartAdd(TdmArticlePingServer& Module);
    void StartEdit(TdmArticlePingServer& Module);
    void ShowPage(int Page);

    // Fills the result page; 0 nothing found, 1 the TrackBack URL only, 2 the
    // Pingback URL only, 3 both.
    uint8_t ShowPingbackSetup(const QString& TrackbackURL, const QString& PingbackURL);
    // The checks of the permalink and Pingback pages on Next; a failing one
    // says which field and focuses it.
    bool ValidatePermalinkPage();
    bool ValidatePingbackPage();
    void FocusBlogPermalink();
    void FocusPingbackPingURL();
    void FocusPingbackTargetPermalink();

    QRadioButton* cxrbTrackback = nullptr;
    QRadioButton* cxrbPingBack = nullptr;
    QRadioButton* cxrbAutoDiscover = nullptr;
    QLineEdit* cxedBlogPermalink = nullptr;
    QLineEdit* cxedPingbackPingURL = nullptr;
    QLineEdit* cxedPingbackTargetPermalink = nullptr;
    QLineEdit* cxedTrackbackPingURL = nullptr;
    QLabel* lblProgress = nullptr;
    QRadioButton* cxrbResult1 = nullptr;
    QRadioButton* cxrbResult2 = nullptr;
    QLabel* lblTrackbackLink = nullptr;
    QLabel* lblPingbackLink = nullptr;

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;
    void PreviousPage(int currentIndex, TJovPageInfoRec& info) override;

private:
    intptr_t WndProc(uint32_t Msg, uintptr_t WParam, intptr_t LParam);
    void DiscoveryCompleted(const TKibPingDiscoveryRec& Result);
    bool Validate(QLineEdit* Edit, const QString& FieldName);
    void Save(QLineEdit* UrlEdit);
    void Reset(QLineEdit* Edit);

    std::unique_ptr<TMessageWindow> window_;
    TdmArticlePingServer* module_ = nullptr;
    TVeyArticlePingServerInfoRec record_;
    bool editMode_ = false;
    uint8_t pageKind_ = 0;
    int lastChoice_ = 0;  // 0 TrackBack, 1 Pingback, 2 auto discovery
    std::mutex resultLock_;
    TKibPingDiscoveryRec result_;
};
