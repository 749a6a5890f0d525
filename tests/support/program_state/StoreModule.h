#pragma once

// The program's database module over a fresh copy of the test store, and the
// message boxes its windows show answered.

#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "KibLibraryLoader.h"
#include "LannixTestStore.h"

#include <QStringList>

#include <memory>

// The test store copied into the folder (its path in `path`) and Lannix
// loaded to open it: the module, not yet signed in.
[[nodiscard]] inline std::unique_ptr<TdmTavrickDB> StoreModuleOver(
    const QString& folder, QString& path, const QString& name = QStringLiteral("Journal.JOV")) {
    TLannixTestStore::LoadSystemService();
    path = TLannixTestStore::CopyTo(folder, name);
    (void)LoadServiceLibrary(QStringLiteral("Lannix.dll"));
    return std::make_unique<TdmTavrickDB>();
}

// Every message box answered Yes, its text kept in `shown`.
inline void AnswerMessagesYes(QStringList& shown) {
    SetKibMessageAnswerHook([&shown](const TKibMessageRequest& request) {
        shown.append(request.Text);
        return TKibMessageAnswer{IDYES, false};
    });
}
