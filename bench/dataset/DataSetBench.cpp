#include "DataSet.h"
#include "DataSetModel.h"

#include <benchmark/benchmark.h>
#include <vector>

// Cursor scans and indexed appends at the sizes of a large user store. The
// floor of the indexed scan is the same scan in table order.

namespace {

constexpr int ScanRows = 100000;

// A text key that does not follow the table order.
QString KeyText(int i) {
    return QStringLiteral("Post title %1").arg(qint64(i) * 104729 % 1000003, 7, 10, QChar(u'0'));
}

void DeclareFields(TClientDataSet& ds) {
    ds.AddField(QStringLiteral("Id"), TFieldType::Integer);
    ds.AddField(QStringLiteral("Title"), TFieldType::String, 100);
    ds.AddField(QStringLiteral("Score"), TFieldType::Float);
    ds.AddField(QStringLiteral("Draft"), TFieldType::Boolean);
}

std::unique_ptr<TClientDataSet> MakeRows(int count) {
    QList<QVariantList> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        rows.append(QVariantList{i, KeyText(i), i * 0.5, i % 3 == 0});
    }
    TRowListSource source({{QStringLiteral("Id"), TFieldType::Integer},
                           {QStringLiteral("Title"), TFieldType::String, 100},
                           {QStringLiteral("Score"), TFieldType::Float},
                           {QStringLiteral("Draft"), TFieldType::Boolean}},
                          rows);
    auto ds = std::make_unique<TClientDataSet>();
    ds->Open(source);
    return ds;
}

void Scan(benchmark::State& state, const QString& index) {
    auto ds = MakeRows(ScanRows);
    ds->SetIndexFieldNames(index);
    benchmark::DoNotOptimize(ds->RecordCount());  // the sort is not part of the scan
    const QString id = QStringLiteral("Id");
    const QString title = QStringLiteral("Title");
    const QString score = QStringLiteral("Score");
    for (auto _ : state) {
        qint64 sum = 0;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            sum += ds->FieldByName(id).AsInteger();
            sum += ds->FieldByName(title).AsString().size();
            sum += qint64(ds->FieldByName(score).AsFloat());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["per_row"] = benchmark::Counter(
        ScanRows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ScanTableOrder(benchmark::State& state) {
    Scan(state, QString());
}
BENCHMARK(BM_ScanTableOrder)->Unit(benchmark::kMillisecond);

void BM_ScanTextIndex(benchmark::State& state) {
    Scan(state, QStringLiteral("Title"));
}
BENCHMARK(BM_ScanTextIndex)->Unit(benchmark::kMillisecond);

// Appending rows one by one into a view sorted on a text field; the floor
// is the same appends in table order. Each row gets a text of its own, as
// a store's rows bring them, copied from texts formatted beforehand: number
// formatting is not the data set's work and would hide it.
void Append(benchmark::State& state, const QString& index) {
    const int count = int(state.range(0));
    const QString id = QStringLiteral("Id");
    const QString title = QStringLiteral("Title");
    const QString score = QStringLiteral("Score");
    std::vector<QString> keys;
    keys.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        keys.push_back(KeyText(i));
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto ds = std::make_unique<TClientDataSet>();
        DeclareFields(*ds);
        ds->CreateDataSet();
        ds->SetIndexFieldNames(index);
        benchmark::DoNotOptimize(ds->RecordCount());  // the view is open, as when shown
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) {
            ds->Append();
            const QString& key = keys[size_t(i)];
            ds->FieldByName(id).SetAsInteger(i);
            ds->FieldByName(title).SetAsString(QString(key.constData(), key.size()));
            ds->FieldByName(score).SetAsFloat(i * 0.5);
            ds->Post();
        }
        benchmark::DoNotOptimize(ds->RecordCount());
        state.PauseTiming();
        ds.reset();
        state.ResumeTiming();
    }
    state.counters["per_row"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AppendTableOrder(benchmark::State& state) {
    Append(state, QString());
}
BENCHMARK(BM_AppendTableOrder)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_AppendIndexed(benchmark::State& state) {
    Append(state, QStringLiteral("Title"));
}
BENCHMARK(BM_AppendIndexed)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Deleting every row from the front of a view sorted on a text field.
void BM_DeleteAllIndexed(benchmark::State& state) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto ds = MakeRows(count);
        ds->SetIndexFieldNames(QStringLiteral("Title"));
        ds->First();
        state.ResumeTiming();
        while (!ds->Eof()) {
            ds->Delete();
        }
        state.PauseTiming();
        ds.reset();
        state.ResumeTiming();
    }
    state.counters["per_row"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DeleteAllIndexed)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A grid over a filtered clone while its source takes rows one by one under
// disabled controls, as the job list loads its stored jobs: the clone's
// model hears every row. Per row, 10,000 rows should cost what 1,000 do.
void BM_GridFollowsAppends(benchmark::State& state) {
    const int count = int(state.range(0));
    const QString id = QStringLiteral("Id");
    const QString title = QStringLiteral("Title");
    const QString draft = QStringLiteral("Draft");
    for (auto _ : state) {
        state.PauseTiming();
        auto ds = std::make_unique<TClientDataSet>();
        DeclareFields(*ds);
        ds->CreateDataSet();
        TClientDataSet view;
        view.CloneCursor(*ds, true);
        view.SetFilter(QStringLiteral("Draft = False"));
        view.SetFiltered(true);
        auto model = std::make_unique<TDataSetModel>(view);
        state.ResumeTiming();
        ds->DisableControls();
        for (int i = 0; i < count; ++i) {
            ds->Append();
            ds->FieldByName(id).SetAsInteger(i);
            ds->FieldByName(title).SetAsString(KeyText(i));
            ds->FieldByName(draft).SetAsBoolean(i % 10 == 0);
            ds->Post();
        }
        ds->EnableControls();
        benchmark::DoNotOptimize(model->rowCount());
        state.PauseTiming();
        model.reset();
        ds.reset();
        state.ResumeTiming();
    }
    state.counters["per_row"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GridFollowsAppends)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
