#include "DataSet.h"
#include "DataSetFilter.h"
#include "DataSetModel.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <random>

// Cursors that keep their place while rows come, go and move around them,
// and filters of any length or depth.

namespace {

const QString Id = QStringLiteral("Id");
const QString Key = QStringLiteral("Key");
const QString Group = QStringLiteral("Group");

// Id, Key (text), Group (integer); rows appended in the order given.
std::unique_ptr<TClientDataSet> MakeRows(const std::vector<std::pair<int, QString>>& rows) {
    auto ds = std::make_unique<TClientDataSet>(QStringLiteral("cdsRows"));
    ds->AddField(Id, TFieldType::Integer);
    ds->AddField(Key, TFieldType::String, 40);
    ds->AddField(Group, TFieldType::Integer);
    ds->CreateDataSet();
    for (const auto& [id, key] : rows) {
        ds->Append();
        ds->FieldByName(Id).SetAsInteger(id);
        ds->FieldByName(Key).SetAsString(key);
        ds->FieldByName(Group).SetAsInteger(id % 3);
        ds->Post();
    }
    ds->MergeChangeLog();
    ds->First();
    return ds;
}

std::vector<int> ShownIds(TClientDataSet& ds) {
    std::vector<int> ids;
    const int field = ds.FieldIndex(Id);
    for (int row = 0; row < ds.RecordCount(); ++row) {
        ids.push_back(ds.ValueAt(row, field).toInt());
    }
    return ids;
}

int CurrentId(TClientDataSet& ds) {
    return ds.FieldByName(Id).AsInteger();
}

// The position a cursor reports agrees with where its row is shown.
void ExpectCursorConsistent(TClientDataSet& ds, const char* where) {
    const TBookmark bookmark = ds.GetBookmark();
    if (bookmark == 0) {
        EXPECT_EQ(ds.RecNo(), -1) << where;
        return;
    }
    EXPECT_EQ(ds.RecNo(), ds.RowOfBookmark(bookmark) + 1) << where;
    EXPECT_EQ(ds.BookmarkAt(ds.RecNo() - 1), bookmark) << where;
}

TEST(DataSetCursor, DeletingRowsAroundTheCursorInAnIndexedView) {
    // Keys sort as: a(4) b(2) c(5) d(1) e(3).
    auto ds = MakeRows({{1, "d"}, {2, "b"}, {3, "e"}, {4, "a"}, {5, "c"}});
    ds->SetIndexFieldNames(Key);
    ASSERT_EQ(ShownIds(*ds), (std::vector<int>{4, 2, 5, 1, 3}));
    TClientDataSet other;
    other.CloneCursor(*ds, false);
    ASSERT_TRUE(other.Locate(Id, 1));  // "d", 4th
    ASSERT_TRUE(ds->Locate(Id, 5));    // "c", 3rd

    // A row before both cursors goes: both keep their rows, one place up.
    ASSERT_TRUE(ds->Locate(Id, 2));
    ds->Delete();
    EXPECT_EQ(CurrentId(*ds), 5);  // the successor takes the deleted row's place
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_EQ(CurrentId(other), 1);
    EXPECT_EQ(other.RecNo(), 3);
    ExpectCursorConsistent(other, "after deleting before");

    // The other cursor's own row goes under it: it moves on to the successor.
    ASSERT_TRUE(ds->Locate(Id, 1));
    ds->Delete();
    EXPECT_EQ(CurrentId(other), 3);
    EXPECT_EQ(other.RecNo(), 3);
    EXPECT_FALSE(other.Eof());

    // The last row goes: the new last row is current and Eof is set.
    ds->Last();
    ds->Delete();
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(CurrentId(*ds), 5);
    EXPECT_EQ(CurrentId(other), 5);
    EXPECT_TRUE(other.Eof());

    // Deleting while scanning visits each row once.
    std::vector<int> seen;
    ds->First();
    while (!ds->Eof()) {
        seen.push_back(CurrentId(*ds));
        ds->Delete();
    }
    EXPECT_EQ(seen, (std::vector<int>{4, 5}));
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_EQ(other.RecNo(), -1);
}

TEST(DataSetCursor, EditsThatMoveRowsInAnIndexedView) {
    auto ds = MakeRows({{1, "b"}, {2, "d"}, {3, "f"}, {4, "h"}});
    ds->SetIndexFieldNames(Key);
    TClientDataSet other;
    other.CloneCursor(*ds, false);
    ASSERT_TRUE(other.Locate(Id, 3));  // "f", 3rd

    struct Case {
        int id;
        const char* key;
        std::vector<int> order;
        int recNo;       // of the edited row, where the editing cursor now stands
        int otherRecNo;  // of row 3 in the other cursor
    };
    const Case cases[] = {
        {4, "a", {4, 1, 2, 3}, 1, 4},  // from the end to the front, across row 3
        {4, "z", {1, 2, 3, 4}, 4, 3},  // back again
        {1, "e", {2, 1, 3, 4}, 2, 3},  // a short move that stays before row 3
        {2, "f", {1, 2, 3, 4}, 2, 3},  // an equal key: table order decides
        {3, "c", {3, 1, 2, 4}, 1, 1},  // the other cursor's own row moves
        {3, "c", {3, 1, 2, 4}, 1, 1},  // posted unchanged
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ds->Locate(Id, c.id));
        ds->Edit();
        ds->FieldByName(Key).SetAsString(QString::fromUtf8(c.key));
        ds->Post();
        EXPECT_EQ(ShownIds(*ds), c.order) << c.key;
        EXPECT_EQ(CurrentId(*ds), c.id) << c.key;
        EXPECT_EQ(ds->RecNo(), c.recNo) << c.key;
        EXPECT_EQ(CurrentId(other), 3) << c.key;
        EXPECT_EQ(other.RecNo(), c.otherRecNo) << c.key;
        EXPECT_EQ(ShownIds(other), c.order) << c.key;
    }
    // The moved rows are found where they now sort, and scans follow the order.
    ASSERT_TRUE(ds->Locate(Key, QStringLiteral("z")));
    EXPECT_EQ(CurrentId(*ds), 4);
    std::vector<int> scanned;
    for (other.First(); !other.Eof(); other.Next()) {
        scanned.push_back(CurrentId(other));
    }
    EXPECT_EQ(scanned, (std::vector<int>{3, 1, 2, 4}));
}

TEST(DataSetCursor, ClonesSeeInsertsInTheirOwnOrder) {
    auto ds = MakeRows({{1, "m"}, {2, "c"}, {3, "x"}});
    TClientDataSet byKey;
    byKey.CloneCursor(*ds, true);
    byKey.SetIndexFieldNames(Key);
    ASSERT_TRUE(byKey.Locate(Id, 1));  // "m", 2nd of c m x
    TClientDataSet groupOne;
    groupOne.CloneCursor(*ds, true);
    groupOne.SetFilter(QStringLiteral("Group = 1"));
    groupOne.SetFiltered(true);
    ASSERT_EQ(ShownIds(groupOne), (std::vector<int>{1}));
    const int savePoint = ds->SavePoint();

    // Appended through the table-order cursor: 4 "a", 7 "n".
    for (const auto& [id, key] : {std::pair{4, "a"}, std::pair{7, "n"}}) {
        ds->Append();
        ds->FieldByName(Id).SetAsInteger(id);
        ds->FieldByName(Key).SetAsString(QString::fromUtf8(key));
        ds->FieldByName(Group).SetAsInteger(id % 3);
        ds->Post();
    }
    // Inserted before row 2 in table order.
    ASSERT_TRUE(ds->Locate(Id, 2));
    ds->Insert();
    ds->FieldByName(Id).SetAsInteger(10);
    ds->FieldByName(Key).SetAsString(QStringLiteral("d"));
    ds->FieldByName(Group).SetAsInteger(1);
    ds->Post();

    EXPECT_EQ(ShownIds(*ds), (std::vector<int>{1, 10, 2, 3, 4, 7}));
    EXPECT_EQ(ShownIds(byKey), (std::vector<int>{4, 2, 10, 1, 7, 3}));
    EXPECT_EQ(CurrentId(byKey), 1);
    EXPECT_EQ(byKey.RecNo(), 4);
    EXPECT_EQ(ShownIds(groupOne), (std::vector<int>{1, 10, 4, 7}));
    byKey.Next();
    EXPECT_EQ(CurrentId(byKey), 7);

    // Rolled back, the inserts leave every cursor.
    ds->SetSavePoint(savePoint);
    EXPECT_EQ(ShownIds(byKey), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(ShownIds(groupOne), (std::vector<int>{1}));
    ExpectCursorConsistent(byKey, "after the rollback");
}

// Random appends, inserts, edits of the sort key and deletes across several
// thousand rows (many blocks of the view): the kept view of each cursor
// equals a view sorted afresh, and each cursor stands where it says.
TEST(DataSetCursor, KeptViewsMatchFreshOnesUnderRandomChanges) {
    auto ds = MakeRows({});
    ds->SetIndexFieldNames(QStringLiteral("Key;Id"));
    TClientDataSet byGroup;
    byGroup.CloneCursor(*ds, true);
    byGroup.AddIndex(QStringLiteral("ByGroupDesc"), QStringLiteral("Group;Key"),
                     TIndexOptions{true, true});
    byGroup.SetIndexName(QStringLiteral("ByGroupDesc"));
    TClientDataSet filtered;
    filtered.CloneCursor(*ds, true);
    filtered.SetFilter(QStringLiteral("Key < 'm'"));
    filtered.SetFiltered(true);
    TClientDataSet* cursors[] = {ds.get(), &byGroup, &filtered};
    for (TClientDataSet* c : cursors) {
        (void)c->RecordCount();  // the views exist before the changes
    }

    std::mt19937 random(20261217);
    auto randomKey = [&] {
        QString key;
        for (int i = 0, n = 1 + int(random() % 4); i < n; ++i) {
            key += QChar(u'a' + char16_t(random() % 26));
        }
        return key;
    };
    int nextId = 1;
    for (int step = 0; step < 6000; ++step) {
        TClientDataSet& actor = *cursors[random() % 3];
        const unsigned op = random() % 10;
        if (op < 5 || actor.IsEmpty()) {
            op % 2 ? actor.Append() : actor.Insert();
            actor.FieldByName(Id).SetAsInteger(nextId++);
            actor.FieldByName(Key).SetAsString(randomKey());
            actor.FieldByName(Group).SetAsInteger(int(random() % 4));
            actor.Post();
        } else if (op < 8) {
            actor.SetRecNo(1 + int(random() % unsigned(actor.RecordCount())));
            actor.Edit();
            actor.FieldByName(op == 7 ? Group : Key)
                .SetValue(op == 7 ? QVariant(int(random() % 4)) : QVariant(randomKey()));
            actor.Post();
        } else {
            actor.SetRecNo(1 + int(random() % unsigned(actor.RecordCount())));
            actor.Delete();
        }
        if (step % 500 != 499) {
            continue;
        }
        for (TClientDataSet* c : cursors) {
            TClientDataSet fresh;
            fresh.CloneCursor(*c, false);
            ASSERT_EQ(ShownIds(*c), ShownIds(fresh)) << "step " << step;
            ExpectCursorConsistent(*c, "random changes");
        }
    }
    EXPECT_GT(ds->RecordCount(), 1000);
}

// Long runs of deletes in a large view: whole stretches of it go, at the
// front, in the middle and at the end, and every row left stays reachable.
TEST(DataSetCursor, LongRunsOfDeletesInALargeView) {
    std::vector<std::pair<int, QString>> rows;
    for (int id = 0; id < 1000; ++id) {
        rows.emplace_back(id, QStringLiteral("k%1").arg(999 - id, 4, 10, QChar(u'0')));
    }
    auto ds = MakeRows(rows);
    ds->SetIndexFieldNames(Key);  // ids 999 down to 0
    std::vector<int> expected = ShownIds(*ds);
    auto deleteRun = [&](int from, int count) {
        for (int i = 0; i < count; ++i) {
            ds->SetRecNo(from + 1);
            ds->Delete();
        }
        expected.erase(expected.begin() + from, expected.begin() + from + count);
    };
    for (const auto& [from, count] :
         {std::pair{512, 256}, std::pair{256, 256}, std::pair{0, 100}, std::pair{300, 88}}) {
        deleteRun(from, count);
        ASSERT_EQ(ShownIds(*ds), expected) << "after deleting " << count << " from " << from;
        std::vector<int> scanned;
        for (ds->Last(); !ds->Bof(); ds->Prior()) {
            scanned.insert(scanned.begin(), CurrentId(*ds));
        }
        EXPECT_EQ(scanned, expected);
        for (int row = 0; row < ds->RecordCount(); row += 37) {
            ds->SetRecNo(row + 1);
            EXPECT_EQ(CurrentId(*ds), expected[size_t(row)]);
            ExpectCursorConsistent(*ds, "after a run of deletes");
        }
    }
}

// Many deletes, enough that the table drops its deleted rows, rolled back
// in part and in whole: the rows come back in their table order.
TEST(DataSetCursor, RollingBackManyDeletesRestoresTableOrder) {
    std::vector<std::pair<int, QString>> rows;
    std::vector<int> all;
    for (int id = 0; id < 300; ++id) {
        rows.emplace_back(id, QStringLiteral("k%1").arg(id % 17));
        all.push_back(id);
    }
    auto ds = MakeRows(rows);
    TClientDataSet byKey;
    byKey.CloneCursor(*ds, true);
    byKey.SetIndexFieldNames(Key);
    const int start = ds->SavePoint();
    auto deleteWhere = [&](auto doomed) {
        for (ds->First(); !ds->Eof();) {
            if (doomed(CurrentId(*ds))) {
                ds->Delete();
            } else {
                ds->Next();
            }
        }
    };
    deleteWhere([](int id) { return id % 5 != 0; });  // 240 of 300
    const int afterFirst = ds->SavePoint();
    EXPECT_EQ(ds->RecordCount(), 60);
    deleteWhere([](int id) { return id % 10 == 0; });  // 30 more
    EXPECT_EQ(ShownIds(*ds), (std::vector<int>{5,   15,  25,  35,  45,  55,  65,  75,  85,  95,
                                               105, 115, 125, 135, 145, 155, 165, 175, 185, 195,
                                               205, 215, 225, 235, 245, 255, 265, 275, 285, 295}));
    ds->SetSavePoint(afterFirst);
    EXPECT_EQ(ds->RecordCount(), 60);
    ds->SetSavePoint(start);
    EXPECT_EQ(ShownIds(*ds), all);
    EXPECT_EQ(byKey.RecordCount(), 300);

    // Inserting between restored rows keeps the order too.
    ASSERT_TRUE(ds->Locate(Id, 150));
    ds->Insert();
    ds->FieldByName(Id).SetAsInteger(1000);
    ds->Post();
    EXPECT_EQ(ds->RecNo(), 151);
    ds->Next();
    EXPECT_EQ(CurrentId(*ds), 150);
    TClientDataSet fresh;
    fresh.CloneCursor(byKey, false);
    EXPECT_EQ(ShownIds(byKey), ShownIds(fresh));
}

TEST(DataSetCursor, ModelFollowsRowsThatMove) {
    auto ds = MakeRows({{1, "b"}, {2, "d"}, {3, "f"}});
    ds->SetIndexFieldNames(Key);
    TDataSetModel model(*ds, {Id, Key});
    TClientDataSet clone;
    clone.CloneCursor(*ds, true);
    auto modelIds = [&] {
        std::vector<int> ids;
        for (int row = 0; row < model.rowCount(); ++row) {
            ids.push_back(model.data(model.index(row, 0), Qt::DisplayRole).toInt());
        }
        return ids;
    };
    int resets = 0;
    int moves = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, &model, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::rowsMoved, &model, [&] { ++moves; });

    // A row that moves, a row inserted through a clone, one deleted by it.
    ASSERT_TRUE(ds->Locate(Id, 1));
    ds->Edit();
    ds->FieldByName(Key).SetAsString(QStringLiteral("z"));
    ds->Post();
    EXPECT_EQ(modelIds(), (std::vector<int>{2, 3, 1}));
    clone.Append();
    clone.FieldByName(Id).SetAsInteger(4);
    clone.FieldByName(Key).SetAsString(QStringLiteral("e"));
    clone.Post();
    EXPECT_EQ(modelIds(), (std::vector<int>{2, 4, 3, 1}));
    ASSERT_TRUE(clone.Locate(Id, 3));
    clone.Delete();
    EXPECT_EQ(modelIds(), (std::vector<int>{2, 4, 1}));
    EXPECT_EQ(model.RowOfBookmark(ds->GetBookmark()), ds->RecNo() - 1);
    EXPECT_EQ(model.data(model.index(2, 1), Qt::DisplayRole), QVariant(QStringLiteral("z")));

    // An edit through the model that moves its row.
    EXPECT_TRUE(model.setData(model.index(2, 1), QStringLiteral("a"), Qt::EditRole));
    EXPECT_EQ(modelIds(), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(CurrentId(*ds), 1);
    EXPECT_EQ(moves, 2);  // each move is announced as one, not as a new view
    EXPECT_EQ(resets, 0);
}

TEST(DataSetCursor, ObserversMayComeAndGoDuringANotice) {
    auto ds = MakeRows({{1, "a"}, {2, "b"}});
    std::vector<std::string> heard;
    int second = 0;
    int third = 0;
    int first = 0;
    first = ds->AddObserver([&](const TDataSetNotice&) {
        heard.push_back("first");
        ds->RemoveObserver(first);   // itself, while it runs
        ds->RemoveObserver(second);  // one that has not heard this notice yet
        third = ds->AddObserver([&](const TDataSetNotice&) { heard.push_back("third"); });
    });
    second = ds->AddObserver([&](const TDataSetNotice&) { heard.push_back("second"); });
    const int last = ds->AddObserver([&](const TDataSetNotice&) { heard.push_back("last"); });
    ds->Next();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "last"}));
    heard.clear();
    ds->Prior();
    EXPECT_EQ(heard, (std::vector<std::string>{"last", "third"}));
    ds->RemoveObserver(last);
    ds->RemoveObserver(third);
    heard.clear();
    ds->Next();
    EXPECT_TRUE(heard.empty());
}

TEST(DataSetCursor, FieldNamesResolveByTextNotByAddress) {
    auto ds = MakeRows({{1, "a"}});
    EXPECT_EQ(ds->FieldByName(QStringLiteral("key")).AsString(), QStringLiteral("a"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("GROUP")).Index(), 2);
    EXPECT_EQ(ds->FieldIndex(QStringLiteral("Nope")), -1);
    EXPECT_THROW((void)ds->FieldByName(QStringLiteral("Nope")), EDataSetError);

    // The same buffer asked for again after its text changed in place.
    QString name = QStringLiteral("Idx");
    name.chop(1);
    EXPECT_EQ(ds->FieldIndex(name), 0);
    name.data()[0] = u'K';
    name.data()[1] = u'e';
    EXPECT_EQ(ds->FieldIndex(name), -1);
    name.append(u'y');
    EXPECT_EQ(ds->FieldIndex(name), 1);
    name.chop(2);
    EXPECT_EQ(ds->FieldIndex(name), -1);

    // More names than are kept as recent, and two columns whose names differ
    // only by case: the first of them answers to both spellings.
    QList<TSourceColumn> columns;
    QVariantList values;
    for (int i = 0; i < 40; ++i) {
        columns.append({QStringLiteral("Field%1").arg(i), TFieldType::Integer});
        values.append(i);
    }
    columns.append({QStringLiteral("field7"), TFieldType::Integer});
    values.append(-7);
    TRowListSource source(columns, {values});
    TClientDataSet wide;
    wide.Open(source);
    for (int round = 0; round < 3; ++round) {
        for (int i = 39; i >= 0; --i) {
            ASSERT_EQ(wide.FieldByName(QStringLiteral("FIELD%1").arg(i)).AsInteger(), i);
        }
    }
    EXPECT_EQ(wide.FieldIndex(QStringLiteral("field7")), 7);
    EXPECT_EQ(wide.FieldIndex(QStringLiteral("Field40")), -1);

    // A text over a buffer of the caller's, which changes under it.
    char16_t buffer[] = u"Id";
    const QString raw = QString::fromRawData(reinterpret_cast<const QChar*>(buffer), 2);
    EXPECT_EQ(ds->FieldIndex(raw), 0);
    buffer[0] = u'K';
    buffer[1] = u'e';
    EXPECT_EQ(ds->FieldIndex(raw), -1);
}

// --- filters of any length, and filters too deep ---------------------------

QString Repeated(const QString& part, int count) {
    QString text;
    text.reserve(part.size() * count);
    for (int i = 0; i < count; ++i) {
        text += part;
    }
    return text;
}

TEST(DataSetFilterDepth, LongChainsWorkAndDeepNestingIsRefused) {
    const auto resolve = [](const QString& name) {
        return name.compare(QStringLiteral("Id"), Qt::CaseInsensitive) == 0 ? 0 : -1;
    };
    struct Row : IFilterRow {
        int id = 0;
        QVariant Value(int) const override { return id; }
    };
    auto matches = [](const TFilterExpression& e, int id) {
        Row row;
        row.id = id;
        return e.Matches(row, false);
    };

    // 100,000 terms of one operator evaluate in a loop.
    QString orChain = QStringLiteral("Id = 0");
    QString andChain = QStringLiteral("Id > 0");
    for (int i = 1; i < 100000; ++i) {
        orChain += QStringLiteral(" or Id = %1").arg(i * 2);
        andChain += QStringLiteral(" and Id <> %1").arg(i * 2);
    }
    const auto anyOf = TFilterExpression::Parse(orChain, resolve);
    EXPECT_TRUE(matches(*anyOf, 199998));
    EXPECT_FALSE(matches(*anyOf, 199999));
    const auto allOf = TFilterExpression::Parse(andChain, resolve);
    EXPECT_TRUE(matches(*allOf, 3));
    EXPECT_FALSE(matches(*allOf, 4));

    // Nesting up to the limit works; one level more is a filter error.
    const QString deepest = Repeated(QStringLiteral("("), 256) + QStringLiteral("Id = 1") +
                            Repeated(QStringLiteral(")"), 256);
    EXPECT_TRUE(matches(*TFilterExpression::Parse(deepest, resolve), 1));
    const QString nots = Repeated(QStringLiteral("not "), 256) + QStringLiteral("Id = 1");
    EXPECT_TRUE(matches(*TFilterExpression::Parse(nots, resolve), 1));

    const QString tooDeep[] = {
        Repeated(QStringLiteral("("), 257) + QStringLiteral("Id = 1") +
            Repeated(QStringLiteral(")"), 257),
        Repeated(QStringLiteral("("), 30000) + QStringLiteral("Id = 1") +
            Repeated(QStringLiteral(")"), 30000),
        Repeated(QStringLiteral("("), 30000),  // never closed
        Repeated(QStringLiteral("not "), 100000) + QStringLiteral("Id = 1"),
        Repeated(QStringLiteral("not ("), 20000) + QStringLiteral("Id = 1"),
    };
    for (const QString& text : tooDeep) {
        try {
            (void)TFilterExpression::Parse(text, resolve);
            ADD_FAILURE() << "no error for a filter of " << text.size() << " characters";
        } catch (const EFilterError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("nested more than 256 levels")))
                << e.Message().left(300).toStdString();
            EXPECT_LT(e.Message().size(), 400);  // quotes the start of the text only
        }
    }
}

TEST(DataSetFilterDepth, DataSetRefusesADeepFilterAndKeepsItsOwn) {
    auto ds = MakeRows({{1, "a"}, {2, "b"}, {3, "c"}});
    ds->SetFilter(QStringLiteral("Id <> 2"));
    ds->SetFiltered(true);
    EXPECT_THROW(ds->SetFilter(Repeated(QStringLiteral("not "), 100000) + QStringLiteral("Id = 1")),
                 EFilterError);
    EXPECT_EQ(ShownIds(*ds), (std::vector<int>{1, 3}));
    QString chain = QStringLiteral("Id = 2");
    for (int i = 0; i < 100000; ++i) {
        chain += QStringLiteral(" or Key = 'zz'");
    }
    ds->SetFilter(chain);
    EXPECT_EQ(ShownIds(*ds), (std::vector<int>{2}));
}

}  // namespace
