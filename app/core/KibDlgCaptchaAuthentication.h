#pragma once

#include "JebLibTypes.h"
#include "JovForms.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QImage;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

constexpr UINT WM_KIB_CAPTCHA_CLOSE_OK = 2325;

struct TKibRoTaskVerificationCodeInfoRec {
    TVeyTaskActionRec TaskAction;
    QString TargetName;
    QString SecondText;
    uint8_t Stage = 0;  // 0: no stage, the simple modal dialog
    QString ImageFile;
    int32_t StretchImage = 0;
    int32_t Reserved1 = 0;
    QString Answer;
    uint8_t Reserved2 = 0;
    // Queue: 1 answered, 0 ignored or cancelled, 2 a new picture wanted.
    // Simple dialog: 1 OK, 0 cancelled, 3 failed.
    uint8_t AnswerKind = 0;
};

// The blog manager's stored captcha of its token sign-in.
struct TKibTokenCaptchaRec {
    int32_t RequestID = 0;
    QString ImageFile;
    bool Answered = false;
};

class TKibVerificationCodeItem {
public:
    explicit TKibVerificationCodeItem(const TKibRoTaskVerificationCodeInfoRec& info) : Info(info) {}
    TKibRoTaskVerificationCodeInfoRec Info;
};

// The pending requests; every operation takes the one process-wide lock.
class TKibVerificationCodeList {
public:
    std::function<void(int index, int count)> OnVerificationCodeListAdded;
    std::function<void(int index, int count)> OnVerificationCodeListRemoved;
    std::function<void(int index, int count, const TKibRoTaskVerificationCodeInfoRec&)>
        OnVerificationCodeListSelected;
    std::function<void(const TKibRoTaskVerificationCodeInfoRec&)>
        OnVerificationCodeListCancelVerification;

    void Add(std::unique_ptr<TKibVerificationCodeItem> item);
    void Select(int index);
    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();
    void RemoveCurrent();
    [[nodiscard]] int Count() const;
    [[nodiscard]] int CurrentIndex() const;
    void CancelAll();

private:
    std::vector<std::unique_ptr<TKibVerificationCodeItem>> items_;
    int current_ = -1;
};

// "Signing In", "Publishing Post", ... by stage.
[[nodiscard]] QString CaptchaStageText(uint8_t stage);
// The picture through Eskrow's conversion when Eskrow is loaded, else read
// as it is; false when neither gives a picture.
[[nodiscard]] bool LoadCaptchaPicture(const QString& fileName, QImage& image);

// The blog manager's token-captcha event (any thread), and the setter the
// blog manager offers for it; unset, dialogs register nothing.
using TKibTokenCaptchaEvent = std::function<void(bool success, const QString& pictureFile)>;
void SetKibTokenCaptchaRegistrar(std::function<void(TKibTokenCaptchaEvent)> registrar);

class TfrmKibDlgCaptchaAuthentication : public TfrmJovDialog {
public:
    explicit TfrmKibDlgCaptchaAuthentication(QWidget* parent = nullptr);
    ~TfrmKibDlgCaptchaAuthentication() override;

    void AddVerificationCode(const TKibRoTaskVerificationCodeInfoRec& info);
    uint8_t ExecuteSimple(const QString& imageFile, int32_t stretch, int32_t reserved,
                          QString& answer);
    int ShowTokenCaptcha();
    [[nodiscard]] QString GetAnswerText() const;
    void SetTokenRequest(const TKibTokenCaptchaRec& request) { tokenRequest_ = request; }
    [[nodiscard]] const TKibTokenCaptchaRec& TokenRequest() const { return tokenRequest_; }

    std::function<void(const TKibRoTaskVerificationCodeInfoRec&)> OnCaptchaAuthenticationAction;

    // The token event as the blog manager raises it, from any thread.
    [[nodiscard]] TKibTokenCaptchaEvent TokenCaptchaHandler() const;

    void cxbtnConfirmedClick();
    void cxbtnIgnoreClick();
    void cxbtnRefreshImageClick();
    void cxbtnSkipThisClick();
    void cxbtnPreviousClick();
    void acCancelExecute();

    [[nodiscard]] TKibVerificationCodeList& List() { return list_; }
    [[nodiscard]] QLineEdit* cxedPictureCharacters() const { return answer_; }
    [[nodiscard]] QComboBox* cximgcbStage() const { return stage_; }
    [[nodiscard]] QLineEdit* cxtedBlogListName() const { return target_; }
    [[nodiscard]] QLineEdit* cxtedCount() const { return count_; }
    [[nodiscard]] QPushButton* cxbtnSkipThis() const { return next_; }
    [[nodiscard]] QPushButton* btnOk() const { return btnOk_; }
    [[nodiscard]] QPushButton* btnCancel() const { return btnCancel_; }
    [[nodiscard]] QLabel* imgCaptcha() const { return picture_; }
    [[nodiscard]] QFrame* lmdpnfCodeBack() const { return frame_; }
    [[nodiscard]] QLabel* lblPageMainTitle() const { return title_; }

    void ThemeChanged(const TJovThemeInfoRec& theme) override;

protected:
    void acOkExecute() override;
    LRESULT FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class TMode { Queue, Simple, Token };
    void BuildControls();
    void ShowItem(int index, int count, const TKibRoTaskVerificationCodeInfoRec& info);
    void UpdateCounters(int index, int count);
    void ShowPicture(const QString& fileName, bool stretch);
    void Fire(const TKibRoTaskVerificationCodeInfoRec& info);
    void SetHeader(const QString& title, const QString& description);
    void Guarded(const std::function<void()>& action);
    void TokenEventArrived();

    TMode mode_ = TMode::Queue;
    TKibVerificationCodeList list_;
    TKibRoTaskVerificationCodeInfoRec current_;
    TKibTokenCaptchaRec tokenRequest_;
    struct TTokenInbox;
    std::shared_ptr<TTokenInbox> inbox_;
    bool registered_ = false;

    QLabel* title_ = nullptr;
    QLabel* description_ = nullptr;
    QLabel* image_ = nullptr;
    QWidget* pnBack_ = nullptr;
    QWidget* queueRows_ = nullptr;
    QComboBox* stage_ = nullptr;
    QLineEdit* target_ = nullptr;
    QLineEdit* count_ = nullptr;
    QPushButton* next_ = nullptr;
    QGroupBox* group_ = nullptr;
    QFrame* frame_ = nullptr;
    QLabel* picture_ = nullptr;
    QLineEdit* answer_ = nullptr;
    QPushButton* confirmed_ = nullptr;
    QPushButton* ignore_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QCheckBox* stayOnTop_ = nullptr;
    QPushButton* btnOk_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};
