/*
 * Tests the table of loaded libraries and the getters that fetch interfaces from them, using small
 * fixture libraries. Loading adds entries to one table shared by the whole process, binding looks
 * a library up there or among those named for demand, and freeing empties it in reverse order of
 * loading. Because that table outlives a test, the fixture frees everything after each one. The
 * unload order is observed through a callback that the libraries receive before they are freed.
 */
#include "KibLibraryLoader.h"

#include "Exception.h"
#include "LibraryOnDemand.h"
#include "fixtures/LoaderTestIntf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr TGUID IID_Other = TGUID::Literal("{0F8E2A71-5B3C-4D9E-8A16-2C7B4E9D0A35}");

// Kept at namespace level because the callback is a plain function pointer and cannot capture;
// tests clear it before they use it.
std::vector<std::string> unloaded;

void RecordUnload(const char* name) {
    // The name is copied into a std::string, so the entry stays valid after the library that
    // passed it is gone.
    unloaded.emplace_back(name);
}

class LibraryLoader : public ::testing::Test {
protected:
    // Also runs after tests that freed the libraries themselves, so freeing an empty table has to
    // be harmless.
    void TearDown() override { FreeServiceLibraries(); }

    static QString MessageOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const Exception& e) {
            return e.Message();
        }
        // No exception gives an empty string, so comparing with an expected message fails in that
        // case as well.
        return {};
    }
};

TEST_F(LibraryLoader, SameFileNameIsLoadedOnceAndOtherSpellingsAgain) {
    const QString name = QStringLiteral("LoaderTestA.so");
    const HMODULE first = LoadServiceLibrary(name);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(LoadServiceLibrary(name), first);
    ASSERT_EQ(LoadedServiceLibraries().size(), 1);

    // The comparison is exact: a path or another letter case is a new entry.
    (void)LoadServiceLibrary(ProgramFolder() + name);
    EXPECT_EQ(LoadedServiceLibraries().size(), 2);
    // The new entry is appended at index 1 and keeps the name exactly as it was passed.
    EXPECT_EQ(LoadedServiceLibraries()[1].FileName, ProgramFolder() + name);
    // The ".dll" spelling of the program's table maps to the same file.
    (void)LoadServiceLibrary(QStringLiteral("LoaderTestA.dll"));
    EXPECT_EQ(LoadedServiceLibraries().size(), 3);
}

TEST_F(LibraryLoader, MissingLibraryRaisesAndLeavesTheTable) {
    EXPECT_EQ(MessageOf([] { (void)LoadServiceLibrary(QStringLiteral("NoSuchLibrary.dll")); }),
              QStringLiteral("NoSuchLibrary.dll cannot be loaded."));
    EXPECT_TRUE(LoadedServiceLibraries().isEmpty());
}

TEST_F(LibraryLoader, GetterBindsOnlyLoadedLibraries) {
    IPtr<ILoaderGadget> gadget;
    // Captures by reference, so the same call can be tried before and after the library is loaded.
    const auto bind = [&] {
        BindLibraryInterface(gadget, QStringLiteral("LoaderTestB.dll"), QStringLiteral("GetGadget"),
                             ILoaderGadget::IID);
    };
    // The file is there, but a getter never loads it.
    EXPECT_EQ(MessageOf(bind), QStringLiteral("LoaderTestB.dll cannot be loaded."));
    EXPECT_TRUE(LoadedServiceLibraries().isEmpty());

    (void)LoadServiceLibrary(QStringLiteral("LoaderTestB.dll"));
    bind();
    ASSERT_TRUE(gadget);
    EXPECT_EQ(gadget->Answer(), 42);
    gadget = nullptr;
}

TEST_F(LibraryLoader, ExportResultsAreCheckedAndCast) {
    (void)LoadServiceLibrary(QStringLiteral("LoaderTestA.so"));
    const QString library = QStringLiteral("LoaderTestA.so");

    // The message names the export, not the library.
    IPtr<ILoaderGadget> gadget;
    EXPECT_EQ(MessageOf([&] {
                  BindLibraryInterface(gadget, library, QStringLiteral("GetMissing"),
                                       ILoaderGadget::IID);
              }),
              QStringLiteral("A function in GetMissing cannot be loaded."));

    // An export that hands out nothing is no error: the bind returns normally and the pointer
    // stays empty.
    BindLibraryInterface(gadget, library, QStringLiteral("GetNothing"), ILoaderGadget::IID);
    EXPECT_FALSE(gadget);

    IPtr<IInterface> other;
    // The export itself succeeds here; the requested interface id is what fails, and the target
    // must stay empty.
    EXPECT_THROW(BindLibraryInterface(other, library, QStringLiteral("GetGadget"), IID_Other),
                 EIntfCastError);
    EXPECT_FALSE(other);

    IPtr<IInterface> raw;
    CallLibraryGetter(library, QStringLiteral("GetGadget"), raw);
    ASSERT_TRUE(raw);
    // The uncast reference is the only one: releasing it frees the object.
    EXPECT_EQ(raw->_AddRef(), 2);
    // Gives back the reference taken above, so that raw holds the last one again and its
    // destructor can free the object.
    EXPECT_EQ(raw->_Release(), 1);
}

// A library named at start opens when a getter first asks for it, answers as
// one loaded at start, and is freed with the others, after them in order.
TEST_F(LibraryLoader, LibraryNamedForDemandOpensOnFirstUse) {
    const HMODULE atStart = LoadServiceLibrary(QStringLiteral("LoaderTestC.so"));
    // A name without a file is refused at once rather than at the first getter call.
    EXPECT_FALSE(LoadLibraryOnDemand(QStringLiteral("NoSuchLibrary.dll")));
    ASSERT_TRUE(LoadLibraryOnDemand(QStringLiteral("LoaderTestB.dll")));
    // Named as ".dll" and asked for as ".so": both spellings find the same waiting library.
    EXPECT_TRUE(LibraryWaitsForDemand(QStringLiteral("LoaderTestB.so")));
    // Only LoaderTestC counts so far, because a waiting library is not yet in the table.
    EXPECT_EQ(LoadedServiceLibraries().size(), 1);

    IPtr<ILoaderGadget> gadget;
    BindLibraryInterface(gadget, QStringLiteral("LoaderTestB.dll"), QStringLiteral("GetGadget"),
                         ILoaderGadget::IID);
    ASSERT_TRUE(gadget);
    EXPECT_EQ(gadget->Answer(), 42);
    // The object's code lives in LoaderTestB, so the reference must be dropped before
    // FreeServiceLibraries below unloads it.
    gadget = nullptr;
    EXPECT_FALSE(LibraryWaitsForDemand(QStringLiteral("LoaderTestB.dll")));
    EXPECT_NE(GetModuleHandleW(QStringLiteral("LoaderTestB.dll")), 0u);
    // Names not given stay unknown to getters.
    EXPECT_EQ(MessageOf([&] {
                  BindLibraryInterface(gadget, QStringLiteral("LoaderTestA.dll"),
                                       QStringLiteral("GetGadget"), ILoaderGadget::IID);
              }),
              QStringLiteral("LoaderTestA.dll cannot be loaded."));

    unloaded.clear();
    // The bind returned no handle for the library it opened, so that one is looked up by name.
    for (const HMODULE module : {atStart, GetModuleHandleW(QStringLiteral("LoaderTestB.so"))}) {
        auto setLog =
            reinterpret_cast<void (*)(TLoaderUnloadLog)>(GetProcAddress(module, "SetUnloadLog"));
        ASSERT_NE(setLog, nullptr);
        setLog(&RecordUnload);
    }
    FreeServiceLibraries();
    // LoaderTestC was loaded at start and LoaderTestB opened later, so LoaderTestB leaves first.
    EXPECT_EQ(unloaded, (std::vector<std::string>{"LoaderTestB", "LoaderTestC"}));
    EXPECT_EQ(GetModuleHandleW(QStringLiteral("LoaderTestB.dll")), 0u);
}

TEST_F(LibraryLoader, LibrariesAreFreedLastLoadedFirst) {
    unloaded.clear();
    for (const char* name : {"LoaderTestB.so", "LoaderTestC.so"}) {
        const HMODULE module = LoadServiceLibrary(QString::fromLatin1(name));
        auto setLog =
            reinterpret_cast<void (*)(TLoaderUnloadLog)>(GetProcAddress(module, "SetUnloadLog"));
        ASSERT_NE(setLog, nullptr);
        // The log function must be set while the library is loaded, since it reports during its
        // own unload.
        setLog(&RecordUnload);
    }
    FreeServiceLibraries();
    EXPECT_TRUE(LoadedServiceLibraries().isEmpty());
    EXPECT_EQ(unloaded, (std::vector<std::string>{"LoaderTestC", "LoaderTestB"}));
}

}  // namespace
