// A page of 20 messages from an archive of 10,000 with pictures, through
// the notes data module, against the same select run bare through our
// Firebird layer (the engine's own cost of the page).
#include "DataSet.h"
#include "FbDatabase.h"
#include "KibDataImages.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataMicroBlogList.h"
#include "KibDataNotes.h"
#include "KibDataTavrickDB.h"
#include "LannixNoteIntf.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kStatuses = 10000;
constexpr int kUsers = 200;

QByteArray Picture(int n) {
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(n % 360, 200, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Account 60 with 10,000 statuses of 200 users who each have a picture.
struct TArchiveStore {
    QTemporaryDir dir;
    QString path;
    IPtr<ILannix> root;

    TArchiveStore() {
        TLannixTestStore::LoadSystemService();
        path = TLannixTestStore::CopyTo(dir.path(), QStringLiteral("Bench.JOV"));
        TFbConnection c;
        c.Open(path);
        c.Transaction().Start();
        c.ExecuteImmediate(QStringLiteral(
            "insert into JEB_VKD_MICRO_BLOG_ACCOUNT (CVKDMBA_ID, CVKDMBA_NAME, CVKDMBA_USER_NAME, "
            "CVKDMBA_HOST_ID) values (60, 'Archive', 'me', 3)"));
        {
            TFbQuery q(c);
            q.SetSQL(QStringLiteral(
                "insert into JEB_VKD_MICRO_BLOG_FRIEND (CVKDMBF_ID, CVKDMBF_USER_ID, "
                "CVKDMBF_USER_NAME, CVKDMBF_DISPLAY_NAME, CVKDMBF_PICTURE, CVKDMBF_HOST_ID) values "
                "(:ID, :USER_ID, :NAME, :NAME, :PICTURE, 3)"));
            for (int u = 1; u <= kUsers; ++u) {
                q.SetParam(QStringLiteral("ID"), u);
                q.SetParam(QStringLiteral("USER_ID"), QStringLiteral("u%1").arg(u));
                q.SetParam(QStringLiteral("NAME"), QStringLiteral("User %1").arg(u));
                q.SetParam(QStringLiteral("PICTURE"), Picture(u));
                q.Execute();
            }
        }
        TFbQuery note(c);
        note.SetSQL(
            QStringLiteral("insert into JEB_VKD_NOTE (CVKDN_ID, CVKDN_CONTENT, "
                           "CVKDN_PRIORITY, CVKDN_OWN_NOTE) values (:ID, :TEXT, 0, 'N')"));
        TFbQuery post(c);
        post.SetSQL(QStringLiteral(
            "insert into JEB_VKD_MICRO_BLOG_POST (CVKDMBP_ID, CVKDMBP_POST_ID, CVKDMBP_CVKDN_ID, "
            "CVKDMBP_CVKDMBA_ID, CVKDMBP_POST_TIME, CVKDMBP_POST_TYPE, CVKDMBP_SENDER_ID, "
            "CVKDMBP_RECEIVER_ID, CVKDMBP_FAVOURITE) values (:ID, :POST_ID, :ID, 60, :TIME, 6, "
            ":SENDER, 0, 'N')"));
        const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));
        for (int i = 1; i <= kStatuses; ++i) {
            note.SetParam(QStringLiteral("ID"), i);
            note.SetParam(QStringLiteral("TEXT"),
                          QStringLiteral("Status %1 about the harbour at dawn, the boats and "
                                         "the gulls over the water.")
                              .arg(i));
            note.Execute();
            post.SetParam(QStringLiteral("ID"), i);
            post.SetParam(QStringLiteral("POST_ID"), QStringLiteral("s%1").arg(i));
            post.SetParam(QStringLiteral("TIME"), start.addSecs(60 * i));
            post.SetParam(QStringLiteral("SENDER"), 1 + i % kUsers);
            post.Execute();
        }
        c.Transaction().Commit();
        c.Close();
        root = MakeInterfaced<TLannix>();
        TJovDBAuthenticateToken token;
        (void)root->Login(path, QString::fromLatin1(TLannixTestStore::kPassword),
                          kLannixLoginKindOrdinary, token);
        LannixRoot() = root;
        SetdmImages(std::make_unique<TdmImages>());
        SetdmMicroBlogList(std::make_unique<TdmMicroBlogList>());
        SetdmMicroBlogAccount(std::make_unique<TdmMicroBlogAccount>());
        (void)dmMicroBlogAccount()->Reload();
        SetdmNotes(std::make_unique<TdmNotes>());
    }
};

TArchiveStore& Store() {
    static TArchiveStore store;
    return store;
}

// The module's page after `offset` rows it already holds; the rows the
// iteration added are taken away again outside the timing.
void BM_NotesLoadMessagesPage(benchmark::State& state) {
    (void)Store();
    const int offset = static_cast<int>(state.range(0));
    TdmNotes& notes = *dmNotes();
    int rows = 0, total = 0;
    if (offset > 0)
        notes.LoadMessages(true, 60, 5, true, rows, total, 0, offset);
    else
        notes.EmptyMessageDataSets(true);
    TClientDataSet& list = notes.GetPostDataSet(true, 5);
    for (auto _ : state) {
        notes.LoadMessages(true, 60, 5, offset == 0, rows, total, 0, 20);
        state.PauseTiming();
        if (rows != offset + 20)
            state.SkipWithError("wrong row count");
        while (list.RecordCount() > offset) {
            list.Last();
            list.Delete();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NotesLoadMessagesPage)->Arg(0)->Arg(9980)->Unit(benchmark::kMillisecond);

// The store's loader alone: what the module adds is the rest.
void BM_StoreLoadMessagesPage(benchmark::State& state) {
    TArchiveStore& store = Store();
    IPtr<ILannixNote> notes;
    store.root->GetNote(notes.put());
    for (auto _ : state) {
        TJovNoteInfoArray page;
        TJovExecResultRec result;
        notes->LoadMessages(true, 60, 0, static_cast<int>(state.range(0)), 20, 0, page, 5, result);
        if (page.size() != 20)
            state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_StoreLoadMessagesPage)->Arg(0)->Arg(9980)->Unit(benchmark::kMillisecond);

// The page's select as the store's loader runs it, every field read.
const QString kPageSelect = QStringLiteral(
    "select p.CVKDMBP_ID, p.CVKDMBP_POST_ID, p.CVKDMBP_CVKDN_ID, p.CVKDMBP_CVKDMBA_ID, "
    "p.CVKDMBP_POST_TIME, p.CVKDMBP_POST_TYPE, p.CVKDMBP_REPLY_USER, p.CVKDMBP_REPLY_POST, "
    "p.CVKDMBP_FAVOURITE, p.CVKDMBP_POST_STATUS, p.CVKDMBP_HTML, "
    "n.CVKDN_CONTENT, n.CVKDN_PRIORITY, n.CVKDN_OWN_NOTE, n.CVKDN_DATE_TIME_MODIFIED, "
    "s.CVKDMBF_ID, s.CVKDMBF_USER_ID, s.CVKDMBF_USER_NAME, s.CVKDMBF_DISPLAY_NAME, "
    "s.CVKDMBF_PICTURE, s.CVKDMBF_PICTURE_URL, "
    "r.CVKDMBF_ID, r.CVKDMBF_USER_ID, r.CVKDMBF_USER_NAME, r.CVKDMBF_DISPLAY_NAME, "
    "r.CVKDMBF_PICTURE, r.CVKDMBF_PICTURE_URL, "
    "src.CVKDMBS_NAME, src.CVKDMBS_URL, a.CVKDMBA_HOST_ID, "
    "rt.CVKDMBPRT_POST_ID, rt.CVKDMBPRT_TEXT, rt.CVKDMBPRT_HTML, rt.CVKDMBPRT_POST_TIME, "
    "rts.CVKDMBF_ID, rts.CVKDMBF_USER_ID, rts.CVKDMBF_USER_NAME, rts.CVKDMBF_DISPLAY_NAME, "
    "rts.CVKDMBF_PICTURE, rts.CVKDMBF_PICTURE_URL, rtsrc.CVKDMBS_NAME, rtsrc.CVKDMBS_URL "
    "from JEB_VKD_MICRO_BLOG_POST p "
    "join JEB_VKD_NOTE n on n.CVKDN_ID = p.CVKDMBP_CVKDN_ID "
    "join JEB_VKD_MICRO_BLOG_ACCOUNT a on a.CVKDMBA_ID = p.CVKDMBP_CVKDMBA_ID "
    "left join JEB_VKD_MICRO_BLOG_FRIEND s on s.CVKDMBF_ID = p.CVKDMBP_SENDER_ID "
    "left join JEB_VKD_MICRO_BLOG_FRIEND r on r.CVKDMBF_ID = p.CVKDMBP_RECEIVER_ID "
    "left join JEB_VKD_MICRO_BLOG_SOURCE src on src.CVKDMBS_ID = p.CVKDMBP_CVKDMBS_ID "
    "left join JEB_VKD_MICRO_BLOG_POST_RT rt on rt.CVKDMBPRT_CVKDMBP_ID = p.CVKDMBP_ID "
    "left join JEB_VKD_MICRO_BLOG_FRIEND rts on rts.CVKDMBF_ID = rt.CVKDMBPRT_SENDER_ID "
    "left join JEB_VKD_MICRO_BLOG_SOURCE rtsrc on rtsrc.CVKDMBS_ID = rt.CVKDMBPRT_CVKDMBS_ID "
    "where p.CVKDMBP_CVKDMBA_ID = :ACCOUNT order by p.CVKDMBP_POST_TIME desc, p.CVKDMBP_ID "
    "desc offset :OFFSET rows fetch next :COUNT rows only");

void BM_BarePageSelect(benchmark::State& state) {
    TArchiveStore& store = Store();
    TFbConnection c;
    c.Open(store.path);
    c.Transaction().Start();
    int rows = 0;
    for (auto _ : state) {
        TFbQuery q(c);
        q.SetSQL(kPageSelect);
        q.SetParam(QStringLiteral("ACCOUNT"), 60);
        q.SetParam(QStringLiteral("OFFSET"), static_cast<int>(state.range(0)));
        q.SetParam(QStringLiteral("COUNT"), 20);
        q.Open();
        for (rows = 0; !q.Eof(); q.Next()) {
            for (int f = 0; f < q.FieldCount(); ++f)
                benchmark::DoNotOptimize(q.Field(f));
            ++rows;
        }
    }
    c.Close();
    if (rows != 20)
        state.SkipWithError("wrong count");
}
BENCHMARK(BM_BarePageSelect)->Arg(0)->Arg(9980)->Unit(benchmark::kMillisecond);

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The module's page and the bare select taken in turns, so that both see the
// same machine: the time is the module's, the counters the medians of each
// and their ratio.
void BM_NotesPageAgainstBareSelect(benchmark::State& state) {
    TArchiveStore& store = Store();
    const int offset = static_cast<int>(state.range(0));
    TdmNotes& notes = *dmNotes();
    int rows = 0, total = 0;
    if (offset > 0)
        notes.LoadMessages(true, 60, 5, true, rows, total, 0, offset);
    else
        notes.EmptyMessageDataSets(true);
    TClientDataSet& list = notes.GetPostDataSet(true, 5);
    TFbConnection c;
    c.Open(store.path);
    c.Transaction().Start();
    using TClock = std::chrono::steady_clock;
    const auto ms = [](TClock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    std::vector<double> bare, module, loaderTimes;
    IPtr<ILannixNote> loader;
    store.root->GetNote(loader.put());
    for (auto _ : state) {
        const TClock::time_point start = TClock::now();
        int read = 0;
        {
            TFbQuery q(c);
            q.SetSQL(kPageSelect);
            q.SetParam(QStringLiteral("ACCOUNT"), 60);
            q.SetParam(QStringLiteral("OFFSET"), offset);
            q.SetParam(QStringLiteral("COUNT"), 20);
            for (q.Open(); !q.Eof(); q.Next(), ++read)
                for (int f = 0; f < q.FieldCount(); ++f)
                    benchmark::DoNotOptimize(q.Field(f));
        }
        const TClock::time_point loaderStart = TClock::now();
        {
            TJovNoteInfoArray page;
            TJovExecResultRec result;
            loader->LoadMessages(true, 60, 0, offset, 20, 0, page, 5, result);
        }
        const TClock::time_point between = TClock::now();
        loaderTimes.push_back(ms(between - loaderStart));
        notes.LoadMessages(true, 60, 5, offset == 0, rows, total, 0, 20);
        const TClock::time_point end = TClock::now();
        bare.push_back(ms(loaderStart - start));
        module.push_back(ms(end - between));
        state.SetIterationTime(std::chrono::duration<double>(end - between).count());
        if (read != 20 || rows != offset + 20)
            state.SkipWithError("wrong row count");
        while (list.RecordCount() > offset) {
            list.Last();
            list.Delete();
        }
    }
    c.Close();
    const double bareMedian = Median(bare);
    state.counters["bare_ms"] = bareMedian;
    state.counters["module_ms"] = Median(module);
    state.counters["loader_ms"] = Median(loaderTimes);
    state.counters["ratio"] = bareMedian > 0 ? Median(module) / bareMedian : 0.0;
}
BENCHMARK(BM_NotesPageAgainstBareSelect)
    ->Arg(0)
    ->Arg(9980)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetdmNotes(nullptr);
    SetdmMicroBlogAccount(nullptr);
    SetdmMicroBlogList(nullptr);
    SetdmImages(nullptr);
    LannixRoot() = nullptr;
    return 0;
}
