// Fenwyr.so loaded and bound through the loader, as the program binds it.
#include "JovEditorIntf.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "KibMicroBlogViewerIntf.h"
#include "KibSpellCheckIntf.h"
#include "KibWebBrowserIntf.h"
#include "VeyBlogTemplateIntf.h"
#include "VeyHTMLBrowserIntf.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Stands in for the program's memory stream, which this library never sees.
struct TIntroStream {
    QIODevice* GetStream() { return nullptr; }
};

class FenwyrExports : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine's objects are refused as root unless its sandbox is off.
        if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Fenwyr.dll")), 0u);
    }
    void TearDown() override { FreeServiceLibraries(); }
};

// Each call makes a new object; the interfaces' ids are the getters'.
TEST_F(FenwyrExports, EveryExportAnswersAndTheGettersBindIt) {
    for (const char* name :
         {"GetHTMLEditor", "GetBlogTemplate", "GetDownloadPage", "GetWebBrowser"}) {
        IPtr<IInterface> first;
        IPtr<IInterface> second;
        CallLibraryGetter(QStringLiteral("Fenwyr.dll"), QString::fromLatin1(name), first);
        CallLibraryGetter(QStringLiteral("Fenwyr.dll"), QString::fromLatin1(name), second);
        EXPECT_TRUE(first && second) << name;
        EXPECT_NE(first, second) << name;
    }
    // The spell checker is one service for every caller, the HTML one.
    IPtr<IInterface> first;
    IPtr<IInterface> second;
    CallLibraryGetter(QStringLiteral("Fenwyr.dll"), QStringLiteral("EnableHTMLSpellCheck"), first);
    CallLibraryGetter(QStringLiteral("Fenwyr.dll"), QStringLiteral("EnableHTMLSpellCheck"), second);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(Supports<IKibHTMLSpellCheck>(first.get()));
    IPtr<IVeyHTMLBrowser> browser;
    GetHTMLBrowser(browser);
    EXPECT_TRUE(browser);
    IPtr<IKibWebBrowser> web;
    GetWebBrowser(web);
    EXPECT_TRUE(web);
    IPtr<IKibMicroBlogViewer> viewer;
    GetMicroBlogViewer(viewer);
    EXPECT_TRUE(viewer);
    IPtr<IJovEditor> editor;
    CreateHTMLEditor<IJovEditor, TJovCreateInfoRec, TIntroStream>(
        editor, QStringLiteral("Arial"), 10, 0, QStringLiteral("Arial"), 10, 0, nullptr);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->GetEditorType(), 2);
    PrepareHTMLEditor();
}

}  // namespace
