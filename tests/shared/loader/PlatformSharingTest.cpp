/*
 * Checks that process-wide state, the code page and the window table, is one and the same for the
 * program and two loaded libraries. Each test looks up small exports in library A and B, changes
 * something on one side and reads it from another. The fixture loads both libraries before a test,
 * then restores the code page and frees them.
 */
#include "CodePage.h"
#include "KibLibraryLoader.h"
#include "Library.h"
#include "MessageWindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

// Two libraries and the program share one platform: what one sets, the
// others see.
class PlatformSharing : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved because the code page belongs to the whole process and a change would reach later
        // tests.
        savedCodePage_ = SystemCodePage();
        a_ = LoadServiceLibrary(QStringLiteral("LoaderTestA.so"));
        b_ = LoadServiceLibrary(QStringLiteral("LoaderTestB.so"));
    }
    void TearDown() override {
        SetSystemCodePage(savedCodePage_);
        FreeServiceLibraries();
    }

    template <class F>
    F* Export(HMODULE module, const char* name) {
        auto* proc = reinterpret_cast<F*>(GetProcAddress(module, name));
        // ASSERT cannot be used in a function that returns a value, so a missing export is
        // recorded here and the tests stop at their own ASSERT_TRUE.
        EXPECT_NE(proc, nullptr) << name;
        return proc;
    }

    HMODULE a_ = 0;
    HMODULE b_ = 0;

private:
    int savedCodePage_ = 0;
};

TEST_F(PlatformSharing, OneCodePageAcrossLibraries) {
    auto* setInA = Export<void(int)>(a_, "SetCodePageFromLibrary");
    auto* seenByB = Export<int()>(b_, "CodePageSeenByLibrary");
    auto* seenByA = Export<int()>(a_, "CodePageSeenByLibrary");
    ASSERT_TRUE(setInA && seenByB && seenByA);

    // Picks a value that differs from the current one, so the change can be seen: 1252 gives 1251,
    // anything else gives 1252.
    const int other = SystemCodePage() == 1252 ? 1251 : 1252;
    setInA(other);
    EXPECT_EQ(seenByB(), other);
    EXPECT_EQ(SystemCodePage(), other);

    SetSystemCodePage(936);
    EXPECT_EQ(seenByA(), 936);
    EXPECT_EQ(seenByB(), 936);
}

TEST_F(PlatformSharing, OneWindowTableAcrossLibraries) {
    // Declared before app so that they outlive it; QCoreApplication keeps references to both.
    int argc = 1;
    char name[] = "test_loader";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);

    auto* sendFromA = Export<LRESULT(HWND, UINT)>(a_, "SendFromLibrary");
    auto* makeInB = Export<HWND()>(b_, "MakeLibraryWindow");
    auto* freeInB = Export<void()>(b_, "FreeLibraryWindow");
    ASSERT_TRUE(sendFromA && makeInB && freeInB);

    // A library reaches a window of the program...
    UINT received = 0;
    TMessageWindow programWindow([&](UINT msg, WPARAM, LPARAM) {
        received = msg;
        return LRESULT{5};
    });
    EXPECT_EQ(sendFromA(programWindow.Handle(), WM_USER + 3), 5);
    EXPECT_EQ(received, WM_USER + 3);

    // ...and the program and another library reach a window of a library.
    const HWND libraryWindow = makeInB();
    EXPECT_TRUE(IsWindow(libraryWindow));
    EXPECT_NE(libraryWindow, programWindow.Handle());
    // The library window answers 11 to a parameter of 10, and 1 below, where the sender passes no
    // parameter.
    EXPECT_EQ(SendMessage(libraryWindow, WM_USER, 10), 11);
    EXPECT_EQ(sendFromA(libraryWindow, WM_USER), 1);
    freeInB();
    EXPECT_FALSE(IsWindow(libraryWindow));
    // A freed window yields 0, which differs from the answers 5, 11 and 1 of the live windows.
    EXPECT_EQ(sendFromA(libraryWindow, WM_USER), 0);
}

}  // namespace
