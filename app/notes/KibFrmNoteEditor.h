#pragma once

// The note editor: writes a note and publishes it as a status, a retweet,
// a reply or a private message to the user's micro-blog accounts, then
// follows the publishing until every target has answered.

#include "IKibNoteEditorHost.h"
#include "IKibNoteModules.h"
#include "JovForms.h"
#include "KibDataType.h"
#include "KibRoTaskNoteRecords.h"
#include "KibWizardSelectRecipient.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QSplitter;
class QTabWidget;
class QToolButton;
class QPushButton;
class QWidget;
class TframNoteTag;
class TframWebBrowser;

class TfrmKibNoteEditor : public TfrmTask {
public:
    using TSaveCallback = std::function<bool(TJovNoteInfoRec& note, QString& error)>;

    // host and modules must outlive the window.
    TfrmKibNoteEditor(IKibNoteEditorHost& host, IKibNoteModules& modules,
                      QWidget* parent = nullptr);
    ~TfrmKibNoteEditor() override;

    void SetSaveCallback(TSaveCallback callback) { save_ = std::move(callback); }
    void ShowNote(const TJovNoteInfoRec& note, uint8_t mode);
    [[nodiscard]] bool IsNoteId(int32_t noteId) const;
    [[nodiscard]] bool ConfirmSave();
    bool SaveNote();
    void PublishNote();
    bool ChooseTargets(bool share);
    void SwitchMode(uint8_t mode);

    [[nodiscard]] const TJovNoteInfoRec& Note() const { return note_; }
    [[nodiscard]] uint8_t Mode() const { return mode_; }
    [[nodiscard]] uint8_t ModeMask() const { return modeMask_; }
    [[nodiscard]] bool Modified() const { return modified_; }
    [[nodiscard]] bool Publishing() const { return publishing_; }
    [[nodiscard]] int FinishedTargets() const { return finished_; }
    [[nodiscard]] int FailedTargets() const { return failed_; }
    [[nodiscard]] TKibSelectedRecipientInfo& Targets() { return targets_; }
    [[nodiscard]] uint8_t PressEnterMode() const;
    void SetPressEnterMode(uint8_t mode);

    [[nodiscard]] QPlainTextEdit* cxmmContent() const { return content_; }
    [[nodiscard]] QLineEdit* cxtedReceipient() const { return targetBox_; }
    [[nodiscard]] QLineEdit* cxtedNoteTag() const { return tagBox_; }
    [[nodiscard]] QPushButton* cxbtnAddRecipient() const { return sendTo_; }
    [[nodiscard]] QToolButton* cxbtnPinRecipient() const { return pin_; }
    [[nodiscard]] QLabel* CharacterCount() const { return count_; }
    [[nodiscard]] QProgressBar* cxpbTaskProgress() const { return progress_; }
    [[nodiscard]] TframNoteTag* TagFrame() const { return tags_; }
    [[nodiscard]] TframWebBrowser* Viewer() const { return viewer_; }
    [[nodiscard]] IKibNotePictures* Pictures() const { return pictures_.get(); }
    [[nodiscard]] QAction* Item(const char* objectName) const;

protected:
    void GetStorageName(QString& name) const override;
    LRESULT FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildCommands();
    void BuildLayout();
    void BuildPicturePane(QWidget* pane);
    void BuildReviewTab(QTabWidget& ribbon);
    [[nodiscard]] bool TextHasFocus() const;
    void ShowConversation(bool down);
    void DeletePicture();
    void EnablePictureCommands();
    void LoadNote();
    void SetInitialMode(uint8_t mode);
    void ShowViewer(bool visible);
    void TextChanged();
    [[nodiscard]] TJovNoteInfoRec CollectNote() const;
    void AddTag();
    void SetPublishing(bool on);
    void OnPublishAlert(bool success, int32_t noteId);
    void OnJobStatusChanged(uint8_t status);
    void WatchJobs();
    void FinishPublishing();
    void ResetToNewNote();
    void SetModified(bool modified);
    QAction* NewItem(const char* objectName, const QString& caption, const QString& hint = {});
    void FillRecentNotes();
    [[nodiscard]] static QString OptionFile();

    TJovNoteInfoRec note_;
    uint8_t mode_ = 0;
    uint8_t modeMask_ = 0;
    TVeyMicroBlogServerInfoRec service_;
    TKibSelectedRecipientInfo targets_;
    int32_t interval_ = 0;
    bool modified_ = false;
    bool publishing_ = false;
    bool publishOnRelease_ = false;
    bool loading_ = false;
    IKibNoteEditorHost& host_;
    IKibNoteModules& modules_;
    std::function<void()> unwatch_;
    int finished_ = 0;
    int failed_ = 0;
    int expected_ = 0;
    TSaveCallback save_;

    QWidget* toolbar_ = nullptr;
    QWidget* infoPane_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* browserPane_ = nullptr;
    TframWebBrowser* viewer_ = nullptr;
    QPlainTextEdit* content_ = nullptr;
    TframNoteTag* tags_ = nullptr;
    std::unique_ptr<IKibNotePictures> pictures_;
    QLineEdit* tagBox_ = nullptr;
    QLineEdit* targetBox_ = nullptr;
    QToolButton* pin_ = nullptr;
    QPushButton* sendTo_ = nullptr;
    QLabel* count_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QMenu* recent_ = nullptr;
};
