/*
 * Runs spelling checks and synonym lookups for the program's editors. CheckEditor and
 * ShowThesaurus store the target and post a message to a private window; its handler starts the
 * work, a session for spelling or a kept target for the thesaurus, and the dialogs' commands then
 * drive it step by step. One checker serves both the dialog and the single-word queries; it is
 * made at first use and set up by LoadConfiguration from an INI file under the application data
 * folder. Without that folder the configuration is neither read nor written and defaults apply.
 */
#include "KibAddictSpellCheck.h"

#include "FenwyrLog.h"
#include "IniFile.h"
#include "KibSpellCheckTarget.h"
#include "KibSpellChecker.h"
#include "KibSpellDialogs.h"
#include "Library.h"
#include "MessageWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <mythes.hxx>

// The configuration file is an INI file of ours:
//   [Options] Options=<option bits>
//   [MainDictionaries], [CustomDictionaries], [WordDictionaries]: one entry
//   a key "0", "1", ... (a main dictionary's .dic file, a custom
//   dictionary's file name, a word processor's dictionary file)
//   [Thesaurus_Info] ActiveThes=<file name of the active thesaurus>

namespace {

// Misspellings are underlined as the user types until the options say not to.
constexpr uint16_t kDefaultOptions =
    TKibSpellChecker::LiveSpelling | TKibSpellChecker::IgnoreUpperCase |
    TKibSpellChecker::IgnoreNumbers | TKibSpellChecker::IgnoreAddresses;
const QString kOptions = QStringLiteral("Options");
const QString kMain = QStringLiteral("MainDictionaries");
const QString kCustom = QStringLiteral("CustomDictionaries");
const QString kWord = QStringLiteral("WordDictionaries");
const QString kThesaurusInfo = QStringLiteral("Thesaurus_Info");
const QString kActiveThes = QStringLiteral("ActiveThes");
constexpr auto kActiveCustomName = QLatin1StringView("Default.adu");

// Keys are sorted by number, since as text "10" would come before "2". Empty values are dropped,
// so the list may be shorter than the section.
QStringList ReadList(const TIniFile& ini, const QString& section) {
    QStringList keys = ini.ReadSection(section);
    std::sort(keys.begin(), keys.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    QStringList values;
    for (const QString& key : keys) {
        const QString value = ini.ReadString(section, key, QString());
        if (!value.isEmpty())
            values.append(value);
    }
    return values;
}

// The section is erased first; otherwise storing two values over three entries would leave the old
// key "2" to be read back.
void WriteList(TIniFile& ini, const QString& section, const QStringList& values) {
    ini.EraseSection(section);
    for (int i = 0; i < values.size(); ++i)
        ini.WriteString(section, QString::number(i), values[i]);
}

QString UserName() {
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME", QStringLiteral("user"));
    return name;
}

}  // namespace

// One interactive check: the target, the dialog and the words to change
// wherever they come.
class TKibSpellCheckSession {
public:
    TKibSpellCheckSession(TKibAddictSpellCheck& service,
                          std::unique_ptr<TKibSpellCheckTarget> target, TfrmKibSpellDialog& dialog,
                          uint16_t options)
        : service_(service), target_(std::move(target)), dialog_(&dialog), options_(options) {}
    ~TKibSpellCheckSession() { Finish(); }

    // Goes on to the next word that needs an answer and returns with it on show; the dialog's next
    // command calls back in. Words already in changeAll_ are replaced without asking. At the end
    // word_ is emptied, so a late Change has nothing to replace, and the target is finished before
    // the dialog reports completion.
    void Next() {
        QString word;
        while (target_->FindNext(service_.Checker(), options_, word)) {
            // The key is matched with its case: after "teh" is changed everywhere, "Teh" is still
            // shown to the user.
            const auto it = changeAll_.constFind(word);
            if (it != changeAll_.constEnd()) {
                target_->ReplaceCurrent(it.value());
                continue;
            }
            word_ = word;
            int start = 0;
            int length = 0;
            const QString context = target_->Context(start, length);
            // Suggestions only for the word shown.
            if (dialog_)
                dialog_->ShowWord(word, context, start, length, service_.Checker().Suggest(word));
            return;
        }
        word_.clear();
        Finish();
        if (dialog_)
            dialog_->ShowComplete();
    }
    void Ignore() { Next(); }
    // A word that cannot be stored is passed to Ignore instead, so the check does not stop at it
    // again.
    void Add() {
        if (!service_.AddToCustomDictionary(word_))
            service_.Checker().Ignore(word_);
        Next();
    }
    void Change(const QString& text) {
        if (!word_.isEmpty())
            target_->ReplaceCurrent(text);
        Next();
    }
    [[nodiscard]] bool Done() const { return finished_; }
    // The pair is saved before Change, because Change moves on through Next, which looks in
    // changeAll_ and overwrites word_.
    void ChangeAll(const QString& text) {
        if (!word_.isEmpty())
            changeAll_.insert(word_, text);
        Change(text);
    }

private:
    void Finish() {
        if (finished_)
            return;
        finished_ = true;
        target_->Finish();
    }

    TKibAddictSpellCheck& service_;
    std::unique_ptr<TKibSpellCheckTarget> target_;
    // Cleared by Qt if the dialog is destroyed during a check, for example together with its
    // parent window; Next tests it before each use.
    QPointer<TfrmKibSpellDialog> dialog_;
    uint16_t options_;
    QString word_;
    QHash<QString, QString> changeAll_;
    bool finished_ = false;
};

struct TKibThesaurus::TData {
    std::unique_ptr<MyThes> Thesaurus;
    QByteArray Encoding;
};

TKibThesaurus::TKibThesaurus() = default;
TKibThesaurus::~TKibThesaurus() = default;

// Naming the loaded file again does no work; a file that failed before is tried again, because
// data_ is then empty. The old data goes first, so after a failure LookUp finds nothing instead of
// answering from the former thesaurus.
bool TKibThesaurus::SetFile(const QString& idxFile) {
    if (idxFile == file_ && data_)
        return true;
    file_ = idxFile;
    data_.reset();
    const QString dat = idxFile.left(idxFile.size() - 4) + QLatin1String(".dat");
    if (!idxFile.endsWith(QLatin1String(".idx")) || !QFileInfo::exists(idxFile) ||
        !QFileInfo::exists(dat)) {
        qCDebug(lcFenwyr) << "thesaurus not found:" << idxFile;
        return false;
    }
    auto data = std::make_unique<TData>();
    data->Thesaurus = std::make_unique<MyThes>(QFile::encodeName(idxFile).constData(),
                                               QFile::encodeName(dat).constData());
    if (const char* encoding = data->Thesaurus->get_th_encoding())
        data->Encoding = encoding;
    data_ = std::move(data);
    return true;
}

// The word is put in lower case and encoded the way the thesaurus is, and the answers are decoded
// back. An empty word or no loaded file gives an empty list, as does a word that is not found.
QList<TKibThesaurus::TMeaning> TKibThesaurus::LookUp(const QString& word) const {
    QList<TMeaning> found;
    if (!data_ || word.isEmpty())
        return found;
    const bool utf8 =
        data_->Encoding.isEmpty() || data_->Encoding.compare("UTF-8", Qt::CaseInsensitive) == 0;
    QStringEncoder encoder(utf8 ? "UTF-8" : data_->Encoding.constData());
    const QByteArray key =
        encoder.isValid() ? QByteArray(encoder(word.toLower())) : word.toLower().toUtf8();
    auto decode = [&](const char* text) {
        QStringDecoder decoder(utf8 ? "UTF-8" : data_->Encoding.constData());
        return decoder.isValid() ? QString(decoder(QByteArray(text))) : QString::fromUtf8(text);
    };
    mentry* entries = nullptr;
    const int count =
        data_->Thesaurus->Lookup(key.constData(), static_cast<int>(key.size()), &entries);
    for (int i = 0; i < count; ++i) {
        TMeaning meaning;
        meaning.Definition = decode(entries[i].defn ? entries[i].defn : "");
        for (int s = 0; s < entries[i].count; ++s)
            meaning.Synonyms.append(decode(entries[i].psyns[s]));
        found.append(meaning);
    }
    // MyThes allocated the entries and has to free them, with the count it returned; the texts
    // have been copied into QStrings by now.
    if (entries)
        data_->Thesaurus->CleanUpAfterLookup(&entries, count);
    return found;
}

// target_ is read when the message arrives, not when it was posted, so two requests in quick
// succession both act on the later target.
TKibAddictSpellCheck::TKibAddictSpellCheck()
    : window_(std::make_unique<TMessageWindow>([this](UINT msg, WPARAM, LPARAM) -> LRESULT {
          if (msg == WM_KIB_START_SPELLCHECK)
              StartCheck(target_);
          else if (msg == WM_KIB_START_THESAURUS)
              StartThesaurus(target_);
          return 0;
      })) {}

// The window goes first, so no posted message can start a check on an object being destroyed. The
// session follows and finishes its target, and the dialogs it may point at go last.
TKibAddictSpellCheck::~TKibAddictSpellCheck() {
    window_.reset();
    session_.reset();
    // Widgets outliving the application (a library unloaded at exit) are
    // left to the end of the process.
    if (QCoreApplication::instance()) {
        delete spellDialog_.data();
        delete thesaurusDialog_.data();
    }
}

HRESULT TKibAddictSpellCheck::QueryInterface(const TGUID& iid, void** obj) {
    if (iid == IKibSpellCheck::IID || iid == IInterface::IID) {
        auto* p = static_cast<IKibSpellCheck*>(this);
        p->_AddRef();
        *obj = p;
        return S_OK;
    }
    *obj = nullptr;
    return E_NOINTERFACE;
}

// Ends in a slash, so callers append a file name directly. Empty without an application data
// folder.
QString TKibAddictSpellCheck::CustomFolder() const {
    if (appData_.isEmpty())
        return {};
    return QDir(appData_).filePath(QStringLiteral("Tesmar/Tavrick/Lumivo/Dictionaries/Custom")) +
           u'/';
}

QString TKibAddictSpellCheck::ProgramFolder() const {
    if (!programFolder_.isEmpty())
        return programFolder_;
    return ProgramDataFolder() + QLatin1String("Dictionaries");
}

// The order counts: GetConfiguration keeps the first file of a given name, so a thesaurus in the
// program's folder hides a system one named alike.
QStringList TKibAddictSpellCheck::ThesaurusFolders() const {
    return {ProgramFolder(), QStringLiteral("/usr/share/mythes")};
}

// Null without an application data folder, which callers have to allow for. Each call prepares the
// folder and makes a new TIniFile.
std::unique_ptr<TIniFile> TKibAddictSpellCheck::ConfigFile() const {
    if (appData_.isEmpty())
        return nullptr;
    MakeOwnerOnlyPath(CustomFolder());
    auto ini = std::make_unique<TIniFile>(CustomFolder() + QLatin1String("SpellConfiguration.cfg"));
    ini->SetOwnerOnly(true);
    return ini;
}

std::unique_ptr<TKibSpellChecker> TKibAddictSpellCheck::CreateSpellChecker() {
    return std::make_unique<TKibSpellChecker>();
}

std::unique_ptr<TKibThesaurus> TKibAddictSpellCheck::CreateThesaurus() {
    return std::make_unique<TKibThesaurus>();
}

TKibSpellChecker& TKibAddictSpellCheck::Checker() {
    if (!checker_) {
        checker_ = CreateSpellChecker();
        LoadConfiguration(*checker_);
    }
    return *checker_;
}

// Runs again whenever the folder or the configuration changes, so every list is set anew, the
// empty ones too. The folders come first because the available dictionaries are asked for further
// down.
void TKibAddictSpellCheck::LoadConfiguration(TKibSpellChecker& checker) {
    QStringList folders;
    if (!appData_.isEmpty())
        folders.append(CustomFolder());
    folders << ProgramFolder() << QStringLiteral("/usr/share/hunspell");
    checker.SetDictionaryFolders(folders);

    const auto ini = ConfigFile();
    checker.SetOptions(
        ini ? static_cast<uint16_t>(ini->ReadInteger(kOptions, kOptions, kDefaultOptions))
            : kDefaultOptions);
    QStringList main = ini ? ReadList(*ini, kMain) : QStringList();
    // A section that exists counts as a choice, even with no usable entry in it; the defaults
    // apply just when it is missing.
    if (!ini || !ini->SectionExists(kMain)) {
        // No choice made yet: the dictionary of the user's language, else
        // American English, else the first one found.
        const auto available = checker.AvailableMainDictionaries();
        const QString wanted = QLocale().name();
        // The wanted name goes through all dictionaries before en_US gets its turn, and the first
        // match ends the search: with de_DE and en_US installed, a de_DE user gets de_DE alone.
        for (const QString& name : {wanted, QStringLiteral("en_US")}) {
            for (const auto& d : available) {
                if (main.isEmpty() && QFileInfo(d.FileName).completeBaseName() == name)
                    main.append(d.FileName);
            }
        }
        if (main.isEmpty() && !available.isEmpty())
            main.append(available.first().FileName);
    }
    checker.SetActiveMainDictionaries(main);
    // With no folder the custom paths are cleared, so those of a folder set earlier do not stay in
    // use.
    if (appData_.isEmpty()) {
        checker.SetActiveCustomDictionary(QString());
        checker.SetLearningDictionary(QString());
        checker.SetCustomDictionaries({});
        return;
    }
    checker.SetActiveCustomDictionary(CustomFolder() + kActiveCustomName);
    checker.SetLearningDictionary(CustomFolder() + UserName() + QLatin1String("_sp.adl"));
    QStringList custom;
    for (const QString& name : ReadList(*ini, kCustom))
        custom.append(CustomFolder() + name);
    checker.SetCustomDictionaries(custom);
}

// Clears the top bit and keeps the other 15: 0x8005 becomes 0x0005.
uint16_t TKibAddictSpellCheck::ConvertOptions(uint16_t options) {
    return options & 0x7FFF;
}

// The service owns the observer. The pointer stays good until RemoveUpdateObserver or the
// service's end, even as the list grows, since the list holds pointers.
TKibSpellCheckUpdateObserver* TKibAddictSpellCheck::AddUpdateObserver() {
    observers_.push_back(std::make_unique<TKibSpellCheckUpdateObserver>());
    return observers_.back().get();
}

void TKibAddictSpellCheck::RemoveUpdateObserver(TKibSpellCheckUpdateObserver* observer) {
    const auto it = std::find_if(observers_.begin(), observers_.end(),
                                 [observer](const auto& o) { return o.get() == observer; });
    if (it != observers_.end())
        observers_.erase(it);
}

// A checker not made yet needs no reload, as Checker loads the configuration when it makes one.
// GetConfiguration fills the stored copy and also opens the active thesaurus.
void TKibAddictSpellCheck::SetAppDataPath(const QString& folder) {
    appData_ = folder;
    if (checker_)
        LoadConfiguration(*checker_);
    GetConfiguration(configuration_);
}

// Starts from an empty record, which is also the answer without a data folder. Besides filling it,
// the method makes the thesaurus object and gives it the active file.
void TKibAddictSpellCheck::GetConfiguration(TSpellCheckerConfigurationRec& configuration) {
    configuration = {};
    const auto ini = ConfigFile();
    if (!ini) {
        qCDebug(lcFenwyr) << "spell check configuration: no application data folder set";
        return;
    }
    TKibSpellChecker& checker = Checker();
    configuration.CheckerOptions = GetCheckerOptions();
    configuration.Options = ConvertOptions(checker.Options());

    const QStringList active = checker.ActiveMainDictionaries();
    for (const auto& d : checker.AvailableMainDictionaries())
        configuration.MainDictionaries.append({active.contains(d.FileName), d.Title, d.FileName});

    // The active custom dictionary is always in use and never listed.
    const QStringList activeCustom = ReadList(*ini, kCustom);
    const QDir custom(CustomFolder());
    for (const QString& name :
         custom.entryList({QStringLiteral("*.adu")}, QDir::Files, QDir::Name)) {
        if (name.compare(kActiveCustomName, Qt::CaseInsensitive) == 0)
            continue;
        configuration.CustomDictionaries.append({activeCustom.contains(name, Qt::CaseInsensitive),
                                                 name, custom.absoluteFilePath(name), 0});
    }

    const QString activeThes =
        ini->ReadString(kThesaurusInfo, kActiveThes, QLatin1String(DefaultThesaurus));
    // Holds names in lower case: "th_en.idx" in the first folder and "TH_EN.idx" in the second
    // count as one, and the first wins.
    QSet<QString> seen;
    QString activeFile;
    for (const QString& folder : ThesaurusFolders()) {
        const QDir dir(folder);
        for (const QString& name :
             dir.entryList({QStringLiteral("*.idx")}, QDir::Files, QDir::Name)) {
            if (seen.contains(name.toLower()))
                continue;
            seen.insert(name.toLower());
            const bool isActive = name.compare(activeThes, Qt::CaseInsensitive) == 0;
            if (isActive)
                activeFile = dir.absoluteFilePath(name);
            configuration.Thesauri.append({isActive, name});
        }
    }
    if (!thesaurus_)
        thesaurus_ = CreateThesaurus();
    if (!activeFile.isEmpty())
        thesaurus_->SetFile(activeFile);
}

// Applies the options, writes the choices to the INI file and sets up the checker again; the
// observers are told last, when the checker is ready for their questions. Without a data folder
// nothing changes, not even the running checker.
void TKibAddictSpellCheck::SetConfiguration(const TSpellCheckerConfigurationRec& configuration) {
    const auto ini = ConfigFile();
    if (!ini) {
        qCDebug(lcFenwyr) << "spell check configuration not stored: no application data folder set";
        return;
    }
    TKibSpellChecker& checker = Checker();
    const uint16_t options = ConvertOptions(configuration.Options);
    checker.SetOptions(options);

    // Starts from the dictionaries in use, so those the record does not mention stay and the order
    // is kept. With a and b in use, a record with a off and c on gives b, c.
    QStringList main = checker.ActiveMainDictionaries();
    for (const auto& d : configuration.MainDictionaries) {
        if (d.Enabled && !main.contains(d.FileName))
            main.append(d.FileName);
        else if (!d.Enabled)
            main.removeAll(d.FileName);
    }
    QStringList custom;
    QStringList word;
    for (const auto& d : configuration.CustomDictionaries) {
        if (!d.Active || d.Name.compare(kActiveCustomName, Qt::CaseInsensitive) == 0)
            continue;
        // Kind 1 is stored with its full FileName, the others by Name, to which LoadConfiguration
        // adds the custom folder.
        if (d.Kind == 1)
            word.append(d.FileName);
        else
            custom.append(d.Name);
    }
    ini->WriteInteger(kOptions, kOptions, options);
    WriteList(*ini, kMain, main);
    WriteList(*ini, kCustom, custom);
    WriteList(*ini, kWord, word);
    for (const auto& t : configuration.Thesauri) {
        if (t.Active) {
            ini->WriteString(kThesaurusInfo, kActiveThes, t.FileName);
            break;
        }
    }
    LoadConfiguration(checker);
    const bool live = options & TKibSpellChecker::LiveSpelling;
    const bool correct = options & TKibSpellChecker::LiveCorrection;
    for (const auto& observer : observers_)
        observer->Notify(live, correct);
}

bool TKibAddictSpellCheck::IsLiveSpelling() {
    return Checker().Options() & TKibSpellChecker::LiveSpelling;
}

bool TKibAddictSpellCheck::IsLiveCorrect() {
    return Checker().Options() & TKibSpellChecker::LiveCorrection;
}

bool TKibAddictSpellCheck::GetAutoCorrection(const QString& word, QString& replacement) {
    return Checker().AutoCorrection(word, replacement);
}

// Combines the stored options with GetCheckerOptions just as RunCheck does, so a single word and
// the dialog are judged by the same options.
bool TKibAddictSpellCheck::IsMisspelled(const QString& word) {
    TKibSpellChecker& checker = Checker();
    return checker.IsMisspelled(word, checker.Options() | GetCheckerOptions());
}

bool TKibAddictSpellCheck::AddToCustomDictionary(const QString& word) {
    return Checker().AddToCustom(word);
}

void TKibAddictSpellCheck::LearnCorrection(const QString& word, const QString& replacement) {
    Checker().LearnCorrection(word, replacement);
}

bool TKibAddictSpellCheck::IgnoreWord(const QString& word) {
    Checker().Ignore(word);
    return true;
}

void TKibAddictSpellCheck::GetSuggestions(const QString& word, QStringList* suggestions) {
    if (!suggestions)
        return;
    *suggestions = Checker().Suggest(word);
}

// A session stays after its last word until StopCheck or the next check, so its mere presence does
// not mean that one is running.
bool TKibAddictSpellCheck::Checking() const {
    return session_ && !session_->Done();
}

void TKibAddictSpellCheck::StopCheck() {
    session_.reset();
}

void TKibAddictSpellCheck::CheckEditor(QWidget* target, QWidget* owner) {
    StopCheck();
    target_ = target;
    owner_ = owner;
    if (owner)
        owner->setFont(QApplication::font());
    // Started from the service window, after the caller's command returned.
    PostMessage(window_->Handle(), WM_KIB_START_SPELLCHECK, 0, 0);
}

void TKibAddictSpellCheck::ShowThesaurus(QWidget* target, QWidget* owner) {
    StopCheck();
    target_ = target;
    owner_ = owner;
    PostMessage(window_->Handle(), WM_KIB_START_THESAURUS, 0, 0);
}

void TKibAddictSpellCheck::StartCheck(QWidget* target) {
    auto checkTarget = NewTextControlTarget(target);
    if (!checkTarget) {
        qCDebug(lcFenwyr) << "spell check: the target is not a text control";
        return;
    }
    RunCheck(std::move(checkTarget));
}

void TKibAddictSpellCheck::StartThesaurus(QWidget* target) {
    auto lookupTarget = NewTextControlTarget(target);
    if (!lookupTarget) {
        qCDebug(lcFenwyr) << "thesaurus: the target is not a text control";
        return;
    }
    RunThesaurus(std::move(lookupTarget));
}

// The dialog is made once, by the program's handler if that supplies one of the right class; a
// widget of another class is deleted and the standard dialog takes its place. The font, labels and
// command handler are set at that moment, while the parent is looked at on every call.
TfrmKibSpellDialog& TKibAddictSpellCheck::EnsureSpellDialog() {
    if (!spellDialog_) {
        QWidget* supplied = nullptr;
        if (onCreateSpellDialog_)
            onCreateSpellDialog_(supplied, GetDialogStyle());
        spellDialog_ = dynamic_cast<TfrmKibSpellDialog*>(supplied);
        if (supplied && !spellDialog_) {
            qCWarning(lcFenwyr) << "spell check: the supplied dialog is not a spelling dialog";
            delete supplied;
        }
        if (!spellDialog_)
            spellDialog_ = new TfrmKibSpellDialog;
        spellDialog_->setFont(QApplication::font());
        for (QLabel* label : spellDialog_->Labels())
            label->setAttribute(Qt::WA_TranslucentBackground);
        spellDialog_->SetOnCommand([this](TfrmKibSpellDialog::TCommand command) {
            using C = TfrmKibSpellDialog::TCommand;
            // Options comes first, as it leaves the check running and also works when there is no
            // session.
            if (command == C::Options) {
                Configure();
                return;
            }
            // A command with no session behind it, after StopCheck for example, closes the dialog
            // just as Close does.
            if (command == C::Close || !session_) {
                StopCheck();
                spellDialog_->hide();
                return;
            }
            switch (command) {
                case C::Ignore:
                    session_->Ignore();
                    break;
                case C::Add:
                    session_->Add();
                    break;
                case C::Change:
                    session_->Change(spellDialog_->ChangeTo());
                    break;
                case C::ChangeAll:
                    session_->ChangeAll(spellDialog_->ChangeTo());
                    break;
                default:
                    break;
            }
        });
    }
    // A dialog belongs to the window of the last request.
    if (owner_ && spellDialog_->parentWidget() != owner_->window())
        spellDialog_->setParent(owner_->window(), Qt::Dialog);
    return *spellDialog_;
}

TfrmKibThesaurusDialog& TKibAddictSpellCheck::EnsureThesaurusDialog() {
    if (!thesaurusDialog_) {
        QWidget* supplied = nullptr;
        if (onCreateThesaurusDialog_)
            onCreateThesaurusDialog_(supplied);
        thesaurusDialog_ = dynamic_cast<TfrmKibThesaurusDialog*>(supplied);
        if (supplied && !thesaurusDialog_) {
            qCWarning(lcFenwyr) << "thesaurus: the supplied dialog is not a thesaurus dialog";
            delete supplied;
        }
        if (!thesaurusDialog_)
            thesaurusDialog_ = new TfrmKibThesaurusDialog;
        thesaurusDialog_->setFont(QApplication::font());
        for (QLabel* label : thesaurusDialog_->Labels())
            label->setAttribute(Qt::WA_TranslucentBackground);
        thesaurusDialog_->SetOnLookup([this](const QString& word) {
            QList<TfrmKibThesaurusDialog::TMeaning> meanings;
            if (!thesaurus_)
                return meanings;
            for (const auto& m : thesaurus_->LookUp(word))
                meanings.append({m.Definition, m.Synonyms});
            return meanings;
        });
        // thesaurusTarget_ is read at the click, so the dialog, which is reused, writes to the
        // target of the latest request.
        thesaurusDialog_->SetOnReplace([this](const QString& replacement) {
            if (!thesaurusTarget_)
                return;
            thesaurusTarget_->ReplaceCurrent(replacement);
            thesaurusTarget_->Finish();
        });
    }
    if (owner_ && thesaurusDialog_->parentWidget() != owner_->window())
        thesaurusDialog_->setParent(owner_->window(), Qt::Dialog);
    return *thesaurusDialog_;
}

// The options are copied into the session: a change made in the options dialog sets up the checker
// but leaves this session's own bits as they were until the next check.
void TKibAddictSpellCheck::RunCheck(std::unique_ptr<TKibSpellCheckTarget> target) {
    TfrmKibSpellDialog& dialog = EnsureSpellDialog();
    const uint16_t options = Checker().Options() | GetCheckerOptions();
    session_ = std::make_unique<TKibSpellCheckSession>(*this, std::move(target), dialog, options);
    // Shown after EnsureSpellDialog, as Qt hides a widget when its parent changes.
    dialog.show();
    session_->Next();
}

// If nothing has made the thesaurus yet, GetConfiguration is run to find the active file. When
// that yields none, as without a data folder, the default name is tried in each thesaurus folder
// until one loads.
void TKibAddictSpellCheck::RunThesaurus(std::unique_ptr<TKibSpellCheckTarget> target) {
    if (!thesaurus_) {
        thesaurus_ = CreateThesaurus();
        TSpellCheckerConfigurationRec ignored;
        GetConfiguration(ignored);  // picks the active thesaurus file
        if (thesaurus_->File().isEmpty()) {
            for (const QString& folder : ThesaurusFolders()) {
                const QString file = QDir(folder).filePath(QLatin1String(DefaultThesaurus));
                if (QFileInfo::exists(file) && thesaurus_->SetFile(file))
                    break;
            }
        }
    }
    // Replaced before the dialog is filled, because the word looked up comes from the new target.
    thesaurusTarget_ = std::move(target);
    TfrmKibThesaurusDialog& dialog = EnsureThesaurusDialog();
    dialog.LookUp(thesaurusTarget_->WordAtCaret());
    dialog.show();
}

// Does nothing without a handler or a data folder. The handler gets a freshly read configuration;
// changes are stored through SetConfiguration, not here.
void TKibAddictSpellCheck::Configure() {
    if (!onConfigure_)
        return;
    if (appData_.isEmpty()) {
        qCDebug(lcFenwyr) << "spell check options: no application data folder set";
        return;
    }
    TSpellCheckerConfigurationRec configuration;
    GetConfiguration(configuration);
    onConfigure_(spellDialog_, configuration);
}

void TKibAddictSpellCheck::GetOnCreateSpellDialog(TKibCreateSpellDialogEvent& value) {
    value = onCreateSpellDialog_;
}
// Affects a dialog still to be made; one that exists is kept.
void TKibAddictSpellCheck::SetOnCreateSpellDialog(const TKibCreateSpellDialogEvent& value) {
    onCreateSpellDialog_ = value;
}
void TKibAddictSpellCheck::GetOnCreateThesaurusDialog(TKibCreateThesaurusDialogEvent& value) {
    value = onCreateThesaurusDialog_;
}
void TKibAddictSpellCheck::SetOnCreateThesaurusDialog(const TKibCreateThesaurusDialogEvent& value) {
    onCreateThesaurusDialog_ = value;
}
void TKibAddictSpellCheck::GetOnConfigure(TKibSpellConfigureEvent& value) {
    value = onConfigure_;
}
void TKibAddictSpellCheck::SetOnConfigure(const TKibSpellConfigureEvent& value) {
    onConfigure_ = value;
}

HRESULT TKibHTMLAddictSpellCheck::QueryInterface(const TGUID& iid, void** obj) {
    if (iid == IKibHTMLSpellCheck::IID) {
        auto* p = static_cast<IKibHTMLSpellCheck*>(this);
        p->_AddRef();
        *obj = p;
        return S_OK;
    }
    return TKibAddictSpellCheck::QueryInterface(iid, obj);
}

namespace {

// Asks the widget itself for a target through a cross cast, which also gives null for a null
// widget. The caller owns the target.
std::unique_ptr<TKibSpellCheckTarget> ProvidedTarget(QWidget* target) {
    if (auto* provider = dynamic_cast<IKibSpellCheckTargetProvider*>(target))
        return provider->NewSpellCheckTarget();
    qCDebug(lcFenwyr) << "HTML spell check: the target offers no document";
    return nullptr;
}

}  // namespace

// The same start as in the base class, but on a document the widget provides instead of a text
// control. Without a target no dialog appears.
void TKibHTMLAddictSpellCheck::StartCheck(QWidget* target) {
    if (auto checkTarget = ProvidedTarget(target))
        RunCheck(std::move(checkTarget));
}

void TKibHTMLAddictSpellCheck::StartThesaurus(QWidget* target) {
    if (auto lookupTarget = ProvidedTarget(target))
        RunThesaurus(std::move(lookupTarget));
}
