/*
 * Calls library exports by name and checks how they behave when they get no result pointer or
 * cannot build their object. The table drives one parameterised test: each entry's library is
 * loaded from the test output folder, its export looked up and then called in both situations. The
 * fixture shares one application object across the suite, and after each test it turns the forced
 * failure off and frees the libraries, so nothing carries over to the next entry. The picture
 * conversion has a test of its own outside the fixture, which therefore frees its library itself.
 */
#include "Export.h"
#include "KibLibraryLoader.h"
#include "Library.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

struct TFactory {
    const char* Library;
    const char* Name;
};

// Every factory export of the libraries, stand-ins included.
const TFactory kFactories[] = {
    {"Holvane.so", "GetSystemService"},
    {"Holvane.so", "GetSystemManager"},
    {"Holvane.so", "GetSystemUtil"},
    {"Holvane.so", "GetSystemPath"},
    {"Holvane.so", "GetEncryptUtil"},
    {"Holvane.so", "GetClipboardUtils"},
    {"Holvane.so", "GetProxy"},
    {"Holvane.so", "GetZipClass"},
    {"Lannix.so", "GetDBTask"},
    {"Harrowin.so", "GetImageRes"},
    {"Gistrel.so", "GetSystemRes"},
    {"Eskrow.so", "GetPhotoEditorTask"},
    {"Eskrow.so", "GetPhotoEditorTaskPreview"},
    {"Dunmere.so", "GetHTMLTask"},
    {"Dunmere.so", "GetHTMLParser"},
    {"Dunmere.so", "GetTidyProcess"},
    {"Dunmere.so", "GetHTMLExtendedProperties"},
    {"Kordel.so", "GetPhotoManager"},
    {"Oskelle.so", "GetBlogApi"},
    {"Oskelle.so", "GetAtomApi"},
    {"Oskelle.so", "GetRSSApi"},
    {"Oskelle.so", "GetCustomBlogAPI"},
    {"Oskelle.so", "GetMapper"},
    {"Oskelle.so", "GetBlogTask"},
    {"Oskelle.so", "GetBlogThreadPool"},
    {"Oskelle.so", "GetPingThreadPool"},
    {"Oskelle.so", "GetBlogFunction"},
    {"Oskelle.so", "GetBlogRule"},
    {"Oskelle.so", "GetRuleManager"},
    {"Oskelle.so", "GetBlogSupportInfo"},
    {"Oskelle.so", "GetBlogManager"},
    {"Oskelle.so", "GetBlogMedia"},
    {"Quisset.so", "GetMicroBlogApi"},
    {"Quisset.so", "GetMicroBlogManager"},
    {"Quisset.so", "GetMicroBlogMapper"},
    {"Quisset.so", "GetMicroBlogTask"},
    {"Fenwyr.so", "GetHTMLEditor"},
    {"Fenwyr.so", "GetHTMLBrowser"},
    {"Fenwyr.so", "GetMicroBlogViewer"},
    {"Fenwyr.so", "GetBlogTemplate"},
    {"Fenwyr.so", "GetDownloadPage"},
    {"Fenwyr.so", "EnableHTMLSpellCheck"},
};

using TFactoryProc = void (*)(IInterface**);

class ExportFactories : public ::testing::TestWithParam<TFactory> {
protected:
    static void SetUpTestSuite() {
        // An application that already exists is left alone; app_ then stays null and the teardown
        // deletes nothing.
        if (!QCoreApplication::instance())
            app_ = new QCoreApplication(argc_, argv_);
    }
    static void TearDownTestSuite() {
        delete app_;
        // Cleared so that a repeated run of the suite in the same process starts from null.
        app_ = nullptr;
    }
    void TearDown() override {
        // This runs after a failed ASSERT too, so the switch cannot stay on for the next entry.
        SetFactoriesFailForTesting(false);
        FreeServiceLibraries();
    }

    static TFactoryProc Load(const TFactory& factory) {
        const HMODULE module = LoadServiceLibrary(TestOutputDir() + QStringLiteral("/") +
                                                  QString::fromLatin1(factory.Library));
        // The lookup gives an untyped address, and the cast relies on every table entry having
        // this signature. A name that is not found shows as null in the test.
        return reinterpret_cast<TFactoryProc>(GetProcAddress(module, factory.Name));
    }

private:
    // QCoreApplication keeps references to argc and argv, so they must live as long as the
    // application does.
    static inline int argc_ = 1;
    static inline char name_[] = "test_loader";
    static inline char* argv_[] = {name_, nullptr};
    static inline QCoreApplication* app_ = nullptr;
};

TEST_P(ExportFactories, NilResultPointerAndFailingConstructorHandOutNil) {
    const TFactoryProc proc = Load(GetParam());
    ASSERT_NE(proc, nullptr);

    // There is no result to compare; the check is that the call returns without a crash.
    proc(nullptr);

    SetFactoriesFailForTesting(true);
    // The sentinel is never dereferenced. Being non-null, it tells a factory that writes null from
    // one that leaves the result untouched.
    IInterface* sentinel = reinterpret_cast<IInterface*>(uintptr_t{1});
    IInterface* result = sentinel;
    proc(&result);
    EXPECT_EQ(result, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Libraries, ExportFactories, ::testing::ValuesIn(kFactories),
                         [](const ::testing::TestParamInfo<TFactory>& info) {
                             QString name = QString::fromLatin1(info.param.Library);
                             // Test names may not contain a dot, so ".so" is cut off: "Lannix.so"
                             // with "GetDBTask" becomes "LannixGetDBTask".
                             name.chop(3);
                             return (name + QString::fromLatin1(info.param.Name)).toStdString();
                         });

// The picture conversion is the one export that is not a factory.
TEST(ExportFunctions, ConvertPictureRefusesANilFileName) {
    const HMODULE module = LoadServiceLibrary(TestOutputDir() + QStringLiteral("/Eskrow.so"));
    auto* convert = reinterpret_cast<bool (*)(QString*)>(GetProcAddress(module, "ConvertPicture"));
    ASSERT_NE(convert, nullptr);
    EXPECT_FALSE(convert(nullptr));
    QString missing = QStringLiteral("/nonexistent/picture.png");
    EXPECT_FALSE(convert(&missing));
    // The name goes in by pointer and could be rewritten, so a failed conversion must leave it as
    // it was.
    EXPECT_EQ(missing, QStringLiteral("/nonexistent/picture.png"));
    FreeServiceLibraries();
}

}  // namespace
