/*
 * Keeps the journal's options in two in-memory hashes, integers from JEB_VKD_OPTIONS and texts
 * from JEB_VKD_OPTIONS_EX. Getters answer from the hashes, and a code they do not find is stored
 * with the caller's default, so a read can write. Setters change the hash first and then the table
 * through Write, and put the hash back if that throws. Initialize or Reload has to fill the hashes
 * before the getters are used. The Ensure methods take another path: they ask ILannixOptions what
 * is there and write missing defaults straight to the tables.
 */
#include "KibDataOptions.h"

#include "FbDatabase.h"
#include "JebLibData.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"
#include "LannixOptionsIntf.h"

#include <QCoreApplication>
#include <mutex>

namespace {

std::unique_ptr<TdmOptions> gModule;
// EnsureDefaults calls these two hooks only while they are set; with an empty hook it leaves the
// chosen providers as they are.
std::function<QList<int32_t>()> gShownTagProviders;
std::function<QList<int32_t>()> gShownPingProviders;

// The options lock: one for the process, re-entrant for its holder.
std::recursive_mutex& OptionsLock() {
    // Created on first use, so the order in which files initialise their statics does not matter.
    // It has to be recursive because GetIntOption and GetTextOption hold it while calling their
    // setters, which lock it again.
    static std::recursive_mutex lock;
    return lock;
}

// Never returns null: a missing root and a GetOptions that leaves the pointer empty both end in
// the exception, so callers dereference the result unchecked.
IPtr<ILannixOptions> FreshOptionsInterface() {
    IPtr<ILannixOptions> options;
    if (LannixRoot())
        LannixRoot()->GetOptions(options.put());
    if (!options)
        throw Exception(QStringLiteral("The options of the journal are not available."));
    return options;
}

// Decides the table a default goes to: Integer to JEB_VKD_OPTIONS, Text to JEB_VKD_OPTIONS_EX.
enum class Kind { Integer, Text };
// Chooses which interface call decides that an option is already there, OptionExists or
// OptionPresent. All text rows below use Present.
enum class Query { Exists, Present };

// One default. OptionKind tells which of IntValue and TextValue is read; the other is only a
// filler.
struct TDefaultOption {
    const char* Code;
    Kind OptionKind;
    int32_t IntValue;
    const char* TextValue;  // a resource text for the text options
    Query Ask;
};

// Fills IntValue in text rows, where EnsureEach does not read it.
constexpr int32_t kNone = 0;

// In the order they are ensured; the provider steps go between "DEF_TEMPLATE"
// and "USE_EXT_PING", and between "EMO_AUTO_CHANGE" and "NOTE_MERGE".
const TDefaultOption kDefaultsBeforeTags[] = {
    {"USEHTTP", Kind::Integer, 0, nullptr, Query::Exists},
    {"USEHTTPS", Kind::Integer, 0, nullptr, Query::Exists},
    {"USEFTP", Kind::Integer, 0, nullptr, Query::Exists},
    {"USE_TZONE", Kind::Integer, 0, nullptr, Query::Exists},
    {"DEFAULTACCOUNT", Kind::Integer, 0, nullptr, Query::Exists},
    {"DEFAULTFTP", Kind::Integer, 0, nullptr, Query::Exists},
    {"FONTBACKCOLOR", Kind::Integer, 65535, nullptr, Query::Exists},
    {"PARACOLOR", Kind::Integer, 16777215, nullptr, Query::Exists},
    {"PROMPTEXIT", Kind::Integer, 1, nullptr, Query::Exists},
    {"PROMPTLOGOFF", Kind::Integer, 1, nullptr, Query::Exists},
    {"PDFPAGESIZE", Kind::Integer, 1, nullptr, Query::Exists},
    {"PDFLEFT", Kind::Integer, 20, nullptr, Query::Exists},
    {"PDFRIGHT", Kind::Integer, 20, nullptr, Query::Exists},
    {"PDFTOP", Kind::Integer, 20, nullptr, Query::Exists},
    {"PDFBOTTOM", Kind::Integer, 20, nullptr, Query::Exists},
    {"PDFORIENTATION", Kind::Integer, 1, nullptr, Query::Exists},
    {"PDFOPEN", Kind::Integer, 1, nullptr, Query::Exists},
    {"DEFAULTPROFILE", Kind::Integer, 0, nullptr, Query::Exists},
    {"LASTACCESSPROFILE", Kind::Integer, -1, nullptr, Query::Exists},
    {"POSTOPTION", Kind::Integer, 1, nullptr, Query::Exists},
    {"HIDECALIMG", Kind::Integer, 0, nullptr, Query::Exists},
    {"CTRLLINK", Kind::Integer, 1, nullptr, Query::Exists},
    {"CALBACKCOLOR", Kind::Integer, 16777215, nullptr, Query::Present},
    {"CALHEADCOLOR", Kind::Integer, 15653579, nullptr, Query::Present},
    {"DATECOLOR", Kind::Integer, 255, nullptr, Query::Present},
    {"DATEBACKCOLOR", Kind::Integer, 16574961, nullptr, Query::Present},
    {"SELECTEDDATESTYLE", Kind::Integer, 0, nullptr, Query::Exists},
    {"DATESTYLE", Kind::Integer, 3, nullptr, Query::Exists},
    {"DAYSELECTEDCOLOR", Kind::Integer, 16777215, nullptr, Query::Present},
    {"DAYSELECTEDBACKCOLOR", Kind::Integer, 13721984, nullptr, Query::Present},
    {"FOLDERINITIAL", Kind::Text, kNone, QT_TRANSLATE_NOOP("Tarnwick", "New Folder"),
     Query::Present},
    {"DIARYINITIAL", Kind::Text, kNone, QT_TRANSLATE_NOOP("Tarnwick", "New Entry"), Query::Present},
    {"SHOWBOOKMARK", Kind::Integer, 0, nullptr, Query::Exists},
    {"FONTNAME", Kind::Text, kNone, "Arial", Query::Present},
    {"FONTSIZE", Kind::Integer, 10, nullptr, Query::Exists},
    {"FONTCOLOR", Kind::Integer, 0, nullptr, Query::Present},
    {"ARPREVLINE", Kind::Integer, 3, nullptr, Query::Exists},
    {"ARPREVCHAR", Kind::Integer, 200, nullptr, Query::Exists},
    {"HIGHLIGHTDATE", Kind::Integer, 1, nullptr, Query::Exists},
    {"PUB_SAVE_NO_ASK", Kind::Integer, 0, nullptr, Query::Exists},
    {"USE_BLOG_SIGN", Kind::Integer, 0, nullptr, Query::Exists},
    {"FTP_ORI_NAME", Kind::Integer, 0, nullptr, Query::Exists},
    {"SHeight", Kind::Integer, 240, nullptr, Query::Exists},
    {"SWidth", Kind::Integer, 240, nullptr, Query::Exists},
    {"MHeight", Kind::Integer, 480, nullptr, Query::Exists},
    {"MWidth", Kind::Integer, 640, nullptr, Query::Exists},
    {"LHeight", Kind::Integer, 768, nullptr, Query::Exists},
    {"LWidth", Kind::Integer, 1024, nullptr, Query::Exists},
    {"THeight", Kind::Integer, 100, nullptr, Query::Exists},
    {"TWidth", Kind::Integer, 100, nullptr, Query::Exists},
    {"LockRatio", Kind::Integer, 1, nullptr, Query::Exists},
    {"RelateOrigin", Kind::Integer, 1, nullptr, Query::Exists},
    {"MP_PROP_BAR_VISIBLE", Kind::Integer, 1, nullptr, Query::Exists},
    {"MBLOG_WRITER_ON_TOP", Kind::Integer, 1, nullptr, Query::Exists},
    {"DEFAULTEDITOR", Kind::Integer, 0, nullptr, Query::Exists},
    {"USE_EXT_TAG", Kind::Integer, 0, nullptr, Query::Exists},
    {"DEF_TEMPLATE", Kind::Integer, -1, nullptr, Query::Exists},
};

const TDefaultOption kDefaultsBeforePings[] = {
    {"USE_EXT_PING", Kind::Integer, 0, nullptr, Query::Exists},
    {"EXT_PING_TYPE", Kind::Integer, 1, nullptr, Query::Exists},
    {"EMO_AUTO_CHANGE", Kind::Integer, 0, nullptr, Query::Exists},
};

const TDefaultOption kDefaultsLast[] = {
    {"NOTE_MERGE", Kind::Integer, 1, nullptr, Query::Exists},
    {"DEF_P_ALBUM_ID", Kind::Integer, 0, nullptr, Query::Exists},
    {"DEF_P_ALBUM_TYPE", Kind::Integer, 0, nullptr, Query::Exists},
};

}  // namespace

TdmOptions* dmOptions() {
    return gModule.get();
}

// The new module is in place before the old one is destroyed, so a dmOptions() call made during
// that destruction gets the new pointer, or null when the module is being removed.
void SetdmOptions(std::unique_ptr<TdmOptions> module) {
    auto old = std::exchange(gModule, std::move(module));
    old.reset();
}

void SetShownTagProvidersSource(std::function<QList<int32_t>()> source) {
    gShownTagProviders = std::move(source);
}

void SetShownPingProvidersSource(std::function<QList<int32_t>()> source) {
    gShownPingProviders = std::move(source);
}

TdmOptions::TdmOptions(TdmTavrickDB* database) : database_(database) {}

TdmOptions::~TdmOptions() = default;

// A database given to the constructor wins. Otherwise the global one is looked up on every call,
// so a journal opened after this object was built is still found.
TdmTavrickDB& TdmOptions::Database() const {
    TdmTavrickDB* database = database_ ? database_ : dmTavrickDB();
    if (!database)
        throw Exception(QStringLiteral("No journal is open."));
    return *database;
}

// Reload has to precede the USE_TZONE read: with an unfilled hash the code would look missing and
// a 0 would be written for it.
void TdmOptions::Initialize() {
    optionsInterface_ = FreshOptionsInterface();
    Reload();
    bool useTimeZone = false;
    (void)GetBoolOption(QStringLiteral("USE_TZONE"), useTimeZone, false);
    // The receiver is told the value whether it was stored or just defaulted, which is why the
    // result of GetBoolOption is dropped.
    if (UseTimeZoneReceiver)
        UseTimeZoneReceiver(useTimeZone);
}

void TdmOptions::Reload() {
    LoadIntOptions();
    LoadTextOptions();
}

// Rows are gathered in a local hash and moved over at the end, so an exception while reading
// leaves the old options_ intact. Any result other than kOpenSQLOpened leaves options_ empty.
void TdmOptions::LoadIntOptions() {
    QHash<QString, int32_t> loaded;
    TFbQuery query(Database().Connection());
    if (OpenSQLQuery(query,
                     QStringLiteral("select CVKDO_CODE, CVKDO_VALUE from JEB_VKD_OPTIONS")) ==
        kOpenSQLOpened)
        for (; !query.Eof(); query.Next())
            loaded.insert(query.Field(0).toString(), query.Field(1).toInt());
    options_ = std::move(loaded);
}

void TdmOptions::LoadTextOptions() {
    QHash<QString, QString> loaded;
    TFbQuery query(Database().Connection());
    if (OpenSQLQuery(query,
                     QStringLiteral("select CVKDOX_CODE, CVKDOX_VALUE from JEB_VKD_OPTIONS_EX")) ==
        kOpenSQLOpened)
        for (; !query.Eof(); query.Next())
            loaded.insert(query.Field(0).toString(), query.Field(1).toString());
    optionsEx_ = std::move(loaded);
}

// Returns true when the code was held, false when Default had to be stored. Value is set only
// after the store succeeded, so it stays unchanged if SetIntOption throws.
bool TdmOptions::GetIntOption(const QString& Code, int32_t& Value, int32_t Default) {
    // Held across the lookup and the store, so two threads cannot both miss the same code and both
    // insert it.
    std::lock_guard guard(OptionsLock());
    const auto it = options_.constFind(Code);
    if (it != options_.constEnd()) {
        Value = *it;
        return true;
    }
    SetIntOption(Code, Default);
    Value = Default;
    return false;
}

void TdmOptions::SetIntOption(const QString& Code, int32_t Value) {
    std::lock_guard guard(OptionsLock());
    // QHash shares its data implicitly, so this copy costs little until the insert below detaches
    // options_.
    const QHash<QString, int32_t> savePoint = options_;
    try {
        // Must be asked before the insert. Afterwards it would always be true, and a new code
        // would run an update that matches no row.
        const bool found = options_.contains(Code);
        options_.insert(Code, Value);
        WriteIntOption(true, found, Value, Code);
    } catch (...) {
        // Undoes a new code as well as a replaced value, so memory does not show something the
        // table refused.
        options_ = savePoint;
        throw;
    }
}

bool TdmOptions::GetBoolOption(const QString& Code, bool& Value, bool Default) {
    int32_t stored = 0;
    const bool found = GetIntOption(Code, stored, Default ? 1 : 0);
    // Only the low byte counts: 256 reads as false, while 1 and -1 read as true.
    Value = (stored & 0xFF) != 0;
    return found;
}

void TdmOptions::SetBoolOption(const QString& Code, bool Value) {
    SetIntOption(Code, Value ? 1 : 0);
}

// Presence of the code decides, not its content, so a stored empty text is returned as found and
// Default is not used.
bool TdmOptions::GetTextOption(const QString& Code, QString& Value, const QString& Default) {
    std::lock_guard guard(OptionsLock());
    const auto it = optionsEx_.constFind(Code);
    if (it != optionsEx_.constEnd()) {
        Value = *it;
        return true;
    }
    SetTextOption(Code, Default);
    Value = Default;
    return false;
}

// Same order as SetIntOption: snapshot, lookup, insert, write, and the snapshot restored on
// failure.
void TdmOptions::SetTextOption(const QString& Code, const QString& Value) {
    std::lock_guard guard(OptionsLock());
    const QHash<QString, QString> savePoint = optionsEx_;
    try {
        const bool found = optionsEx_.contains(Code);
        optionsEx_.insert(Code, Value);
        WriteTextOption(true, found, Value, Code);
    } catch (...) {
        optionsEx_ = savePoint;
        throw;
    }
}

// Serves both tables and both statement forms. Parameters are bound by name, so it does not matter
// that the update and the insert mention them in different order.
void TdmOptions::Write(bool Commit, const QString& sql, const QString& codeParam,
                       const QString& Code, const QString& valueParam, const QVariant& Value) {
    TFbConnection& connection = Database().Connection();
    RunWrite(
        connection,
        [&] {
            // Local to the lambda, so the query is destroyed before RunWrite continues after the
            // call.
            TFbQuery query(connection);
            query.SetSQL(sql);
            query.SetParam(codeParam, Code);
            query.SetParam(valueParam, Value);
            query.Execute();
        },
        Commit);
}

// Existed selects update or insert. Only the table is written; keeping options_ in step is the
// work of SetIntOption.
void TdmOptions::WriteIntOption(bool Commit, bool Existed, int32_t Value, const QString& Code) {
    Write(Commit,
          Existed ? QStringLiteral("update JEB_VKD_OPTIONS set CVKDO_VALUE = :CVKDO_VALUE where "
                                   "CVKDO_CODE = :CVKDO_CODE")
                  : QStringLiteral("insert into JEB_VKD_OPTIONS (CVKDO_CODE, CVKDO_VALUE) values "
                                   "(:CVKDO_CODE, :CVKDO_VALUE)"),
          QStringLiteral("CVKDO_CODE"), Code, QStringLiteral("CVKDO_VALUE"), Value);
}

void TdmOptions::WriteTextOption(bool Commit, bool Existed, const QString& Value,
                                 const QString& Code) {
    Write(Commit,
          Existed ? QStringLiteral("update JEB_VKD_OPTIONS_EX set CVKDOX_VALUE = :CVKDOX_VALUE "
                                   "where CVKDOX_CODE = :CVKDOX_CODE")
                  : QStringLiteral("insert into JEB_VKD_OPTIONS_EX (CVKDOX_CODE, CVKDOX_VALUE) "
                                   "values (:CVKDOX_CODE, :CVKDOX_VALUE)"),
          QStringLiteral("CVKDOX_CODE"), Code, QStringLiteral("CVKDOX_VALUE"), Value);
}

void TdmOptions::SetDefaultEditor(int32_t Kind) {
    // The mask keeps the low seven bits, so 130 would be stored as 2.
    WriteIntOption(true, false, Kind & 127, QStringLiteral("DEFAULTEDITOR"));
}

namespace {

// Walks the rows from first up to, not including, last. An option already there is skipped, so its
// value survives. If SHeight is missing, for example, 240 is inserted for it. Rows are written one
// by one, in table order.
void EnsureEach(TdmOptions& module, ILannixOptions& options, const TDefaultOption* first,
                const TDefaultOption* last) {
    for (const TDefaultOption* d = first; d != last; ++d) {
        const QString code = QString::fromLatin1(d->Code);
        const bool exists =
            d->Ask == Query::Exists ? options.OptionExists(code) : options.OptionPresent(code);
        if (exists)
            continue;
        // Texts are translated here, at run time, under the same "Tarnwick" context that
        // QT_TRANSLATE_NOOP marks in the table. Without a matching translation the source text is
        // stored, as with "Arial".
        if (d->OptionKind == Kind::Integer)
            module.WriteIntOption(true, false, d->IntValue, code);
        else
            module.WriteTextOption(true, false,
                                   QCoreApplication::translate("Tarnwick", d->TextValue), code);
    }
}

}  // namespace

// Fetches its own interface instead of using optionsInterface_, so it does not depend on
// Initialize having run.
void TdmOptions::EnsureDefaults() {
    IPtr<ILannixOptions> options = FreshOptionsInterface();
    EnsureEach(*this, *options, std::begin(kDefaultsBeforeTags), std::end(kDefaultsBeforeTags));
    // Calling an empty std::function would throw, hence the test. Unlike the rows, this step does
    // not ask what is stored: the providers are set on every call while the hook exists.
    if (gShownTagProviders)
        options->SetChosenTagProviders(gShownTagProviders());
    EnsureEach(*this, *options, std::begin(kDefaultsBeforePings), std::end(kDefaultsBeforePings));
    if (gShownPingProviders)
        options->SetChosenPingProviders(gShownPingProviders());
    EnsureEach(*this, *options, std::begin(kDefaultsLast), std::end(kDefaultsLast));
}

// The same fill-in for two article options, kept apart so that it can run without the provider
// steps.
void TdmOptions::EnsureArticleDefaults() {
    IPtr<ILannixOptions> options = FreshOptionsInterface();
    const TDefaultOption articleDefaults[] = {
        {"DEF_ARTICLE_TITLE", Kind::Integer, 1, nullptr, Query::Exists},
        {"SYNCTITLEWITHDATE", Kind::Integer, 1, nullptr, Query::Exists},
    };
    EnsureEach(*this, *options, std::begin(articleDefaults), std::end(articleDefaults));
}
