#include "KibDataFTPAccounts.h"

#include "FbDatabase.h"
#include "FbRowSource.h"
#include "JebLibData.h"
#include "KibDataOptions.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"

#include <QCoreApplication>

namespace {

std::unique_ptr<TdmFTPAccounts> gModule;

void AddAccountFields(TClientDataSet& ds) {
    ds.AddField(QStringLiteral("CVKDF_ID"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDF_NAME"), TFieldType::String, 50);
    ds.AddField(QStringLiteral("CVKDF_HOSTNAME"), TFieldType::String);
    ds.AddField(QStringLiteral("CVKDF_USERNAME"), TFieldType::String);
    // The cipher text of the password, as long as it is.
    ds.AddField(QStringLiteral("CVKDF_PASSWORD"), TFieldType::String);
    ds.AddField(QStringLiteral("CVKDF_PORT"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDF_REMOTE_PATH"), TFieldType::String);
    ds.AddField(QStringLiteral("CVKDF_URL_LINK"), TFieldType::String);
    ds.AddField(QStringLiteral("Password"), TFieldType::String, 0, TFieldKind::InternalCalc);
    ds.AddField(QStringLiteral("Default"), TFieldType::Boolean, 0, TFieldKind::InternalCalc);
    ds.AddField(QStringLiteral("IsPermanent"), TFieldType::String, 1);
    ds.AddField(QStringLiteral("IsDefault"), TFieldType::String, 1);
}

}  // namespace

TdmFTPAccounts* dmFTPAccounts() {
    return gModule.get();
}

void SetdmFTPAccounts(std::unique_ptr<TdmFTPAccounts> module) {
    auto old = std::exchange(gModule, std::move(module));
    old.reset();
}

TdmFTPAccounts::TdmFTPAccounts(TdmTavrickDB* database) : database_(database) {
    AddAccountFields(cdsFTPAccount);
}

TdmFTPAccounts::~TdmFTPAccounts() = default;

TdmTavrickDB& TdmFTPAccounts::Database() const {
    TdmTavrickDB* database = database_ ? database_ : dmTavrickDB();
    if (!database)
        throw Exception(QStringLiteral("The database module is not available."));
    return *database;
}

void TdmFTPAccounts::Reload() {
    TKibControlsOff off(cdsFTPAccount);
    cdsFTPAccount.Close();
    cdsFTPAccount.SetFiltered(false);
    TFbQuery query(Database().Connection());
    if (OpenSQLQuery(query,
                     QStringLiteral("select CAST(CVKDF_ID as INTEGER) as CVKDF_ID, CVKDF_PORT, "
                                    "CVKDF_NAME, CVKDF_USERNAME, CVKDF_PASSWORD, CVKDF_HOSTNAME, "
                                    "CVKDF_REMOTE_PATH, CVKDF_URL_LINK, cast('N' as char(1)) as "
                                    "IsDefault, cast('Y' as char(1)) as IsPermanent from "
                                    "JEB_VKD_FTP")) == kOpenSQLOpened)
        OpenDataSetFromQuery(cdsFTPAccount, query);
    else
        cdsFTPAccount.CreateDataSet();
    cdsFTPAccount.Append();
    cdsFTPAccount.SetFieldValue(QStringLiteral("CVKDF_ID"), -1);
    cdsFTPAccount.SetFieldValue(QStringLiteral("CVKDF_PORT"), 0);
    cdsFTPAccount.SetFieldValue(QStringLiteral("CVKDF_NAME"),
                                QCoreApplication::translate("Tarnwick", "None"));
    for (const char* f : {"CVKDF_HOSTNAME", "CVKDF_USERNAME", "CVKDF_PASSWORD", "CVKDF_REMOTE_PATH",
                          "CVKDF_URL_LINK"})
        cdsFTPAccount.SetFieldValue(QString::fromLatin1(f), QString());
    cdsFTPAccount.SetFieldValue(QStringLiteral("IsPermanent"), QStringLiteral("N"));
    cdsFTPAccount.SetFieldValue(QStringLiteral("IsDefault"), QStringLiteral("N"));
    cdsFTPAccount.Post();
    cdsFTPAccount.SetFilter(QStringLiteral("CVKDF_ID > 0"));
    cdsFTPAccount.SetFiltered(true);
    const auto clone = [&](TClientDataSet& ds, const QString& filter) {
        ds.CloneCursor(cdsFTPAccount, true);
        ds.SetFilter(filter);
        ds.SetFiltered(!filter.isEmpty());
    };
    clone(cdsFTPAccountCloneFileUpload, QStringLiteral("CVKDF_ID > 0"));
    clone(cdsFTPAccountMaintenance, QStringLiteral("CVKDF_ID > 0 and IsPermanent = 'Y'"));
    clone(cdsFTPAccountCloneCombo, QString());
    clone(cdsFTPAccountPostAlert, QString());
}

void TdmFTPAccounts::LocateForMaintenance(int32_t Id) {
    if (!cdsFTPAccountMaintenance.Active())
        return;
    TKibControlsOff off(cdsFTPAccountMaintenance);
    (void)cdsFTPAccountMaintenance.Locate(QStringLiteral("CVKDF_ID"), Id);
}

void TdmFTPAccounts::SetDefaultAccount(int32_t Id) {
    if (!cdsFTPAccount.Active() || cdsFTPAccount.IsEmpty())
        return;
    // The option first: the marks show only a default the store took.
    TdmOptions* options = dmOptions();
    if (!options)
        throw Exception(QStringLiteral("The options of the journal are not available."));
    options->SetIntOption(QStringLiteral("DEFAULTFTP"), Id);
    TKibControlsOff off(cdsFTPAccount);
    for (cdsFTPAccount.First(); !cdsFTPAccount.Eof(); cdsFTPAccount.Next()) {
        cdsFTPAccount.Edit();
        cdsFTPAccount.SetFieldValue(
            QStringLiteral("IsDefault"),
            YesNo(cdsFTPAccount.FieldValue(QStringLiteral("CVKDF_ID")).toInt() == Id));
        cdsFTPAccount.Post();
    }
    defaultId_ = Id;
}
