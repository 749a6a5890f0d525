#pragma once

// The online-storage wizard's world: a signed-in copy of the test store, FTP
// through the program's task manager, every message box answered Yes.

#include "FtpTaskManager.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "KibLibraryLoader.h"
#include "KibWizardOnlineStorage.h"
#include "StoreModule.h"
#include "TestProgramState.h"
#include "TestWait.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QStringList>
#include <QTemporaryDir>

class TOnlineStorageFixture : public ::testing::Test {
protected:
    // The rest of a fixture's set-up, once it has made what the program
    // reads at its start.
    void SignIn() {
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        (void)LoadServiceLibrary(QStringLiteral("Kordel.dll"));
        InstallFtpTaskManager();
        auto database = StoreModuleOver(folder_.path(), path_);
        ASSERT_EQ(database->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword), false),
                  0);
        SetdmTavrickDB(std::move(database));
        AnswerMessagesYes(Shown);
    }
    void TearDown() override {
        SetKibMessageAnswerHook({});
        SetdmTavrickDB(nullptr);
        SetdmRoTaskManager(nullptr);
        ResetProgramState();
    }

    static bool WaitForPage(TfrmKibWizardOnlineStorage& wizard, const char* title) {
        return ProcessEventsUntil(
            [&] { return wizard.lblPageMainTitle()->text() == QString::fromLatin1(title); });
    }

    QTemporaryDir folder_;
    QString path_;
    QStringList Shown;
};
