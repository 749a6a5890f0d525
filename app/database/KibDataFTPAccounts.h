#pragma once

#include "DataSet.h"

#include <memory>

class TdmTavrickDB;

// The FTP accounts of the store for the FTP and online-storage windows,
// with a "None" entry for the choosers.
class TdmFTPAccounts {
public:
    explicit TdmFTPAccounts(TdmTavrickDB* database = nullptr);
    ~TdmFTPAccounts();
    TdmFTPAccounts(const TdmFTPAccounts&) = delete;
    TdmFTPAccounts& operator=(const TdmFTPAccounts&) = delete;

    void Reload();
    void LocateForMaintenance(int32_t Id);
    void SetDefaultAccount(int32_t Id);
    [[nodiscard]] int32_t DefaultAccountId() const { return defaultId_; }

    TClientDataSet cdsFTPAccount{QStringLiteral("cdsFTPAccount")};
    TClientDataSet cdsFTPAccountCloneFileUpload{QStringLiteral("cdsFTPAccountCloneFileUpload")};
    TClientDataSet cdsFTPAccountCloneCombo{QStringLiteral("cdsFTPAccountCloneCombo")};
    TClientDataSet cdsFTPAccountPostAlert{QStringLiteral("cdsFTPAccountPostAlert")};
    TClientDataSet cdsFTPAccountMaintenance{QStringLiteral("cdsFTPAccountMaintenance")};

private:
    [[nodiscard]] TdmTavrickDB& Database() const;

    TdmTavrickDB* database_;
    int32_t defaultId_ = 0;
};

[[nodiscard]] TdmFTPAccounts* dmFTPAccounts();
void SetdmFTPAccounts(std::unique_ptr<TdmFTPAccounts> module);
