#include "CodePage.h"
#include "DatabaseTestStore.h"
#include "KibDataOptions.h"
#include "KibDataTavrickDB.h"
#include "TestProgramState.h"

#include <gtest/gtest.h>

namespace {

// What an earlier case may leave behind, then a case that installs a store
// module of its own: the old module going must not unbind the task layer.
TEST(ProgramState, ResetLeavesNothingForTheNextCase) {
    TDatabaseTestStore::LoadLibraries();
    const QByteArray home = qgetenv("HOME");
    const int codePage = SystemCodePage();
    SetdmTavrickDB(std::make_unique<TdmTavrickDB>());
    SetdmOptions(std::make_unique<TdmOptions>(dmTavrickDB()));
    qputenv("HOME", "/nonexistent");
    qputenv("TARNWICK_SETTINGS_ROOT", "/nonexistent/settings");
    SetSystemCodePage(codePage == 1252 ? 936 : 1252);

    ResetProgramState();
    EXPECT_EQ(dmTavrickDB(), nullptr);
    EXPECT_EQ(dmOptions(), nullptr);
    EXPECT_FALSE(LannixRoot());
    EXPECT_EQ(qgetenv("HOME"), home);
    EXPECT_FALSE(qEnvironmentVariableIsSet("TARNWICK_SETTINGS_ROOT"));
    EXPECT_EQ(SystemCodePage(), codePage);

    SetdmTavrickDB(std::make_unique<TdmTavrickDB>());
    EXPECT_TRUE(LannixRoot());
    ResetProgramState();
}

}  // namespace
