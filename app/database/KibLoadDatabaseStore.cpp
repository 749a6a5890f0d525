#include "KibLoadDatabaseStore.h"

#include "FbDatabase.h"
#include "KibDataOptions.h"
#include "KibDataTavrickDB.h"
#include "KibLibraryGetters.h"
#include "SchemaRunner.h"

namespace {

// The schema runner's host: the module's security rows, version and data
// steps, and the first sign-in of a new store after its first group.
class TTavrickSchemaHost : public TSchemaHost {
public:
    void FirstGroupCompleted() override {
        TdmTavrickDB& database = *dmTavrickDB();
        const QString password = TdmTavrickDB::DefaultPassword();
        database.InitialiseSecurity(password);
        if (TdmOptions* options = dmOptions())
            options->SetDefaultEditor(0);
        const QString path = database.Connection().DatabasePath();
        if (database.Login(path, password, true) != 0)
            throw Exception(QStringLiteral("The new journal cannot be signed in."));
    }
    void RunUpgradeStep(int version) override { dmTavrickDB()->RunUpgradeStep(version); }
    void WriteVersion(int oldVersion, int newVersion) override {
        dmTavrickDB()->WriteVersion(oldVersion, newVersion);
    }
    void LoadMetadata() override { dmTavrickDB()->LoadMetadata(); }
};

class TTavrickStore : public TKibLoadDatabaseStore {
public:
    bool IsPasswordProtected(const QString& path) override {
        return LannixRoot()->IsPasswordProtected(path);
    }
    uint8_t Login(const QString& path, const QString& password) override {
        return Module().Login(path, password, false);
    }
    int32_t Version() const override { return Module().Version(); }
    QString DatabasePath() const override { return Module().DatabasePath(); }

    void CloseDatabase() override {
        Module().CloseDatabase();
        // A root keeps its sign-in's attachment for its whole life: a fresh
        // root lets the old one and its attachment go.
        IPtr<ILannix> fresh;
        GetDBTask(fresh);
        if (fresh)
            LannixRoot() = fresh;
    }
    QString DefaultPassword() const override { return TdmTavrickDB::DefaultPassword(); }

    TFbConnection& Connection() override { return Module().Connection(); }
    TSchemaHost& SchemaHost() override { return host_; }
    TFbConnectParams ConnectParams() const override { return {}; }
    void SetCreating(bool creating) override { Module().SetCreating(creating); }

    void ProtectWithPassword(const QString& password) override {
        Module().WriteInfo(false, QStringLiteral("PROTECTED"), 1, true);
        (void)Module().ChangePassword(password);
    }

private:
    static TdmTavrickDB& Module() {
        if (!dmTavrickDB())
            SetdmTavrickDB(std::make_unique<TdmTavrickDB>());
        return *dmTavrickDB();
    }

    TTavrickSchemaHost host_;
};

}  // namespace

TKibLoadDatabaseStore* KibProgramDatabaseStore() {
    static TTavrickStore store;
    if (!dmTavrickDB())
        SetdmTavrickDB(std::make_unique<TdmTavrickDB>());
    return &store;
}
