#include "JebLibUtils.h"

#include <benchmark/benchmark.h>

namespace {

// A page of n list items, about 40 characters each.
QString MakePage(int items) {
    QString page = QStringLiteral("<html><body><ul>");
    page.reserve(items * 40 + 64);
    for (int i = 0; i < items; ++i)
        page += QStringLiteral("<LI class=\"row\">item %1</LI>\n").arg(i);
    return page + QStringLiteral("</ul></body></html>");
}

// Walking the page on one variable; linear time shows as a constant time per item.
void BM_WalkPageSameVariable(benchmark::State& state) {
    const QString page = MakePage(int(state.range(0)));
    for (auto _ : state) {
        QString rest = page;
        int count = 0;
        while (!TJebLibUtils::GetBetweenAndRest(rest, QStringLiteral("<li class=\"row\">"),
                                                QStringLiteral("</li>"), rest, true)
                    .isEmpty())
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WalkPageSameVariable)->RangeMultiplier(4)->Range(1 << 10, 1 << 18);

// Walking with a separate rest variable copies the rest each time.
void BM_WalkPageTwoVariables(benchmark::State& state) {
    const QString page = MakePage(int(state.range(0)));
    for (auto _ : state) {
        QString text = page;
        QString rest;
        int count = 0;
        while (!TJebLibUtils::GetBetweenAndRest(text, QStringLiteral("<li class=\"row\">"),
                                                QStringLiteral("</li>"), rest, true)
                    .isEmpty()) {
            ++count;
            text = rest;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WalkPageTwoVariables)->RangeMultiplier(4)->Range(1 << 10, 1 << 16);

}  // namespace
