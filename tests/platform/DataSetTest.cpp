/*
 * Exercises an in-memory data set and its Qt item model with Google Test, mostly on a six-row
 * table built anew by a helper, so most expected results are lists of ids. Cursors cloned from one
 * set share its rows and change log, while filter, sort order and position belong to the cursor. A
 * change starts with Append, Insert or Edit, goes through field setters and ends in Post; other
 * cursors' views then take it in, and observers and models hear of it unless controls are
 * disabled. Sorted views are checked by comparing rows placed one at a time with a fresh sort.
 * Several tests read the record count early just to have the view built before the changes begin.
 */
#include "DataSet.h"
#include "DataSetModel.h"

#include <gtest/gtest.h>
#include <climits>
#include <functional>
#include <limits>
#include <utility>

namespace {

// Id, Pid, Name, Type, Selected, Draft, Score, Note (null in some rows).
std::unique_ptr<TClientDataSet> MakeNodes() {
    auto ds = std::make_unique<TClientDataSet>(QStringLiteral("cdsNodes"));
    ds->AddField(QStringLiteral("Id"), TFieldType::Integer);
    ds->AddField(QStringLiteral("Pid"), TFieldType::Integer);
    ds->AddField(QStringLiteral("Name"), TFieldType::String, 100);
    ds->AddField(QStringLiteral("BlogListType"), TFieldType::Integer);
    ds->AddField(QStringLiteral("Selected"), TFieldType::Boolean);
    ds->AddField(QStringLiteral("Draft"), TFieldType::String, 1);
    ds->AddField(QStringLiteral("Score"), TFieldType::Float);
    ds->AddField(QStringLiteral("Note"), TFieldType::String);
    // The fields have to be declared by now: this call turns the declarations into an open, empty
    // table that Append can work on.
    ds->CreateDataSet();
    struct R {
        int id, pid;
        const char* name;
        int type;
        bool selected;
        const char* draft;
        double score;
        const char* note;  // nullptr: null
    };
    // Many expected lists below depend on these values and on their order. "Alpha blog" and "alpha
    // blog" differ in case alone, which separates case-sensitive from case-insensitive results; 15
    // and 16 share a Pid and a type, so ties occur; -3 is the one negative score. A changed row
    // means new expected lists throughout.
    const R rows[] = {
        {-1, 0, "Web Diary", 1, false, "N", 0.5, nullptr},
        {-6, -1, "Public", 6, false, "N", 1.5, "it's"},
        {14, -1, "beta account", 14, true, "Y", 2.5, "x"},
        {15, 14, "Alpha blog", 15, true, "N", -3, nullptr},
        {16, 14, "alpha blog", 15, false, "Y", 10, "O'Brien"},
        {-20000, 0, "Zed", 22, false, "N", 7.25, "100%"},
    };
    for (const R& r : rows) {
        ds->Append();
        ds->FieldByName(QStringLiteral("Id")).SetAsInteger(r.id);
        ds->FieldByName(QStringLiteral("Pid")).SetAsInteger(r.pid);
        ds->FieldByName(QStringLiteral("Name")).SetAsString(QString::fromUtf8(r.name));
        ds->FieldByName(QStringLiteral("BlogListType")).SetAsInteger(r.type);
        ds->FieldByName(QStringLiteral("Selected")).SetAsBoolean(r.selected);
        ds->FieldByName(QStringLiteral("Draft")).SetAsString(QString::fromUtf8(r.draft));
        ds->FieldByName(QStringLiteral("Score")).SetAsFloat(r.score);
        // The field is left alone for a null note, so rows -1 and 15 hold a real null. The "is
        // null" filters, the nulls-first sort and the search for a null key rely on that.
        if (r.note) {
            ds->FieldByName(QStringLiteral("Note")).SetAsString(QString::fromUtf8(r.note));
        }
        ds->Post();
    }
    // The six appends would otherwise count as pending changes. The save point test expects
    // ChangeCount() to be exactly 4 after its own four changes, so the log has to start empty.
    ds->MergeChangeLog();
    // Posting leaves the cursor on the row just appended; tests that edit or read without moving
    // first expect to begin on row -1.
    ds->First();
    return ds;
}

// Walks the visible rows in view order and returns one integer field, then puts the cursor back.
// An empty view gives an empty list. Since moving posts a pending edit, a call in the middle of an
// edit would end that edit.
std::vector<int> Column(TClientDataSet& ds, const QString& field = QStringLiteral("Id")) {
    std::vector<int> values;
    const TBookmark keep = ds.GetBookmark();
    // Keeps observers from hearing of every step of the walk; they get at most one notice when the
    // controls are enabled again.
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        values.push_back(ds.FieldByName(field).AsInteger());
    }
    // The bookmark can be invalid, for instance when the view shows no rows. GotoBookmark would
    // then throw, so the cursor stays where the walk ended.
    if (ds.BookmarkValid(keep)) {
        ds.GotoBookmark(keep);
    }
    ds.EnableControls();
    return values;
}

// Lets a list of ids stand inside the gtest macros: the preprocessor splits a bare {14, 15} at the
// comma, but not commas within the parentheses of a call.
std::vector<int> Ids(std::initializer_list<int> ids) {
    return ids;
}

TEST(DataSetFilter, SelectsTheRowsOfEachForm) {
    struct Case {
        const char* filter;
        std::vector<int> ids;
        bool caseInsensitive = false;
    };
    // Expected ids are in table order, as no index is set. "not" binds tighter than "and": "not
    // Selected and Draft = 'Y'" gives 16, whereas negating the whole condition would give the five
    // rows other than 14. "Note <> 'x'" drops -1 and 15 because their notes are null. In "%t_ a%"
    // the underscore takes one character, so "beta account" matches by its "ta a". The limits of
    // 3000000000 exceed a 32-bit integer and still must compare correctly, and "Id = 'abc'"
    // matches nothing instead of raising.
    const Case cases[] = {
        {"Id = 14", Ids({14})},
        {"id <> 14", Ids({-1, -6, 15, 16, -20000})},
        {"Id < -10000", Ids({-20000})},
        {"(((Id < -10000) or (Id > 0)) and ((Note is Null) or (Selected = True)))", Ids({14, 15})},
        {"Pid >= 14", Ids({15, 16})},
        {"Pid <= -1", Ids({-6, 14})},
        {"Score > 2", Ids({14, 16, -20000})},
        {"Score < 1.5e0", Ids({-1, 15})},
        {"BlogListType in (9, 14, 6, 7, 8)", Ids({-6, 14})},
        {"(Pid = 14) and (BlogListType in(15, 10, 11, 12, 13))", Ids({15, 16})},
        {"BlogListType not in (1, 6, 15)", Ids({14, -20000})},
        {"Id in (-1, -6, -8) or PID in (-1, -6, -8)", Ids({-1, -6, 14})},
        {"Note is not null", Ids({-6, 14, 16, -20000})},
        {"Selected = True", Ids({14, 15})},
        {"selected = false", Ids({-1, -6, 16, -20000})},
        {"Selected", Ids({14, 15})},
        {"not Selected and Draft = 'Y'", Ids({16})},
        {"Draft = 'Y'", Ids({14, 16})},
        {"Draft = 'y'", Ids({})},
        {"Draft = 'y'", Ids({14, 16}), true},
        {"Note = 'it''s'", Ids({-6})},
        {"Note = \"O'Brien\"", Ids({16})},
        {"Name like 'alpha%'", Ids({16})},
        {"Name like 'alpha%'", Ids({15, 16}), true},
        {"Name like '%t_ a%'", Ids({14})},
        {"Name not like '%blog'", Ids({-1, -6, 14, -20000})},
        {"Note like '100%'", Ids({-20000})},
        {"Name = 'Alpha blog' and not (Id = 16)", Ids({15})},
        {"[Name] = 'Zed'", Ids({-20000})},
        {"Note <> 'x'", Ids({-6, 16, -20000})},  // null compares false
        {"Id = '14'", Ids({14})},
        {"Id = 14.0", Ids({14})},
        {"Id < 3000000000 and Id > -3000000000", Ids({-1, -6, 14, 15, 16, -20000})},
        {"Score = 2.5 or Score = -3", Ids({14, 15})},
        {"Score > -3 and Score < 7", Ids({-1, -6, 14})},
        {"Pid = 14 or Pid = -1 or Pid = 99", Ids({-6, 14, 15, 16})},
        {"Note = 'x' or Note = 'it''s' or Note = 'X'", Ids({-6, 14})},
        {"Note = 'x' or Note = 'it''s' or Note = 'X'", Ids({-6, 14}), true},
        {"Pid = 14 or Id = -1 or Pid = 14", Ids({-1, 15, 16})},
        {"not (BlogListType = 15 or BlogListType = 22)", Ids({-1, -6, 14})},
        {"Id = 'abc'", Ids({})},
        {"   ", Ids({-1, -6, 14, 15, 16, -20000})},
    };
    auto ds = MakeNodes();
    for (const Case& c : cases) {
        // The flag is set anew for each case because all of them run on one set; a value left over
        // from the case before would change the result of "Draft = 'y'", which is listed both
        // ways.
        ds->SetFilterCaseInsensitive(c.caseInsensitive);
        ds->SetFilter(QString::fromUtf8(c.filter));
        // Matters for the first case alone. From the second on, filtering is already active and
        // SetFilter itself has to bring the view up to date.
        ds->SetFiltered(true);
        EXPECT_EQ(Column(*ds), c.ids) << c.filter;
        // The count is checked apart from the walk, so a view whose size disagrees with what First
        // and Next visit is noticed.
        EXPECT_EQ(ds->RecordCount(), int(c.ids.size())) << c.filter;
    }
    // Turning the filter off must bring all six rows back, although the last filter text is still
    // set.
    ds->SetFiltered(false);
    EXPECT_EQ(ds->RecordCount(), 6);
}

TEST(DataSetFilter, MalformedTextsRaiseAndKeepTheOldFilter) {
    struct Case {
        const char* filter;
        const char* message;
    };
    // The second text is a fragment to be found in the error message, not the whole message. The
    // cases cover input that ends too soon, unbalanced brackets, unknown names, stray symbols and
    // a lone value with nothing to compare it to.
    const Case cases[] = {
        {"Id =", "unexpected end"},
        {"Id = 1 and", "unexpected end"},
        {"(Id = 1", "expected \")\""},
        {"Id = 1)", "unexpected \")\""},
        {"Name = 'open", "unterminated text"},
        {"Nope = 1", "unknown field \"Nope\""},
        {"Id in 1, 2", "expected \"(\""},
        {"Id in (1, 2", "expected \")\""},
        {"Note is 5", "expected \"null\""},
        {"Id not 5", "expected \"in\" or \"like\""},
        {"Id = 1 # 2", "unexpected \"#\""},
        {"5", "expected a comparison"},
        {"Id = - Pid", "expected a number"},
        {"[Name = 'x'", "missing \"]\""},
        {"and Id = 1", "unexpected \"and\""},
    };
    auto ds = MakeNodes();
    // A working filter is in force before the bad texts arrive, so that there is something to
    // keep: it shows rows 14 and 15.
    ds->SetFilter(QStringLiteral("Selected = True"));
    ds->SetFiltered(true);
    for (const Case& c : cases) {
        try {
            ds->SetFilter(QString::fromUtf8(c.filter));
            // Reached when SetFilter accepts a bad text. The failure is recorded without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.filter;
        } catch (const EFilterError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message)))
                << c.filter << " gave " << e.Message().toStdString();
            // The message must quote the full filter text as well, which lets a user see which of
            // several filters was wrong.
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.filter))) << c.filter;
        }
        // A rejected text changes nothing: the stored filter is still the old one, and the view
        // still shows its two rows.
        EXPECT_EQ(ds->Filter(), QStringLiteral("Selected = True"));
        EXPECT_EQ(Column(*ds), Ids({14, 15})) << c.filter;
    }
    // A bad text set while filtering is off raises when filtering starts.
    ds->SetFiltered(false);
    ds->SetFilter(QStringLiteral("Id = = 1"));
    EXPECT_THROW(ds->SetFiltered(true), EFilterError);
    // The failed start leaves filtering off, not half on, so all six rows stay visible although
    // the bad text was accepted as text.
    EXPECT_FALSE(ds->Filtered());
    EXPECT_EQ(ds->RecordCount(), 6);
}

TEST(DataSetFilter, CallbackFilterReadsTheRowItTests) {
    auto ds = MakeNodes();
    // The callback gets the data set itself and reads the row under test through FieldByName, as
    // if it were the current row. The test for 'a' is case-sensitive; "Alpha blog" passes by its
    // last letter of "Alpha".
    ds->SetOnFilterRecord([](TClientDataSet& d) {
        return d.FieldByName(QStringLiteral("Name")).AsString().contains(u'a');
    });
    ds->SetFilter(QStringLiteral("Pid = 14"));
    ds->SetFiltered(true);
    // Text filter and callback must both agree. "Web Diary" and "beta account" contain an 'a' too,
    // but their Pid is not 14.
    EXPECT_EQ(Column(*ds), Ids({15, 16}));
    // An edit that fails the callback takes the row out at once.
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), 16));
    ds->Edit();
    ds->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Other"));
    ds->Post();
    // "Other" has no 'a', so row 16 leaves the view even though its Pid of 14 still satisfies the
    // text filter.
    EXPECT_EQ(Column(*ds), Ids({15}));
}

TEST(DataSetIndex, SortsByFieldListsAndNamedIndexes) {
    auto ds = MakeNodes();
    struct Case {
        const char* name;
        std::function<void(TClientDataSet&)> apply;
        std::vector<int> ids;
    };
    // Traces: "pid;Id" groups by Pid -1, 0, 14 and orders each group by Id, giving -6, 14, then
    // -20000, -1, then 15, 16. Case-sensitive names put capitals first, so "Zed" comes before
    // "alpha blog". With "Note;Id" the two null notes lead, ordered by Id, followed by "100%",
    // "O'Brien", "it's" and "x".
    const Case cases[] = {
        {"table order", [](TClientDataSet& d) { d.SetIndexFieldNames(QString()); },
         Ids({-1, -6, 14, 15, 16, -20000})},
        {"two fields", [](TClientDataSet& d) { d.SetIndexFieldNames(QStringLiteral("pid;Id")); },
         Ids({-6, 14, -20000, -1, 15, 16})},
        {"case-sensitive text",
         [](TClientDataSet& d) { d.SetIndexFieldNames(QStringLiteral("Name")); },
         Ids({15, -6, -1, -20000, 16, 14})},
        {"nulls first", [](TClientDataSet& d) { d.SetIndexFieldNames(QStringLiteral("Note;Id")); },
         Ids({-1, 15, -20000, 16, -6, 14})},
        {"descending and case-insensitive",
         [](TClientDataSet& d) {
             // The options are descending, then case-insensitive, and the last argument limits
             // descending to the fields it names. Rows 15 and 16 share type 15, and their names
             // are equal when case is ignored, so Id decides between them, ascending: 15 comes
             // before 16.
             d.AddIndex(QStringLiteral("TypeDescName"), QStringLiteral("BlogListType;Name;Id"),
                        {true, true}, QStringLiteral("BlogListType"));
             d.SetIndexName(QStringLiteral("TypeDescName"));
         },
         Ids({-20000, 15, 16, 14, -6, -1})},
        {"all descending",
         [](TClientDataSet& d) {
             // With no list of descending fields the whole key descends: scores 10, 7.25, 2.5,
             // 1.5, 0.5, -3.
             d.AddIndex(QStringLiteral("ScoreDesc"), QStringLiteral("Score"), {true, false});
             // The index was added as "ScoreDesc"; names are matched without regard to case, and
             // IndexName() later returns the spelling used here.
             d.SetIndexName(QStringLiteral("scoredesc"));
         },
         Ids({16, -20000, 14, -6, -1, 15})},
    };
    // The cases share one set, and the index chosen by the last one stays active. The check after
    // the two failed changes depends on that, so a case added at the end would alter it.
    for (const Case& c : cases) {
        c.apply(*ds);
        EXPECT_EQ(Column(*ds), c.ids) << c.name;
    }
    EXPECT_THROW(ds->SetIndexName(QStringLiteral("Missing")), EDataSetError);
    // One unknown field spoils the whole list, even though "Id" before it exists.
    EXPECT_THROW(ds->SetIndexFieldNames(QStringLiteral("Id;Missing")), EDataSetError);
    EXPECT_EQ(ds->IndexName(), QStringLiteral("scoredesc"));  // the failed change is undone
}

TEST(DataSetIndex, EditsAndInsertsKeepTheOrder) {
    auto ds = MakeNodes();
    ds->SetIndexFieldNames(QStringLiteral("Score"));
    // The result is dropped on purpose; the call is made for its effect of building the view, so
    // that the following posts must place rows in an existing order.
    Column(*ds);  // the sorted view exists before the changes
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), 16));
    ds->Edit();
    ds->FieldByName(QStringLiteral("Score")).SetAsFloat(-100);
    ds->Post();
    // The new score of -100 is the lowest, so the row moves to the top, and the cursor goes with
    // its row instead of staying at the old position.
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Id")).AsInteger(), 16);
    ds->Append();
    ds->FieldByName(QStringLiteral("Id")).SetAsInteger(99);
    // 2.0 falls between the 1.5 of row -6 and the 2.5 of row 14, so an appended row has to land in
    // the middle of the sorted view, not at its end.
    ds->FieldByName(QStringLiteral("Score")).SetAsFloat(2.0);
    ds->Post();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Id")).AsInteger(), 99);
    EXPECT_EQ(Column(*ds), Ids({16, 15, -1, -6, 99, 14, -20000}));
    // Insert places a row before the current one in table order.
    ds->SetIndexFieldNames(QString());
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), 15));
    // 7 goes directly before 15. In the list below 99 comes last, because an append takes the end
    // of the table order whatever index was active at the time.
    ds->Insert();
    ds->FieldByName(QStringLiteral("Id")).SetAsInteger(7);
    ds->Post();
    EXPECT_EQ(Column(*ds), Ids({-1, -6, 14, 7, 15, 16, -20000, 99}));
}

TEST(DataSetIndex, ManyInsertsAtOnePlaceKeepTableOrder) {
    TClientDataSet ds;
    ds.AddField(QStringLiteral("Id"), TFieldType::Integer);
    ds.CreateDataSet();
    // After this loop the cursor stands on 1000, the row just posted, so the first insert below
    // goes between 1 and 1000.
    for (int id : {1, 1000}) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Id")).SetAsInteger(id);
        ds.Post();
    }
    // Each insert goes before the row just inserted, far more often than
    // the gaps between two rows allow.
    std::vector<int> expected{1};
    // Sixty inserts, from 100 down to 41. The cursor is left on the new row after a post, so 99
    // goes before 100, 98 before 99 and so on, and the table reads 1, 41 to 100, 1000 from top to
    // bottom.
    for (int id = 100; id > 40; --id) {
        ds.Insert();
        ds.FieldByName(QStringLiteral("Id")).SetAsInteger(id);
        ds.Post();
    }
    for (int id = 41; id <= 100; ++id) {
        expected.push_back(id);
    }
    expected.push_back(1000);
    EXPECT_EQ(Column(ds), expected);
}

// Texts appended one by one into an open sorted view land where a fresh
// sort of the whole table puts them: long shared beginnings, case, letters
// beyond ASCII (the Kelvin sign folds to 'k'), NULs and texts that are the
// start of others.
TEST(DataSetIndex, TextsAppendedIntoASortedViewSortAsAWholeSortDoes) {
    // Pairs that differ in one respect: a digit near the end, case, length, or one letter at a
    // chosen position. QString() is null and becomes a null key. QStringLiteral takes the length
    // of the literal, so the NUL inside "Post\0title" and the text after it are kept.
    const QString names[] = {
        QStringLiteral("Post title 0000000000000002"),
        QStringLiteral("Post title 0000000000000001"),
        QStringLiteral("post title 0000000000000001"),
        QStringLiteral("Post title 00000000000000"),
        QStringLiteral("Post title 0000"),
        QStringLiteral("Post title 00000"),
        QStringLiteral("Post title 000"),
        QStringLiteral("Post title 0000000000000001x"),
        QStringLiteral("POST TITLE 0000000000000001"),
        QString::fromUtf8("Post title 00\u212a"),
        QStringLiteral("Post title 00k"),
        QStringLiteral("Post title 00K"),
        QString::fromUtf8("Post title 00\u00e9"),
        QStringLiteral("Post title 00_"),
        QString(QStringLiteral("Post\0title")),
        QStringLiteral("Post"),
        QString(),
        QStringLiteral("a"),
        QStringLiteral("B"),
        // Around a head of ASCII units, and beside texts whose heads are wide.
        QStringLiteral("Post title 000000000000000000002"),
        QStringLiteral("Post title 0000000000000000000001"),
        QStringLiteral("Post title 000000000000000000000"),
        QStringLiteral("Post title 0000000000000000000000"),
        QStringLiteral("Post title 000000000000000000000A"),
        QStringLiteral("post title 000000000000000000000a"),
        QString::fromUtf8("Post title 000000000000000000000\u00e9"),
        QString::fromUtf8("Post title 00000000000000000000\u00e9x"),
        QString::fromUtf8("\u00e9"),
        QString::fromUtf8("z\u00e9"),
        // Units of a byte beside wider ones, early and past the 32nd unit.
        QString::fromUtf8("Post title 00\u00ff"),
        QString::fromUtf8("Post title 00\u0100"),
        QString::fromUtf8("Post title 000000000000000000000\u0100"),
        QString::fromUtf8("Post title 000000000000000000000\u00ff"),
        // Just outside and at the ends of the letters that fold.
        QStringLiteral("Post title 00@00"),
        QStringLiteral("Post title 00[00"),
        QStringLiteral("Post title 00Z00"),
        QStringLiteral("Post title 00z00"),
        QStringLiteral("Post title 00A00"),
    };
    // All four combinations of descending and case-insensitive, since direction and folding both
    // change which texts count as smaller or equal.
    const TIndexOptions kinds[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const TIndexOptions& kind : kinds) {
        TClientDataSet ds;
        ds.AddField(QStringLiteral("Id"), TFieldType::Integer);
        ds.AddField(QStringLiteral("Name"), TFieldType::String, 100);
        ds.CreateDataSet();
        // The index exists and is selected before the first row arrives, so that rows are placed
        // in the view instead of being sorted together later.
        ds.AddIndex(QStringLiteral("ByName"), QStringLiteral("Name"), kind);
        ds.SetIndexName(QStringLiteral("ByName"));
        ASSERT_EQ(ds.RecordCount(), 0);  // the view is open, each row is placed in it
        int id = 0;
        // Each text occurs three times, so equal keys are sure to meet and their order relative to
        // one another is tested as well.
        for (int round = 0; round < 3; ++round) {
            for (const QString& name : names) {
                ds.Append();
                // The ids are unique and count up in table order, so two equal names that changed
                // places show up as a difference between the lists.
                ds.FieldByName(QStringLiteral("Id")).SetAsInteger(id++);
                // A null text is skipped, leaving the field null, so null keys take part in the
                // comparison too.
                if (!name.isNull())
                    ds.FieldByName(QStringLiteral("Name")).SetAsString(name);
                ds.Post();
            }
        }
        const std::vector<int> appended = Column(ds);
        // Going back to table order and selecting the index again gives the second list, to be
        // compared with the one built row by row.
        ds.SetIndexName(QString());
        ds.SetIndexName(QStringLiteral("ByName"));
        EXPECT_EQ(appended, Column(ds)) << kind.Descending << kind.CaseInsensitive;
    }
}

// Numbers, dates and Booleans appended one by one into an open sorted view
// land where a fresh sort puts them: signs, the ends of each range, -0 beside
// 0, infinities and nulls.
TEST(DataSetIndex, NumbersAppendedIntoASortedViewSortAsAWholeSortDoes) {
    const double inf = std::numeric_limits<double>::infinity();
    // The values are picked to upset simple comparisons: subtracting INT_MIN overflows, 1 << 40
    // becomes 0 when cut to 32 bits, and -0.0 equals 0.0 although their bits differ. QVariant()
    // stands for a null.
    const struct {
        const char* name;
        TFieldType type;
        QVariantList values;
    } fields[] = {
        {"Integer", TFieldType::Integer, {0, -1, INT_MAX, 1, INT_MIN, QVariant(), -1, 7}},
        {"LargeInt",
         TFieldType::LargeInt,
         {qlonglong(1) << 40, -(qlonglong(1) << 40), LLONG_MIN, LLONG_MAX, 0, QVariant(), -1}},
        {"Float", TFieldType::Float, {2.5, -0.0, 0.0, -2.5, inf, -inf, 1e-300, -1e300, QVariant()}},
        {"DateTime", TFieldType::DateTime, {45000.75, -70000.0, 0.5, 45000.25, QVariant()}},
        {"Boolean", TFieldType::Boolean, {true, false, QVariant(), true, false}},
    };
    for (const auto& field : fields) {
        // Both directions are run, as a descending index must reverse the order of the values and
        // still agree with a fresh sort on ties and nulls.
        for (const bool descending : {false, true}) {
            TClientDataSet ds;
            ds.AddField(QStringLiteral("Id"), TFieldType::Integer);
            ds.AddField(QStringLiteral("Value"), field.type);
            ds.CreateDataSet();
            ds.AddIndex(QStringLiteral("ByValue"), QStringLiteral("Value"), {descending, false});
            ds.SetIndexName(QStringLiteral("ByValue"));
            // Reading the count of the empty set opens the sorted view, which the appends below
            // then have to extend.
            ASSERT_EQ(ds.RecordCount(), 0);
            int id = 0;
            // The second round repeats the values, so each meets an equal one that was placed
            // earlier.
            for (int round = 0; round < 2; ++round) {
                for (const QVariant& value : field.values) {
                    ds.Append();
                    ds.FieldByName(QStringLiteral("Id")).SetAsInteger(id++);
                    // SetValue takes the QVariant as it is, which lets one loop serve all the
                    // field types and pass nulls as well.
                    ds.FieldByName(QStringLiteral("Value")).SetValue(value);
                    ds.Post();
                }
            }
            // Read before the index is changed, since this list has to come from the view that
            // grew with the appends.
            const std::vector<int> appended = Column(ds);
            ds.SetIndexName(QString());
            ds.SetIndexName(QStringLiteral("ByValue"));
            EXPECT_EQ(appended, Column(ds)) << field.name << " descending " << descending;
        }
    }
}

// Rows posted into a sorted view that nobody listens to take their places
// on the next read, or when another cursor edits or deletes them first; an
// observer that comes later hears each new row where it lands. Equal names
// keep table order, rows inserted mid-table among them.
TEST(DataSetIndex, UnheardAppendsTakeTheirPlacesWhenReadOrChanged) {
    auto ds = MakeNodes();
    ds->SetIndexFieldNames(QStringLiteral("Name"));
    ASSERT_EQ(ds->RecordCount(), 6);
    TClientDataSet other;  // table order, edits rows the sorted view has not placed yet
    // With true the clone starts without the index of its source, so it stays in table order while
    // the first set is sorted by name.
    other.CloneCursor(*ds, true);
    int nextId = 100;
    // Posts rows with ids counting up from 100 and names that jump about: id 100 gives 3700 % 101
    // = 64, so "n64". The names repeat after 101 ids, which means 300 rows contain many equal
    // names.
    const auto append = [&](TClientDataSet& into, int count) {
        for (int i = 0; i < count; ++i) {
            into.Append();
            into.FieldByName(QStringLiteral("Id")).SetAsInteger(nextId);
            into.FieldByName(QStringLiteral("Name"))
                .SetAsString(QStringLiteral("n%1").arg(nextId * 37 % 101));
            into.Post();
            ++nextId;
        }
    };
    // Compares the view with that of a new clone that sorts the same rows for itself. Reading the
    // view also makes waiting rows take their places, so each scenario has to do its appends and
    // edits before calling this.
    const auto expectSorted = [&](const char* when) {
        TClientDataSet fresh;
        fresh.CloneCursor(*ds, true);
        fresh.SetIndexFieldNames(QStringLiteral("Name"));
        EXPECT_EQ(Column(*ds), Column(fresh)) << when;
    };
    append(*ds, 300);  // many into a small view: merged
    expectSorted("after many");
    append(other, 5);  // a few into a large one: placed one by one
    expectSorted("after a few");

    // These forty rows are not read through the sorted set, so they are still waiting when the
    // other cursor changes some of them.
    append(*ds, 40);
    // nextId is 445 here, so this is row 442, one of the forty. The rename to "Aardvark" must be
    // honoured when the row is finally placed.
    ASSERT_TRUE(other.Locate(QStringLiteral("Id"), nextId - 3));
    other.Edit();
    other.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Aardvark"));
    other.Post();
    ASSERT_TRUE(other.Locate(QStringLiteral("Id"), nextId - 7));
    // Row 438 is removed before it was ever placed; it must not turn up in the view later.
    other.Delete();
    ASSERT_TRUE(other.Locate(QStringLiteral("Id"), nextId - 20));
    // The new row takes id 445 and goes before row 425 in table order. It has to come before or
    // after others called "n50" according to that table position, not according to when it was
    // added.
    other.Insert();  // before a row that waits for its place, same name as others
    other.FieldByName(QStringLiteral("Id")).SetAsInteger(nextId++);
    other.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("n50"));
    other.Post();
    // One row was deleted and one inserted, so the total is the same as if neither had happened:
    // 351.
    EXPECT_EQ(ds->RecordCount(), 6 + 300 + 5 + 40);
    expectSorted("after edits of waiting rows");
    // nextId has grown by one since the edits, so the same row 442 is now found at nextId - 4, and
    // the deleted 438 at nextId - 8.
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), nextId - 4));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Aardvark"));
    EXPECT_FALSE(ds->Locate(QStringLiteral("Id"), nextId - 8));

    // Ten more rows are waiting when the observer is added; the places it hears must take them
    // into account.
    append(*ds, 10);
    std::vector<int> heard;  // where each new row is said to be, and where it is then
    const int observer = ds->AddObserver([&](const TDataSetNotice& notice) {
        if (notice.Event == TDataSetEvent::DataSetChanged) {
            // Entries go in pairs: the place named by the notice, then the row where the bookmark
            // is found at that moment. Rows are numbered from 0, so -2, used when a notice names
            // no place, cannot equal a real row.
            heard.push_back(notice.Placed ? notice.To : -2);
            heard.push_back(ds->RowOfBookmark(notice.Row));
        }
    });
    append(other, 3);
    // Taken off before the sorted check, whose walk could send notices of its own into the list.
    ds->RemoveObserver(observer);
    // Three appends, two entries each. The check is fatal because the loop below reads entry i +
    // 1.
    ASSERT_EQ(heard.size(), 6u);
    for (size_t i = 0; i < heard.size(); i += 2) {
        EXPECT_EQ(heard[i], heard[i + 1]) << i / 2;
    }
    expectSorted("heard");
}

// Whoever hears of an edit finds the row where it now sorts in every view,
// the views not yet told too.
TEST(DataSetIndex, AnEditIsPlacedInEveryViewBeforeAnyoneHearsOfIt) {
    auto ds = MakeNodes();
    TClientDataSet first;
    TClientDataSet second;
    for (TClientDataSet* view : {&first, &second}) {
        view->CloneCursor(*ds, true);
        view->SetIndexFieldNames(QStringLiteral("Score"));
        // Reading the count builds each view now, so the edit has to move a row within two
        // existing orders.
        ASSERT_EQ(view->RecordCount(), 6);
    }
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), 16));
    const TBookmark edited = ds->GetBookmark();
    // Row 16 has the highest score, 10, and therefore starts at the bottom; a 0 seen later proves
    // that it really moved.
    ASSERT_EQ(second.RowOfBookmark(edited), 5);
    std::vector<int> seen;
    // Looks up the edited row in both views at the moment of the notice. State changes are skipped
    // because the first of them comes with Edit, before the new score is posted.
    const auto look = [&](const TDataSetNotice& notice) {
        if (notice.Event != TDataSetEvent::DataSetChanged &&
            notice.Event != TDataSetEvent::RecordChanged)
            return;
        seen.push_back(second.RowOfBookmark(edited));
        seen.push_back(first.RowOfBookmark(edited));
    };
    // Registered on two of the three cursors. The second view has no observer of its own, so it is
    // checked purely through what the others see in it.
    first.AddObserver(look);
    ds->AddObserver(look);
    ds->Edit();
    ds->FieldByName(QStringLiteral("Score")).SetAsFloat(-100);
    ds->Post();
    // Two observers hear of the edit once each and read two views, which makes four entries. A 5
    // among them would be the old place of the row.
    EXPECT_EQ(seen, std::vector<int>({0, 0, 0, 0}));
    EXPECT_EQ(Column(second), Ids({16, 15, -1, -6, 14, -20000}));
}

// Rows that open already in index order, or nearly so, show as a sort
// gives them: equal keys in table order.
TEST(DataSetIndex, RowsOpenedInOrderOrNearlySoShowSorted) {
    const QList<TSourceColumn> columns = {{QStringLiteral("Id"), TFieldType::Integer},
                                          {QStringLiteral("Type"), TFieldType::Integer},
                                          {QStringLiteral("Name"), TFieldType::String, 20}};
    // Builds a new set on each call, so no earlier view can help: the rows arrive in the given
    // order and the index is applied to them as a whole.
    const auto open = [&](const QList<QVariantList>& rows) {
        TRowListSource source(columns, rows);
        TClientDataSet ds;
        ds.Open(source);
        ds.SetIndexFieldNames(QStringLiteral("Type;Name"));
        return Column(ds);
    };
    // Already in order by Type, then Name: rows 2 and 3 are equal, as are 6 and 7, and the null
    // name of row 5 leads its type.
    QList<QVariantList> rows = {{1, 0, "Top"},      {2, 5, "A"}, {3, 5, "A"}, {4, 5, "B"},
                                {5, 8, QVariant()}, {6, 8, "a"}, {7, 8, "a"}};
    EXPECT_EQ(open(rows), Ids({1, 2, 3, 4, 5, 6, 7}));
    rows.append(QVariantList{8, 5, "A"});  // the last row belongs among the first
    // Row 8 has the same key as 2 and 3 but comes last in the table, so it goes after both and
    // before the "B" of row 4.
    EXPECT_EQ(open(rows), Ids({1, 2, 3, 8, 4, 5, 6, 7}));
    // Row 9 is first in the table and has the highest type, so now both ends are out of place.
    rows.prepend(QVariantList{9, 9, "Z"});
    EXPECT_EQ(open(rows), Ids({1, 2, 3, 8, 4, 5, 6, 7, 9}));
}

TEST(DataSetClone, CursorsShareRowsButNotSettings) {
    auto master = MakeNodes();
    TClientDataSet view(QStringLiteral("view"));
    TClientDataSet lookup(QStringLiteral("lookup"));
    master->SetFilter(QStringLiteral("Pid = -1"));
    master->SetFiltered(true);
    // With this filter and index the master shows "Public" (-6) and then "beta account" (14); the
    // positions checked below follow from that.
    master->SetIndexFieldNames(QStringLiteral("Name"));

    // True asks for a clone that starts afresh: no filter and no index, whatever the source has.
    view.CloneCursor(*master, true);
    EXPECT_FALSE(view.Filtered());
    EXPECT_EQ(view.IndexFieldNames(), QString());
    lookup.CloneCursor(*master, false);  // copies the settings
    EXPECT_EQ(lookup.Filter(), QStringLiteral("Pid = -1"));
    EXPECT_EQ(Column(lookup), Ids({-6, 14}));

    view.SetFilter(QStringLiteral("Pid = 14"));
    view.SetFiltered(true);
    view.Last();
    EXPECT_EQ(view.FieldByName(QStringLiteral("Id")).AsInteger(), 16);
    // Row -1, where the master stood, does not pass its filter, so its cursor is on -6. Moving the
    // view to its last row did not disturb that.
    EXPECT_EQ(master->FieldByName(QStringLiteral("Id")).AsInteger(), -6);  // own position

    // A change through one cursor reaches the others.
    ASSERT_TRUE(lookup.Locate(QStringLiteral("Id"), 14));
    lookup.Edit();
    lookup.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Account"));
    lookup.Post();
    EXPECT_EQ(master->Lookup(QStringLiteral("Id"), 14, QStringLiteral("Name")),
              QVariant(QStringLiteral("Account")));
    // "Account" sorts before "Public", so the rename made through the other cursor also reorders
    // the master's view.
    EXPECT_EQ(Column(*master), Ids({14, -6}));

    // The new row has Pid -1: it does not pass this cursor's own filter on 14, but it does pass
    // those of the master and the lookup cursor, which go from two rows to three.
    view.Append();
    view.FieldByName(QStringLiteral("Id")).SetAsInteger(17);
    view.FieldByName(QStringLiteral("Pid")).SetAsInteger(-1);
    view.Post();
    // 17 is not in this view: the cursor stays where it was.
    EXPECT_EQ(view.FieldByName(QStringLiteral("Id")).AsInteger(), 16);
    EXPECT_EQ(master->RecordCount(), 3);
    EXPECT_EQ(lookup.RecordCount(), 3);

    ASSERT_TRUE(lookup.Locate(QStringLiteral("Id"), 17));
    lookup.Delete();
    // Back to -6 and 14: the row posted through one clone and deleted through another is gone for
    // the master as well.
    EXPECT_EQ(master->RecordCount(), 2);
    EXPECT_FALSE(master->Locate(QStringLiteral("Id"), 17));

    // The source's rows go away for every cursor.
    master->EmptyDataSet();
    EXPECT_TRUE(view.IsEmpty());
    EXPECT_TRUE(lookup.Eof());
}

TEST(DataSetClone, DeletedCurrentRowOfAnotherCursorMovesItOn) {
    auto ds = MakeNodes();
    TClientDataSet other;
    other.CloneCursor(*ds, true);
    ASSERT_TRUE(other.Locate(QStringLiteral("Id"), 14));
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), 14));
    ds->Delete();
    // Both cursors stood on 14, and both move to the row after it, the one that did the deleting
    // and the one that did not.
    EXPECT_EQ(other.FieldByName(QStringLiteral("Id")).AsInteger(), 15);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Id")).AsInteger(), 15);
    // Editing a row that another cursor deleted meanwhile fails cleanly.
    other.Edit();
    // This cursor stands on 15, the row the other one is editing. The open edit has lost its row,
    // so it is given up and the other cursor returns to browsing.
    ds->Delete();
    EXPECT_EQ(other.State(), TDataSetState::Browse);
}

TEST(DataSetNavigation, EofBofRecNoAndDeleteLoops) {
    auto ds = MakeNodes();
    ds->First();
    EXPECT_TRUE(ds->Bof());
    EXPECT_FALSE(ds->Eof());
    EXPECT_EQ(ds->RecNo(), 1);
    // There is no row before the first: the cursor stays put and no error is raised.
    ds->Prior();
    EXPECT_TRUE(ds->Bof());
    ds->Last();
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(ds->RecNo(), 6);
    ds->Next();
    EXPECT_TRUE(ds->Eof());
    // Stepping past the end leaves the cursor on the last row; Eof() is a flag beside the
    // position, not a position after row 6.
    EXPECT_EQ(ds->RecNo(), 6);
    ds->SetRecNo(3);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Id")).AsInteger(), 14);
    // MoveBy returns the steps really taken. From row 3 of 6 there are three to the end, although
    // ten were asked for.
    EXPECT_EQ(ds->MoveBy(10), 3);
    EXPECT_TRUE(ds->Eof());

    // Delete the selected rows in one walk.
    ds->First();
    while (!ds->Eof()) {
        if (ds->FieldByName(QStringLiteral("Draft")).AsString() == u"N") {
            // Delete already puts the cursor on the following row, so Next belongs in the other
            // branch alone; calling it here too would skip a row. Rows -1 and -6 are neighbours
            // and both "N", so such a skip would leave -6 behind.
            ds->Delete();
        } else {
            ds->Next();
        }
    }
    EXPECT_EQ(Column(*ds), Ids({14, 16}));
    ds->Last();
    // No row follows 16, so the cursor falls back to the one before it, 14.
    ds->Delete();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Id")).AsInteger(), 14);
    ds->Delete();
    EXPECT_TRUE(ds->IsEmpty());
    // An empty set is at its beginning and its end at once, so a walk in either direction ends
    // without a first step.
    EXPECT_TRUE(ds->Eof() && ds->Bof());
    // The answer for a set without a current row is -1, not 0; valid numbers begin at 1.
    EXPECT_EQ(ds->RecNo(), -1);
    // Reading a field without a current row yields null, while the calls below that need a row to
    // change throw.
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Id")).IsNull());
    EXPECT_THROW(ds->Delete(), EDataSetError);
    EXPECT_THROW(ds->Edit(), EDataSetError);
}

TEST(DataSetEditing, PostCancelAndFieldRules) {
    auto ds = MakeNodes();
    ds->SetFilter(QStringLiteral("Draft = 'Y'"));
    ds->SetFiltered(true);
    ds->First();
    // A row whose draft flag is cleared leaves the view at once.
    ds->Edit();
    ds->FieldByName(QStringLiteral("Draft")).SetAsString(QStringLiteral("N"));
    // Within the edit the new value can be read, and the row is not filtered out until Post, so
    // further fields of it could still be set.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Draft")).AsString(), QStringLiteral("N"));
    ds->Post();
    EXPECT_EQ(Column(*ds), Ids({16}));
    // Row 14 went out of the view while it was current, and the cursor moved on to the next row
    // shown.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Id")).AsInteger(), 16);

    ds->Edit();
    ds->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("changed"));
    ds->Cancel();
    // Cancel drops the buffered text; the stored name was not touched by the setter.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("alpha blog"));

    // Moving while editing posts the change.
    ds->SetFiltered(false);
    ds->First();
    ds->Edit();
    ds->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Root"));
    ds->Next();
    // The row was left without a call to Post, and the lookup reads the stored value, which shows
    // that Next did the posting.
    EXPECT_EQ(ds->Lookup(QStringLiteral("Id"), -1, QStringLiteral("Name")),
              QVariant(QStringLiteral("Root")));

    // Next ended the edit, so the set is browsing again, and a setter outside an edit is refused.
    EXPECT_THROW(ds->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("x")),
                 EDataSetError);  // not editing
    EXPECT_THROW((void)ds->FieldByName(QStringLiteral("Missing")), EDataSetError);
    ds->Edit();
    ds->FieldByName(QStringLiteral("Draft")).SetAsString(QStringLiteral("Long"));
    // Draft was declared with size 1, so longer text is cut to fit instead of being refused:
    // "Long" becomes "L".
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Draft")).AsString(), QStringLiteral("L"));
    // A failed conversion throws but does not end the edit; the setters after it work on the same
    // open row.
    EXPECT_THROW(ds->FieldByName(QStringLiteral("Id")).SetAsString(QStringLiteral("abc")),
                 EConvertError);
    ds->FieldByName(QStringLiteral("Id")).SetAsString(QStringLiteral("42"));
    // Text is accepted for a Boolean field, in capitals as well, and is stored as a Boolean.
    ds->FieldByName(QStringLiteral("Selected")).SetValue(QStringLiteral("TRUE"));
    ds->FieldByName(QStringLiteral("Note")).Clear();
    ds->Post();
    // The value comes back as an integer, not as the text "42" that was assigned.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Id")).Value(), QVariant(42));
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Selected")).AsBoolean());
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Note")).IsNull());
}

TEST(DataSetEditing, RequiredAndAutoIncrementFields) {
    TClientDataSet ds;
    ds.AddField(QStringLiteral("Id"), TFieldType::AutoInc);
    // Filled in as a definition of its own because Required has to be set, which the shorter
    // AddField calls here do not do.
    TFieldDef message;
    message.Name = QStringLiteral("WarnMessage");
    message.Required = true;
    ds.AddField(message);
    // Field names are unique regardless of case, since they are also looked up that way: "id"
    // clashes with "Id".
    EXPECT_THROW(ds.AddField(QStringLiteral("id"), TFieldType::Integer), EDataSetError);
    ds.CreateDataSet();
    ds.Append();
    // WarnMessage is still null, so Post refuses the row. The append stays open, and the next two
    // lines complete and post the same row.
    EXPECT_THROW(ds.Post(), EDataSetError);
    ds.FieldByName(QStringLiteral("WarnMessage")).SetAsString(QStringLiteral("first"));
    ds.Post();
    ds.Append();
    ds.FieldByName(QStringLiteral("WarnMessage")).SetAsString(QStringLiteral("second"));
    ds.Post();
    // No id was ever assigned by hand. The rows got 1 and 2, so the refused Post did not use up a
    // number.
    EXPECT_EQ(Column(ds), Ids({1, 2}));
}

TEST(DataSetLocate, FindsByFieldsWithOptions) {
    auto ds = MakeNodes();
    // The options are case-insensitive, then partial key. With several fields the keys are a list
    // in the same order as the names.
    struct Case {
        const char* name;
        const char* fields;
        QVariant keys;
        TLocateOptions options;
        int id;  // 0: not found
    };
    // Searches start at the first row, not at the cursor: "ALPHA BLOG" without regard to case fits
    // both 15 and 16, and 15 is expected. "Pub" finds "Public" only when partial keys are allowed,
    // and a null key matches a null note, first found in row -1.
    const Case cases[] = {
        {"one field", "Id", 15, {}, 15},
        {"text key for a number", "Id", QStringLiteral("16"), {}, 16},
        {"two fields", "Pid;Name", QVariantList{14, QStringLiteral("alpha blog")}, {}, 16},
        {"case matters", "Name", QStringLiteral("ALPHA BLOG"), {}, 0},
        {"case-insensitive", "name", QStringLiteral("ALPHA BLOG"), {true, false}, 15},
        {"partial key", "Name", QStringLiteral("Pub"), {false, true}, -6},
        {"partial and case-insensitive", "Name", QStringLiteral("BETA"), {true, true}, 14},
        {"whole key only", "Name", QStringLiteral("Pub"), {}, 0},
        {"null key", "Note", QVariant(), {}, -1},
        {"Boolean", "Selected;Draft", QVariantList{true, QStringLiteral("N")}, {}, 15},
    };
    for (const Case& c : cases) {
        // Starting on -20000, which none of the cases looks for, tells the outcomes apart: a hit
        // must move the cursor, and a miss must leave it there.
        ds->Last();
        const bool found = ds->Locate(QString::fromUtf8(c.fields), c.keys, c.options);
        EXPECT_EQ(found, c.id != 0) << c.name;
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Id")).AsInteger(), c.id ? c.id : -20000)
            << c.name;
    }
    // Two fields but a single key: the mismatch raises an error instead of searching by the first
    // field alone.
    EXPECT_THROW(ds->Locate(QStringLiteral("Id;Pid"), 1), EDataSetError);

    // Lookup does not move; several results come as a list.
    ds->First();
    EXPECT_EQ(ds->Lookup(QStringLiteral("Id"), 14, QStringLiteral("Name;Pid")),
              QVariant(QVariantList{QStringLiteral("beta account"), -1}));
    // No match gives a null value and no error, so a caller cannot tell it from a row whose field
    // is null.
    EXPECT_TRUE(ds->Lookup(QStringLiteral("Id"), 404, QStringLiteral("Name")).isNull());
    EXPECT_EQ(ds->RecNo(), 1);

    // Searches see only the rows that the filter lets through.
    ds->SetFilter(QStringLiteral("Pid = 14"));
    ds->SetFiltered(true);
    // Row 14 exists but has Pid -1, so the filter hides it from the search.
    EXPECT_FALSE(ds->Locate(QStringLiteral("Id"), 14));
}

TEST(DataSetBookmarks, ReturnToRowsAndRejectHiddenOnes) {
    auto ds = MakeNodes();
    ds->SetIndexFieldNames(QStringLiteral("Name"));
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), 14));
    const TBookmark mark = ds->GetBookmark();
    ds->First();
    ds->GotoBookmark(mark);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Id")).AsInteger(), 14);
    ds->SetFilter(QStringLiteral("Id <> 14"));
    ds->SetFiltered(true);
    // The row still exists but the filter hides it, and for this cursor that makes the bookmark
    // invalid; going to it would throw.
    EXPECT_FALSE(ds->BookmarkValid(mark));
    EXPECT_THROW(ds->GotoBookmark(mark), EDataSetError);
    ds->SetFiltered(false);
    // The same bookmark works again once the filter is off, so it was not used up by the failed
    // attempt.
    EXPECT_TRUE(ds->BookmarkValid(mark));
    ds->GotoBookmark(mark);
    ds->Delete();
    EXPECT_FALSE(ds->BookmarkValid(mark));
    // Zero is not the bookmark of a row, so it can stand for "none".
    EXPECT_FALSE(ds->BookmarkValid(0));
}

// Rows are found by bookmark through deletes, their undoing and a reload,
// and a bookmark of a row that is gone finds nothing, never another row.
TEST(DataSetBookmarks, FindRowsThroughDeletesUndoAndReloads) {
    auto ds = MakeNodes();
    const int name = ds->FieldIndex(QStringLiteral("Name"));
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), 14));
    const TBookmark mark = ds->GetBookmark();
    // Taken before the delete, so that returning to it brings the row back. It is used a second
    // time further down to undo the append.
    const int savePoint = ds->SavePoint();
    ds->Delete();
    EXPECT_FALSE(ds->BookmarkValid(mark));
    // Reading by a bookmark whose row is gone gives null, unlike GotoBookmark, which throws.
    EXPECT_TRUE(ds->ValueByBookmark(mark, name).isNull());
    ds->SetSavePoint(savePoint);
    // The undone delete restores the same row and not a copy with a new identity, so a bookmark
    // taken earlier finds it again.
    ASSERT_TRUE(ds->BookmarkValid(mark));
    EXPECT_EQ(ds->ValueByBookmark(mark, name).toString(), QStringLiteral("beta account"));

    ds->Append();
    ds->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("undone"));
    ds->Post();
    const TBookmark appended = ds->GetBookmark();
    ds->SetSavePoint(savePoint);
    // Undoing an append removes the row, and its bookmark goes with it.
    EXPECT_FALSE(ds->BookmarkValid(appended));
    EXPECT_TRUE(ds->ValueByBookmark(appended, name).isNull());

    ds->EmptyDataSet();
    EXPECT_FALSE(ds->BookmarkValid(mark));
    ds->Append();
    ds->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("fresh"));
    ds->Post();
    const TBookmark fresh = ds->GetBookmark();
    // Bookmarks are not handed out again after the table is emptied. Otherwise the old mark would
    // silently point to the fresh row.
    EXPECT_NE(fresh, mark);
    EXPECT_EQ(ds->ValueByBookmark(fresh, name).toString(), QStringLiteral("fresh"));
    EXPECT_TRUE(ds->ValueByBookmark(mark, name).isNull());
    // A number far beyond those given out so far is answered with null as well.
    EXPECT_TRUE(ds->ValueByBookmark(fresh + 1000, name).isNull());
    // Rows are counted from 0 here, while RecNo() counts from 1.
    EXPECT_EQ(ds->RowOfBookmark(fresh), 0);
}

TEST(DataSetSavePoint, RollsBackAppendsEditsAndDeletes) {
    auto ds = MakeNodes();
    TClientDataSet clone;
    clone.CloneCursor(*ds, true);
    // The clone is sorted by name, so undoing has to restore its order too and not just the order
    // of the table.
    clone.SetIndexFieldNames(QStringLiteral("Name"));
    const std::vector<int> before = Column(*ds);
    const std::vector<int> cloneBefore = Column(clone);
    const int point = ds->SavePoint();

    ds->Append();
    ds->FieldByName(QStringLiteral("Id")).SetAsInteger(50);
    ds->Post();
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), 14));
    ds->Edit();
    ds->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("renamed"));
    ds->Post();
    // Two changes, the append and the rename, lie before this point, and the two deletes after it.
    const int middle = ds->SavePoint();
    ASSERT_TRUE(clone.Locate(QStringLiteral("Id"), -6));
    clone.Delete();
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), 16));
    ds->Delete();
    // The append, the edit and both deletes make four. The one made through the clone counts as
    // well, because the cursors share one log.
    EXPECT_EQ(ds->ChangeCount(), 4);

    ds->SetSavePoint(middle);
    // Only the deletes are undone: -6 and 16 are back at their old places in the table, and row 50
    // and the new name remain.
    EXPECT_EQ(Column(*ds), Ids({-1, -6, 14, 15, 16, -20000, 50}));
    EXPECT_EQ(ds->Lookup(QStringLiteral("Id"), 14, QStringLiteral("Name")),
              QVariant(QStringLiteral("renamed")));

    clone.SetSavePoint(point);  // the log belongs to the table
    EXPECT_EQ(Column(*ds), before);
    EXPECT_EQ(Column(clone), cloneBefore);
    EXPECT_EQ(ds->Lookup(QStringLiteral("Id"), 14, QStringLiteral("Name")),
              QVariant(QStringLiteral("beta account")));
    // The log has been cut back behind this position, so it no longer exists and cannot be used to
    // go forward again.
    EXPECT_THROW(ds->SetSavePoint(middle), EDataSetError);  // past the end now
    ds->MergeChangeLog();
    // Merging empties the log, and a position before the saved one lies outside it too.
    EXPECT_THROW(ds->SetSavePoint(point - 1), EDataSetError);
}

TEST(DataSetSavePoint, RollbackEndsEditsOfEveryCursor) {
    auto ds = MakeNodes();
    TClientDataSet clone;
    clone.CloneCursor(*ds, true);
    const int point = ds->SavePoint();
    ds->First();
    ds->Delete();
    // The first row has just been deleted, so the clone begins its edit on -6, a row that the
    // rollback itself does not restore.
    clone.First();
    clone.Edit();
    clone.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("pending"));
    ds->SetSavePoint(point);
    // The rollback ends the pending edit of the clone even though another cursor asked for it and
    // the edited row still exists.
    EXPECT_EQ(clone.State(), TDataSetState::Browse);
    EXPECT_EQ(ds->RecordCount(), 6);
}

TEST(DataSetCalcFields, PerCursorAndPerTableCallbacks) {
    TClientDataSet months(QStringLiteral("cdsMonthViewMode"));
    months.AddField(QStringLiteral("Month"), TFieldType::Integer);
    months.AddField(QStringLiteral("MonthName"), TFieldType::String, 20);
    months.AddField(QStringLiteral("ArticleCount"), TFieldType::Integer);
    // InternalCalc and Calculated fields are both filled by the callback but differ in access:
    // this kind can also be set during an ordinary edit, the other cannot.
    months.AddField(QStringLiteral("MonthNameWithCount"), TFieldType::String, 50,
                    TFieldKind::InternalCalc);
    months.AddField(QStringLiteral("Twice"), TFieldType::Integer, 0, TFieldKind::Calculated);
    months.CreateDataSet();
    int calls = 0;
    // Set for the table, so it serves cursors that have no callback of their own. The counter
    // shows how often it really runs.
    months.SetTableOnCalcFields([&calls](TClientDataSet& d) {
        ++calls;
        const int count = d.FieldByName(QStringLiteral("ArticleCount")).AsInteger();
        const QString name = d.FieldByName(QStringLiteral("MonthName")).AsString();
        // A month without articles shows its bare name, "January", while 5 articles in March give
        // "March (5)".
        d.FieldByName(QStringLiteral("MonthNameWithCount"))
            .SetAsString(count ? QStringLiteral("%1 (%2)").arg(name).arg(count) : name);
        d.FieldByName(QStringLiteral("Twice")).SetAsInteger(count * 2);
    });
    for (int m = 1; m <= 3; ++m) {
        months.Append();
        months.FieldByName(QStringLiteral("Month")).SetAsInteger(m);
        months.FieldByName(QStringLiteral("MonthName"))
            .SetAsString(QStringList{"January", "February", "March"}[m - 1]);
        months.FieldByName(QStringLiteral("ArticleCount")).SetAsInteger(m == 3 ? 5 : 0);
        months.Post();
    }
    ASSERT_TRUE(months.Locate(QStringLiteral("Month"), 3));
    EXPECT_EQ(months.FieldByName(QStringLiteral("MonthNameWithCount")).AsString(),
              QStringLiteral("March (5)"));
    EXPECT_EQ(months.FieldByName(QStringLiteral("Twice")).AsInteger(), 10);
    // The count is taken after a first read. The second read of the same field must come from kept
    // values and not run the callback again.
    const int callsAfterFirstRead = calls;
    EXPECT_EQ(months.FieldByName(QStringLiteral("Twice")).AsInteger(), 10);
    EXPECT_EQ(calls, callsAfterFirstRead);  // kept until the row changes

    months.Edit();
    months.FieldByName(QStringLiteral("ArticleCount")).SetAsInteger(6);
    months.Post();
    // Posting the new count discards the kept values: both calculated fields now follow from 6.
    EXPECT_EQ(months.FieldByName(QStringLiteral("MonthNameWithCount")).AsString(),
              QStringLiteral("March (6)"));
    EXPECT_EQ(months.FieldByName(QStringLiteral("Twice")).AsInteger(), 12);
    // Calculated fields are read-only outside the callback; internal ones are not.
    months.Edit();
    EXPECT_THROW(months.FieldByName(QStringLiteral("Twice")).SetAsInteger(1), EDataSetError);
    months.FieldByName(QStringLiteral("MonthNameWithCount")).SetAsString(QStringLiteral("hand"));
    // Drops the text set by hand, so the row keeps the name made by the callback.
    months.Cancel();

    // A clone with its own callback; filters and sorts may read calculated values.
    TClientDataSet process;
    process.CloneCursor(months, true);
    // Replaces the table's callback for this cursor alone. Twice becomes the negated month here,
    // which makes it easy to see which callback was used.
    process.SetOnCalcFields([](TClientDataSet& d) {
        d.FieldByName(QStringLiteral("Twice"))
            .SetAsInteger(-d.FieldByName(QStringLiteral("Month")).AsInteger());
    });
    process.SetIndexFieldNames(QStringLiteral("Twice"));
    // Twice is -3, -2 and -1 for March, February and January, so an ascending sort puts March
    // first.
    EXPECT_EQ(Column(process, QStringLiteral("Month")), Ids({3, 2, 1}));
    process.SetFilter(QStringLiteral("Twice > -3"));
    process.SetFiltered(true);
    EXPECT_EQ(Column(process, QStringLiteral("Month")), Ids({2, 1}));
    // The source still gets its value from the table's callback: February has no articles, so
    // Twice is 0 there and not -2.
    EXPECT_EQ(months.Lookup(QStringLiteral("Month"), 2, QStringLiteral("Twice")), QVariant(0));
}

TEST(DataSetLookupFields, FollowTheLookupSet) {
    TClientDataSet groups(QStringLiteral("cdsArticleCategoryOrigin"));
    groups.AddField(QStringLiteral("CVKDAG_ID"), TFieldType::Integer);
    groups.AddField(QStringLiteral("CVKDAG_NAME"), TFieldType::String, 50);
    groups.CreateDataSet();
    for (int id : {1, 2}) {
        groups.Append();
        groups.FieldByName(QStringLiteral("CVKDAG_ID")).SetAsInteger(id);
        groups.FieldByName(QStringLiteral("CVKDAG_NAME"))
            .SetAsString(QStringLiteral("Group %1").arg(id));
        groups.Post();
    }
    // Declared after the groups and therefore destroyed before them, so the set that values are
    // looked up in outlives the one that refers to it.
    TClientDataSet articles;
    articles.AddField(QStringLiteral("CVKDAR_ID"), TFieldType::Integer);
    articles.AddField(QStringLiteral("CVKDAR_CVKDAG_ID"), TFieldType::LargeInt);
    // Takes the value of CVKDAR_CVKDAG_ID, finds the group with the same CVKDAG_ID and shows its
    // CVKDAG_NAME. One key is a LargeInt and the other an Integer, so they must be compared by
    // value, not by type.
    articles.AddLookupField(QStringLiteral("CollectionName"), TFieldType::String, 50,
                            QStringLiteral("CVKDAR_CVKDAG_ID"), groups, QStringLiteral("CVKDAG_ID"),
                            QStringLiteral("CVKDAG_NAME"));
    articles.CreateDataSet();
    // Group 3 does not exist, so article 30 gets no name. The order 2, 1, 3 keeps a row's position
    // from matching its group by chance.
    for (int group : {2, 1, 3}) {
        articles.Append();
        articles.FieldByName(QStringLiteral("CVKDAR_ID")).SetAsInteger(group * 10);
        articles.FieldByName(QStringLiteral("CVKDAR_CVKDAG_ID")).SetAsLargeInt(group);
        articles.Post();
    }
    articles.First();
    EXPECT_EQ(articles.FieldByName(QStringLiteral("CollectionName")).AsString(),
              QStringLiteral("Group 2"));
    EXPECT_TRUE(articles.Lookup(QStringLiteral("CVKDAR_ID"), 30, QStringLiteral("CollectionName"))
                    .isNull());
    articles.SetFilter(QStringLiteral("CollectionName = 'Group 1'"));
    articles.SetFiltered(true);
    // A filter can use the looked-up name like a stored field; article 10 is the one in group 1.
    EXPECT_EQ(Column(articles, QStringLiteral("CVKDAR_ID")), Ids({10}));

    ASSERT_TRUE(groups.Locate(QStringLiteral("CVKDAG_ID"), 1));
    groups.Edit();
    groups.FieldByName(QStringLiteral("CVKDAG_NAME")).SetAsString(QStringLiteral("Renamed"));
    groups.Post();
    // Row 10 no longer fits the filter on 'Group 1' after the rename, and a lookup sees visible
    // rows only, so the filter has to go first.
    articles.SetFiltered(false);
    EXPECT_EQ(articles.Lookup(QStringLiteral("CVKDAR_ID"), 10, QStringLiteral("CollectionName")),
              QVariant(QStringLiteral("Renamed")));
}

TEST(DataSetNotices, HeldWhileControlsAreDisabled) {
    auto ds = MakeNodes();
    std::vector<TDataSetEvent> events;
    // Records just the kinds of events in order. The returned number is what RemoveObserver needs
    // later.
    const int id = ds->AddObserver([&](const TDataSetNotice& n) { events.push_back(n.Event); });
    ds->DisableControls();
    // A second call on purpose: the calls nest, and it takes as many enables to release the
    // notices.
    ds->DisableControls();
    ds->First();
    ds->Edit();
    ds->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("x"));
    ds->Post();
    ds->Next();
    ds->EnableControls();
    // One of the two disables is still open, so nothing has been sent despite moves, an edit and a
    // post.
    EXPECT_TRUE(events.empty());
    ds->EnableControls();
    // What was held back is not replayed step by step; a single notice tells observers to read the
    // set again.
    EXPECT_EQ(events, std::vector<TDataSetEvent>{TDataSetEvent::DataSetChanged});
    EXPECT_FALSE(ds->ControlsDisabled());

    events.clear();
    ds->DisableControls();
    ds->EnableControls();
    EXPECT_TRUE(events.empty());  // nothing happened, nothing announced

    ds->Edit();
    ds->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("y"));
    ds->Post();
    // Entering and leaving the edit each change the state, and the changed row is announced last,
    // once the set is browsing again.
    EXPECT_EQ(events,
              (std::vector<TDataSetEvent>{TDataSetEvent::StateChanged, TDataSetEvent::StateChanged,
                                          TDataSetEvent::RecordChanged}));
    ds->RemoveObserver(id);
    events.clear();
    ds->Next();
    EXPECT_TRUE(events.empty());
}

TEST(DataSetProvider, OpensFromARowSource) {
    const QList<TSourceColumn> columns{{QStringLiteral("CVKDF_ID"), TFieldType::Integer},
                                       {QStringLiteral("CVKDF_NAME"), TFieldType::String, 5},
                                       {QStringLiteral("CREATED"), TFieldType::DateTime},
                                       {QStringLiteral("DATA"), TFieldType::Blob}};
    // The rows try the conversions: a name longer than its field, a date with and without a time,
    // bytes and nulls. The length is passed with the bytes so that they are not read as ordinary
    // text.
    TRowListSource source(columns,
                          {{2, QStringLiteral("second"), QDateTime(QDate(2024, 5, 1), QTime(12, 0)),
                            QByteArray("\x01\x02", 2)},
                           {1, QVariant(), QDate(1899, 12, 31), QVariant()}});
    TClientDataSet ds;
    // No fields were declared, so the set takes all four from the columns of the source, with
    // their types and sizes.
    ds.Open(source);
    ASSERT_EQ(ds.FieldCount(), 4);
    EXPECT_EQ(ds.FieldDef(1).Size, 5);
    EXPECT_EQ(ds.RecordCount(), 2);
    // The column has size 5, so "second" is cut on loading just as it would be by a setter.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("cvkdf_name")).AsString(), QStringLiteral("secon"));
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("CREATED")).AsDateTime(),
                     EncodeDateTime(2024, 5, 1, 12));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DATA")).AsBytes(), QByteArray("\x01\x02", 2));
    ds.Next();
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("CVKDF_NAME")).IsNull());
    // Dates are counted in days from 30 December 1899, so the 31st is day 1.
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("CREATED")).AsDateTime(), 1.0);

    // Reopening with the same shape refills the rows that clones share.
    TClientDataSet clone;
    clone.CloneCursor(ds, true);
    clone.SetFilter(QStringLiteral("CVKDF_ID > 0"));
    clone.SetFiltered(true);
    TRowListSource again(columns, {{7, QStringLiteral("x"), QVariant(), QVariant()},
                                   {-1, QStringLiteral("None"), QVariant(), QVariant()}});
    ds.Open(again);
    // The clone was not reopened, yet it shows the new rows through its own filter, which lets 7
    // pass and hides -1.
    EXPECT_EQ(Column(clone, QStringLiteral("CVKDF_ID")), Ids({7}));
    // Loaded rows are the starting state and do not count as changes, so there is nothing to undo.
    EXPECT_EQ(ds.ChangeCount(), 0);

    // Declared fields must all come from the source; extra columns are left out.
    TClientDataSet declared;
    // Declared as LargeInt although the source delivers an Integer; the declared type wins, and
    // the value read below is a 64-bit one.
    declared.AddField(QStringLiteral("CVKDF_ID"), TFieldType::LargeInt);
    // An InternalCalc field is not asked of the source, which has no such column, so opening
    // succeeds.
    declared.AddField(QStringLiteral("Password"), TFieldType::String, 50, TFieldKind::InternalCalc);
    TRowListSource third(columns, {{3, QStringLiteral("a"), QVariant(), QVariant()}});
    declared.Open(third);
    EXPECT_EQ(declared.FieldCount(), 2);
    EXPECT_EQ(declared.FieldByName(QStringLiteral("CVKDF_ID")).Value(), QVariant(qint64(3)));
    declared.AddField(QStringLiteral("Missing"), TFieldType::Integer);
    TRowListSource fourth(columns, {});
    // "Missing" is an ordinary field and has to be in the source. The error comes even though the
    // source has no rows.
    EXPECT_THROW(declared.Open(fourth), EDataSetError);
}

TEST(DataSetModel, ShowsTheCursorAndFollowsItsChanges) {
    auto ds = MakeNodes();
    ds->SetFilter(QStringLiteral("Pid = 14 or Pid = -1"));
    ds->SetFiltered(true);
    // Filter and index leave four rows in the order 15, -6, 16, 14; the row numbers expected from
    // the model follow from this.
    ds->SetIndexFieldNames(QStringLiteral("Name"));
    TDataSetModel model(*ds,
                        {QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Selected")});
    // One text per signal, so that kind, row number and order can be compared in a single step.
    std::vector<std::string> seen;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                     [&](const QModelIndex&, int first, int) {
                         seen.push_back("inserted " + std::to_string(first));
                     });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &model,
                     [&](const QModelIndex&, int first, int) {
                         seen.push_back("removed " + std::to_string(first));
                     });
    QObject::connect(
        &model, &QAbstractItemModel::dataChanged, &model,
        [&](const QModelIndex& a, const QModelIndex& b) {
            seen.push_back("changed " + std::to_string(a.row()) + "-" + std::to_string(b.row()));
        });
    QObject::connect(&model, &QAbstractItemModel::modelReset, &model,
                     [&] { seen.push_back("reset"); });

    ASSERT_EQ(model.rowCount(), 4);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole),
              QVariant(QStringLiteral("Name")));
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole),
              QVariant(QStringLiteral("Alpha blog")));
    // A Boolean field appears as a check box: the state comes through its own role, and the flags
    // allow the user to change it.
    EXPECT_EQ(model.data(model.index(0, 2), Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_TRUE(model.flags(model.index(0, 2)) & Qt::ItemIsUserCheckable);

    ds->Append();  // sorts between "Alpha blog" and "Public"
    ds->FieldByName(QStringLiteral("Id")).SetAsInteger(30);
    ds->FieldByName(QStringLiteral("Pid")).SetAsInteger(14);
    ds->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Mid"));
    ds->Post();
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), 16));
    ds->Edit();
    ds->FieldByName(QStringLiteral("Selected")).SetAsBoolean(true);
    ds->Post();
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), 15));
    ds->Delete();
    // "Mid" lands at 1, which pushes 16 from row 2 to row 3, where its change is reported; 15 was
    // at the top and leaves from row 0.
    EXPECT_EQ(seen, (std::vector<std::string>{"inserted 1", "changed 3-3", "removed 0"}));
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole), QVariant(QStringLiteral("Mid")));

    // The model follows the index; while controls are disabled it keeps still.
    seen.clear();
    ds->DisableControls();
    ds->SetIndexFieldNames(QStringLiteral("Id"));
    ds->SetFiltered(false);
    // The set already shows six rows without its filter, but the model keeps the four it last
    // announced, so an attached view never sees a count it was not told of.
    EXPECT_EQ(model.rowCount(), 4);
    ds->EnableControls();
    // Two settings changed while notices were held, and one reset covers both.
    EXPECT_EQ(seen, std::vector<std::string>{"reset"});
    ASSERT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole), QVariant(-20000));

    // Editing through the model goes through the cursor.
    EXPECT_TRUE(model.setData(model.index(0, 2), Qt::Checked, Qt::CheckStateRole));
    // The model moved the cursor to the row it was asked to change and posted the value there; the
    // cursor now reads it as the current row.
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Selected")).AsBoolean());
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("not a number"), Qt::EditRole));
    // The refused text must not leave the set stuck in an edit.
    EXPECT_EQ(ds->State(), TDataSetState::Browse);
    EXPECT_EQ(model.RowOfBookmark(ds->GetBookmark()), 0);
}

TEST(DataSetModel, FollowsAClonesOwnFilter) {
    auto ds = MakeNodes();
    TClientDataSet clone;
    clone.CloneCursor(*ds, true);
    clone.SetFilter(QStringLiteral("Selected = True"));
    clone.SetFiltered(true);
    // Without a list of fields the model shows all fields of the set as columns.
    TDataSetModel model(clone);
    EXPECT_EQ(model.columnCount(), ds->FieldCount());
    EXPECT_EQ(model.rowCount(), 2);
    // A change through the source cursor reaches the clone's model.
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), -6));
    ds->Edit();
    ds->FieldByName(QStringLiteral("Selected")).SetAsBoolean(true);
    ds->Post();
    EXPECT_EQ(model.rowCount(), 3);
    // Row -6 precedes 14 and 15 in table order, so once selected it appears at the top of the
    // clone's model.
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole), QVariant(-6));
    clone.Close();
    // Closing the set empties the model, columns included; the model object itself may live on.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

// What a model announces, one text per signal.
struct TModelSignals {
    std::vector<std::string> Seen;
    // The connections capture this object by its address, so it must not be copied or moved while
    // the model can still send signals.
    explicit TModelSignals(QAbstractItemModel& model) {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                         [this](const QModelIndex&, int first, int last) {
                             Seen.push_back("inserted " + Range(first, last));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &model,
                         [this](const QModelIndex&, int first, int last) {
                             Seen.push_back("removed " + Range(first, last));
                         });
        // Turns Qt's destination into the final row. A move from 0 to 3 is signalled with
        // destination 4, as the row still counts at its old place, so 1 is taken off; a move up
        // from 5 to 1 is signalled with 1 and stays as it is.
        QObject::connect(
            &model, &QAbstractItemModel::rowsMoved, &model,
            [this](const QModelIndex&, int first, int, const QModelIndex&, int to) {
                // Qt names the destination before the row leaves.
                const int at = to > first ? to - 1 : to;
                Seen.push_back("moved " + std::to_string(first) + " to " + std::to_string(at));
            });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                         [this](const QModelIndex& a, const QModelIndex& b) {
                             Seen.push_back("changed " + Range(a.row(), b.row()));
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &model,
                         [this] { Seen.push_back("reset"); });
    }
    static std::string Range(int first, int last) {
        return first == last ? std::to_string(first)
                             : std::to_string(first) + "-" + std::to_string(last);
    }
    // Hands over the texts and leaves the list empty, so the next check sees only what has come
    // since.
    std::vector<std::string> Take() { return std::exchange(Seen, {}); }
};

std::vector<int> ModelIds(const TDataSetModel& model) {
    std::vector<int> ids;
    for (int row = 0; row < model.rowCount(); ++row) {
        // Reads column 0, so a model passed here must have Id as its first column.
        ids.push_back(model.data(model.index(row, 0), Qt::DisplayRole).toInt());
    }
    return ids;
}

// The cursor's rows without moving it (moving would send notices).
std::vector<int> CursorIds(TClientDataSet& ds) {
    std::vector<int> ids;
    for (int row = 0; row < ds.RecordCount(); ++row) {
        ids.push_back(ds.ValueAt(row, 0).toInt());
    }
    return ids;
}

TEST(DataSetModel, AnnouncesEachChangeOfAnotherCursorAsOneRow) {
    auto ds = MakeNodes();
    TClientDataSet view;
    view.CloneCursor(*ds, true);
    view.SetFilter(QStringLiteral("Score >= 0"));
    view.SetFiltered(true);
    view.SetIndexFieldNames(QStringLiteral("Score"));
    TDataSetModel model(view, {QStringLiteral("Id"), QStringLiteral("Name")});
    TModelSignals heard(model);
    ASSERT_EQ(ModelIds(model), Ids({-1, -6, 14, -20000, 16}));

    // The changes go through the source cursor, never through the filtered view, so what the model
    // says depends on changes made by another cursor.
    auto append = [&](int id, double score) {
        ds->Append();
        ds->FieldByName(QStringLiteral("Id")).SetAsInteger(id);
        ds->FieldByName(QStringLiteral("Score")).SetAsFloat(score);
        ds->Post();
    };
    auto edit = [&](int id, const QString& field, const QVariant& value) {
        // A fatal check here ends the lambda, not the test, which is why the step's own
        // expectations still run afterwards.
        ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), id));
        ds->Edit();
        ds->FieldByName(field).SetValue(value);
        ds->Post();
    };
    auto remove = [&](int id) {
        ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), id));
        ds->Delete();
    };
    const QString score = QStringLiteral("Score");
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> heard;
    };
    // The steps build on each other, so their order matters. The view starts as -1, -6, 14,
    // -20000, 16. Inserting 31 at 2 pushes 16 to row 5; its new score of 1.0 then puts it behind
    // the 0.5 of row -1, hence "moved 5 to 1". After that -1 gets 2.25 and goes behind 31 with its
    // 2, hence "moved 0 to 3". A moved row is also reported as changed, at its new place.
    const Step steps[] = {
        {"a row the filter hides", [&] { append(30, -5); }, {}},
        {"a row between two", [&] { append(31, 2); }, {"inserted 2"}},
        {"a key that moves up", [&] { edit(16, score, 1.0); }, {"moved 5 to 1", "changed 1"}},
        {"a key that moves down", [&] { edit(-1, score, 2.25); }, {"moved 0 to 3", "changed 3"}},
        {"a row that comes into the filter", [&] { edit(15, score, 3.0); }, {"inserted 5"}},
        {"a row that leaves the filter", [&] { edit(14, score, -1.0); }, {"removed 4"}},
        {"a value outside the key",
         [&] { edit(-6, QStringLiteral("Name"), QStringLiteral("x")); },
         {"changed 1"}},
        {"a hidden row's value",
         [&] { edit(30, QStringLiteral("Name"), QStringLiteral("y")); },
         {}},
        {"a deleted row", [&] { remove(31); }, {"removed 2"}},
        {"a deleted hidden row", [&] { remove(30); }, {}},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(heard.Take(), step.heard) << step.what;
        // The signals may look right while the contents are off, so the rows shown by the model
        // are compared with those of the cursor after each step.
        EXPECT_EQ(ModelIds(model), CursorIds(view)) << step.what;
    }
    EXPECT_EQ(model.data(model.index(1, 1), Qt::DisplayRole), QVariant(QStringLiteral("x")));
}

TEST(DataSetModel, ManyAppendsUnderDisabledControlsResetOnce) {
    auto ds = MakeNodes();
    TDataSetModel model(*ds, {QStringLiteral("Id")});
    TModelSignals heard(model);
    // A clone whose controls stay enabled hears each row as it comes.
    TClientDataSet clone;
    clone.CloneCursor(*ds, true);
    TDataSetModel cloneModel(clone, {QStringLiteral("Id")});
    TModelSignals cloneHeard(cloneModel);

    ds->DisableControls();
    for (int i = 0; i < 1000; ++i) {
        ds->Append();
        ds->FieldByName(QStringLiteral("Id")).SetAsInteger(100 + i);
        ds->Post();
    }
    // The model stays at the six rows it announced, while the table grows to 1006.
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_TRUE(heard.Seen.empty());
    ds->EnableControls();

    EXPECT_EQ(heard.Take(), std::vector<std::string>{"reset"});
    ASSERT_EQ(model.rowCount(), 1006);
    EXPECT_EQ(ModelIds(model), CursorIds(*ds));
    EXPECT_EQ(model.data(model.index(1005, 0), Qt::DisplayRole), QVariant(1099));
    const std::vector<std::string> inserts = cloneHeard.Take();
    // The clone's controls were not disabled, so its model reports every row by itself: the first
    // at 6, after the existing rows 0 to 5, and the last at 1005.
    ASSERT_EQ(inserts.size(), 1000u);
    EXPECT_EQ(inserts.front(), "inserted 6");
    EXPECT_EQ(inserts.back(), "inserted 1005");
    EXPECT_EQ(ModelIds(cloneModel), CursorIds(clone));
}

TEST(DataSetLarge, FiltersSortsAndEditsManyRows) {
    const int count = 100000;
    QList<QVariantList> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Widened before multiplying: 99999 * 104729 is over ten billion and would overflow a
        // 32-bit int.
        const qint64 n = i;
        // Multiplying and taking the remainder scatters the values without random numbers, so each
        // run sees the same rows. 104729 shares no factor with 100000, so no name occurs twice,
        // while each Pid is shared by many rows.
        rows.append(QVariantList{i, int(n * 7919 % 1000),
                                 QStringLiteral("Name %1").arg(n * 104729 % count), (i % 3) == 0});
    }
    TRowListSource source({{QStringLiteral("Id"), TFieldType::Integer},
                           {QStringLiteral("Pid"), TFieldType::Integer},
                           {QStringLiteral("Name"), TFieldType::String, 50},
                           {QStringLiteral("Selected"), TFieldType::Boolean}},
                          rows);
    TClientDataSet ds;
    ds.Open(source);
    ds.SetFilter(QStringLiteral("(Pid < 500 and Selected = True) or Name like 'Name 9%'"));
    ds.SetFiltered(true);
    // Pid descends and Name ascends, since Pid alone is named in the last argument.
    ds.AddIndex(QStringLiteral("ByPidName"), QStringLiteral("Pid;Name"), {true, true},
                QStringLiteral("Pid"));
    ds.SetIndexName(QStringLiteral("ByPidName"));
    const int shown = ds.RecordCount();
    int expected = 0;
    for (const QVariantList& row : rows) {
        // The same condition as the filter, written in C++ and applied to the source rows, so the
        // expected count does not rest on the filter code.
        const bool passes = (row[1].toInt() < 500 && row[3].toBool()) ||
                            row[2].toString().startsWith(QStringLiteral("Name 9"));
        expected += passes ? 1 : 0;
    }
    EXPECT_EQ(shown, expected);
    ds.Last();
    const int lastPid = ds.FieldByName(QStringLiteral("Pid")).AsInteger();
    ds.First();
    EXPECT_GT(ds.FieldByName(QStringLiteral("Pid")).AsInteger(), lastPid);

    // Walking and editing every row visits each shown row once, in order.
    ds.DisableControls();
    int visited = 0;
    // Higher than any Pid, so the first row passes the check for falling order.
    int previousPid = INT_MAX;
    bool ordered = true;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const int pid = ds.FieldByName(QStringLiteral("Pid")).AsInteger();
        ordered = ordered && pid <= previousPid;
        previousPid = pid;
        ds.Edit();
        // Id is neither in the filter nor in the index, so the edited row keeps its place and the
        // walk is not thrown off. -1 is not used by the loaded rows and marks those that were
        // visited.
        ds.FieldByName(QStringLiteral("Id")).SetAsInteger(-1);
        ds.Post();
        ++visited;
    }
    ds.EnableControls();
    EXPECT_EQ(visited, shown);
    EXPECT_TRUE(ordered);
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), count);
    int edited = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        edited += ds.FieldByName(QStringLiteral("Id")).AsInteger() == -1 ? 1 : 0;
    }
    // With the filter off, the marked rows are counted again. A row visited twice in place of
    // another would have kept the number of visits right but left fewer marks than rows shown.
    EXPECT_EQ(edited, shown);
}

}  // namespace
