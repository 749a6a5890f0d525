#include "KibDataMediaLibrary.h"

#include "FbDatabase.h"
#include "FbRowSource.h"
#include "KibDataStore.h"

#include <QApplication>
#include <QDate>
#include <QTime>

namespace {

std::unique_ptr<TdmMediaLibrary>& Slot() {
    static std::unique_ptr<TdmMediaLibrary> module;
    return module;
}

struct TBuiltInGroup {
    int32_t Id;
    int32_t ParentId;  // 0: top level
    int16_t Kind;
    const char* Name;
};

constexpr TBuiltInGroup kFirstGroups[] = {{-1, 0, 0, "Media Library"},
                                          {-2, 0, 1, "Unclassified Media"},
                                          {-3, -1, 2, "File Attachments"},
                                          {-4, -1, 3, "Hyperlinks"}};
constexpr TBuiltInGroup kSecondGroups[] = {
    {-6, -1, 5, "Audio"}, {-7, -1, 6, "Video"}, {-8, -1, -1, "Others"}};

// Holds the change notices and shows the hour-glass for the scope.
class TBusyLoad {
public:
    explicit TBusyLoad(TClientDataSet& ds, bool cursor) : ds_(ds), cursor_(cursor) {
        ds_.DisableControls();
        if (cursor_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TBusyLoad() {
        if (cursor_)
            QApplication::restoreOverrideCursor();
        ds_.EnableControls();
    }
    TBusyLoad(const TBusyLoad&) = delete;
    TBusyLoad& operator=(const TBusyLoad&) = delete;

private:
    TClientDataSet& ds_;
    bool cursor_;
};

void OpenFromStore(TClientDataSet& ds, TFbQuery& q) {
    q.Open();
    TFbQueryRowSource rows(q);
    ds.Close();
    ds.Open(rows);
}

}  // namespace

TdmMediaLibrary* dmMediaLibrary() {
    return Slot().get();
}

void SetdmMediaLibrary(std::unique_ptr<TdmMediaLibrary> module) {
    Slot() = std::move(module);
}

TdmMediaLibrary::TdmMediaLibrary() = default;

void TdmMediaLibrary::Reload() {
    LoadGroups();
    LoadGroupItems(cdsMedia_, -3);
}

void TdmMediaLibrary::LoadGroups() {
    TBusyLoad busy(cdsMediaGroup_, false);
    TFbQuery q(StoreConnection());
    q.SetSQL(QStringLiteral(
        "select cast(CVKDMG_ID as Integer) as CVKDMG_ID, cast(CVKDMG_PID as Integer) as "
        "CVKDMG_PID, CVKDMG_NAME, CVKDMG_TYPE, CVKDMG_DATE_CREATED, CVKDMG_TIME_CREATED, "
        "CVKDMG_DATE_MODIFIED, CVKDMG_TIME_MODIFIED from JEB_VKD_MEDIA_GROUP"));
    OpenFromStore(cdsMediaGroup_, q);
    cdsMediaGroupClone_.CloneCursor(cdsMediaGroup_, true);
    cdsMediaGroupFromDialog_.CloneCursor(cdsMediaGroup_, true);
}

void TdmMediaLibrary::LoadGroupItems(TClientDataSet& dataSet, int32_t groupId) {
    TBusyLoad busy(dataSet, qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr);
    TFbQuery q(StoreConnection());
    q.SetSQL(QStringLiteral(
        "select cast(CVKDML_ID as Integer) as CVKDML_ID, CVKDML_TITLE, CVKDML_REMARK, "
        "CVKDML_TEXT_CONTENT, CVKDML_SIZE, CVKDML_MEDIA_TYPE, cast(CVKDML_CVKDFT_ID as Integer) "
        "as CVKDML_CVKDFT_ID, cast(CVKDML_CVKDFI_ID as Integer) as CVKDML_CVKDFI_ID, "
        "cast(CVKDML_CVKDMG_ID as Integer) as CVKDML_CVKDMG_ID, CVKDML_DATE_MODIFIED, "
        "CVKDML_TIME_MODIFIED, CVKDML_DATE_CREATED, CVKDML_TIME_CREATED from "
        "JEB_VKD_MEDIA_LIBRARY where CVKDML_CVKDMG_ID = :GROUP_ID"));
    q.SetParam(QStringLiteral("GROUP_ID"), groupId);
    OpenFromStore(dataSet, q);
}

int32_t TdmMediaLibrary::FindGroupId(const QString& parentId, const QString& name) {
    TFbQuery q(StoreConnection());
    q.SetSQL(QStringLiteral(
        "select CVKDMG_ID, CVKDMG_NAME from JEB_VKD_MEDIA_GROUP where CVKDMG_PID = :PID and "
        "CVKDMG_NAME = :NAME"));
    q.SetParam(QStringLiteral("PID"), parentId);
    q.SetParam(QStringLiteral("NAME"), name);
    q.Open();
    return q.Eof() ? 0 : q.Field(0).toInt();
}

void TdmMediaLibrary::SaveGroup(const QString& name, int32_t parentId, bool insert, int32_t id,
                                int16_t kind) {
    TFbConnection& connection = StoreConnection();
    try {
        TFbQuery q(connection);
        if (insert) {
            q.SetSQL(QStringLiteral(
                "insert into JEB_VKD_MEDIA_GROUP (CVKDMG_ID, CVKDMG_PID, CVKDMG_NAME, CVKDMG_TYPE, "
                "CVKDMG_DATE_CREATED, CVKDMG_TIME_CREATED, CVKDMG_DATE_MODIFIED, "
                "CVKDMG_TIME_MODIFIED) values (:CVKDMG_ID, :CVKDMG_PID, :CVKDMG_NAME, "
                ":CVKDMG_TYPE, :CVKDMG_DATE_CREATED, :CVKDMG_TIME_CREATED, :CVKDMG_DATE_MODIFIED, "
                ":CVKDMG_TIME_MODIFIED)"));
            q.SetParam(QStringLiteral("CVKDMG_DATE_CREATED"), QDate::currentDate());
            q.SetParam(QStringLiteral("CVKDMG_TIME_CREATED"), QTime::currentTime());
        } else {
            q.SetSQL(QStringLiteral(
                "update JEB_VKD_MEDIA_GROUP set CVKDMG_PID = :CVKDMG_PID, CVKDMG_NAME = "
                ":CVKDMG_NAME, CVKDMG_TYPE = :CVKDMG_TYPE, CVKDMG_DATE_MODIFIED = "
                ":CVKDMG_DATE_MODIFIED, CVKDMG_TIME_MODIFIED = :CVKDMG_TIME_MODIFIED where "
                "CVKDMG_ID = :CVKDMG_ID"));
        }
        q.SetParam(QStringLiteral("CVKDMG_ID"), id);
        q.SetParam(QStringLiteral("CVKDMG_NAME"), name);
        q.SetParam(QStringLiteral("CVKDMG_PID"), parentId == 0 ? QVariant() : QVariant(parentId));
        q.SetParam(QStringLiteral("CVKDMG_TYPE"), kind);
        q.SetParam(QStringLiteral("CVKDMG_DATE_MODIFIED"), QDate::currentDate());
        q.SetParam(QStringLiteral("CVKDMG_TIME_MODIFIED"), QTime::currentTime());
        q.Execute();
        connection.Transaction().CommitRetaining();
    } catch (...) {
        connection.Transaction().RollbackRetaining();
        throw;
    }
}

void TdmMediaLibrary::CreateFirstMediaGroups() {
    for (const TBuiltInGroup& group : kFirstGroups)
        SaveGroup(QString::fromLatin1(group.Name), group.ParentId, true, group.Id, group.Kind);
}

void TdmMediaLibrary::CreateSecondMediaGroups() {
    for (const TBuiltInGroup& group : kSecondGroups)
        SaveGroup(QString::fromLatin1(group.Name), group.ParentId, true, group.Id, group.Kind);
}
