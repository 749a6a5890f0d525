/*
 * Tests the plug-in manager on a temporary folder that holds two real libraries and a text file
 * with the same extension. The names of the enabled plug-ins come in through an event; the
 * Register calls load those libraries and pass each function they bind to a callback. The Index in
 * that record is what CallTextFunction and CallImageFunction take later, so a function must be
 * registered before it can be called. Names that cannot be loaded go to a failure callback or,
 * without one, into an exception.
 */
#include "Exception.h"
#include "JebPluginIntf.h"
#include "JebPluginManager.h"
#include "TestPaths.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// A plug-in folder with the test plug-in, a plug-in without a description
// and a file that is no library.
class PluginManager : public ::testing::Test {
protected:
    void SetUp() override {
        const QDir built(TestBuildDir() + QStringLiteral("/tests/plugins"));
        for (const char* name : {"TestEffects.mtkx", "NoDescribe.mtkx"})
            ASSERT_TRUE(QFile::copy(built.filePath(QString::fromLatin1(name)),
                                    dir_.filePath(QString::fromLatin1(name))));
        QFile text(dir_.filePath(QStringLiteral("Broken.mtkx")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a library");
        manager_ = MakeInterfaced<TJebPluginManager>(dir_.path());
        // One report becomes one entry with its names joined by a semicolon, so the size of
        // failed_ tells how often a failure was reported.
        manager_->SetOnLoadFailed([this](QStringList& names) { failed_.append(names.join(u';')); });
        manager_->SetOnTextFunction([this](const TJebFunctionPointer& f) { functions_.append(f); });
        // Text functions and editor effects go into the same list, which therefore shows the order
        // in which they were bound.
        manager_->SetOnEditorEffect([this](const TJebFunctionPointer& f) { functions_.append(f); });
    }
    void TearDown() override { manager_->FreePlugins(); }

    // The event has to be set before LoadEnabledList, which asks it for the names. The lambda
    // holds a copy of them, as the manager keeps it after this call has ended.
    void Enable(const QStringList& names) {
        manager_->SetOnLoadEnabledList([names](QStringList& list) { list = names; });
        manager_->LoadEnabledList();
    }

    // Declared before manager_ and so destroyed after it: the folder stays until the fixture has
    // let go of the manager.
    QTemporaryDir dir_;
    IPtr<TJebPluginManager> manager_;
    QStringList failed_;
    QList<TJebFunctionPointer> functions_;
};

TEST_F(PluginManager, TheScanListsDescribedPluginsWithTheirEnabledTicks) {
    // The name is spelled in another case than the file, and the scan must still tick it as
    // enabled.
    Enable({QStringLiteral("testeffects.MTKX")});
    manager_->ScanPlugins(dir_.path());
    TClientDataSet& list = manager_->GetPluginListSource();
    // Three files lie in the folder, but the plug-in without a description and the text file are
    // left out.
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.FieldValue(QStringLiteral("DLL")).toString(), "TestEffects.mtkx");
    EXPECT_EQ(list.FieldValue(QStringLiteral("Description")).toString(), "Test effects");
    EXPECT_EQ(list.FieldValue(QStringLiteral("Version")).toString(), "1.0");
    EXPECT_TRUE(list.FieldValue(QStringLiteral("Enabled")).toBool());

    manager_->DisableAll();
    QStringList saved;
    manager_->SaveEnabledList();  // no save event: the list stays
    EXPECT_EQ(manager_->EnabledNames(), QStringList({"testeffects.MTKX"}));
    manager_->SetOnSaveEnabledList([&](QStringList& names) { saved = names; });
    manager_->EnableAll();
    manager_->SaveEnabledList();
    // The saved name is spelled like the file found by the scan and no longer like the entry
    // loaded at the start.
    EXPECT_EQ(saved, QStringList({"TestEffects.mtkx"}));
}

TEST_F(PluginManager, FunctionsAreBoundByCategoryAndCalledByIndex) {
    Enable({QStringLiteral("TestEffects.mtkx")});
    manager_->RegisterTextFunctions();
    // The entry without an export is skipped.
    ASSERT_EQ(functions_.size(), 2);
    EXPECT_EQ(functions_[0].Name, "Text_Hello");
    EXPECT_EQ(functions_[0].Category, kJebPluginTextProducer);
    EXPECT_EQ(functions_[1].Name, "Text_Upper");
    EXPECT_EQ(functions_[1].GroupId, "test");
    manager_->RegisterEditorEffects();
    ASSERT_EQ(functions_.size(), 3);
    // Text functions and effects share one numbering: the two text functions come first, so the
    // effect gets index 2.
    EXPECT_EQ(functions_[2].Index, 2);

    // A text that no function returns, so that a call which does nothing can be told from one that
    // wrote a result.
    QString result = QStringLiteral("unchanged");
    manager_->CallTextFunction(functions_[0].Index, QString(), result);
    EXPECT_EQ(result, "Hello from the plug-in");
    manager_->CallTextFunction(functions_[1].Index, QStringLiteral("Sea view é"), result);
    // The plug-in raises the plain letters only; the é has to come through the call unchanged in
    // both directions.
    EXPECT_EQ(result, "SEA VIEW é");
    // A picture effect is not a text function; an index beyond the registry is nothing.
    result = QStringLiteral("unchanged");
    manager_->CallTextFunction(functions_[2].Index, QStringLiteral("x"), result);
    manager_->CallTextFunction(99, QStringLiteral("x"), result);
    EXPECT_EQ(result, "unchanged");

    TJebPictureInfo picture;
    manager_->CallImageFunction(functions_[2].Index, {QStringLiteral("/tmp/a.png"), 10, 20},
                                picture);
    EXPECT_EQ(picture.FileName, "/tmp/a.png.framed.png");
    // The effect adds 20 to each side, so 10 by 20 becomes 30 by 40.
    EXPECT_EQ(picture.Width, 30);
    EXPECT_EQ(picture.Height, 40);
    TJebPictureInfo untouched;
    // Index 0 belongs to a text function, so the picture record must stay empty.
    manager_->CallImageFunction(functions_[0].Index, {QStringLiteral("/tmp/a.png"), 1, 1},
                                untouched);
    EXPECT_TRUE(untouched.FileName.isEmpty());
    EXPECT_TRUE(failed_.isEmpty());
}

TEST_F(PluginManager, NamesThatCannotLoadAreReportedOnceAndPathsAreRefused) {
    // A name with a folder part would reach outside the plug-in folder.
    const QString outside = QStringLiteral("../") + QFileInfo(dir_.path()).fileName() +
                            QStringLiteral("/TestEffects.mtkx");
    // The path leads back into the same folder to a plug-in that exists. It is therefore refused
    // for its form, and not because the file is missing.
    Enable({QStringLiteral("Missing.mtkx"), outside, QStringLiteral("TestEffects.mtkx")});
    manager_->RegisterTextFunctions();
    manager_->RegisterEditorEffects();
    // Both Register calls meet the same two bad names, yet there is one report.
    EXPECT_EQ(failed_, QStringList({"Missing.mtkx;" + outside}));
    EXPECT_EQ(functions_.size(), 3);  // the good one still loads, once

    // Without a handler the failure is an error naming them.
    auto bare = MakeInterfaced<TJebPluginManager>(dir_.path());
    bare->SetOnLoadEnabledList([](QStringList& list) { list = {"a.mtkx", "b.mtkx"}; });
    bare->LoadEnabledList();
    try {
        bare->RegisterPhotoEffects();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "a.mtkx,b.mtkx cannot be loaded.");
    }
    bare->FreePlugins();
}

TEST_F(PluginManager, PluginNamesArePlainFileNames) {
    struct Case {
        const char* name;
        bool plain;
    };
    // Both kinds of slash are refused on every platform, as are the parent folder, an empty name
    // and another extension.
    const Case cases[] = {{"Pimbrel.mtkx", true}, {"a/b.mtkx", false}, {"a\\b.mtkx", false},
                          {"..", false},          {"", false},         {"lib.so", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPluginFileName(QString::fromLatin1(c.name)), c.plain) << c.name;
}

}  // namespace
