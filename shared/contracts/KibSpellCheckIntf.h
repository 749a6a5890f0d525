#pragma once

// The process-wide spell-check service of the HTML editor library.

#include "Interfaces.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QWidget;

struct TJovSCMainDictionaryRec {
    bool Enabled = false;
    QString Title;
    QString FileName;
};
using TJovSCMainDictionaryArray = QList<TJovSCMainDictionaryRec>;

struct TJovSCCustomDictionaryRec {
    bool Active = false;
    QString Name;  // file name without folder
    QString FileName;
    uint16_t Kind = 0;  // 0 a dictionary of our own, 1 a word processor's
};
using TJovSCCustomDictionaryArray = QList<TJovSCCustomDictionaryRec>;

struct TJovSCThesaurusRec {
    bool Active = false;
    QString FileName;
};
using TJovSCThesaurusArray = QList<TJovSCThesaurusRec>;

// Option bits: 0 live spelling, 1 live correction, 2 ignore upper-case
// words, 3 ignore words with numbers, 4 ignore HTML, 5 ignore internet
// addresses, 6 ignore quoted text, 7 abbreviations, 8 primary dictionary
// only, 9 repeated words, 10 two leading capitals, 11 to 14 user options.
struct TSpellCheckerConfigurationRec {
    uint16_t CheckerOptions = 0;
    uint16_t Options = 0;
    TJovSCMainDictionaryArray MainDictionaries;
    TJovSCCustomDictionaryArray CustomDictionaries;
    TJovSCThesaurusArray Thesauri;
};

// Told when live spelling or live correction is switched.
class TKibSpellCheckUpdateObserver {
public:
    using TNotifyEvent = std::function<void(bool liveSpelling, bool liveCorrect)>;

    void SetOnNotify(TNotifyEvent value) { onNotify_ = std::move(value); }
    void Notify(bool liveSpelling, bool liveCorrect) const {
        if (onNotify_)
            onNotify_(liveSpelling, liveCorrect);
    }

private:
    TNotifyEvent onNotify_;
};

using TKibCreateSpellDialogEvent = std::function<void(QWidget*& form, int32_t dialogStyle)>;
using TKibCreateThesaurusDialogEvent = std::function<void(QWidget*& form)>;
using TKibSpellConfigureEvent =
    std::function<void(QWidget* dialog, TSpellCheckerConfigurationRec& configuration)>;

// UI thread only (its dialogs and the editors it checks live there); its events fire on the UI
// thread. A missing dictionary leaves checking off and is reported by the answers, not raised.
struct IKibSpellCheckOperations : IInterface {
    [[nodiscard]] virtual uint16_t ConvertOptions(uint16_t options) = 0;
    virtual TKibSpellCheckUpdateObserver* AddUpdateObserver() = 0;
    virtual void RemoveUpdateObserver(TKibSpellCheckUpdateObserver* observer) = 0;
    virtual void SetAppDataPath(const QString& folder) = 0;
    virtual void GetConfiguration(TSpellCheckerConfigurationRec& configuration) = 0;
    virtual void SetConfiguration(const TSpellCheckerConfigurationRec& configuration) = 0;
    [[nodiscard]] virtual bool IsLiveSpelling() = 0;
    [[nodiscard]] virtual bool IsLiveCorrect() = 0;
    virtual bool GetAutoCorrection(const QString& word, QString& replacement) = 0;
    [[nodiscard]] virtual bool IsMisspelled(const QString& word) = 0;
    virtual bool AddToCustomDictionary(const QString& word) = 0;
    virtual void LearnCorrection(const QString& word, const QString& replacement) = 0;
    virtual bool IgnoreWord(const QString& word) = 0;
    virtual void GetSuggestions(const QString& word, QStringList* suggestions) = 0;
    virtual void CheckEditor(QWidget* target, QWidget* owner) = 0;
    virtual void ShowThesaurus(QWidget* target, QWidget* owner) = 0;
    virtual void GetOnCreateSpellDialog(TKibCreateSpellDialogEvent& value) = 0;
    virtual void SetOnCreateSpellDialog(const TKibCreateSpellDialogEvent& value) = 0;
    virtual void GetOnCreateThesaurusDialog(TKibCreateThesaurusDialogEvent& value) = 0;
    virtual void SetOnCreateThesaurusDialog(const TKibCreateThesaurusDialogEvent& value) = 0;
    virtual void GetOnConfigure(TKibSpellConfigureEvent& value) = 0;
    virtual void SetOnConfigure(const TKibSpellConfigureEvent& value) = 0;
};

struct IKibSpellCheck : IKibSpellCheckOperations {
    static constexpr TGUID IID = TGUID::Literal("{F3E4F622-F42A-4EC8-BFC4-8D255B750FA5}");
};

// The same operations in the same order, answered by the service that
// checks the WYSIWYG view's document.
struct IKibHTMLSpellCheck : IKibSpellCheckOperations {
    static constexpr TGUID IID = TGUID::Literal("{1624D165-464E-4922-AAE8-98312043EC7B}");
};
