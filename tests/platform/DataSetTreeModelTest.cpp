/*
 * Checks that TDataSetTreeModel shows a flat table, whose rows name their parent by key, as a
 * tree. The fixture fills one dataset, table, and hands the model a second one, view, cloned from
 * it, so that rows posted through table reach the model by way of view. Shape turns the whole tree
 * into one string, which lets a test compare nesting and order at once. Index and filter are set
 * on view, and the tree has to follow them.
 */
#include "DataSetTreeModel.h"

#include <gtest/gtest.h>

namespace {

// Id, Pid, Name, Selection; sorted by Name (capitals first) unless a test
// says otherwise.
class DataSetTreeModelTest : public ::testing::Test {
protected:
    // Pid 0 of Root matches no row, which makes Root the top. The rows go in neither by Id nor by
    // Name, so an expected order cannot come out right by accident.
    void SetUp() override {
        table.AddField(QStringLiteral("Id"), TFieldType::Integer);
        table.AddField(QStringLiteral("Pid"), TFieldType::Integer);
        table.AddField(QStringLiteral("Name"), TFieldType::String, 50);
        table.AddField(QStringLiteral("Selection"), TFieldType::Boolean);
        table.CreateDataSet();
        for (const auto& [id, pid, name] :
             std::vector<std::tuple<int, int, const char*>>{{-1, 0, "Root"},
                                                            {-3, -1, "Group"},
                                                            {2, -3, "beta"},
                                                            {1, -3, "alpha"},
                                                            {-2, -1, "Fixed"}})
            Add(id, pid, name);
        view.CloneCursor(table, true);
        view.SetIndexFieldNames(QStringLiteral("Name"));
    }

    // Posts through table and not view, so a row added once a model exists reaches it as a change
    // made by another cursor.
    void Add(int id, int pid, const char* name) {
        table.Append();
        table.SetFieldValue(QStringLiteral("Id"), id);
        table.SetFieldValue(QStringLiteral("Pid"), pid);
        table.SetFieldValue(QStringLiteral("Name"), QString::fromLatin1(name));
        table.SetFieldValue(QStringLiteral("Selection"), false);
        table.Post();
    }

    // "Name(child,child)" for every top-level row, in order.
    static QString Shape(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
        QStringList parts;
        for (int r = 0; r < model.rowCount(parent); ++r) {
            const QModelIndex at = model.index(r, 0, parent);
            // The way up must agree with the way down at each level, otherwise a view loses its
            // place in the tree.
            EXPECT_EQ(model.parent(at), parent);
            QString part = at.data().toString();
            if (model.rowCount(at) > 0)
                part += QStringLiteral("(") + Shape(model, at) + QStringLiteral(")");
            parts.append(part);
        }
        return parts.join(QStringLiteral(","));
    }

    // Declared before view, so its clone is destroyed first.
    TClientDataSet table{QStringLiteral("table")};
    TClientDataSet view{QStringLiteral("view")};
};

TEST_F(DataSetTreeModelTest, ParentsNestAndSiblingsFollowTheCursorOrder) {
    TDataSetTreeModel model(view, QStringLiteral("Id"), QStringLiteral("Pid"),
                            {QStringLiteral("Name"), QStringLiteral("Selection")});
    // beta was added before alpha, yet alpha comes first: siblings follow the index on Name.
    EXPECT_EQ(Shape(model).toStdString(), "Root(Fixed,Group(alpha,beta))");

    // A filter that hides a parent lifts its children to the top.
    view.SetFilter(QStringLiteral("Id <> -1"));
    // With row -1 hidden, Group and Fixed still carry Pid -1 but find no such row, so they become
    // top-level.
    view.SetFiltered(true);
    EXPECT_EQ(Shape(model).toStdString(), "Fixed,Group(alpha,beta)");
    // By Id the order is -3, -2, 1, 2, so Group now precedes Fixed while alpha and beta keep their
    // places.
    view.SetIndexFieldNames(QStringLiteral("Id"));
    EXPECT_EQ(Shape(model).toStdString(), "Group(alpha,beta),Fixed");
}

TEST_F(DataSetTreeModelTest, RowsInALoopOfParentsStayReachable) {
    // 7 and 8 name each other as parent and 9 names itself, so a walk down from rows without a
    // parent would never meet them.
    Add(7, 8, "seven");
    Add(8, 7, "eight");
    Add(9, 9, "self");
    TDataSetTreeModel model(view, QStringLiteral("Id"), QStringLiteral("Pid"),
                            {QStringLiteral("Name")});
    // The loop is cut at the row that comes first by Name: eight goes to the top and seven hangs
    // below it.
    EXPECT_EQ(Shape(model).toStdString(), "Root(Fixed,Group(alpha,beta)),eight(seven),self");
}

TEST_F(DataSetTreeModelTest, ChangesAreFollowedAndHeldWhileControlsAreDisabled) {
    TDataSetTreeModel model(view, QStringLiteral("Id"), QStringLiteral("Pid"),
                            {QStringLiteral("Name")});
    int resets = 0, changes = 0;
    // Destroyed before the counters, which ends the connections while the variables their lambdas
    // write to still exist.
    QObject context;
    QObject::connect(&model, &QAbstractItemModel::modelReset, &context, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &context, [&] { ++changes; });

    view.DisableControls();
    Add(3, -3, "gamma");
    // The row is already in table, but the model keeps showing the old tree until EnableControls.
    EXPECT_EQ(Shape(model).toStdString(), "Root(Fixed,Group(alpha,beta))");
    view.EnableControls();
    EXPECT_EQ(Shape(model).toStdString(), "Root(Fixed,Group(alpha,beta,gamma))");
    EXPECT_EQ(resets, 1);

    ASSERT_TRUE(table.Locate(QStringLiteral("Id"), 3));
    table.Edit();
    table.SetFieldValue(QStringLiteral("Name"), QStringLiteral("gamma2"));
    table.Post();
    EXPECT_EQ(resets, 1);
    // The new name changes neither parent nor position, so it must arrive as dataChanged without a
    // reset. How many such signals come is left open.
    EXPECT_GE(changes, 1);
    EXPECT_EQ(Shape(model).toStdString(), "Root(Fixed,Group(alpha,beta,gamma2))");

    ASSERT_TRUE(table.Locate(QStringLiteral("Id"), -3));
    table.Delete();
    // Deleting Group does not delete its children; they move to the top and sort after Root, small
    // letters following capitals.
    EXPECT_EQ(Shape(model).toStdString(), "Root(Fixed),alpha,beta,gamma2");
}

TEST_F(DataSetTreeModelTest, CheckColumnsEditThroughTheCursorAndTheCursorIsFollowed) {
    TDataSetTreeModel model(view, QStringLiteral("Id"), QStringLiteral("Pid"),
                            {QStringLiteral("Name"), QStringLiteral("Selection")});
    std::vector<TBookmark> moves;
    model.SetOnCursorMoved([&](TBookmark row) { moves.push_back(row); });
    // Below Root, Fixed is row 0 and Group row 1; below Group, alpha is row 0, and column 1 is
    // Selection.
    const QModelIndex group = model.index(1, 0, model.index(0, 0));
    const QModelIndex alphaCheck = model.index(0, 1, group);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
    ASSERT_TRUE(model.flags(alphaCheck) & Qt::ItemIsUserCheckable);
    // No display text for a check column, so a view draws the box without a word beside it.
    EXPECT_FALSE(alphaCheck.data(Qt::DisplayRole).isValid());

    ASSERT_TRUE(model.setData(alphaCheck, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(alphaCheck.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // FieldValue reads the current row, so this also shows that setData moved view to alpha before
    // editing.
    EXPECT_EQ(view.FieldValue(QStringLiteral("Name")).toString(), "alpha");
    EXPECT_TRUE(view.FieldValue(QStringLiteral("Selection")).toBool());
    EXPECT_FALSE(model.setData(model.index(0, 0, group), QStringLiteral("x"), Qt::EditRole));

    ASSERT_TRUE(view.Locate(QStringLiteral("Id"), 2));
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(model.IndexOf(moves.back()).data().toString(), "beta");
    // IndexOf and BookmarkOf must undo each other, since the callback hands out only a bookmark.
    EXPECT_EQ(model.BookmarkOf(model.IndexOf(moves.back())), view.GetBookmark());
}

}  // namespace
