/*
 * Checks the text form of TGUID, the lookup of interfaces by id on reference-counted objects, and
 * the class name and message that exceptions carry. The interfaces and TBoth exist only for these
 * tests; their ids differ so that each lookup can match just one of them. Object lifetime is
 * watched through a counter that the constructor raises and the destructor lowers.
 */
#include "Exception.h"
#include "Guid.h"
#include "Interfaces.h"

#include <gtest/gtest.h>

namespace {

TEST(Guid, ParsesAndFormatsBracedText) {
    // Being constexpr, the literal is parsed while compiling. The last two groups fill D4 byte by
    // byte: AF76 starts it with 0xAF, and the final 13 is D4[7].
    constexpr TGUID g = TGUID::Literal("{F400F0B6-0462-4B3A-AF76-3943A6C8D013}");
    EXPECT_EQ(g.D1, 0xF400F0B6u);
    EXPECT_EQ(g.D2, 0x0462);
    EXPECT_EQ(g.D3, 0x4B3A);
    EXPECT_EQ(g.D4[0], 0xAF);
    EXPECT_EQ(g.D4[7], 0x13);
    EXPECT_EQ(g.ToString(), QStringLiteral("{F400F0B6-0462-4B3A-AF76-3943A6C8D013}"));
    EXPECT_EQ(TGUID::FromString(QStringLiteral("{f400f0b6-0462-4b3a-af76-3943a6c8d013}")), g);
}

TEST(Guid, RejectsMalformedTexts) {
    const char* cases[] = {
        "",
        "F400F0B6-0462-4B3A-AF76-3943A6C8D013",     // no braces
        "{F400F0B6-0462-4B3A-AF76-3943A6C8D01}",    // short
        "{F400F0B6-0462-4B3A-AF76-3943A6C8D0133}",  // long
        "{F400F0B6+0462-4B3A-AF76-3943A6C8D013}",   // wrong separator
        "{G400F0B6-0462-4B3A-AF76-3943A6C8D013}",   // not hex
    };
    for (const char* text : cases) {
        TGUID g;
        EXPECT_FALSE(TGUID::TryParse(QString::fromLatin1(text), g)) << text;
    }
    // FromString throws where TryParse returns false.
    EXPECT_THROW(TGUID::FromString(QStringLiteral("{}")), EConvertError);
    TGUID g;
    // The length is right at 38 characters, so only the digit check can refuse this text.
    EXPECT_FALSE(TGUID::TryParse(QStringLiteral("{F400F0B6-0462-4B3A-AF76-3943A6C8D01\u4E2D}"), g));
}

TEST(Guid, CreatesDistinctRoundTrippingIds) {
    const TGUID a = TGUID::Create();
    const TGUID b = TGUID::Create();
    EXPECT_FALSE(a == b);
    EXPECT_EQ(TGUID::FromString(a.ToString()), a);
    // 32 hex digits, 4 hyphens and 2 braces.
    EXPECT_EQ(a.ToString().size(), 38);
}

struct IAlpha : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{11111111-2222-3333-4444-555555555555}");
    virtual int Alpha() = 0;
};
// TParent lets a query for the id of IAlpha succeed on a class that lists only IAlphaPlus.
struct IAlphaPlus : IAlpha {
    using TParent = IAlpha;
    static constexpr TGUID IID = TGUID::Literal("{11111111-2222-3333-4444-666666666666}");
    virtual int Plus() = 0;
};
struct IBeta : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{77777777-2222-3333-4444-555555555555}");
    virtual int Beta() = 0;
};
// Implemented by no class here, which makes it the failing case for lookups.
struct IGamma : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{88888888-2222-3333-4444-555555555555}");
};

int liveObjects = 0;

class TBoth : public TInterfacedObjectOf<IAlphaPlus, IBeta> {
public:
    TBoth() {
        ++liveObjects;
        // A reference taken and dropped during construction must not free us.
        IPtr<IBeta> self(static_cast<IBeta*>(this));
    }
    ~TBoth() override { --liveObjects; }
    int Alpha() override { return 1; }
    int Plus() override { return 2; }
    int Beta() override { return 3; }
};

TEST(Interfaces, CountsQueriesAndCasts) {
    {
        // The inner block drops all the pointers before the last check of liveObjects.
        IPtr<TBoth> obj = MakeInterfaced<TBoth>();
        EXPECT_EQ(liveObjects, 1);
        EXPECT_EQ(obj->GetRefCount(), 1);

        IPtr<IAlpha> alpha;
        ASSERT_TRUE(Supports<IAlpha>(obj, alpha));  // through the parent id
        EXPECT_EQ(alpha->Alpha(), 1);
        IPtr<IBeta> beta = IntfCast<IBeta>(alpha);
        EXPECT_EQ(beta->Beta(), 3);
        // One reference each for obj, alpha and beta; the lookup and the cast leave no extra one
        // behind.
        EXPECT_EQ(obj->GetRefCount(), 3);

        IPtr<IGamma> gamma;
        EXPECT_FALSE(Supports<IGamma>(beta, gamma));
        EXPECT_THROW(IntfCast<IGamma>(beta), EIntfCastError);
        // A null source gives an empty pointer; the exception is for an object that lacks the
        // interface.
        EXPECT_FALSE(IntfCast<IGamma>(static_cast<IBeta*>(nullptr)));
    }
    EXPECT_EQ(liveObjects, 0);
}

TEST(Exceptions, KeepClassNameAndWrap) {
    try {
        throw EJebAbortException(QStringLiteral("stopped"));
    } catch (const std::exception& e) {
        // Caught as std::exception, so the name has to come from the thrown object and not from
        // the type in the catch.
        EXPECT_EQ(ExceptionClassName(e), QStringLiteral("EJebAbortException"));
        EXPECT_EQ(ExceptionMessage(e), QStringLiteral("stopped"));
        EXPECT_EQ(CalledFromText(QStringLiteral("Save"), ExceptionMessage(e)),
                  QStringLiteral("Called from: Save\r\nError Details: stopped"));
    }
}

}  // namespace
