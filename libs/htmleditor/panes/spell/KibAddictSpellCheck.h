#pragma once

// The process-wide spell-check service of the HTML editor library: checks
// and thesaurus lookups started through a message to a window of its own,
// single-word checks and suggestions, dictionary additions, and the
// configuration a host shows and changes.

#include "KibSpellCheckIntf.h"
#include "KibSpellDialogs.h"

#include <QPointer>
#include <memory>
#include <vector>

class TIniFile;
class TKibSpellChecker;
class TKibSpellCheckSession;
class TKibSpellCheckTarget;
class TKibThesaurus;
class TMessageWindow;

// Messages to the service window: start the check, start the thesaurus.
inline constexpr uint32_t WM_KIB_START_SPELLCHECK = 0x0400 + 800;
inline constexpr uint32_t WM_KIB_START_THESAURUS = 0x0400 + 801;

// The service implements both interfaces' slots once; only the HTML
// service hands out IKibHTMLSpellCheck.
class TKibAddictSpellCheck : public TInterfacedObject,
                             public IKibSpellCheck,
                             public IKibHTMLSpellCheck {
public:
    TKibAddictSpellCheck();
    ~TKibAddictSpellCheck() override;

    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return AddRefImpl(); }
    int32_t _Release() override { return ReleaseImpl(); }

    uint16_t ConvertOptions(uint16_t options) override;
    TKibSpellCheckUpdateObserver* AddUpdateObserver() override;
    void RemoveUpdateObserver(TKibSpellCheckUpdateObserver* observer) override;
    void SetAppDataPath(const QString& folder) override;
    void GetConfiguration(TSpellCheckerConfigurationRec& configuration) override;
    void SetConfiguration(const TSpellCheckerConfigurationRec& configuration) override;
    bool IsLiveSpelling() override;
    bool IsLiveCorrect() override;
    bool GetAutoCorrection(const QString& word, QString& replacement) override;
    bool IsMisspelled(const QString& word) override;
    bool AddToCustomDictionary(const QString& word) override;
    void LearnCorrection(const QString& word, const QString& replacement) override;
    bool IgnoreWord(const QString& word) override;
    void GetSuggestions(const QString& word, QStringList* suggestions) override;
    void CheckEditor(QWidget* target, QWidget* owner) override;
    void ShowThesaurus(QWidget* target, QWidget* owner) override;
    void GetOnCreateSpellDialog(TKibCreateSpellDialogEvent& value) override;
    void SetOnCreateSpellDialog(const TKibCreateSpellDialogEvent& value) override;
    void GetOnCreateThesaurusDialog(TKibCreateThesaurusDialogEvent& value) override;
    void SetOnCreateThesaurusDialog(const TKibCreateThesaurusDialogEvent& value) override;
    void GetOnConfigure(TKibSpellConfigureEvent& value) override;
    void SetOnConfigure(const TKibSpellConfigureEvent& value) override;

    // The folder of the program's own dictionaries and thesauri; by default
    // "Dictionaries" beside the program.
    void SetProgramDictionaryFolder(const QString& folder) { programFolder_ = folder; }
    [[nodiscard]] QString CustomFolder() const;
    [[nodiscard]] TfrmKibSpellDialog* SpellDialog() const { return spellDialog_; }
    [[nodiscard]] TfrmKibThesaurusDialog* ThesaurusDialog() const { return thesaurusDialog_; }
    // An interactive check is waiting for the user.
    [[nodiscard]] bool Checking() const;
    [[nodiscard]] TKibSpellChecker& Checker();

    // The default thesaurus, also the default of the active one.
    static constexpr const char* DefaultThesaurus = "th_en_US_v2.idx";

protected:
    [[nodiscard]] virtual std::unique_ptr<TKibSpellChecker> CreateSpellChecker();
    [[nodiscard]] virtual std::unique_ptr<TKibThesaurus> CreateThesaurus();
    virtual void StartCheck(QWidget* target);
    virtual void StartThesaurus(QWidget* target);
    [[nodiscard]] virtual int32_t GetDialogStyle() { return 0; }
    [[nodiscard]] virtual uint16_t GetCheckerOptions() { return 0; }

    // Runs an interactive check of the target in the spelling dialog.
    void RunCheck(std::unique_ptr<TKibSpellCheckTarget> target);
    void RunThesaurus(std::unique_ptr<TKibSpellCheckTarget> target);

private:
    [[nodiscard]] QString ProgramFolder() const;
    [[nodiscard]] QStringList ThesaurusFolders() const;
    [[nodiscard]] std::unique_ptr<TIniFile> ConfigFile() const;
    void LoadConfiguration(TKibSpellChecker& checker);
    void StopCheck();
    TfrmKibSpellDialog& EnsureSpellDialog();
    TfrmKibThesaurusDialog& EnsureThesaurusDialog();
    void Configure();

    std::unique_ptr<TKibSpellChecker> checker_;
    std::unique_ptr<TKibThesaurus> thesaurus_;
    QPointer<QWidget> target_;
    QPointer<QWidget> owner_;
    std::vector<std::unique_ptr<TKibSpellCheckUpdateObserver>> observers_;
    std::unique_ptr<TMessageWindow> window_;
    QString appData_;
    QString programFolder_;
    TSpellCheckerConfigurationRec configuration_;
    TKibCreateSpellDialogEvent onCreateSpellDialog_;
    TKibCreateThesaurusDialogEvent onCreateThesaurusDialog_;
    TKibSpellConfigureEvent onConfigure_;
    QPointer<TfrmKibSpellDialog> spellDialog_;
    QPointer<TfrmKibThesaurusDialog> thesaurusDialog_;
    std::unique_ptr<TKibSpellCheckSession> session_;
    std::unique_ptr<TKibSpellCheckTarget> thesaurusTarget_;
};

// The service of the WYSIWYG view: checks its document, never tags, and
// leaves out upper-case words and words with digits.
class TKibHTMLAddictSpellCheck : public TKibAddictSpellCheck {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;

protected:
    void StartCheck(QWidget* target) override;
    void StartThesaurus(QWidget* target) override;
    [[nodiscard]] uint16_t GetCheckerOptions() override {
        return (1u << 2) | (1u << 3);  // upper-case words, words with digits
    }
};

// A mythes thesaurus (a pair of .idx and .dat files).
class TKibThesaurus {
public:
    struct TMeaning {
        QString Definition;
        QStringList Synonyms;
    };
    TKibThesaurus();
    ~TKibThesaurus();
    // An .idx file; false when the pair cannot be opened.
    bool SetFile(const QString& idxFile);
    [[nodiscard]] QString File() const { return file_; }
    [[nodiscard]] QList<TMeaning> LookUp(const QString& word) const;

private:
    struct TData;
    QString file_;
    std::unique_ptr<TData> data_;
};
