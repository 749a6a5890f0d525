#include "JebLibTypes.h"
#include "JebLibUtils.h"
#include "JebWinErrors.h"

#include <gtest/gtest.h>

namespace {

struct TProbe final : TInterfacedObjectOf<IInterface> {};

TEST(JebLibTypes, FreshHeaderHasTheDefaults) {
    TVeyTaskActionRec header;
    header.TaskID = 7;
    header.TaskType = 1;
    header.ReferenceID = 8;
    header.RequestID = -10002;
    header.Source = 92;
    header.InfoText = QStringLiteral("x");
    header.Action = 8;
    header.Status = {false, 3, QStringLiteral("E"), QStringLiteral("m")};
    header.Context = MakeInterfaced<TProbe>();
    header.TraceName = QStringLiteral("t");

    InitTaskActionRec(header);

    EXPECT_EQ(header.TaskID, 0);
    EXPECT_EQ(header.TaskType, 76);
    EXPECT_EQ(header.ReferenceID, 0);
    EXPECT_EQ(header.RequestID, 0);
    EXPECT_EQ(header.Source, 94);
    EXPECT_TRUE(header.InfoText.isEmpty());
    EXPECT_EQ(header.Action, 13);
    EXPECT_TRUE(header.Status.Success);
    EXPECT_EQ(header.Status.ErrorCode, 0);
    EXPECT_TRUE(header.Status.ErrorClass.isEmpty());
    EXPECT_TRUE(header.Status.ErrorMessage.isEmpty());
    EXPECT_FALSE(header.Context);
    EXPECT_TRUE(header.TraceName.isEmpty());
}

TEST(JebLibTypes, CopiesShareTheContext) {
    auto probe = MakeInterfaced<TProbe>();
    TVeyTaskActionRec a;
    a.Context = probe;
    {
        const TVeyTaskActionRec b = a;
        EXPECT_EQ(probe->GetRefCount(), 3);
        EXPECT_EQ(b.Context.get(), a.Context.get());
    }
    EXPECT_EQ(probe->GetRefCount(), 2);
}

TEST(JebLibTypes, AbortMarksKeepTheMessage) {
    TVeyTaskActionRec header;
    header.Status = {false, 9, QStringLiteral("EOther"), QStringLiteral("earlier failure")};
    MarkTaskActionAborted(header);
    EXPECT_EQ(header.Action, 12);
    EXPECT_FALSE(header.Status.Success);
    EXPECT_EQ(header.Status.ErrorCode, 4);
    EXPECT_EQ(header.Status.ErrorClass, QStringLiteral("EJebAbortException"));
    EXPECT_EQ(header.Status.ErrorMessage, QStringLiteral("earlier failure"));

    TVeyExecutionStatusRec status;
    SetAbortedStatus(status);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 4);
    EXPECT_TRUE(status.ErrorMessage.isEmpty());
}

TEST(JebLibTypes, FillEndPointArrayNumbersTheKinds) {
    struct Case {
        const char* name;
        int port;
        bool ssl;
        QString path;
    };
    const Case cases[] = {
        {"https endpoint", 443, true, QStringLiteral("/xmlrpc.php")},
        {"empty path", 80, false, QString()},
    };
    for (const Case& c : cases) {
        TVeyEndPointArray endPoints;
        endPoints[3].Path = QStringLiteral("stale");
        FillEndPointArray(c.port, c.ssl, c.path, endPoints);
        for (int i = 0; i < VeyEndPointCount; ++i) {
            EXPECT_EQ(endPoints[i].Kind, i + 1) << c.name;
            EXPECT_EQ(endPoints[i].Path, c.path) << c.name;
            EXPECT_EQ(endPoints[i].Port, c.port) << c.name;
            EXPECT_EQ(endPoints[i].SSL, c.ssl) << c.name;
        }
    }
}

TEST(JebLibTypes, LanguageVariantIsInternational) {
    EXPECT_EQ(GetLanguageVariant(), 0);
    EXPECT_EQ(LanguageVariant, 0);
    EXPECT_FALSE(IsChineseVariant());
    EXPECT_FALSE(UseAlternatePageSkeleton());
}

TEST(JebWinErrors, TableIsSortedOnceInRangeWithoutLineBreaks) {
    const auto table = WindowErrorTable();
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.front().Code, 0u);
    EXPECT_EQ(table.back().Code, 11031u);
    for (size_t i = 0; i < table.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(table[i - 1].Code, table[i].Code) << table[i].Code;
        }
        const QString text = QString::fromLatin1(table[i].Text);
        EXPECT_FALSE(text.isEmpty()) << table[i].Code;
        EXPECT_FALSE(text.endsWith(u'\n') || text.endsWith(u'\r')) << table[i].Code;
    }
}

TEST(JebWinErrors, LookupAndSystemErrorText) {
    EXPECT_EQ(FindWindowErrorText(0), QStringLiteral("The operation succeeded."));
    EXPECT_EQ(FindWindowErrorText(5), QStringLiteral("Access was refused."));
    EXPECT_EQ(FindWindowErrorText(10061),
              QStringLiteral("The target computer refused the connection."));
    EXPECT_TRUE(FindWindowErrorText(12002).isEmpty());
    EXPECT_TRUE(FindWindowErrorText(35).isEmpty());

    EXPECT_EQ(TJebLibUtils::GetSystemErrorText(87), QStringLiteral("A parameter is not correct."));
    EXPECT_EQ(TJebLibUtils::GetSystemErrorText(12002), QStringLiteral("System Error: 12002"));
}

}  // namespace
