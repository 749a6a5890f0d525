// The blog-category tree rebuilt after a publish: 20,000 categories of 200
// blogs (and 20 blogs without any) under 20 accounts, with three own-copy
// views open and with none. The floor is the store's own read of the same
// category rows through a plain select, printed beside the three views.
#include "BenchFloor.h"
#include "DataSet.h"
#include "FbDatabase.h"
#include "KibDataBlogListCategory.h"
#include "KibDataTavrickDB.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

constexpr int kAccounts = 20;
constexpr int kBlogsPerAccount = 11;  // the last of each has no category
constexpr int kCategoriesPerBlog = 100;
// 20 accounts * 10 filled blogs * 100 categories = 20,000. The rebuild and the floor both check
// their row counts against this.
constexpr int kCategories = kAccounts * (kBlogsPerAccount - 1) * kCategoriesPerBlog;

// Copies the test store, fills it over a connection of its own, commits and closes that, and only
// then signs in through root. Because dir is declared first it is destroyed last, so the folder is
// removed after root has been released.
struct TCategoryStore {
    QTemporaryDir dir;
    QString path;
    IPtr<ILannix> root;

    TCategoryStore() {
        TLannixTestStore::LoadSystemService();
        path = TLannixTestStore::CopyTo(dir.path(), QStringLiteral("Bench.JOV"));
        TFbConnection c;
        c.Open(path);
        c.Transaction().Start();
        Fill(c);
        c.Transaction().Commit();
        c.Close();
        root = MakeInterfaced<TLannix>();
        TJovDBAuthenticateToken token;
        (void)root->Login(path, QString::fromLatin1(TLannixTestStore::kPassword),
                          kLannixLoginKindOrdinary, token);
    }

    // The three statements are set up once and only their parameters change from row to row.
    // Accounts go in before their blogs and blogs before their categories, so a row's parent is
    // already there.
    static void Fill(TFbConnection& c) {
        TFbQuery account(c);
        account.SetSQL(
            QStringLiteral("insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, "
                           "CVKDBA_CVKDBH_ID) values (:ID, :NAME, 1)"));
        TFbQuery blog(c);
        blog.SetSQL(
            QStringLiteral("insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, "
                           "CVKDBL_CVKDBA_ID) values (:ID, :NAME, :ACCOUNT)"));
        TFbQuery category(c);
        category.SetSQL(QStringLiteral(
            "insert into JEB_VKD_BLOG_CATEGORY (CVKDBC_ID, CVKDBC_CVKDBL_ID, CVKDBC_CATEGORY_ID, "
            "CVKDBC_CATEGORY_NAME) values (:ID, :BLOG, :SERVER, :NAME)"));
        int32_t categoryId = 0;
        for (int a = 1; a <= kAccounts; ++a) {
            account.SetParam(QStringLiteral("ID"), a);
            account.SetParam(QStringLiteral("NAME"), QStringLiteral("Account %1").arg(a));
            account.Execute();
            for (int b = 0; b < kBlogsPerAccount; ++b) {
                // Account 1 gets blogs 100 to 110 and account 20 gets 2000 to 2010. The ids stay
                // unique as long as an account has at most 100 blogs; a blog with b = 100 under
                // account 1 would take id 200, the first of account 2.
                const int32_t blogId = a * 100 + b;
                blog.SetParam(QStringLiteral("ID"), blogId);
                blog.SetParam(QStringLiteral("NAME"), QStringLiteral("Blog %1").arg(blogId));
                blog.SetParam(QStringLiteral("ACCOUNT"), a);
                blog.Execute();
                // The blog row has already been written at this point, so the last blog of the
                // account exists but stays empty.
                if (b == kBlogsPerAccount - 1)
                    continue;
                for (int k = 0; k < kCategoriesPerBlog; ++k) {
                    // Category ids run from -1 down to -20,000 across all blogs, so they cannot
                    // coincide with the positive blog ids.
                    category.SetParam(QStringLiteral("ID"), --categoryId);
                    category.SetParam(QStringLiteral("BLOG"), blogId);
                    // The server's id is text and counts from 1, while the name counts from 0: the
                    // first category of blog 100 has "1" and "Category 0 of blog 100". These ids
                    // repeat from blog to blog.
                    category.SetParam(QStringLiteral("SERVER"), QString::number(k + 1));
                    category.SetParam(QStringLiteral("NAME"),
                                      QStringLiteral("Category %1 of blog %2").arg(k).arg(blogId));
                    category.Execute();
                }
            }
        }
    }
};

// Built once on first use. The library may call a benchmark function several times to settle its
// iteration count, and the static keeps the fill from being repeated. Callers fetch it before
// their timed loop.
TCategoryStore& Store() {
    static TCategoryStore store;
    return store;
}

// Puts the bench store's root in the global place for the length of the run. The inner block makes
// sure that the module is destroyed before the earlier root is put back.
void Rebuild(benchmark::State& state, int views) {
    TCategoryStore& store = Store();
    IPtr<ILannix> saved = LannixRoot();
    LannixRoot() = store.root;
    {
        TdmBlogListCategory module;
        // A constant answer stands in for the icon lookup, so its cost is not part of the rebuild.
        module.Neighbours().BlogIconIndex = [](int32_t) { return 1; };
        // This first load is not timed. The views are therefore created over filled data, and the
        // loop measures reloads only.
        module.ReloadCategories();
        std::vector<TVeyBlogListCategoryDataController*> controllers;
        for (int v = 0; v < views; ++v) {
            controllers.push_back(module.CreateController(false));
            // A view that shows its blog's categories, as the editor's does.
            controllers.back()->OnDataChanged = [](bool) {};
            // Its tree reads it when shown, so the timed reloads start from a read view.
            benchmark::DoNotOptimize(controllers.back()->DataSet().RecordCount());
        }
        for (auto _ : state)
            module.ReloadCategories();
        // Only rows of the category type are counted, each comparison adding 1 or 0, since the
        // tree can hold other rows too. The check follows the timed loop, and the rows counter
        // reports the full number whatever the type.
        int categories = 0;
        TClientDataSet& data = module.cdsBlogListCategory();
        for (int row = 0; row < data.RecordCount(); ++row)
            categories +=
                data.ValueAt(row, data.FieldIndex(QStringLiteral("CategoryType"))).toInt() ==
                BlogCategoryType::Category;
        if (categories != kCategories)
            state.SkipWithError("wrong count");
        state.counters["rows"] = data.RecordCount();
    }
    LannixRoot() = saved;
}

void BM_ReloadCategoriesWithThreeOwnCopies(benchmark::State& state) {
    Rebuild(state, 3);
}
BENCHMARK(BM_ReloadCategoriesWithThreeOwnCopies)->Unit(benchmark::kMillisecond);

// Same reload with no controller attached; the difference from the run with three is what the
// views cost.
void BM_ReloadCategoriesWithoutViews(benchmark::State& state) {
    Rebuild(state, 0);
}
BENCHMARK(BM_ReloadCategoriesWithoutViews)->Unit(benchmark::kMillisecond);

void BM_ReloadCategoriesWithThreeOwnCopiesFloor(benchmark::State& state) {
    state.SetLabel("plain select of the same rows");
    TCategoryStore& store = Store();
    TFbConnection c;
    c.Open(store.path);
    c.Transaction().Start();
    int rows = 0;
    for (auto _ : state) {
        // The query is made anew in each pass, so preparing it is part of the floor, and it is
        // gone before the connection closes.
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "select cast(CVKDBC_ID as Integer), cast(coalesce(CVKDBC_PID, CVKDBC_CVKDBL_ID) as "
            "Integer), cast(CVKDBC_CVKDBL_ID as Integer), CVKDBC_CATEGORY_NAME, "
            "CVKDBC_CATEGORY_ID from JEB_VKD_BLOG_CATEGORY order by CVKDBC_ID desc"));
        q.Open();
        // The count restarts with each pass, so after the loop it holds the rows of the last pass
        // and not a sum. Fetching every field keeps the reading of the values in the measured
        // time.
        for (rows = 0; !q.Eof(); q.Next()) {
            for (int f = 0; f < q.FieldCount(); ++f)
                benchmark::DoNotOptimize(q.Field(f));
            ++rows;
        }
    }
    c.Close();
    if (rows != kCategories)
        state.SkipWithError("wrong count");
}
BENCHMARK(BM_ReloadCategoriesWithThreeOwnCopiesFloor)->Unit(benchmark::kMillisecond);

}  // namespace

// The application object comes first, because the store and its Qt classes are created when the
// first benchmark runs.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return RunBenchmarksWithFloors(argc, argv);
}
