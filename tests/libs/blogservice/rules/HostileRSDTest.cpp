// An RSD document with 30,000 APIs: the de-duplication by endpoint takes
// one pass and keeps the first of each.
#include "VeyVirtualBlogServer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace {

TEST(HostileRSD, ThirtyThousandApisAreDeduplicatedByEndpoint) {
    constexpr int kApis = 30000;
    QByteArray document = "<rsd><service><engineName>E</engineName><apis>";
    for (int i = 0; i < kApis; ++i) {
        // Every third repeats an earlier endpoint under another name.
        const int endpoint = i % 3 == 2 ? i - 1 : i;
        // The path holds the full endpoint number but the host only its remainder by 1000, so x1
        // and x1001 share host h1 and stay distinct. Entry 5 repeats the endpoint of entry 4 and
        // is also the preferred one.
        document += "<api name=\"n" + QByteArray::number(i) + "\" apiLink=\"http://h" +
                    QByteArray::number(endpoint % 1000) + ".test/x" + QByteArray::number(endpoint) +
                    "/xmlrpc.php\"" + (i == 5 ? " preferred=\"true\"" : "") + "/>";
    }
    // These two share host and path with n1 and differ in scheme or port. The entry after them has
    // an empty link and is dropped.
    document += "<api name=\"ssl\" apiLink=\"https://h1.test/x1/xmlrpc.php\"/>";
    document += "<api name=\"port\" apiLink=\"http://h1.test:81/x1/xmlrpc.php\"/>";
    document += "<api name=\"nohost\" apiLink=\"\"/></apis></service></rsd>";
    QElapsedTimer timer;
    timer.start();
    TVeyGetRSDResultRec result;
    ASSERT_TRUE(TVeyVirtualBlogServer::ParseRSD(document, result));
    // The time is printed and not asserted.
    std::printf("  %d APIs (%lld KB): %lld ms\n", kApis,
                static_cast<long long>(document.size() / 1024),
                static_cast<long long>(timer.elapsed()));
    // 30000 less 10000 repeats, plus "ssl" and "port", gives 20002.
    ASSERT_EQ(result.Apis.size(), kApis - kApis / 3 + 2);
    // The preferred n5 moves to the front and so wins over n4, although n4 comes earlier in the
    // document.
    EXPECT_EQ(result.Apis[0].ApiName, QStringLiteral("n5")) << "the preferred one first";
    EXPECT_EQ(result.Apis[1].ApiName, QStringLiteral("n0"));
    EXPECT_EQ(result.Apis[2].ApiName, QStringLiteral("n1")) << "n2 repeats n1's endpoint";
    EXPECT_EQ(result.Apis[3].ApiName, QStringLiteral("n3"));
    EXPECT_EQ(result.Apis[result.Apis.size() - 2].ApiName, QStringLiteral("ssl"))
        << "another scheme is another endpoint";
    EXPECT_EQ(result.Apis.last().ApiName, QStringLiteral("port"));
}

}  // namespace
