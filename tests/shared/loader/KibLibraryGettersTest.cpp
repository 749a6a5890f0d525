#include "KibLibraryGetters.h"

#include "Exception.h"

#include <gtest/gtest.h>

// The web browser interface has no operations the loader needs; a bare
// definition is enough to instantiate its getter here.
struct IKibWebBrowser : IInterface {
    static constexpr TGUID IID = IID_IKibWebBrowser;
};

namespace {

TEST(LibraryGetters, GetterOfALibraryNotLoadedNamesTheLibrary) {
    IPtr<IKibWebBrowser> browser;
    try {
        GetWebBrowser(browser);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Fenwyr.dll cannot be loaded."));
    }
    EXPECT_FALSE(browser);
}

}  // namespace
