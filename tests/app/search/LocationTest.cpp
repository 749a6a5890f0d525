/*
 * Tests the built-in media groups and the location list on a copy of a test database that the
 * program's own database module has signed in to. The fixture makes that module the current one
 * and answers message boxes by a hook. The tests change data through the media and location
 * modules or the dialog, then compare the stored table, read back as text by Rows, with the list
 * held in memory. TearDown takes the pieces away in reverse order.
 */
#include "DatabaseTestStore.h"
#include "FbDatabase.h"
#include "KibDataLocation.h"
#include "KibDataMediaLibrary.h"
#include "KibDataStore.h"
#include "KibDataTavrickDB.h"
#include "KibDlgAddLocation.h"
#include "KibLibDlg.h"
#include "TestProgramState.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Widgets need a QApplication, and a process may hold just one, so an existing object is kept.
// QApplication holds on to argc and argv by reference, which is why they are static and not locals
// that end with this call.
void EnsureWidgetsApp() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// The program's store, signed in through the database module.
class LibraryStore : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetsApp();
        ResetProgramState();
        TDatabaseTestStore::LoadLibraries();
        path_ = TDatabaseTestStore::CopyTo(dir_.path());
        auto database = std::make_unique<TdmTavrickDB>();
        // A failed login leaves SetUp here, before the module becomes the current one and before
        // the hook is set.
        ASSERT_EQ(database->Login(path_, QString::fromLatin1(TDatabaseTestStore::kPassword), false),
                  0);
        SetdmTavrickDB(std::move(database));
        // Answers IDYES without opening a box, so no dialog waits for a user, and keeps the text
        // for the tests to compare. The hook holds a pointer to this fixture, so TearDown has to
        // remove it before the fixture goes away.
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            messages_.append(request.Text);
            return TKibMessageAnswer{IDYES, false};
        });
    }

    void TearDown() override {
        SetKibMessageAnswerHook({});
        SetdmTavrickDB(nullptr);
        ResetProgramState();
    }

    // Turns each row into one string, with a bar between the fields and "-" for null: the id -1, a
    // null parent, type 0 and the name give "-1|-|0|Media Library". Without rows the list is
    // empty.
    QStringList Rows(const QString& sql) {
        QStringList rows;
        TFbQuery q(StoreConnection());
        q.SetSQL(sql);
        q.Open();
        while (!q.Eof()) {
            QStringList values;
            for (int i = 0; i < q.FieldCount(); ++i)
                values.append(q.Field(i).isNull() ? QStringLiteral("-") : q.Field(i).toString());
            rows.append(values.join(u'|'));
            q.Next();
        }
        return rows;
    }

    QTemporaryDir dir_;
    QString path_;
    QStringList messages_;
};

TEST_F(LibraryStore, TheBuiltInMediaGroupsAreWrittenAndTheAttachmentsLoaded) {
    // Empties the table first, so that the rows compared below can only come from the two create
    // calls.
    RunStoreWrite([](TFbQuery& q) {
        q.SetSQL(QStringLiteral("delete from JEB_VKD_MEDIA_GROUP"));
        q.Execute();
    });
    TdmMediaLibrary media;
    media.CreateFirstMediaGroups();
    media.CreateSecondMediaGroups();
    // The first two groups have no parent and the others hang under -1. The ids are negative, so
    // the descending order begins with -1.
    EXPECT_EQ(Rows(QStringLiteral("select CVKDMG_ID, CVKDMG_PID, CVKDMG_TYPE, CVKDMG_NAME from "
                                  "JEB_VKD_MEDIA_GROUP order by CVKDMG_ID desc")),
              QStringList({"-1|-|0|Media Library", "-2|-|1|Unclassified Media",
                           "-3|-1|2|File Attachments", "-4|-1|3|Hyperlinks", "-6|-1|5|Audio",
                           "-7|-1|6|Video", "-8|-1|-1|Others"}));
    // The name is looked up below the given parent. 0 means not found, which works because no
    // built-in group has that id.
    EXPECT_EQ(media.FindGroupId(QStringLiteral("-1"), QStringLiteral("Video")), -7);
    EXPECT_EQ(media.FindGroupId(QStringLiteral("-1"), QStringLiteral("Nothing")), 0);

    RunStoreWrite([](TFbQuery& q) {
        q.SetSQL(QStringLiteral(
            "insert into JEB_VKD_MEDIA_LIBRARY (CVKDML_ID, CVKDML_TITLE, CVKDML_CVKDMG_ID) values "
            "(1, 'notes.pdf', -3)"));
        q.Execute();
        q.SetSQL(QStringLiteral(
            "insert into JEB_VKD_MEDIA_LIBRARY (CVKDML_ID, CVKDML_TITLE, CVKDML_CVKDMG_ID) values "
            "(2, 'link', -4)"));
        q.Execute();
    });
    // Two media rows are stored, one in group -3 and one in group -4, but only the file attachment
    // is loaded into cdsMedia, so its count is 1.
    media.Reload();
    EXPECT_EQ(media.cdsMediaGroup().RecordCount(), 7);
    ASSERT_EQ(media.cdsMedia().RecordCount(), 1);
    EXPECT_EQ(media.cdsMedia().FieldValue(QStringLiteral("CVKDML_TITLE")).toString(), "notes.pdf");
    // The content column has to stay out of the list.
    EXPECT_LT(media.cdsMedia().FieldIndex(QStringLiteral("CVKDML_BINARY_CONTENT")), 0);
}

TEST_F(LibraryStore, LocationsAreAddedRenamedSwitchedAndDeleted) {
    TdmLocation locations;
    locations.Reload();
    // Dialog and test share one TdmLocation, so what the dialog does can be seen in cdsLocation
    // below.
    TfrmKibDlgAddLocation dialog(nullptr, &locations);
    QLineEdit* edit = dialog.cxedLocation();

    // A name of blanks alone is refused with the first message and stores no row.
    edit->setText(QStringLiteral("   "));
    dialog.AddTypedLocation();
    // The spaces around a real name are kept, as the stored " Harbour " shows. The second try
    // below types the same text, spaces included, and is refused as a duplicate.
    edit->setText(QStringLiteral(" Harbour "));
    dialog.AddTypedLocation();
    EXPECT_TRUE(edit->text().isEmpty());
    edit->setText(QStringLiteral("Hills"));
    dialog.AddTypedLocation();
    edit->setText(QStringLiteral(" Harbour "));
    dialog.AddTypedLocation();
    EXPECT_EQ(edit->text(), " Harbour ");  // kept for another try
    EXPECT_EQ(messages_, QStringList({"Please enter a location name.",
                                      "This location already exist. Please use another name."}));
    const QString table = QStringLiteral(
        "select CVKDLC_LOCATION, CVKDLC_USE from JEB_VKD_LOCATION order by CVKDLC_ID");
    EXPECT_EQ(Rows(table), QStringList({" Harbour |Y", "Hills|Y"}));
    // A new row gets the same date and time for its creation and its last change, so both rows are
    // counted.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from JEB_VKD_LOCATION where "
                                  "CVKDLC_DATE_CREATED = CVKDLC_DATE_MODIFIED and "
                                  "CVKDLC_TIME_CREATED = CVKDLC_TIME_MODIFIED")),
              QStringList({"2"}));

    TClientDataSet& list = locations.cdsLocation();
    ASSERT_TRUE(list.Locate(QStringLiteral("CVKDLC_LOCATION"), QStringLiteral("Hills")));
    const int32_t hills = list.FieldValue(QStringLiteral("CVKDLC_ID")).toInt();
    // The three dialog calls for switching, renaming and deleting work on the focused row, so the
    // focus is set by id before they are used.
    dialog.FocusLocation(hills);
    dialog.SetFocusedUse(false);
    // Stands in for the question to the user: it receives the current name, fills in the new one
    // and returns true to go on.
    dialog.AskNewName = [](const QString& current, QString& name) {
        EXPECT_EQ(current, "Hills");
        name = QStringLiteral("Hilltop");
        return true;
    };
    dialog.RenameFocusedLocation();
    EXPECT_EQ(Rows(table), QStringList({" Harbour |Y", "Hilltop|N"}));  // the switch stays

    // A rename to a taken name is refused by the store; the list keeps the table's name.
    messages_.clear();
    dialog.AskNewName = [](const QString&, QString& name) {
        name = QStringLiteral(" Harbour ");
        return true;
    };
    dialog.FocusLocation(hills);
    dialog.RenameFocusedLocation();
    EXPECT_EQ(messages_, QStringList({"File Name exist"}));
    EXPECT_EQ(Rows(table), QStringList({" Harbour |Y", "Hilltop|N"}));
    // The row is looked up by its id, because its name is the very thing under test.
    ASSERT_TRUE(list.Locate(QStringLiteral("CVKDLC_ID"), hills));
    EXPECT_EQ(list.FieldValue(QStringLiteral("CVKDLC_LOCATION")).toString(), "Hilltop");

    // A new duplicate that bypasses the check leaves no row behind in the list.
    EXPECT_EQ(locations.AddLocation(list, QStringLiteral("Hilltop"), 0, QStringLiteral("Y")), 0);
    // Counts " Harbour " and "Hilltop" only; AddLocation returned 0 and no third row remains.
    EXPECT_EQ(list.RecordCount(), 2);

    dialog.FocusLocation(hills);
    // The row has to leave the table and the list alike, so both are checked.
    dialog.DeleteFocusedLocation();
    EXPECT_EQ(Rows(table), QStringList({" Harbour |Y"}));
    EXPECT_EQ(list.RecordCount(), 1);
}

}  // namespace
