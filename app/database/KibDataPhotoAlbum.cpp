/*
 * Holds the store's photo albums, photo lists and web photo accounts in in-memory datasets and
 * keeps them in step with the database. A load runs one query and swaps a dataset's rows; the
 * saves split into those that write the store, those that change just the dataset, and those that
 * do both. Clones of the album, account and web album sets serve searches, so a lookup does not
 * move the cursor a user sees, and they are cloned afresh after a reload. Some photo work goes
 * through a task layer that Photo() fetches on first need and LoadWebData drops. The localList_
 * flag, set by whichever loader ran last, later decides what RemovePhoto does with a row.
 */
#include "KibDataPhotoAlbum.h"

#include "CoreLog.h"
#include "DataSet.h"
#include "EskrowIntf.h"
#include "FbDatabase.h"
#include "FbRowSource.h"
#include "KibDataBloggingDB.h"
#include "KibDataCipher.h"
#include "KibDataMyArticle.h"
#include "KibDataStore.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"
#include "KibLibraryGetters.h"
#include "LannixBlogListIntf.h"
#include "LannixOptionsIntf.h"
#include "VeyGraphicsIntf.h"

#include <QDate>
#include <QFile>
#include <QTime>
#include <QUuid>

namespace {

// Owns the module that dmPhotoAlbum() hands out as a plain pointer. It is null until
// SetdmPhotoAlbum has been called.
std::unique_ptr<TdmPhotoAlbum> gPhotoAlbum;

// A fixed id, given straight to WriteAlbum instead of one drawn through NewAlbumId.
constexpr int32_t kUnclassifiedAlbum = -1;
// Compared with CVKDWPAB_ALBUM_ID. A web album with this key is given AlbumType 4, where the
// others get 5, and so sorts ahead of them.
const QString kDefaultAlbumKey = QStringLiteral("VEY_DEFAULT_ALBUM");
// DefinePhotoFields adds the index under this name and the list loaders select it, so a list must
// have passed through DefinePhotoFields before it is loaded.
const QString kSortIndex = QStringLiteral("DateTimeCreateSort");

// Reads the literal as Latin-1, one character to a byte. A literal holding UTF-8 text beyond ASCII
// would come out garbled, so keep these plain.
QString S(const char* text) {
    return QString::fromLatin1(text);
}

// Zero stands for "none" in the id arguments, while the columns hold null for it. A parent of 0
// becomes null; a parent of -10000 passes through unchanged.
QVariant NullForZero(int32_t value) {
    return value == 0 ? QVariant() : QVariant(value);
}

// The select list shared by LoadPhotos and ShowVisiblePhotos. It ends without a comma, so the text
// that follows has to begin with one, and its names have to stay in line with the fields
// DefinePhotoFields declares.
const QString kPhotoColumns = QStringLiteral(
    "cast(CVKDP_ID as Integer) as CVKDP_ID, CVKDP_NAME, CVKDP_DESCRIPTION, CVKDP_COMMENT, "
    "CVKDP_THUMBNAIL, CVKDP_ORIGIN, CVKDP_CVKDL_ID, CVKDP_CVKDFT_ID, CVKDP_TBNL_CVKDFT_ID, "
    "CVKDP_DATE_TAKEN, CVKDP_IMAGE_LINK, CVKDP_IMAGE_TYPE, CVKDP_GUID, CVKDP_HASH, CVKDP_LICENSE, "
    "CVKDP_TAGS, CVKDP_DATE_CREATED, CVKDP_TIME_CREATED, CVKDP_DATE_MODIFIED, "
    "CVKDP_TIME_MODIFIED");

// WebAlbumName has no column in the store. The handler set in the constructor works it out from
// the two CVKDPG_TARGET fields.
void DefineAlbumFields(TClientDataSet& ds) {
    using T = TFieldType;
    ds.AddField(S("CVKDPG_ID"), T::Integer);
    ds.AddField(S("CVKDPG_NAME"), T::String, 50);
    ds.AddField(S("CVKDPG_PID"), T::Integer);
    ds.AddField(S("CVKDPG_FAVOURITE"), T::String, 1);
    ds.AddField(S("CVKDPG_TYPE"), T::Integer);
    ds.AddField(S("CVKDPG_TARGET_ALBUM"), T::Integer);
    ds.AddField(S("CVKDPG_TARGET_TYPE"), T::Integer);
    ds.AddField(S("CVKDPG_DATE_CREATED"), T::DateTime);
    ds.AddField(S("CVKDPG_DATE_MODIFIED"), T::DateTime);
    ds.AddField(S("CVKDPG_TIME_CREATED"), T::DateTime);
    ds.AddField(S("CVKDPG_TIME_MODIFIED"), T::DateTime);
    ds.AddField(S("WebAlbumName"), T::String, 254, TFieldKind::Calculated);
}

// A TDateTime counts days in its whole part and the time of day in its fraction. The store keeps
// the two in separate columns, so this takes the day and TimeOf the time.
QDate DateOf(TDateTime value) {
    return QDateTimeFromDateTime(value).date();
}

QTime TimeOf(TDateTime value) {
    return QDateTimeFromDateTime(value).time();
}

// The row source reads through the query, so the query is declared first and outlives it until the
// dataset has taken the rows in.
void OpenFromStore(TClientDataSet& ds, const QString& sql,
                   const QList<QPair<QString, QVariant>>& params = {}) {
    TFbQuery q(StoreConnection());
    q.SetSQL(sql);
    for (const auto& [name, value] : params)
        q.SetParam(name, value);
    q.Open();
    TFbQueryRowSource rows(q);
    // The dataset is closed only once the query has opened. If the SQL fails, the exception leaves
    // the earlier rows in place.
    ds.Close();
    ds.Open(rows);
}

// The picture library's thumbnail tool; nil while the library is not loaded.
IPtr<IVeyGraphics> BindGraphics() {
    // A failing library lookup is logged and turned into a null result, because the module can
    // work without thumbnails. The constructor then leaves MakeThumbnail unset.
    IPtr<IEskrow> eskrow;
    try {
        GetPhotoEditorTask(eskrow);
    } catch (const std::exception& e) {
        qCDebug(lcCore) << "no thumbnail tool:" << e.what();
        return nullptr;
    }
    IPtr<IVeyGraphics> graphics;
    if (eskrow)
        eskrow->GetGraphics(graphics.put());
    return graphics;
}

}  // namespace

TdmPhotoAlbum* dmPhotoAlbum() {
    return gPhotoAlbum.get();
}

// Takes ownership and destroys the module held before, so pointers obtained earlier from
// dmPhotoAlbum() must not be used afterwards. Passing null removes the module.
void SetdmPhotoAlbum(std::unique_ptr<TdmPhotoAlbum> module) {
    gPhotoAlbum = std::move(module);
}

// Sets up the columns, the calculated field and the sort index, but does not create the dataset. A
// list prepared here stays closed until its first load, which is why other methods test Active()
// before they search it.
void TdmPhotoAlbum::DefinePhotoFields(TClientDataSet& list) {
    using T = TFieldType;
    list.AddField(S("CVKDP_ID"), T::Integer);
    list.AddField(S("CVKDP_NAME"), T::String, 150);
    list.AddField(S("CVKDP_DESCRIPTION"), T::String, 100);
    list.AddField(S("CVKDP_COMMENT"), T::String);
    list.AddField(S("CVKDP_THUMBNAIL"), T::Blob);
    list.AddField(S("CVKDP_ORIGIN"), T::Integer);
    list.AddField(S("CVKDP_CVKDL_ID"), T::LargeInt);
    list.AddField(S("CVKDP_CVKDFT_ID"), T::LargeInt);
    list.AddField(S("CVKDP_TBNL_CVKDFT_ID"), T::LargeInt);
    list.AddField(S("CVKDP_DATE_TAKEN"), T::DateTime);
    list.AddField(S("CVKDP_IMAGE_LINK"), T::String);
    list.AddField(S("CVKDP_IMAGE_TYPE"), T::Integer);
    // Wide enough for a GUID written as 32 hexadecimal digits with no braces or dashes, the form
    // RegenerateThumbnails stores.
    list.AddField(S("CVKDP_GUID"), T::String, 32);
    list.AddField(S("CVKDP_HASH"), T::String, 40);
    list.AddField(S("CVKDP_LICENSE"), T::Integer);
    list.AddField(S("CVKDP_TAGS"), T::String, 150);
    list.AddField(S("CVKDP_DATE_CREATED"), T::DateTime);
    list.AddField(S("CVKDP_TIME_CREATED"), T::DateTime);
    list.AddField(S("CVKDP_DATE_MODIFIED"), T::DateTime);
    list.AddField(S("CVKDP_TIME_MODIFIED"), T::DateTime);
    // These come from the photo's web copy, not from the photo itself. The queries fill in nulls
    // or constants where no single copy applies.
    list.AddField(S("CVKDWP_ID"), T::Integer);
    list.AddField(S("CVKDWP_ALBUM_ID"), T::Integer);
    list.AddField(S("CVKDWP_UPLOAD_METHOD"), T::Integer);
    // The local lists filter on this being 'Y'. The queries here and AddPhotoRow supply 'Y', so a
    // row without it drops out of those lists.
    list.AddField(S("WantToShow"), T::String, 1);
    list.AddField(S("ShortCut"), T::Integer, 0, TFieldKind::Calculated);
    // Reduces the image type to a flag: type 0 or null gives 0, and another value, such as the 3
    // that RemovePhoto sets, gives 1.
    list.SetOnCalcFields([](TClientDataSet& ds) {
        ds.SetFieldValue(S("ShortCut"), ds.FieldValue(S("CVKDP_IMAGE_TYPE")).toInt() != 0 ? 1 : 0);
    });
    // Creation date and time are separate columns, so the index needs both: the time settles the
    // order of photos created on the same day.
    list.AddIndex(kSortIndex, S("CVKDP_DATE_CREATED;CVKDP_TIME_CREATED"),
                  TIndexOptions{true, true});
}

TdmPhotoAlbum::TdmPhotoAlbum()
    : cdsPhotoGroup_(std::make_unique<TClientDataSet>(S("cdsPhotoGroup"))),
      cdsPhotoGroupClone_(std::make_unique<TClientDataSet>(S("cdsPhotoGroupClone"))),
      cdsPhotoAlbum_(std::make_unique<TClientDataSet>(S("cdsPhotoAlbum"))),
      cdsPhotoServiceAcc_(std::make_unique<TClientDataSet>(S("cdsPhotoServiceAcc"))),
      cdsPhotoServiceAccClone_(std::make_unique<TClientDataSet>(S("cdsPhotoServiceAccClone"))),
      cdsWebAlbum_(std::make_unique<TClientDataSet>(S("cdsWebAlbum"))),
      cdsWebAlbumClone_(std::make_unique<TClientDataSet>(S("cdsWebAlbumClone"))),
      cdsWebGroup_(std::make_unique<TClientDataSet>(S("cdsWebGroup"))) {
    DefineAlbumFields(*cdsPhotoGroup_);
    cdsPhotoGroup_->CreateDataSet();
    // The target type decides where the name comes from: 5 and 6 look in the web albums, 9 asks
    // the StorageName hook and 11 asks the article module. A row of type 9 with no hook set, or of
    // a type not listed, gets an empty name. Web album names also stay empty while the web album
    // clone is closed, so that clone has to be loaded for them to appear.
    cdsPhotoGroup_->SetOnCalcFields([this](TClientDataSet& ds) {
        const int kind = ds.FieldValue(S("CVKDPG_TARGET_TYPE")).toInt();
        const int32_t target = ds.FieldValue(S("CVKDPG_TARGET_ALBUM")).toInt();
        QString name;
        if (kind == 5 || kind == 6)
            name = GetWebAlbumName(target);
        else if (kind == 9 && StorageName)
            name = StorageName(target, kind);
        else if (kind == 11 && dmMyArticle())
            dmMyArticle()->GetNodeName(target, name);
        ds.SetFieldValue(S("WebAlbumName"), name);
    });
    // The clone refers to the data of this particular dataset, so LoadAlbums clones again after it
    // has reopened the source.
    cdsPhotoGroupClone_->CloneCursor(*cdsPhotoGroup_, true);
    DefinePhotoFields(*cdsPhotoAlbum_);

    using T = TFieldType;
    TClientDataSet& acc = *cdsPhotoServiceAcc_;
    acc.AddField(S("CVKDWPA_ID"), T::Integer);
    acc.AddField(S("CVKDWPA_NAME"), T::String, 50);
    // Wide enough for a service token of hundreds of characters.
    acc.AddField(S("CVKDWPA_TOKEN"), T::String, 1024);
    acc.AddField(S("CVKDWPA_HOST_ID"), T::LargeInt);
    acc.AddField(S("CVKDWPA_USERID"), T::String, 100);
    acc.AddField(S("CVKDWPA_USERNAME"), T::String, 100);
    // The cipher text, as wide as the store's password column.
    acc.AddField(S("CVKDWPA_PASSWORD"), T::String, 2048);
    acc.AddField(S("CVKDWPA_AUTH_METHOD"), T::Integer);
    acc.AddField(S("CVKDWPA_HOMEPAGE"), T::String);
    // Calculated from CVKDWPA_PASSWORD, which keeps the cipher text. The token is treated
    // differently: LoadAccounts replaces it with the clear text in its own field.
    acc.AddField(S("Password"), T::String, 0, TFieldKind::Calculated);
    acc.AddField(S("HomepageString"), T::String, 512, TFieldKind::Calculated);
    acc.CreateDataSet();
    // The key is fetched at each calculation instead of being captured once, so a row worked out
    // later uses the key in force at that time.
    acc.SetOnCalcFields([](TClientDataSet& ds) {
        // The clear password lives only in memory.
        const QString key = dmTavrickDB() ? dmTavrickDB()->PassKey() : QString();
        const QString stored = ds.FieldValue(S("CVKDWPA_PASSWORD")).toString();
        ds.SetFieldValue(S("Password"),
                         stored.isEmpty() ? QString() : DecryptStoredText(stored, key));
        ds.SetFieldValue(S("HomepageString"), ds.FieldValue(S("CVKDWPA_HOMEPAGE")).toString());
    });

    TClientDataSet& albums = *cdsWebAlbum_;
    albums.AddField(S("CVKDWPAB_ID"), T::Integer);
    albums.AddField(S("CVKDWPAB_ALBUM_ID"), T::String, 50);
    albums.AddField(S("CVKDWPAB_NAME"), T::String, 50);
    albums.AddField(S("CVKDWPAB_DESCRIPTION"), T::String);
    albums.AddField(S("CVKDWPAB_PERMALINK"), T::String);
    albums.AddField(S("CVKDWPAB_CVKDWPA_ID"), T::Integer);
    albums.AddField(S("PermalinkString"), T::String, 1024, TFieldKind::Calculated);
    // Unlike the Calculated field above, this one is written by hand, in LoadWebAlbums and
    // SaveWebAlbumRow, and it leads the sort order of the set.
    albums.AddField(S("AlbumType"), T::Integer, 0, TFieldKind::InternalCalc);
    albums.CreateDataSet();
    albums.SetOnCalcFields([](TClientDataSet& ds) {
        ds.SetFieldValue(S("PermalinkString"), ds.FieldValue(S("CVKDWPAB_PERMALINK")).toString());
    });

    TClientDataSet& groups = *cdsWebGroup_;
    groups.AddField(S("CVKDWPG_ID"), T::Integer);
    groups.AddField(S("CVKDWPG_GROUP_ID"), T::String, 50);
    groups.AddField(S("CVKDWPG_NAME"), T::String, 50);
    groups.AddField(S("CVKDWPG_DESCRIPTION"), T::String);
    groups.AddField(S("CVKDWPG_CVKDWPA_ID"), T::Integer);
    groups.CreateDataSet();

    // The tool is looked up once, here. If the library is not there at this point, MakeThumbnail
    // stays empty unless someone else sets it, so callers have to test it before use.
    if (IPtr<IVeyGraphics> graphics = BindGraphics()) {
        // The interface pointer is captured by value, which keeps the tool alive as long as the
        // hook exists. The byte array serves as both input and output: picture bytes go in, the
        // thumbnail replaces them, and an empty array afterwards counts as failure.
        MakeThumbnail = [graphics](QByteArray& picture) {
            graphics->MakeThumbnailStream(100, 100, 0, picture);
            return !picture.isEmpty();
        };
    }
}

TdmPhotoAlbum::~TdmPhotoAlbum() = default;

IPtr<IVeyDBTaskPhoto> TdmPhotoAlbum::Photo() {
    // The pointer is kept after the first success. While the root object is missing the result is
    // null and the next call tries again, so callers must check for null.
    if (!photo_ && LannixRoot())
        LannixRoot()->GetPhoto(photo_.put());
    return photo_;
}

// Albums

void TdmPhotoAlbum::LoadAlbums() {
    TKibControlsOff off(*cdsPhotoGroup_);
    // The casts bring the ids to the Integer type that the dataset's fields declare.
    OpenFromStore(*cdsPhotoGroup_,
                  QStringLiteral("select cast(CVKDPG_ID as Integer) as CVKDPG_ID, CVKDPG_NAME, "
                                 "cast(CVKDPG_PID as Integer) as CVKDPG_PID, CVKDPG_FAVOURITE, "
                                 "CVKDPG_TYPE, cast(CVKDPG_TARGET_ALBUM as Integer) as "
                                 "CVKDPG_TARGET_ALBUM, CVKDPG_TARGET_TYPE, CVKDPG_DATE_CREATED, "
                                 "CVKDPG_DATE_MODIFIED, CVKDPG_TIME_CREATED, CVKDPG_TIME_MODIFIED "
                                 "from JEB_VKD_PHOTO_GROUP"));
    // SetTargetAlbum walks this clone, so the cursor of the visible tree stays on the user's
    // album.
    cdsPhotoGroupClone_->CloneCursor(*cdsPhotoGroup_, true);
}

int32_t TdmPhotoAlbum::NewAlbumId() {
    // The database module has to be set before an album can be given an id.
    return dmTavrickDB()->NextId(S("JEB_GET_CVKDPG_ID"), S("CVKDPG_ID")).toInt();
}

// An albumId of 0 asks for a new album; another value edits the row with that id. The dataset is
// changed first and the store second, with a save point to undo the first step if the second
// fails. The id used is returned, which for a new album is the one just drawn.
int32_t TdmPhotoAlbum::SaveAlbum(TClientDataSet& albums, const QString& name, int32_t albumId,
                                 int32_t parentId, bool favourite, TDateTime time, TDateTime date) {
    TKibControlsOff off(albums);
    const bool insert = albumId == 0;
    const int savePoint = albums.SavePoint();
    if (insert) {
        // Drawn before Append, so a failing id request leaves the tree as it was.
        albumId = NewAlbumId();
        albums.Append();
        albums.SetFieldValue(S("CVKDPG_ID"), albumId);
        // The day is the whole part and the time the fraction. With 45000.75 passed for both
        // arguments, the date field gets 45000 and the time field 0.75.
        albums.SetFieldValue(S("CVKDPG_DATE_CREATED"), static_cast<double>(static_cast<int>(date)));
        albums.SetFieldValue(S("CVKDPG_TIME_CREATED"), time - static_cast<int>(time));
    } else {
        // An id the dataset does not hold ends the call here: neither the tree nor the store is
        // written, and the id comes back as given.
        if (!albums.Locate(S("CVKDPG_ID"), albumId))
            return albumId;
        albums.Edit();
    }
    albums.SetFieldValue(S("CVKDPG_NAME"), name);
    albums.SetFieldValue(S("CVKDPG_PID"), NullForZero(parentId));
    albums.SetFieldValue(S("CVKDPG_FAVOURITE"), favourite ? S("Y") : S("N"));
    albums.SetFieldValue(S("CVKDPG_TYPE"), 1);
    albums.SetFieldValue(S("CVKDPG_DATE_MODIFIED"), static_cast<double>(static_cast<int>(date)));
    albums.SetFieldValue(S("CVKDPG_TIME_MODIFIED"), time - static_cast<int>(time));
    albums.Post();
    try {
        // The statements differ in their columns: the insert also carries the id, the type and the
        // creation stamp, while the update leaves those alone in the store.
        RunStoreWrite([&](TFbQuery& q) {
            if (insert) {
                q.SetSQL(QStringLiteral(
                    "insert into JEB_VKD_PHOTO_GROUP (CVKDPG_ID, CVKDPG_PID, CVKDPG_NAME, "
                    "CVKDPG_TYPE, CVKDPG_FAVOURITE, CVKDPG_DATE_CREATED, CVKDPG_TIME_CREATED, "
                    "CVKDPG_DATE_MODIFIED, CVKDPG_TIME_MODIFIED) values (:CVKDPG_ID, :CVKDPG_PID, "
                    ":CVKDPG_NAME, :CVKDPG_TYPE, :CVKDPG_FAVOURITE, :CVKDPG_DATE_CREATED, "
                    ":CVKDPG_TIME_CREATED, :CVKDPG_DATE_MODIFIED, :CVKDPG_TIME_MODIFIED)"));
                q.SetParam(S("CVKDPG_ID"), albumId);
                q.SetParam(S("CVKDPG_TYPE"), 1);
                q.SetParam(S("CVKDPG_DATE_CREATED"), DateOf(date));
                q.SetParam(S("CVKDPG_TIME_CREATED"), TimeOf(time));
            } else {
                q.SetSQL(QStringLiteral(
                    "update JEB_VKD_PHOTO_GROUP set CVKDPG_PID = :CVKDPG_PID, CVKDPG_NAME = "
                    ":CVKDPG_NAME, CVKDPG_FAVOURITE = :CVKDPG_FAVOURITE, CVKDPG_DATE_MODIFIED = "
                    ":CVKDPG_DATE_MODIFIED, CVKDPG_TIME_MODIFIED = :CVKDPG_TIME_MODIFIED where "
                    "CVKDPG_ID = :OLD_CVKDPG_ID"));
                q.SetParam(S("OLD_CVKDPG_ID"), albumId);
            }
            // These parameters occur in both statements, so they are set once after the branch. A
            // column added to just one of the statements belongs inside its branch.
            q.SetParam(S("CVKDPG_PID"), NullForZero(parentId));
            q.SetParam(S("CVKDPG_NAME"), name);
            q.SetParam(S("CVKDPG_FAVOURITE"), favourite ? S("Y") : S("N"));
            q.SetParam(S("CVKDPG_DATE_MODIFIED"), DateOf(date));
            q.SetParam(S("CVKDPG_TIME_MODIFIED"), TimeOf(time));
            q.Execute();
        });
    } catch (...) {
        // The tree keeps mirroring the store.
        albums.SetSavePoint(savePoint);
        throw;
    }
    return albumId;
}

// Writes the store and leaves the album dataset alone, so LoadAlbums has to run before the change
// shows in the tree. The caller picks the id, which allows fixed negative ones, and the type
// counts only on insert.
void TdmPhotoAlbum::WriteAlbum(const QString& name, int32_t parentId, bool insert, int type,
                               int32_t albumId, bool favourite) {
    // Taken once, so a new album has the same creation and modification stamp, and date and time
    // cannot fall on either side of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    RunStoreWrite([&](TFbQuery& q) {
        if (insert) {
            q.SetSQL(QStringLiteral(
                "insert into JEB_VKD_PHOTO_GROUP (CVKDPG_ID, CVKDPG_PID, CVKDPG_NAME, "
                "CVKDPG_FAVOURITE, CVKDPG_TYPE, CVKDPG_DATE_CREATED, CVKDPG_TIME_CREATED, "
                "CVKDPG_DATE_MODIFIED, CVKDPG_TIME_MODIFIED) values (:CVKDPG_ID, :CVKDPG_PID, "
                ":CVKDPG_NAME, :CVKDPG_FAVOURITE, :CVKDPG_TYPE, :CVKDPG_DATE_CREATED, "
                ":CVKDPG_TIME_CREATED, :CVKDPG_DATE_MODIFIED, :CVKDPG_TIME_MODIFIED)"));
            q.SetParam(S("CVKDPG_ID"), albumId);
            q.SetParam(S("CVKDPG_TYPE"), type);
            q.SetParam(S("CVKDPG_DATE_CREATED"), now.date());
            q.SetParam(S("CVKDPG_TIME_CREATED"), now.time());
        } else {
            q.SetSQL(QStringLiteral(
                "update JEB_VKD_PHOTO_GROUP set CVKDPG_PID = :CVKDPG_PID, CVKDPG_NAME = "
                ":CVKDPG_NAME, CVKDPG_FAVOURITE = :CVKDPG_FAVOURITE, CVKDPG_DATE_MODIFIED = "
                ":CVKDPG_DATE_MODIFIED, CVKDPG_TIME_MODIFIED = :CVKDPG_TIME_MODIFIED where "
                "CVKDPG_ID = :OLD_CVKDPG_ID"));
            q.SetParam(S("OLD_CVKDPG_ID"), albumId);
        }
        q.SetParam(S("CVKDPG_PID"), NullForZero(parentId));
        q.SetParam(S("CVKDPG_NAME"), name);
        q.SetParam(S("CVKDPG_FAVOURITE"), favourite ? S("Y") : S("N"));
        q.SetParam(S("CVKDPG_DATE_MODIFIED"), now.date());
        q.SetParam(S("CVKDPG_TIME_MODIFIED"), now.time());
        q.Execute();
    });
}

void TdmPhotoAlbum::AddDefaultAlbums() {
    const int32_t root = NewAlbumId();
    WriteAlbum(S("Photo Albums"), 0, true, 0, root, false);
    WriteAlbum(S("Business"), 1, true, 1, -10, false);
    WriteAlbum(S("Family"), 1, true, 1, -11, false);
    WriteAlbum(S("Friends"), 1, true, 1, -12, false);
    // Written ahead of the next two albums, which name -10000 as their parent. Its own parent of 0
    // is stored as null, which puts it at the top level.
    WriteAlbum(S("Photos Used In Entries"), 0, true, 3, -10000, false);
    WriteAlbum(S("Others"), -10000, true, 5, -10001, false);
    WriteAlbum(S("From Albums"), -10000, true, 4, -10002, false);
}

void TdmPhotoAlbum::AddUnclassifiedAlbum() {
    // Inserts without looking for an existing row, and under the same id each time, so it is meant
    // for a store that does not have this album yet.
    WriteAlbum(S("Unclassified"), 0, true, 2, kUnclassifiedAlbum, false);
}

int32_t TdmPhotoAlbum::FindAlbumId(int32_t parentId, const QString& name) {
    // The first column is the answer, and a null result turns into 0, which callers can read as
    // "not found". Top-level albums have a null parent, which an SQL comparison with 0 does not
    // match, so the parent has to be a real album id.
    return ReadStoreValue(QStringLiteral("select CVKDPG_ID, CVKDPG_NAME from JEB_VKD_PHOTO_GROUP "
                                         "where CVKDPG_PID = :GET_CVKDPG_PID and CVKDPG_NAME = "
                                         ":GET_CVKDPG_NAME"),
                          {{S("GET_CVKDPG_PID"), parentId}, {S("GET_CVKDPG_NAME"), name}})
        .toInt();
}

QString TdmPhotoAlbum::GetUniqueChildAlbumName(const QString& baseName, int32_t parentId) {
    QStringList names;
    TFbQuery q(StoreConnection());
    q.SetSQL(QStringLiteral("select CVKDPG_NAME from JEB_VKD_PHOTO_GROUP where CVKDPG_PID = :P"));
    q.SetParam(S("P"), parentId);
    for (q.Open(); !q.Eof(); q.Next())
        names << q.Field(0).toString();
    // Takes the lowest free number, starting at 1. With "Trip 1" and "Trip 3" present the result
    // is "Trip 2", and with no children it is "Trip 1": the bare base name is not offered. The
    // comparison is case-sensitive, so "trip 1" does not block "Trip 1". The loop ends because the
    // list of names is finite.
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1 %2").arg(baseName).arg(n);
        if (!names.contains(candidate))
            return candidate;
    }
}

bool TdmPhotoAlbum::HasChildAlbums(int32_t albumId) {
    // Asks the store and not the dataset, so the answer does not depend on what has been loaded.
    return ReadStoreValue(QStringLiteral("select COUNT(CVKDPG_ID) from JEB_VKD_PHOTO_GROUP where "
                                         "CVKDPG_PID = :P"),
                          {{S("P"), albumId}})
               .toInt() > 0;
}

bool TdmPhotoAlbum::HasPhotos(int32_t albumId) {
    // The store keeps no album of a photo: every album shows all of them.
    return ReadStoreValue(QStringLiteral("select count(*) from JEB_VKD_PHOTO_GROUP where "
                                         "CVKDPG_ID = :A"),
                          {{S("A"), albumId}})
                   .toInt() > 0 &&
           ReadStoreValue(QStringLiteral("select count(*) from JEB_VKD_PHOTO"), {}).toInt() > 0;
}

// Clears the album and its whole subtree from the dataset, then removes the one row from the
// store. An exception on the way puts the dataset back to the save point. The deletePhotos
// argument has no effect.
void TdmPhotoAlbum::DeleteAlbum(int32_t albumId, bool deletePhotos) {
    Q_UNUSED(deletePhotos);
    TClientDataSet& albums = *cdsPhotoGroup_;
    const int savePoint = albums.SavePoint();
    try {
        // Searches again from scratch after each removal, so it does not matter where Delete or
        // the nested call leaves the cursor. If 5 has the children 6 and 7, and 6 has the child 8,
        // the order is 6, 8, 7. Each round takes one row away, so the recursion ends even if
        // parents were to form a ring.
        const std::function<void(int32_t)> removeChildren = [&](int32_t parent) {
            while (albums.Locate(S("CVKDPG_PID"), parent)) {
                // Read before Delete, because afterwards the current row is a different one.
                const int32_t child = albums.FieldValue(S("CVKDPG_ID")).toInt();
                albums.Delete();
                removeChildren(child);
            }
        };
        removeChildren(albumId);
        // The album itself goes after its descendants. The cursor is then sent to album 1, so that
        // it has a definite place to rest.
        if (albums.Locate(S("CVKDPG_ID"), albumId))
            albums.Delete();
        (void)albums.Locate(S("CVKDPG_ID"), 1);
        // Sub-albums go with the album by the schema's cascade; photos are
        // not filed by album in the store, so none is lost or moved.
        RunStoreWrite([&](TFbQuery& q) {
            q.SetSQL(QStringLiteral("delete from JEB_VKD_PHOTO_GROUP where CVKDPG_ID = :ID"));
            q.SetParam(S("ID"), albumId);
            q.Execute();
        });
    } catch (...) {
        albums.SetSavePoint(savePoint);
        throw;
    }
}

void TdmPhotoAlbum::FocusAlbum(int32_t albumId) {
    TKibControlsOff off(*cdsPhotoGroup_);
    (void)cdsPhotoGroup_->Locate(S("CVKDPG_ID"), albumId);
}

// Gives one upload target to the albums that have none yet and leaves existing choices alone. With
// targets null, 12 and 0 and a targetId of 40, the result is 40, 12 and 40.
void TdmPhotoAlbum::SetTargetAlbum(int32_t targetId, int targetKind, const QString& targetName) {
    Q_UNUSED(targetName);
    TClientDataSet& albums = *cdsPhotoGroupClone_;
    TKibControlsOff off(albums);
    for (albums.First(); !albums.Eof(); albums.Next()) {
        // Null reads as 0 here, so an album whose target was never set counts as having none.
        if (albums.FieldValue(S("CVKDPG_TARGET_ALBUM")).toInt() != 0)
            continue;
        const int32_t id = albums.FieldValue(S("CVKDPG_ID")).toInt();
        // The store is written before the row, album by album. If a write fails, the row it
        // belongs to is still unchanged and the later albums are not touched.
        RunStoreWrite([&](TFbQuery& q) {
            q.SetSQL(
                QStringLiteral("update JEB_VKD_PHOTO_GROUP set CVKDPG_TARGET_ALBUM = "
                               ":CVKDPG_TARGET_ALBUM, CVKDPG_TARGET_TYPE = "
                               ":CVKDPG_TARGET_TYPE where CVKDPG_ID = :OLD_CVKDPG_ID"));
            q.SetParam(S("CVKDPG_TARGET_ALBUM"), targetId);
            q.SetParam(S("CVKDPG_TARGET_TYPE"), targetKind);
            q.SetParam(S("OLD_CVKDPG_ID"), id);
            q.Execute();
        });
        albums.Edit();
        albums.SetFieldValue(S("CVKDPG_TARGET_ALBUM"), targetId);
        albums.SetFieldValue(S("CVKDPG_TARGET_TYPE"), targetKind);
        albums.Post();
    }
}

void TdmPhotoAlbum::RegenerateThumbnails() {
    // The ids are collected first and the query goes out of scope before the work begins, so no
    // cursor stays open on the table while its rows are being updated.
    QList<int32_t> ids;
    {
        TFbQuery q(StoreConnection());
        q.SetSQL(QStringLiteral("select cast(CVKDP_ID as Integer) as CVKDP_ID from JEB_VKD_PHOTO"));
        for (q.Open(); !q.Eof(); q.Next())
            ids << q.Field(0).toInt();
    }
    // The first photo that cannot be read or reduced ends the run with an exception, and the
    // photos after it are not processed. Open lists are not refreshed; they show the new
    // thumbnails after a reload.
    for (int32_t id : ids) {
        const QString path = GetPhotoFileName(id);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw EPhotoAlbumError(QStringLiteral("Cannot read the picture of photo %1.").arg(id));
        // Starts out as the full picture. MakeThumbnail replaces the bytes in place, so the
        // original content is gone from this variable after the call.
        QByteArray thumbnail = file.readAll();
        // A missing hook is treated like a failed conversion, since either way there is no
        // thumbnail to store.
        if (!MakeThumbnail || !MakeThumbnail(thumbnail))
            throw EPhotoAlbumError(
                QStringLiteral("Cannot make the thumbnail of photo %1.").arg(id));
        // The type is looked up by the extension of the picture file, without its dot and in lower
        // case on both sides: "Photo.JPG" searches for "jpg". If no type matches, the null result
        // is written as it is.
        const QVariant fileType = ReadStoreValue(
            QStringLiteral("select CVKDFT_ID from JEB_VKD_FILE_TYPE where lower(CVKDFT_FILE_EXT) "
                           "= :EXT"),
            {{S("EXT"), path.section(u'.', -1).toLower()}});
        RunStoreWrite([&](TFbQuery& q) {
            q.SetSQL(QStringLiteral(
                "update JEB_VKD_PHOTO set CVKDP_THUMBNAIL = :CVKDP_THUMBNAIL, CVKDP_GUID = "
                ":CVKDP_GUID, CVKDP_TBNL_CVKDFT_ID = :CVKDP_TBNL_CVKDFT_ID where CVKDP_ID = "
                ":OLD_CVKDP_ID"));
            q.SetParam(S("CVKDP_THUMBNAIL"), thumbnail);
            // A new value goes in with each new thumbnail. The Id128 format has no braces or
            // dashes, which gives the 32 characters the field holds.
            q.SetParam(S("CVKDP_GUID"), QUuid::createUuid().toString(QUuid::Id128).toUpper());
            q.SetParam(S("CVKDP_TBNL_CVKDFT_ID"), fileType);
            q.SetParam(S("OLD_CVKDP_ID"), id);
            q.Execute();
        });
    }
}

// Photo lists

void TdmPhotoAlbum::ReopenList(TClientDataSet& list, const QString& sql,
                               const QList<QPair<QString, QVariant>>& params) {
    TKibControlsOff off(list);
    OpenFromStore(list, sql, params);
    // Selected again after the rows are in, so the list comes back in its creation order whatever
    // index was active before.
    list.SetIndexName(kSortIndex);
}

// The node kind decides what nodeId means: an account for 3, an FTP directory for 7, a blog for
// 10, and for the other listed kinds the id kept in CVKDWP_ALBUM_ID. An unlisted kind gives an
// empty list.
void TdmPhotoAlbum::LoadPhotos(TClientDataSet& list, int32_t nodeId, int nodeKind) {
    // Marks the rows as web copies. RemovePhoto then keeps the row of a photo whose web copies are
    // to stay.
    localList_ = false;
    const QString head = QStringLiteral("select distinct ") + kPhotoColumns;
    QString sql;
    switch (nodeKind) {
        case 3:
            // The copy id and album id are nulled on purpose, so that "distinct" can merge the
            // copies. A photo in two albums of the account is listed once, unless its copies
            // differ in upload method.
            sql = head + QStringLiteral(
                             ", cast(null as Integer) as CVKDWP_ID, cast(null as Integer) as "
                             "CVKDWP_ALBUM_ID, CVKDWP_UPLOAD_METHOD, cast('Y' as char(1)) as "
                             "WantToShow from JEB_VKD_WEB_PHOTO_ALBUM, JEB_VKD_WEB_PHOTO_ACC, "
                             "JEB_VKD_WEB_PHOTO, JEB_VKD_PHOTO where CVKDWPAB_CVKDWPA_ID = "
                             "CVKDWPA_ID and CVKDWP_ALBUM_ID = CVKDWPAB_ID and CVKDWP_CVKDP_ID = "
                             "CVKDP_ID and CVKDWPA_ID = :NODE");
            break;
        case 4:
        case 5:
        case 6:
        case 8:
        case 9:
        case 11:
            // These kinds need no join to the target's own table, because the web copy already
            // holds the target's id. The copy id is part of the row, so two copies of one photo
            // stay two rows.
            sql = head + QStringLiteral(
                             ", cast(CVKDWP_ID as Integer) as CVKDWP_ID, cast(CVKDWP_ALBUM_ID as "
                             "Integer) as CVKDWP_ALBUM_ID, CVKDWP_UPLOAD_METHOD, cast('Y' as "
                             "char(1)) as WantToShow from JEB_VKD_WEB_PHOTO, JEB_VKD_PHOTO where "
                             "CVKDWP_CVKDP_ID = CVKDP_ID and CVKDWP_ALBUM_ID = :NODE");
            break;
        case 7:
            // Joins through the directory to its FTP account, so a copy whose directory or account
            // row no longer exists is left out.
            sql = head + QStringLiteral(
                             ", cast(CVKDWP_ID as Integer) as CVKDWP_ID, cast(CVKDWP_ALBUM_ID as "
                             "Integer) as CVKDWP_ALBUM_ID, CVKDWP_UPLOAD_METHOD, cast('Y' as "
                             "char(1)) as WantToShow from JEB_VKD_FTP, JEB_VKD_FTP_DIR, "
                             "JEB_VKD_WEB_PHOTO, JEB_VKD_PHOTO where CVKDFD_CVKDF_ID = CVKDF_ID "
                             "and CVKDWP_ALBUM_ID = CVKDFD_ID and CVKDWP_CVKDP_ID = CVKDP_ID and "
                             "CVKDFD_ID = :NODE");
            break;
        case 10:
            // Joins through the blog to its account, with the same effect: a copy is listed while
            // both rows still exist.
            sql = head + QStringLiteral(
                             ", cast(CVKDWP_ID as Integer) as CVKDWP_ID, cast(CVKDWP_ALBUM_ID as "
                             "Integer) as CVKDWP_ALBUM_ID, CVKDWP_UPLOAD_METHOD, cast('Y' as "
                             "char(1)) as WantToShow from JEB_VKD_BLOG_LIST, JEB_VKD_BLOG_ACCOUNT, "
                             "JEB_VKD_WEB_PHOTO, JEB_VKD_PHOTO where CVKDBL_CVKDBA_ID = CVKDBA_ID "
                             "and CVKDWP_ALBUM_ID = CVKDBL_ID and CVKDWP_CVKDP_ID = CVKDP_ID and "
                             "CVKDBL_ID = :NODE");
            break;
        default:
            break;
    }
    // Reached with an unlisted node kind. No query is run; the rows are cleared, which is done
    // only on an open dataset.
    if (sql.isEmpty()) {
        TKibControlsOff off(list);
        if (list.Active())
            list.EmptyDataSet();
        list.SetIndexName(kSortIndex);
        return;
    }
    ReopenList(list, sql, {{S("NODE"), nodeId}});
}

void TdmPhotoAlbum::ShowVisiblePhotos(TClientDataSet& list, int32_t albumId) {
    // The store keeps no album of a photo: every local album shows them all.
    Q_UNUSED(albumId);
    // Marks the rows as local photos, so that RemovePhoto takes the row out even when web copies
    // are kept.
    localList_ = true;
    // The constant 1 for album id and upload method matches what AddPhotoRow writes, so loaded
    // rows and rows added later look the same.
    ReopenList(list,
               QStringLiteral("select ") + kPhotoColumns +
                   QStringLiteral(", cast(null as Integer) as CVKDWP_ID, cast(1 as Integer) as "
                                  "CVKDWP_ALBUM_ID, cast(1 as Integer) as CVKDWP_UPLOAD_METHOD, "
                                  "cast('Y' as char(1)) as WantToShow from JEB_VKD_PHOTO"),
               {});
    list.SetFilter(S("WantToShow = 'Y'"));
    list.SetFiltered(true);
}

void TdmPhotoAlbum::LoadTagPhotos(TClientDataSet& list, const QString& tagName, int tagKind) {
    localList_ = true;
    static const QList<int> kTagKinds = {5, 8, 11, 12, 13, 15};
    const IPtr<IVeyDBTaskPhoto> photo = Photo();
    // For another tag kind, or without the task layer, the rows stay as they are; the filter and
    // the sort index below are applied in either case.
    if (kTagKinds.contains(tagKind) && photo) {
        TKibControlsOff off(list);
        photo->LoadTagPhotos(tagName, static_cast<uint8_t>(tagKind), list);
    }
    list.SetFilter(S("WantToShow = 'Y'"));
    list.SetFiltered(true);
    list.SetIndexName(kSortIndex);
}

// Brings an open list up to date after a photo was saved elsewhere; nothing is written to the
// store here. An exception restores the list to the save point, and the photo id is returned in
// the other cases, whether or not a row was touched.
int32_t TdmPhotoAlbum::AddPhotoRow(TClientDataSet& list, int32_t photoId, const QString& tags,
                                   uint8_t licence, int32_t thumbnailFileTypeId, int32_t fileTypeId,
                                   int32_t locationId, int32_t albumId, const QString& hash,
                                   const QString& guid, const QString& imageLink,
                                   const QString& description, const QString& name,
                                   const QByteArray* thumbnail, uint8_t imageType,
                                   TDateTime dateTaken) {
    // The list shows the album under the tree's cursor, so a photo for another album must not
    // appear in it. An empty tree or a closed list also ends the call here.
    if (cdsPhotoGroup_->IsEmpty() ||
        cdsPhotoGroup_->FieldValue(S("CVKDPG_ID")).toInt() != albumId || !list.Active())
        return photoId;
    TKibControlsOff off(list);
    const int savePoint = list.SavePoint();
    try {
        // One reading serves the creation and the modification fields, so they agree on a new row.
        const TDateTime now = Now();
        // A photo already listed is edited in place and keeps its file types and creation stamp,
        // and with the stamp its position in the sort order.
        if (list.Locate(S("CVKDP_ID"), photoId)) {
            list.Edit();
        } else {
            list.Append();
            list.SetFieldValue(S("CVKDP_ID"), photoId);
            list.SetFieldValue(S("CVKDP_CVKDFT_ID"), fileTypeId);
            list.SetFieldValue(S("CVKDP_TBNL_CVKDFT_ID"), thumbnailFileTypeId);
            list.SetFieldValue(S("CVKDP_DATE_CREATED"), static_cast<double>(static_cast<int>(now)));
            list.SetFieldValue(S("CVKDP_TIME_CREATED"), now - static_cast<int>(now));
        }
        list.SetFieldValue(S("CVKDP_NAME"), name);
        list.SetFieldValue(S("CVKDP_DESCRIPTION"), description);
        // There is no separate comment argument, so the description fills both fields.
        list.SetFieldValue(S("CVKDP_COMMENT"), description);
        list.SetFieldValue(S("CVKDP_CVKDL_ID"), NullForZero(locationId));
        list.SetFieldValue(S("CVKDP_DATE_TAKEN"), dateTaken);
        // A null pointer blanks the thumbnail of an existing row; it does not mean "leave
        // unchanged".
        list.SetFieldValue(S("CVKDP_THUMBNAIL"), thumbnail ? *thumbnail : QByteArray());
        list.SetFieldValue(S("CVKDP_IMAGE_LINK"), imageLink);
        list.SetFieldValue(S("CVKDP_IMAGE_TYPE"), static_cast<int>(imageType));
        list.SetFieldValue(S("CVKDP_GUID"), guid);
        list.SetFieldValue(S("CVKDP_HASH"), hash);
        list.SetFieldValue(S("CVKDP_LICENSE"), static_cast<int>(licence));
        list.SetFieldValue(S("CVKDP_TAGS"), tags);
        list.SetFieldValue(S("CVKDWP_ALBUM_ID"), 1);
        list.SetFieldValue(S("CVKDWP_UPLOAD_METHOD"), 1);
        list.SetFieldValue(S("CVKDP_DATE_MODIFIED"), static_cast<double>(static_cast<int>(now)));
        list.SetFieldValue(S("CVKDP_TIME_MODIFIED"), now - static_cast<int>(now));
        list.SetFieldValue(S("WantToShow"), S("Y"));
        list.Post();
    } catch (...) {
        list.SetSavePoint(savePoint);
        throw;
    }
    return photoId;
}

void TdmPhotoAlbum::SavePhotoProperties(TClientDataSet& list, const QString& name,
                                        const TVeyTagInfoArray& tags, int32_t photoId,
                                        int32_t locationId, uint8_t licence, TDateTime dateTaken,
                                        const QString& comment, const QString& description) {
    // Fetched first because the save depends on it. Without the task layer the call throws before
    // anything has changed.
    const IPtr<IVeyDBTaskPhoto> photo = Photo();
    if (!photo)
        throw EPhotoAlbumError(QStringLiteral("The database task layer is not available."));
    TJovPhotoInfoRec info;
    info.PhotoId = photoId;
    info.Name = name;
    info.Description = description;
    info.Comment = comment;
    info.LocationId = locationId;
    info.DateTaken = dateTaken;
    info.Licence = licence;
    info.Tags = tags;
    TJovExecResultRec result;
    uint8_t flag = 0;
    // The store is written first. A non-zero result code becomes an exception, so the rows in
    // memory change only after a successful save.
    photo->SavePhoto(0, info, result, 1, flag);
    if (result.Result != 0)
        throw EPhotoAlbumError(result.Error.ErrorMessage);
    // Edits whichever row is current, so it must be called straight after a successful Locate on
    // the same dataset. Tags are not copied here; they go to the task layer alone.
    const auto apply = [&](TClientDataSet& ds) {
        ds.Edit();
        ds.SetFieldValue(S("CVKDP_NAME"), name);
        ds.SetFieldValue(S("CVKDP_DESCRIPTION"), description);
        ds.SetFieldValue(S("CVKDP_COMMENT"), comment);
        ds.SetFieldValue(S("CVKDP_CVKDL_ID"), NullForZero(locationId));
        ds.SetFieldValue(S("CVKDP_DATE_TAKEN"), dateTaken);
        ds.SetFieldValue(S("CVKDP_LICENSE"), static_cast<int>(licence));
        ds.Post();
    };
    if (list.Active() && list.Locate(S("CVKDP_ID"), photoId))
        apply(list);
    // The main list can show the same photo as the list passed in, so it is updated as well. The
    // address check keeps a single dataset from being edited twice.
    if (&list != cdsPhotoAlbum_.get() && cdsPhotoAlbum_->Active() &&
        cdsPhotoAlbum_->Locate(S("CVKDP_ID"), photoId))
        apply(*cdsPhotoAlbum_);
}

void TdmPhotoAlbum::RemovePhoto(TClientDataSet& list, int32_t photoId, bool keepWebCopies) {
    TKibControlsOff off(list);
    // Counted before the removal, since the answer decides how the photo is removed. Asking to
    // keep web copies has no effect on a photo that has none.
    const bool keep = keepWebCopies && CountWebCopies(photoId) > 0;
    DeleteOriginal(photoId, keep);
    // The store has already been changed at this point. A closed list, or one without the photo,
    // just means there is no row to adjust.
    if (!list.Active() || !list.Locate(S("CVKDP_ID"), photoId))
        return;
    // In a list of web copies the row stays, because the copy is still there, and its image type
    // is changed. In a local list, or when nothing is kept, the row goes.
    if (keep && !localList_) {
        list.Edit();
        list.SetFieldValue(S("CVKDP_IMAGE_TYPE"), 3);
        list.Post();
    } else {
        list.Delete();
    }
}

void TdmPhotoAlbum::DeleteOriginal(int32_t photoId, bool keepRow) {
    const int origin = ReadStoreValue(QStringLiteral("select CVKDP_ORIGIN from JEB_VKD_PHOTO "
                                                     "where CVKDP_ID = :ID"),
                                      {{S("ID"), photoId}})
                           .toInt();
    // For these two origins the task layer does the whole removal. Other values, and null, which
    // reads as 0, go on to the SQL below.
    if (origin == 1 || origin == 2) {
        const IPtr<IVeyDBTaskPhoto> photo = Photo();
        if (!photo)
            throw EPhotoAlbumError(QStringLiteral("The database task layer is not available."));
        photo->RemovePhoto(photoId, 1);
        return;
    }
    RunStoreWrite([&](TFbQuery& q) {
        // Keeping the row clears the picture but leaves the photo id valid for the web copies,
        // which refer to it through CVKDWP_CVKDP_ID.
        if (keepRow) {
            q.SetSQL(
                QStringLiteral("update JEB_VKD_PHOTO set CVKDP_ORIGINAL = :CVKDP_ORIGINAL, "
                               "CVKDP_IMAGE_TYPE = :CVKDP_IMAGE_TYPE where CVKDP_ID = "
                               ":OLD_CVKDP_ID"));
            // An empty QVariant is written as SQL null.
            q.SetParam(S("CVKDP_ORIGINAL"), QVariant());
            q.SetParam(S("CVKDP_IMAGE_TYPE"), 2);
            q.SetParam(S("OLD_CVKDP_ID"), photoId);
        } else {
            q.SetSQL(QStringLiteral("delete from JEB_VKD_PHOTO where CVKDP_ID = :ID"));
            q.SetParam(S("ID"), photoId);
        }
        q.Execute();
    });
}

void TdmPhotoAlbum::FocusPhoto(int32_t photoId) {
    // This dataset is not created in the constructor but opened by its first load, so it may still
    // be closed here.
    if (cdsPhotoAlbum_->Active())
        (void)cdsPhotoAlbum_->Locate(S("CVKDP_ID"), photoId);
}

void TdmPhotoAlbum::SetPhotoTag(int32_t photoId, const QString& tagName, uint8_t flag) {
    // Without the task layer the tag is not set, and the caller is not told.
    if (const IPtr<IVeyDBTaskPhoto> photo = Photo())
        photo->SetPhotoTag(photoId, tagName, flag);
}

QString TdmPhotoAlbum::GetPhotoName(int32_t photoId) {
    QString name;
    // Without the task layer the result is an empty name, whereas GetPhotoFileName throws, because
    // its caller goes on to open the file.
    if (const IPtr<IVeyDBTaskPhoto> photo = Photo())
        photo->GetPhotoName(photoId, name);
    return name;
}

QString TdmPhotoAlbum::GetPhotoFileName(int32_t photoId) {
    const IPtr<IVeyDBTaskPhoto> photo = Photo();
    if (!photo)
        throw EPhotoAlbumError(QStringLiteral("The database task layer is not available."));
    QString path;
    TJovExecResultRec result;
    photo->GetPhotoFileName(photoId, path, result);
    // The error code becomes an exception, so a caller such as RegenerateThumbnails can use the
    // returned path without checking a code of its own.
    if (result.Result != 0)
        throw EPhotoAlbumError(result.Error.ErrorMessage);
    return path;
}

// Web photo accounts, albums and groups

void TdmPhotoAlbum::LoadWebData() {
    // Drops the kept task layer, so that the next Photo() call fetches a fresh one from the root
    // object.
    photo_ = nullptr;
    LoadAccounts();
    // Comes before the groups, because LoadWebGroups clones the web album set again and needs it
    // loaded.
    LoadWebAlbums();
    LoadWebGroups();
}

void TdmPhotoAlbum::LoadAccounts() {
    TKibControlsOff off(*cdsPhotoServiceAcc_);
    OpenFromStore(
        *cdsPhotoServiceAcc_,
        QStringLiteral("select cast (CVKDWPA_ID as Integer) as CVKDWPA_ID, CVKDWPA_NAME, "
                       "CVKDWPA_TOKEN, CVKDWPA_HOST_ID, CVKDWPA_USERID, CVKDWPA_USERNAME, "
                       "CVKDWPA_PASSWORD, CVKDWPA_AUTH_METHOD, CVKDWPA_HOMEPAGE from "
                       "JEB_VKD_WEB_PHOTO_ACC"));
    // The store keeps the token enciphered; the clear one lives only in memory.
    TClientDataSet& acc = *cdsPhotoServiceAcc_;
    const QString key = dmTavrickDB() ? dmTavrickDB()->PassKey() : QString();
    // Logging is off while the tokens are replaced, so this loop does not show up as user edits.
    // It has to be switched on again after the loop.
    acc.SetLogChanges(false);
    for (acc.First(); !acc.Eof(); acc.Next()) {
        const QString stored = acc.FieldValue(S("CVKDWPA_TOKEN")).toString();
        // A row without a token is left as it is, as there is nothing to decipher.
        if (stored.isEmpty())
            continue;
        acc.Edit();
        acc.SetFieldValue(S("CVKDWPA_TOKEN"), DecryptStoredText(stored, key));
        acc.Post();
    }
    acc.SetLogChanges(true);
    acc.SetIndexFieldNames(S("CVKDWPA_NAME"));
    // FindAccount searches this clone. It is made after the loop, when the tokens are already in
    // the clear.
    cdsPhotoServiceAccClone_->CloneCursor(*cdsPhotoServiceAcc_, true);
}

void TdmPhotoAlbum::LoadWebAlbums() {
    TClientDataSet& albums = *cdsWebAlbum_;
    TKibControlsOff off(albums);
    OpenFromStore(albums,
                  QStringLiteral("select cast (CVKDWPAB_ID as Integer) as CVKDWPAB_ID, "
                                 "CVKDWPAB_ALBUM_ID, CVKDWPAB_NAME, CVKDWPAB_DESCRIPTION, "
                                 "CVKDWPAB_PERMALINK, cast(CVKDWPAB_CVKDWPA_ID as Integer) as "
                                 "CVKDWPAB_CVKDWPA_ID, cast(5 as Integer) as AlbumType from "
                                 "JEB_VKD_WEB_PHOTO_ALBUM"));
    // Logging is off here too: the names and types set below are for display and are not changes
    // to be recorded.
    albums.SetLogChanges(false);
    for (albums.First(); !albums.Eof(); albums.Next()) {
        albums.Edit();
        // The default album is recognised by its key, not by its stored name. The name and
        // description shown are replaced in memory, and the store keeps its own.
        if (albums.FieldValue(S("CVKDWPAB_ALBUM_ID")).toString() == kDefaultAlbumKey) {
            albums.SetFieldValue(S("CVKDWPAB_NAME"), S(":: Default ::"));
            albums.SetFieldValue(S("CVKDWPAB_DESCRIPTION"), S("Default Album"));
            albums.SetFieldValue(S("AlbumType"), 4);
        } else {
            albums.SetFieldValue(S("AlbumType"), 5);
        }
        albums.Post();
    }
    albums.SetLogChanges(true);
    cdsWebAlbumClone_->CloneCursor(albums, true);
    // Type 4 sorts before type 5, so the default album stays on top: ":: Default ::" comes before
    // "Autumn" because of its type, and names order just the albums of equal type.
    albums.SetIndexFieldNames(S("AlbumType;CVKDWPAB_NAME"));
}

void TdmPhotoAlbum::LoadWebGroups() {
    TKibControlsOff off(*cdsWebGroup_);
    OpenFromStore(*cdsWebGroup_,
                  QStringLiteral("select cast (CVKDWPG_ID as Integer) as CVKDWPG_ID, "
                                 "CVKDWPG_GROUP_ID, CVKDWPG_NAME, CVKDWPG_DESCRIPTION, "
                                 "cast(CVKDWPG_CVKDWPA_ID as Integer) as CVKDWPG_CVKDWPA_ID from "
                                 "JEB_VKD_WEB_PHOTO_GROUP"));
    cdsWebAlbumClone_->CloneCursor(*cdsWebAlbum_, true);
    cdsWebGroup_->SetIndexFieldNames(S("CVKDWPG_NAME"));
}

// Updates the dataset and leaves the store alone. The password must be passed as cipher text,
// since the calculated Password field deciphers it, while the token must be passed in the clear,
// the form LoadAccounts leaves in memory.
void TdmPhotoAlbum::SaveAccountRow(int32_t hostId, const QString& name, int32_t accountId,
                                   uint8_t authMethod, const QString& homepage,
                                   const QString& password, const QString& userName,
                                   const QString& userId, const QString& token) {
    TClientDataSet& acc = *cdsPhotoServiceAcc_;
    if (acc.Locate(S("CVKDWPA_ID"), accountId)) {
        acc.Edit();
    } else {
        acc.Append();
        acc.SetFieldValue(S("CVKDWPA_ID"), accountId);
        // The authentication method and homepage are set for a new row only. For an existing
        // account the values passed in are ignored and the row keeps its own.
        acc.SetFieldValue(S("CVKDWPA_AUTH_METHOD"), static_cast<int>(authMethod));
        acc.SetFieldValue(S("CVKDWPA_HOMEPAGE"), homepage);
    }
    acc.SetFieldValue(S("CVKDWPA_NAME"), name);
    acc.SetFieldValue(S("CVKDWPA_HOST_ID"), hostId);
    acc.SetFieldValue(S("CVKDWPA_TOKEN"), token);
    acc.SetFieldValue(S("CVKDWPA_USERID"), userId);
    // An empty name or password is held as null, not as an empty string.
    acc.SetFieldValue(S("CVKDWPA_USERNAME"), userName.isEmpty() ? QVariant() : QVariant(userName));
    acc.SetFieldValue(S("CVKDWPA_PASSWORD"), password.isEmpty() ? QVariant() : QVariant(password));
    acc.Post();
}

// The store goes first, so a failed delete leaves the dataset row standing. Web albums and groups
// of the account stay in their datasets; RemoveAccountWebAlbums and RemoveAccountWebGroups take
// them out.
void TdmPhotoAlbum::DeleteWebPhotoAccount(int32_t accountId) {
    RunStoreWrite([&](TFbQuery& q) {
        q.SetSQL(QStringLiteral("delete from JEB_VKD_WEB_PHOTO_ACC where CVKDWPA_ID = :ID"));
        q.SetParam(S("ID"), accountId);
        q.Execute();
    });
    if (cdsPhotoServiceAcc_->Active() && cdsPhotoServiceAcc_->Locate(S("CVKDWPA_ID"), accountId))
        cdsPhotoServiceAcc_->Delete();
    // The blogging module may not be set; if it is, it reloads its blog lists after the account
    // has gone.
    if (dmBloggingDB())
        dmBloggingDB()->LoadBlogLists();
}

// Returns the first account with the given host and user name, ignoring case in the name. The two
// output arguments are written on a match and keep their old values otherwise.
bool TdmPhotoAlbum::FindAccount(int32_t hostId, const QString& userName, int32_t& accountId,
                                QString& name) {
    TClientDataSet& acc = *cdsPhotoServiceAccClone_;
    if (!acc.Active())
        return false;
    // The host id by its number: the store may give it as a decimal ("3.0"),
    // which a text comparison never matches.
    const int host = acc.FieldIndex(S("CVKDWPA_HOST_ID"));
    const int user = acc.FieldIndex(S("CVKDWPA_USERNAME"));
    // Reads values by row number, so not even the clone's cursor moves.
    for (int row = 0; row < acc.RecordCount(); ++row) {
        bool number = false;
        const double stored = acc.ValueAt(row, host).toDouble(&number);
        // A host id that does not read as a number is passed over. A stored "3.0" becomes 3.0 and
        // equals host 3. A null user name reads as empty text, so it matches an empty userName.
        if (!number || stored != hostId ||
            acc.ValueAt(row, user).toString().compare(userName, Qt::CaseInsensitive) != 0)
            continue;
        accountId = acc.ValueAt(row, acc.FieldIndex(S("CVKDWPA_ID"))).toInt();
        name = acc.ValueAt(row, acc.FieldIndex(S("CVKDWPA_NAME"))).toString();
        return true;
    }
    return false;
}

QString TdmPhotoAlbum::GetCurrentAccountName() {
    // The answer is the account under the cursor, the one FocusAccount moves to. A closed or empty
    // set gives an empty name.
    if (!cdsPhotoServiceAcc_->Active() || cdsPhotoServiceAcc_->IsEmpty())
        return {};
    return cdsPhotoServiceAcc_->FieldValue(S("CVKDWPA_NAME")).toString();
}

void TdmPhotoAlbum::FocusAccount(int32_t accountId) {
    (void)cdsPhotoServiceAcc_->Locate(S("CVKDWPA_ID"), accountId);
}

// Changes the dataset but not the store. An existing row takes the new link, name and description;
// its key, account and type are fixed when the row is first added.
void TdmPhotoAlbum::SaveWebAlbumRow(const QString& albumKey, const QString& name, int32_t albumId,
                                    int32_t accountId, const QString& permalink,
                                    const QString& description) {
    TClientDataSet& albums = *cdsWebAlbum_;
    if (albums.Locate(S("CVKDWPAB_ID"), albumId)) {
        albums.Edit();
    } else {
        albums.Append();
        albums.SetFieldValue(S("CVKDWPAB_ID"), albumId);
        albums.SetFieldValue(S("CVKDWPAB_ALBUM_ID"), albumKey);
        albums.SetFieldValue(S("CVKDWPAB_CVKDWPA_ID"), accountId);
        // The same rule as in LoadWebAlbums, so a row added now sorts where it would after a
        // reload.
        albums.SetFieldValue(S("AlbumType"), albumKey == kDefaultAlbumKey ? 4 : 5);
    }
    albums.SetFieldValue(S("CVKDWPAB_PERMALINK"), permalink);
    albums.SetFieldValue(S("CVKDWPAB_NAME"), name);
    albums.SetFieldValue(S("CVKDWPAB_DESCRIPTION"), description);
    albums.Post();
}

// Works like SaveWebAlbumRow: dataset only, with key and account set just once. The id returned is
// the one passed in, so the caller must already have it.
int32_t TdmPhotoAlbum::SaveWebGroupRow(const QString& groupKey, const QString& name,
                                       int32_t groupId, int32_t accountId,
                                       const QString& description) {
    TClientDataSet& groups = *cdsWebGroup_;
    if (groups.Locate(S("CVKDWPG_ID"), groupId)) {
        groups.Edit();
    } else {
        groups.Append();
        groups.SetFieldValue(S("CVKDWPG_ID"), groupId);
        groups.SetFieldValue(S("CVKDWPG_GROUP_ID"), groupKey);
        groups.SetFieldValue(S("CVKDWPG_CVKDWPA_ID"), accountId);
    }
    groups.SetFieldValue(S("CVKDWPG_NAME"), name);
    groups.SetFieldValue(S("CVKDWPG_DESCRIPTION"), description);
    groups.Post();
    return groupId;
}

void TdmPhotoAlbum::FilterWebAlbums(int32_t accountId) {
    // For account 7 the filter reads "CVKDWPAB_CVKDWPA_ID = 7". It stays on after the call, and
    // another call replaces it.
    cdsWebAlbum_->SetFilter(QStringLiteral("CVKDWPAB_CVKDWPA_ID = %1").arg(accountId));
    cdsWebAlbum_->SetFiltered(true);
}

void TdmPhotoAlbum::FilterWebGroups(int32_t accountId) {
    cdsWebGroup_->SetFilter(QStringLiteral("CVKDWPG_CVKDWPA_ID = %1").arg(accountId));
    cdsWebGroup_->SetFiltered(true);
}

namespace {

// Deletes the rows in one pass and touches the dataset only. The controls are held off during the
// walk.
void RemoveRowsOf(TClientDataSet& ds, const QString& field, int32_t accountId) {
    TKibControlsOff off(ds);
    ds.First();
    while (!ds.Eof()) {
        // Delete already brings the following row under the cursor, so Next is called just for
        // rows that stay. With accounts 7, 7, 8 and a search for 7, moving on after a deletion
        // would skip the second row.
        if (ds.FieldValue(field).toInt() == accountId)
            ds.Delete();
        else
            ds.Next();
    }
}

}  // namespace

void TdmPhotoAlbum::RemoveAccountWebAlbums(int32_t accountId) {
    RemoveRowsOf(*cdsWebAlbum_, S("CVKDWPAB_CVKDWPA_ID"), accountId);
}

void TdmPhotoAlbum::RemoveAccountWebGroups(int32_t accountId) {
    RemoveRowsOf(*cdsWebGroup_, S("CVKDWPG_CVKDWPA_ID"), accountId);
}

QString TdmPhotoAlbum::GetWebAlbumName(int32_t albumId) {
    TClientDataSet& clone = *cdsWebAlbumClone_;
    if (!clone.Active())
        return {};
    // Lookup reads through the clone, so this can run inside the calculated-field handler of the
    // album tree without moving the cursor of the web album set. An unknown id gives an empty
    // name.
    return clone.Lookup(S("CVKDWPAB_ID"), albumId, S("CVKDWPAB_NAME")).toString();
}

// Web copies

int32_t TdmPhotoAlbum::CountWebCopies(int32_t photoId) {
    return ReadStoreValue(QStringLiteral("select count(CVKDWP_ID) from JEB_VKD_WEB_PHOTO where "
                                         "CVKDWP_CVKDP_ID = :ID"),
                          {{S("ID"), photoId}})
        .toInt();
}

// Groups the target kinds into three methods; kind 8, for example, gives 1. A kind outside 3 to 11
// throws, which GetWebPhotoUrl uses as a check of its argument.
int TdmPhotoAlbum::GetUploadMethod(int targetKind) {
    if (targetKind >= 3 && targetKind <= 6)
        return 0;
    if (targetKind >= 7 && targetKind <= 9)
        return 1;
    if (targetKind == 10 || targetKind == 11)
        return 2;
    throw EPhotoAlbumError(QStringLiteral("GetUploadMethod: Unknown album type!"));
}

QString TdmPhotoAlbum::UrlOf(const QString& sql, int32_t photoId, int32_t otherId) {
    // The statement passed in has to use the names :PHOTO and :OTHER and select the address as its
    // first column. If nothing is found the result is an empty string.
    return ReadStoreValue(sql, {{S("PHOTO"), photoId}, {S("OTHER"), otherId}}).toString();
}

void TdmPhotoAlbum::GetWebPhotoUrl(int32_t photoId, int32_t targetId, int targetKind,
                                   QString& url) {
    (void)GetUploadMethod(targetKind);
    // The first selected column is the value used.
    const QVariant value = ReadStoreValue(
        QStringLiteral("select CVKDWP_PHOTO_URL, CVKDWP_UPLOAD_METHOD from JEB_VKD_WEB_PHOTO "
                       "where CVKDWP_CVKDP_ID = :PHOTO and CVKDWP_ALBUM_ID = :OTHER"),
        {{S("PHOTO"), photoId}, {S("OTHER"), targetId}});
    // If there is no copy, or its address is null, url keeps what the caller put in it, so the
    // caller should clear it beforehand.
    if (!value.isNull())
        url = value.toString();
}

QString TdmPhotoAlbum::GetPhotoLink(int32_t photoId, const QVariant& albumId) {
    // Without an album, the copy with the lowest id is used. The ordering matters: it makes
    // repeated calls return the same address when a photo has several copies.
    if (albumId.isNull())
        return ReadStoreValue(QStringLiteral("select first 1 CVKDWP_PHOTO_URL from "
                                             "JEB_VKD_WEB_PHOTO where CVKDWP_CVKDP_ID = :PHOTO "
                                             "order by CVKDWP_ID"),
                              {{S("PHOTO"), photoId}})
            .toString();
    return UrlOf(QStringLiteral("select first 1 CVKDWP_PHOTO_URL from JEB_VKD_WEB_PHOTO where "
                                "CVKDWP_CVKDP_ID = :PHOTO and CVKDWP_ALBUM_ID = :OTHER"),
                 photoId, albumId.toInt());
}

QString TdmPhotoAlbum::GetAccountPhotoUrl(int32_t photoId, int32_t accountId) {
    // Goes from the copy through its web album to the account. With several copies in one account
    // the statement sets no order, so which address comes back is up to the database.
    return UrlOf(
        QStringLiteral("select CVKDWP_PHOTO_URL from JEB_VKD_WEB_PHOTO inner join "
                       "JEB_VKD_WEB_PHOTO_ALBUM on CVKDWP_ALBUM_ID = CVKDWPAB_ID inner join "
                       "JEB_VKD_WEB_PHOTO_ACC on CVKDWPAB_CVKDWPA_ID = CVKDWPA_ID where "
                       "CVKDWP_CVKDP_ID = :PHOTO and CVKDWPA_ID = :OTHER"),
        photoId, accountId);
}

QString TdmPhotoAlbum::GetBlogPhotoUrl(int32_t photoId, int32_t blogAccountId) {
    // The same search by another route: for a blog upload the album id of the copy is a blog's id,
    // and the blog leads to its account.
    return UrlOf(QStringLiteral(
                     "select CVKDWP_PHOTO_URL from JEB_VKD_WEB_PHOTO inner join JEB_VKD_BLOG_LIST "
                     "on CVKDWP_ALBUM_ID = CVKDBL_ID inner join JEB_VKD_BLOG_ACCOUNT on "
                     "CVKDBL_CVKDBA_ID = CVKDBA_ID where CVKDWP_CVKDP_ID = :PHOTO and CVKDBA_ID "
                     "= :OTHER"),
                 photoId, blogAccountId);
}

QString TdmPhotoAlbum::GetFtpPhotoUrl(int32_t photoId, int32_t ftpAccountId) {
    // Here the album id of the copy is an FTP directory's id, and the directory leads to its FTP
    // account.
    return UrlOf(
        QStringLiteral("select CVKDWP_PHOTO_URL from JEB_VKD_WEB_PHOTO inner join JEB_VKD_FTP_DIR "
                       "on CVKDWP_ALBUM_ID = CVKDFD_ID inner join JEB_VKD_FTP on CVKDFD_CVKDF_ID = "
                       "CVKDF_ID where CVKDWP_CVKDP_ID = :PHOTO and CVKDF_ID = :OTHER"),
        photoId, ftpAccountId);
}

// Removes the store's record of the copy and then the matching list row. Nothing is sent to the
// web host from here.
void TdmPhotoAlbum::DeleteWebPhoto(TClientDataSet& list, int32_t photoId, int32_t targetId) {
    RunStoreWrite([&](TFbQuery& q) {
        q.SetSQL(
            QStringLiteral("delete from JEB_VKD_WEB_PHOTO where CVKDWP_CVKDP_ID = :PHOTO "
                           "and CVKDWP_ALBUM_ID = :TARGET"));
        q.SetParam(S("PHOTO"), photoId);
        q.SetParam(S("TARGET"), targetId);
        q.Execute();
    });
    // Both ids are needed to find the row, because a list can hold several copies of one photo
    // with different targets.
    if (list.Active() &&
        list.Locate(S("CVKDP_ID;CVKDWP_ALBUM_ID"), QVariantList{photoId, targetId}))
        list.Delete();
}

// The default upload album

void TdmPhotoAlbum::GetSelectedAlbum(TVeySelectedAlbumRec& album) {
    // Reset first, so that without a root object or options the caller gets a blank record and not
    // its earlier contents.
    album = TVeySelectedAlbumRec();
    IPtr<ILannixOptions> options;
    if (LannixRoot())
        LannixRoot()->GetOptions(options.put());
    if (options)
        options->GetSelectedAlbum(album);
}

bool TdmPhotoAlbum::HasSelectedAlbum() {
    TVeySelectedAlbumRec album;
    GetSelectedAlbum(album);
    // An id of 0 counts as no selection, which covers the blank record returned when the options
    // cannot be reached.
    return album.Id != 0;
}
