#include "Holvane.h"
#include "KibLibraryGetters.h"
#include "VeyBlogSystemInfo.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <thread>
#include <vector>

namespace {

// The real service with a zone answer of the test's choosing.
class TZoneHolvane : public THolvane {
public:
    bool zoneKnown = true;
    int32_t bias = 0;
    bool GetTimeZone(TJebTimeZoneRec& zone) override {
        zone.Bias = bias;
        return zoneKnown;
    }
};

TEST(SystemInfo, TimeZoneOffsetIsTheBiasAsAFractionOfADay) {
    struct Case {
        const char* name;
        bool known;
        int32_t bias;
        double days;
    };
    const Case cases[] = {
        {"UTC", true, 0, 0.0},
        {"5 h 30 min west", true, -330, -5.5 / 24},
        {"5 h 45 min east", true, 345, 5.75 / 24},
        {"8 h east", true, 480, 8.0 / 24},
        {"the zone cannot be read", false, 480, 0.0},
    };
    for (const Case& c : cases) {
        auto service = MakeInterfaced<TZoneHolvane>();
        service->zoneKnown = c.known;
        service->bias = c.bias;
        TVeySystemInfo info{IPtr<IHolvane>(service.get())};
        EXPECT_NEAR(info.GetTimeZoneOffset(), c.days, 1e-12) << c.name;
    }
}

TEST(SystemInfo, DigestsTheSystemCodePageBytesAndGivesBareGuids) {
    auto service = MakeInterfaced<THolvane>();
    TVeySystemInfo info{IPtr<IHolvane>(service.get())};
    const QString text = QStringLiteral("Comment \u00e9t\u00e9");
    QString digest, systemPage, utf8;
    info.GetTextSHA1(text, digest);
    service->GetTextSHA1(text, false, systemPage);
    service->GetTextSHA1(text, true, utf8);
    EXPECT_EQ(digest, systemPage);
    EXPECT_NE(digest, utf8);
    QString guid;
    info.NewGuidText(guid);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-Fa-f]{32}$")).match(guid).hasMatch())
        << qPrintable(guid);
}

TEST(SystemInfo, TaskIdsFromManyThreadsThroughTheLoadedLibraryAreDistinct) {
    ASSERT_NE(LoadServiceLibrary(QStringLiteral("Holvane.dll")), 0u);
    {
        TVeySystemInfo info;
        constexpr int threads = 16;
        constexpr int perThread = 200;
        std::vector<std::vector<int32_t>> ids(threads);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                for (int i = 0; i < perThread; ++i)
                    ids[t].push_back(info.NewTaskID());
            });
        }
        for (auto& w : workers)
            w.join();
        std::vector<int32_t> all;
        for (const auto& own : ids)
            all.insert(all.end(), own.begin(), own.end());
        std::sort(all.begin(), all.end());
        EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
        EXPECT_EQ(all.size(), size_t(threads * perThread));
    }
    FreeServiceLibraries();
}

}  // namespace
