/*
 * Loads the emotion icon table into one in-memory dataset and lays filtered cursors for mood and
 * weather over it. The cursors are connected by PrepareEmotionIconViews, which reloads first;
 * OpenEmotionIcons loads only when the dataset is still closed. Separately from these datasets,
 * the upgrade step writes a thumbnail, an image key and a file type straight to each icon's
 * database row. One module instance sits in a process-wide slot, and the upgrade step makes a
 * temporary one when the slot is empty.
 */
#include "KibDataIcons.h"

#include "CoreLog.h"
#include "DataSet.h"
#include "Exception.h"
#include "FbDatabase.h"
#include "FbRowSource.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "KibRoTaskManager.h"

#include <QUuid>

namespace {

// The cast brings the key to the Integer type that DefineIconFields declares for CVKDEI_ID.
const QString kIconSql = QStringLiteral(
    "select cast(CVKDEI_ID as Integer) as CVKDEI_ID, CVKDEI_NAME, CVKDEI_ICON, "
    "CVKDEI_IMAGE_THUMBNAIL, CVKDEI_TYPE, CVKDEI_SHORTCUT, CVKDEI_IMAGE_GUID, CVKDEI_CVKDFT_ID "
    "from JEB_VKD_EMOTION_ICON");
const QString kMoodFilter = QStringLiteral("CVKDEI_TYPE = 1");
const QString kWeatherFilter = QStringLiteral("CVKDEI_TYPE = 2");
constexpr int kThumbnailFileType = 4;

// A static inside a function is built on first use, so callers don't depend on the initialization
// order of other globals.
std::unique_ptr<TdmIcons>& Slot() {
    static std::unique_ptr<TdmIcons> module;
    return module;
}

void DefineIconFields(TClientDataSet& ds) {
    using T = TFieldType;
    ds.AddField(QStringLiteral("CVKDEI_ID"), T::Integer);
    ds.AddField(QStringLiteral("CVKDEI_NAME"), T::String, 30);
    ds.AddField(QStringLiteral("CVKDEI_ICON"), T::Blob);
    ds.AddField(QStringLiteral("CVKDEI_IMAGE_THUMBNAIL"), T::Blob);
    ds.AddField(QStringLiteral("CVKDEI_TYPE"), T::Integer);
    ds.AddField(QStringLiteral("CVKDEI_SHORTCUT"), T::String, 14);
    ds.AddField(QStringLiteral("CVKDEI_IMAGE_GUID"), T::String, 32);
    ds.AddField(QStringLiteral("CVKDEI_CVKDFT_ID"), T::LargeInt);
    ds.AddField(QStringLiteral("ShortenName"), T::String, 15, TFieldKind::Calculated);
    ds.AddField(QStringLiteral("LastCode"), T::String, 1, TFieldKind::Calculated);
    ds.AddField(QStringLiteral("IconIndex"), T::Integer, 0, TFieldKind::Calculated);
}

// The views share the records of the source and differ only in filter and position, so one load
// serves both kinds.
void FilterBy(TClientDataSet& view, TClientDataSet& source, const QString& filter) {
    view.CloneCursor(source, true, true);
    view.SetFilter(filter);
    view.SetFiltered(true);
}

// The unique key on the shortcut, by either name it has had.
bool IsShortcutClash(const EFbError& e) {
    // Both the status code and the constraint name must match; a violation of another unique key
    // is not a shortcut clash, and FillThumbnails passes it on.
    return e.HasStatusCode(kFbUniqueKeyViolation) &&
           (e.Message().contains(QStringLiteral("UK_CVKDEI_CVKDEI_SHORTCUT")) ||
            e.Message().contains(QStringLiteral("UK_CVKDEI_SHORTCUT")));
}

}  // namespace

TdmIcons::TdmIcons(TdmTavrickDB* database)
    : database_(database),
      icons_(std::make_unique<TClientDataSet>(QStringLiteral("cdsEmotionIcon"))),
      clone_(std::make_unique<TClientDataSet>(QStringLiteral("cdsEmotionClone"))),
      mood_(std::make_unique<TClientDataSet>(QStringLiteral("cdsEmotionCloneMood"))),
      weather_(std::make_unique<TClientDataSet>(QStringLiteral("cdsEmotionCloneWeather"))),
      moodInsert_(std::make_unique<TClientDataSet>(QStringLiteral("cdsEmotionIconCloneInsert"))),
      weatherInsert_(std::make_unique<TClientDataSet>(QStringLiteral("cdsWeatherInsert"))) {
    DefineIconFields(*icons_);
}

TdmIcons::~TdmIcons() = default;

// The global database is looked up at each call, so a module built without one can be created
// before a journal is open. Throws when neither is there.
TdmTavrickDB& TdmIcons::Database() const {
    TdmTavrickDB* database = database_ ? database_ : dmTavrickDB();
    if (!database)
        throw Exception(QStringLiteral("No journal is open."));
    return *database;
}

// A name of 12 characters stays whole; one of 13 becomes its first 12 plus three dots, 15 in all,
// which is just the size of the ShortenName field.
QString TdmIcons::ShortenName(const QString& name) {
    return name.size() < 13 ? name : name.left(12) + QStringLiteral("...");
}

// Asks the callback first, then the task manager, and makes a UUID only if the manager is absent
// or leaves the text empty. The Id128 form has no braces or hyphens, so its 32 digits fill
// CVKDEI_IMAGE_GUID exactly.
QString TdmIcons::UniqueText() const {
    if (NewUniqueText)
        return NewUniqueText();
    QString text;
    if (TdmRoTaskManager* manager = dmRoTaskManager())
        manager->NewUniqueText(text);
    return text.isEmpty() ? QUuid::createUuid().toString(QUuid::Id128).toUpper() : text;
}

void TdmIcons::OpenEmotionIcons() {
    if (!icons_->Active())
        ReloadEmotionIcons();
}

void TdmIcons::ReloadEmotionIcons() {
    icons_->Close();
    TFbQuery q(Database().Connection());
    q.SetSQL(kIconSql);
    q.Open();
    TFbQueryRowSource rows(q);
    icons_->Open(rows);
    icons_->SetTableOnCalcFields([](TClientDataSet& ds) {
        ds.SetFieldValue(QStringLiteral("ShortenName"),
                         ShortenName(ds.FieldValue(QStringLiteral("CVKDEI_NAME")).toString()));
        // The last character of the shortcut: "ab" gives "b", and an empty shortcut gives an empty
        // code.
        ds.SetFieldValue(QStringLiteral("LastCode"),
                         ds.FieldValue(QStringLiteral("CVKDEI_SHORTCUT")).toString().right(1));
    });
}

void TdmIcons::PrepareEmotionIconViews() {
    ReloadEmotionIcons();
    clone_->CloneCursor(*icons_, true);
    FilterBy(*mood_, *icons_, kMoodFilter);
    FilterBy(*weather_, *icons_, kWeatherFilter);
    FilterBy(*moodInsert_, *icons_, kMoodFilter);
    FilterBy(*weatherInsert_, *icons_, kWeatherFilter);
}

void TdmIcons::FillThumbnails() {
    TdmTavrickDB& database = Database();
    TFbConnection& connection = database.Connection();
    struct TIcon {
        int Id = 0;
        QByteArray Icon;
    };
    // The icons are read into memory first, so the read query is gone before the commits and
    // rollbacks of the update loop begin.
    std::vector<TIcon> icons;
    {
        TFbQuery read(connection);
        read.SetSQL(
            QStringLiteral("select cast(CVKDEI_ID as Integer) as CVKDEI_ID, CVKDEI_ICON "
                           "from JEB_VKD_EMOTION_ICON"));
        read.Open();
        for (; !read.Eof(); read.Next())
            icons.push_back({read.Field(0).toInt(), read.Field(1).toByteArray()});
    }
    TFbQuery update(connection);
    update.SetSQL(QStringLiteral(
        "update JEB_VKD_EMOTION_ICON set CVKDEI_IMAGE_THUMBNAIL = :CVKDEI_IMAGE_THUMBNAIL, "
        "CVKDEI_IMAGE_GUID = :CVKDEI_IMAGE_GUID, CVKDEI_CVKDFT_ID = :CVKDEI_CVKDFT_ID "
        "where CVKDEI_ID = :OLD_CVKDEI_ID"));
    for (const TIcon& icon : icons) {
        try {
            update.SetParam(QStringLiteral("CVKDEI_IMAGE_THUMBNAIL"), icon.Icon);
            update.SetParam(QStringLiteral("CVKDEI_IMAGE_GUID"), UniqueText());
            update.SetParam(QStringLiteral("CVKDEI_CVKDFT_ID"), kThumbnailFileType);
            update.SetParam(QStringLiteral("OLD_CVKDEI_ID"), icon.Id);
            update.Execute();
            // Each icon is committed by itself, so a later failure leaves the finished ones in
            // place.
            connection.Transaction().CommitRetaining();
        } catch (const EFbError& e) {
            // Rolls back before deciding, so that neither the next icon nor the caller inherits
            // the failed update. After a shortcut clash the loop goes on; other errors end it.
            connection.Transaction().RollbackRetaining();
            if (!IsShortcutClash(e))
                throw;
            qCDebug(lcCore) << "emotion icon" << icon.Id << "kept without thumbnail:" << e.what();
            ShowErrorMessage(QStringLiteral("Shortcut existed"));
        }
    }
}

TdmIcons* dmIcons() {
    return Slot().get();
}

// The previous module is destroyed here, so pointers obtained earlier from dmIcons must not be
// used afterwards.
void SetdmIcons(std::unique_ptr<TdmIcons> module) {
    Slot() = std::move(module);
}

void InstallEmotionIconUpgradeStep() {
    AddKibUpgradeStepHook([](int version) {
        if (version != 15)
            return;
        if (TdmIcons* icons = dmIcons())
            icons->FillThumbnails();
        else
            TdmIcons().FillThumbnails();
    });
}
