/*
 * Keeps to-do tasks and their categories in client data sets and writes changes to the store over
 * the connection of TdmTavrickDB. The constructor lays out the fields; Initialize then loads the
 * categories and a short row for each stored task into cdsAllTask. An edited task goes through
 * PostTask, which fills gaps with cdsToDoBeforePost, has SaveTask write the row and posts the data
 * set last. SaveTask also brings cdsAllTask up to date. Until Initialize has succeeded, PostTask
 * changes memory alone.
 */
#include "KibDataToDoTask.h"

#include "FbDatabase.h"
#include "JebLibData.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"

#include <QCoreApplication>
#include <QIODevice>
#include <cmath>

namespace {

std::unique_ptr<TdmToDoTask> gModule;

// The engine's status for a record that another transaction holds. SaveTask answers it with a
// message and a false result, not an exception.
constexpr long kFbLockConflict = 335544345;

QString Tr(const char* text) {
    // The context must be the one given to QT_TRANSLATE_NOOP for the category names, or the lookup
    // falls back to the English text.
    return QCoreApplication::translate("Tarnwick", text);
}

// One layout serves the three category sets. Dates and times are separate columns, as in the
// table, and SortField is worked out by the handler that the constructor sets.
void AddCategoryFields(TClientDataSet& ds) {
    ds.AddField(QStringLiteral("CVKDTDC_ID"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDTDC_NAME"), TFieldType::String, 50);
    ds.AddField(QStringLiteral("CVKDTDC_DATE_CREATED"), TFieldType::DateTime);
    ds.AddField(QStringLiteral("CVKDTDC_TIME_CREATED"), TFieldType::DateTime);
    ds.AddField(QStringLiteral("CVKDTDC_DATE_MODIFIED"), TFieldType::DateTime);
    ds.AddField(QStringLiteral("CVKDTDC_TIME_MODIFIED"), TFieldType::DateTime);
    ds.AddField(QStringLiteral("SortField"), TFieldType::Integer, 0, TFieldKind::Calculated);
}

void AddTaskFields(TClientDataSet& ds) {
    ds.AddField(QStringLiteral("CVKDTDT_ID"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDTDT_SUBJECT"), TFieldType::String, 255);
    ds.AddField(QStringLiteral("CVKDTDT_PRIVATE"), TFieldType::String, 1);
    ds.AddField(QStringLiteral("CVKDTDT_PRIORITY"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDTDT_STATUS"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDTDT_CVKDS_ID"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDTDT_COMPLETE"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDTDT_DATE_STARTED"), TFieldType::DateTime);
    ds.AddField(QStringLiteral("CVKDTDT_DATE_DUE"), TFieldType::DateTime);
    ds.AddField(QStringLiteral("CVKDTDT_DATE_CREATED"), TFieldType::DateTime);
    ds.AddField(QStringLiteral("CVKDTDT_TIME_CREATED"), TFieldType::DateTime);
    ds.AddField(QStringLiteral("CVKDTDT_DATE_MODIFIED"), TFieldType::DateTime);
    ds.AddField(QStringLiteral("CVKDTDT_TIME_MODIFIED"), TFieldType::DateTime);
    ds.AddField(QStringLiteral("CVKDTDT_TASK_DATE"), TFieldType::DateTime);
    ds.AddField(QStringLiteral("CVKDTDT_TEXT"), TFieldType::String);
    // This field and the ones after it have no column in the statements of SaveTask, so their
    // values live in memory only.
    ds.AddField(QStringLiteral("FileState"), TFieldType::Integer, 0, TFieldKind::InternalCalc);
    ds.AddField(QStringLiteral("CheckComplete"), TFieldType::Boolean, 0, TFieldKind::Calculated);
    ds.AddField(QStringLiteral("DueDateInInteger"), TFieldType::Integer, 0, TFieldKind::Calculated);
    ds.AddField(QStringLiteral("PercentComplete"), TFieldType::String, 0, TFieldKind::InternalCalc);
    // Remembers the percentage a task had before it was marked completed, so cdsToDoBeforePost can
    // bring it back.
    ds.AddField(QStringLiteral("PreviousComplete"), TFieldType::Integer, 0,
                TFieldKind::InternalCalc);
}

// Status 2 means completed. A due value of 45000.75 gives the whole day 45000, and a task without
// a due date keeps a null here, not 0.
void CalcTaskFields(TClientDataSet& ds) {
    ds.SetFieldValue(QStringLiteral("CheckComplete"),
                     ds.FieldValue(QStringLiteral("CVKDTDT_STATUS")).toInt() == 2);
    const QVariant due = ds.FieldValue(QStringLiteral("CVKDTDT_DATE_DUE"));
    ds.SetFieldValue(QStringLiteral("DueDateInInteger"),
                     due.isNull() ? QVariant() : QVariant(int(std::floor(due.toDouble()))));
}

bool IsNullOrEmpty(const QVariant& v) {
    return v.isNull() || v.toString().isEmpty();
}

}  // namespace

TdmToDoTask* dmToDoTask() {
    return gModule.get();
}

void SetdmToDoTask(std::unique_ptr<TdmToDoTask> module) {
    // The new module is in place before the old one is destroyed, so dmToDoTask does not return an
    // object that is being torn down.
    auto old = std::exchange(gModule, std::move(module));
    old.reset();
}

TdmToDoTask::TdmToDoTask(TdmTavrickDB* database) : database_(database) {
    for (TClientDataSet* ds : {&cdsToDoCategory, &cdsToDoCategoryClone, &cdsShowToDoCategory})
        AddCategoryFields(*ds);
    const auto sortField = [](TClientDataSet& ds) {
        // The category with id -1 gets 1 and the others get 0, so an ascending sort on this field
        // puts it after the rest, whatever its translated name is.
        ds.SetFieldValue(QStringLiteral("SortField"),
                         ds.FieldValue(QStringLiteral("CVKDTDC_ID")).toInt() == -1 ? 1 : 0);
    };
    for (TClientDataSet* ds : {&cdsToDoCategory, &cdsToDoCategoryClone, &cdsShowToDoCategory})
        ds->SetOnCalcFields(sortField);
    for (TClientDataSet* ds : {&cdsToDo, &cdsSearchTask, &cdsUnsaveTask, &cdsToDoTaskFromDialog}) {
        AddTaskFields(*ds);
        ds->SetOnCalcFields(CalcTaskFields);
        // The four task sets are created here and can take rows at once, whereas the category sets
        // are filled later by LoadCategories.
        ds->CreateDataSet();
    }
    // The clone is made after the loop has created cdsToDo, and it gets a calc handler of its own.
    cdsToDoClone.CloneCursor(cdsToDo, true);
    cdsToDoClone.SetOnCalcFields(CalcTaskFields);
    // Only the fields are laid out here. The set is opened by Initialize, and MirrorAllTask does
    // nothing while it is closed.
    cdsAllTask.AddField(QStringLiteral("CVKDTDT_ID"), TFieldType::Integer);
    cdsAllTask.AddField(QStringLiteral("CVKDTDT_DATE_CREATED"), TFieldType::DateTime);
    cdsAllTask.AddField(QStringLiteral("CVKDTDT_TASK_DATE"), TFieldType::DateTime);
    cdsAllTask.AddField(QStringLiteral("EventType"), TFieldType::Integer);
    cdsAllTask.AddField(QStringLiteral("EventOptions"), TFieldType::Integer);
}

TdmToDoTask::~TdmToDoTask() = default;

TdmTavrickDB& TdmToDoTask::Database() const {
    // A module passed to the constructor comes first. Otherwise the program-wide one is looked up
    // at each call, so it may be set or replaced after this object is made.
    TdmTavrickDB* database = database_ ? database_ : dmTavrickDB();
    if (!database)
        throw Exception(QStringLiteral("The database module is not available."));
    return *database;
}

void TdmToDoTask::Initialize() {
    {
        // The inner block ends before LoadCategories starts, so the controls of cdsAllTask come
        // back on then, and also when the query raises.
        TKibControlsOff off(cdsAllTask);
        cdsAllTask.Close();
        TFbQuery query(Database().Connection());
        // The two constant zero columns give loaded rows the same EventType and EventOptions that
        // MirrorAllTask sets on rows it adds.
        query.SetSQL(QStringLiteral(
            "select cast(CVKDTDT_ID as Integer) as CVKDTDT_ID, CVKDTDT_DATE_CREATED, "
            "CVKDTDT_TASK_DATE, cast(0 as Integer) as EventType, cast(0 as Integer) as "
            "EventOptions from JEB_VKD_TODO_TASK"));
        query.Open();
        OpenDataSetFromQuery(cdsAllTask, query);
    }
    LoadCategories();
    // Set after both loads have succeeded. From here on PostTask writes to the store as well as to
    // memory.
    initialized_ = true;
    // Closed and created again so that the set starts empty after each Initialize.
    cdsUnsaveTask.Close();
    cdsUnsaveTask.CreateDataSet();
}

void TdmToDoTask::LoadCategories() {
    {
        TKibControlsOff off(cdsToDoCategory);
        cdsToDoCategory.Close();
        TFbQuery query(Database().Connection());
        query.SetSQL(
            QStringLiteral("select cast(CVKDTDC_ID as Integer) as CVKDTDC_ID, CVKDTDC_NAME, "
                           "CVKDTDC_DATE_CREATED, CVKDTDC_TIME_CREATED, CVKDTDC_DATE_MODIFIED, "
                           "CVKDTDC_TIME_MODIFIED from JEB_VKD_TODO_CATEGORY"));
        query.Open();
        OpenDataSetFromQuery(cdsToDoCategory, query);
    }
    // Cloned anew at each load, because the source has just been closed and filled again. The
    // filter hides the category with id -1, which stays visible in cdsToDoCategory.
    cdsToDoCategoryClone.CloneCursor(cdsToDoCategory, true);
    cdsToDoCategoryClone.SetFilter(QStringLiteral("CVKDTDC_ID <> -1"));
    cdsToDoCategoryClone.SetFiltered(true);
}

void TdmToDoTask::CreateDefaultCategories() {
    // This category has the fixed id -1, which SortField and the clone's filter look for; the
    // others are passed 0. AddCategory ignores a violation of the table's primary key, so such an
    // entry is skipped and the rest are still tried.
    AddCategory(Tr("Uncategorized"), -1);
    for (const char* name :
         {QT_TRANSLATE_NOOP("Tarnwick", "Business"), QT_TRANSLATE_NOOP("Tarnwick", "Favorites"),
          QT_TRANSLATE_NOOP("Tarnwick", "Friends"), QT_TRANSLATE_NOOP("Tarnwick", "Ideas"),
          QT_TRANSLATE_NOOP("Tarnwick", "Miscellaneous"),
          QT_TRANSLATE_NOOP("Tarnwick", "Personal")})
        AddCategory(Tr(name), 0);
}

void TdmToDoTask::AddCategory(const QString& Name, int32_t Id) {
    TFbConnection& connection = Database().Connection();
    // Read once, so the created and modified stamps are equal and a date cannot come from one side
    // of midnight and its time from the other.
    const TDateTime now = Now();
    try {
        // Each category is committed by itself. On an error RunWrite has already rolled back when
        // the handler below runs, so ignoring a duplicate leaves the transaction ready for the
        // next category.
        RunWrite(connection, [&] {
            TFbQuery query(connection);
            query.SetSQL(QStringLiteral(
                "insert into JEB_VKD_TODO_CATEGORY (CVKDTDC_ID, CVKDTDC_NAME, "
                "CVKDTDC_DATE_CREATED, CVKDTDC_TIME_CREATED, CVKDTDC_DATE_MODIFIED, "
                "CVKDTDC_TIME_MODIFIED) values (:CVKDTDC_ID, :CVKDTDC_NAME, "
                ":CVKDTDC_DATE_CREATED, :CVKDTDC_TIME_CREATED, :CVKDTDC_DATE_MODIFIED, "
                ":CVKDTDC_TIME_MODIFIED)"));
            query.SetParam(QStringLiteral("CVKDTDC_ID"), Id);
            query.SetParam(QStringLiteral("CVKDTDC_NAME"), Name);
            query.SetParam(QStringLiteral("CVKDTDC_DATE_CREATED"), DateParam(now));
            query.SetParam(QStringLiteral("CVKDTDC_TIME_CREATED"), TimeParam(now));
            query.SetParam(QStringLiteral("CVKDTDC_DATE_MODIFIED"), DateParam(now));
            query.SetParam(QStringLiteral("CVKDTDC_TIME_MODIFIED"), TimeParam(now));
            query.Execute();
        });
    } catch (const EFbError& e) {
        // A category of that name exists already.
        if (!IsUniqueViolationOf(e, QStringLiteral("PK_JEB_VKD_TODO_CATEGORY")))
            throw;
    }
}

// Completes a row before it is saved: it gives a new task its key, fills empty fields with
// defaults and brings the percentage in line with the status. PostTask calls it before SaveTask,
// so the stored row gets these values too.
void TdmToDoTask::cdsToDoBeforePost(TClientDataSet& Tasks) {
    const auto value = [&](const char* name) {
        return Tasks.FieldValue(QString::fromLatin1(name));
    };
    const auto set = [&](const char* name, const QVariant& v) {
        Tasks.SetFieldValue(QString::fromLatin1(name), v);
    };
    // Both null and 0 mean that there is no key yet. A row with any other id keeps it, so saving
    // an edit does not use up a generator value.
    if (value("CVKDTDT_ID").isNull() || value("CVKDTDT_ID").toInt() == 0)
        set("CVKDTDT_ID",
            Database()
                .NextId(QStringLiteral("JEB_GET_CVKDTDT_ID"), QStringLiteral("CVKDTDT_ID"))
                .toInt());
    if (IsNullOrEmpty(value("CVKDTDT_SUBJECT")))
        set("CVKDTDT_SUBJECT", Tr("New Task"));
    if (value("CVKDTDT_PRIVATE").isNull())
        set("CVKDTDT_PRIVATE", QStringLiteral("N"));
    if (value("CVKDTDT_PRIORITY").isNull())
        set("CVKDTDT_PRIORITY", 0);
    // The three values are read before the branches change them. A task at 40 percent that is set
    // to status 2 remembers 40 and goes to 100; set to status 1 after that, it returns to 40.
    // Status 0 clears both the percentage and the remembered one. A missing status becomes 0 and
    // leaves the percentage as it is.
    const QVariant status = value("CVKDTDT_STATUS");
    const int percent = value("CVKDTDT_COMPLETE").toInt();
    const int previous = value("PreviousComplete").toInt();
    if (status.isNull()) {
        set("CVKDTDT_STATUS", 0);
    } else if (status.toInt() == 2 && percent != 100) {
        set("PreviousComplete", percent);
        set("CVKDTDT_COMPLETE", 100);
    } else if (status.toInt() == 0 && percent != 0) {
        set("PreviousComplete", 0);
        set("CVKDTDT_COMPLETE", 0);
    } else if (previous != 0 && status.toInt() != 2) {
        // Taken back from completed: the old percentage again.
        set("CVKDTDT_COMPLETE", previous);
    }
    if (value("CVKDTDT_COMPLETE").isNull())
        set("CVKDTDT_COMPLETE", 0);
    // A task without a date holds the NoDateTime marker and not null, and SaveTask stores that
    // marker as a real date.
    if (value("CVKDTDT_TASK_DATE").isNull())
        set("CVKDTDT_TASK_DATE", NoDateTime);
    // One reading of the clock serves all four stamps. Only empty ones are filled, so a stamp that
    // the caller has set stands.
    const TDateTime now = Now();
    for (const char* date : {"CVKDTDT_DATE_CREATED", "CVKDTDT_DATE_MODIFIED"})
        if (value(date).isNull())
            set(date, DatePart(now));
    for (const char* time : {"CVKDTDT_TIME_CREATED", "CVKDTDT_TIME_MODIFIED"})
        if (value(time).isNull())
            set(time, TimePart(now));
}

bool TdmToDoTask::PostTask(TClientDataSet& Tasks) {
    // Read at the start, while the row is still being edited, because it decides between insert
    // and update further down.
    const bool inserting = Tasks.State() == TDataSetState::Insert;
    cdsToDoBeforePost(Tasks);
    if (initialized_) {
        const int32_t id = Tasks.FieldValue(QStringLiteral("CVKDTDT_ID")).toInt();
        bool saved = false;
        try {
            // A new row is stored with an empty text and no content. An edit passes WithContent as
            // false, which leaves both columns out of the update, so the text already stored is
            // not overwritten.
            saved = inserting ? SaveTask(Tasks, QString(), true, true, nullptr, id)
                              : SaveTask(Tasks, std::nullopt, false, false, nullptr, id);
        } catch (...) {
            // The pending edit is dropped before the error goes on, so memory does not keep a row
            // that the store did not take. The refusal below is handled the same way.
            Tasks.Cancel();
            throw;
        }
        if (!saved) {
            Tasks.Cancel();
            return false;
        }
    }
    // Posted last, after the store has accepted the row, so a row shown as saved is also stored.
    Tasks.Post();
    return true;
}

// Writes one task and returns true once it is committed. A duplicate key or a record lock is shown
// to the user and returns false; other errors are passed on. Id is used as the key, whatever the
// id field of Source holds.
bool TdmToDoTask::SaveTask(TClientDataSet& Source, const std::optional<QString>& Text,
                           bool WithContent, bool Insert, QIODevice* Content, int32_t Id) {
    const auto value = [&](const char* name) {
        return Source.FieldValue(QString::fromLatin1(name));
    };
    QString sql;
    // The update leaves out the creation date and time, which stay as first stored, and names text
    // and content only when WithContent is set.
    if (Insert)
        sql = QStringLiteral(
            "insert into JEB_VKD_TODO_TASK (CVKDTDT_ID, CVKDTDT_SUBJECT, CVKDTDT_PRIVATE, "
            "CVKDTDT_PRIORITY, CVKDTDT_STATUS, CVKDTDT_CVKDS_ID, CVKDTDT_COMPLETE, CVKDTDT_TEXT, "
            "CVKDTDT_CONTENT, CVKDTDT_TASK_DATE, CVKDTDT_DATE_STARTED, CVKDTDT_DATE_DUE, "
            "CVKDTDT_DATE_CREATED, CVKDTDT_TIME_CREATED, CVKDTDT_DATE_MODIFIED, "
            "CVKDTDT_TIME_MODIFIED) values (:CVKDTDT_ID, :CVKDTDT_SUBJECT, :CVKDTDT_PRIVATE, "
            ":CVKDTDT_PRIORITY, :CVKDTDT_STATUS, :CVKDTDT_CVKDS_ID, :CVKDTDT_COMPLETE, "
            ":CVKDTDT_TEXT, :CVKDTDT_CONTENT, :CVKDTDT_TASK_DATE, :CVKDTDT_DATE_STARTED, "
            ":CVKDTDT_DATE_DUE, :CVKDTDT_DATE_CREATED, :CVKDTDT_TIME_CREATED, "
            ":CVKDTDT_DATE_MODIFIED, :CVKDTDT_TIME_MODIFIED)");
    else
        sql = QStringLiteral(
                  "update JEB_VKD_TODO_TASK set CVKDTDT_SUBJECT = :CVKDTDT_SUBJECT, "
                  "CVKDTDT_PRIVATE = :CVKDTDT_PRIVATE, CVKDTDT_PRIORITY = :CVKDTDT_PRIORITY, "
                  "CVKDTDT_STATUS = :CVKDTDT_STATUS, CVKDTDT_CVKDS_ID = :CVKDTDT_CVKDS_ID, "
                  "CVKDTDT_COMPLETE = :CVKDTDT_COMPLETE, ") +
              (WithContent ? QStringLiteral("CVKDTDT_TEXT = :CVKDTDT_TEXT, CVKDTDT_CONTENT = "
                                            ":CVKDTDT_CONTENT, ")
                           : QString()) +
              QStringLiteral(
                  "CVKDTDT_TASK_DATE = :CVKDTDT_TASK_DATE, CVKDTDT_DATE_STARTED = "
                  ":CVKDTDT_DATE_STARTED, CVKDTDT_DATE_DUE = :CVKDTDT_DATE_DUE, "
                  "CVKDTDT_DATE_MODIFIED = :CVKDTDT_DATE_MODIFIED, CVKDTDT_TIME_MODIFIED = "
                  ":CVKDTDT_TIME_MODIFIED where CVKDTDT_ID = :OLD_CVKDTDT_ID");
    TFbConnection& connection = Database().Connection();
    try {
        // No commit argument is given, so RunWrite commits this task at once, together with
        // anything still pending in the shared transaction.
        RunWrite(connection, [&] {
            TFbQuery query(connection);
            query.SetSQL(sql);
            // What is bound must match the statement built above: the creation stamps appear in
            // the insert alone, and OLD_CVKDTDT_ID in the update alone.
            if (Insert) {
                query.SetParam(QStringLiteral("CVKDTDT_ID"), Id);
                query.SetParam(QStringLiteral("CVKDTDT_DATE_CREATED"),
                               DateParam(value("CVKDTDT_DATE_CREATED")));
                query.SetParam(QStringLiteral("CVKDTDT_TIME_CREATED"),
                               TimeParam(value("CVKDTDT_TIME_CREATED")));
            } else {
                query.SetParam(QStringLiteral("OLD_CVKDTDT_ID"), Id);
            }
            query.SetParam(QStringLiteral("CVKDTDT_SUBJECT"), value("CVKDTDT_SUBJECT"));
            query.SetParam(QStringLiteral("CVKDTDT_PRIVATE"), value("CVKDTDT_PRIVATE"));
            query.SetParam(QStringLiteral("CVKDTDT_PRIORITY"), value("CVKDTDT_PRIORITY"));
            query.SetParam(QStringLiteral("CVKDTDT_STATUS"), value("CVKDTDT_STATUS"));
            query.SetParam(QStringLiteral("CVKDTDT_CVKDS_ID"), value("CVKDTDT_CVKDS_ID"));
            query.SetParam(QStringLiteral("CVKDTDT_COMPLETE"), value("CVKDTDT_COMPLETE"));
            query.SetParam(QStringLiteral("CVKDTDT_DATE_MODIFIED"),
                           DateParam(value("CVKDTDT_DATE_MODIFIED")));
            query.SetParam(QStringLiteral("CVKDTDT_TIME_MODIFIED"),
                           TimeParam(value("CVKDTDT_TIME_MODIFIED")));
            // The empty-date value is stored as it stands (1708-05-05).
            const QVariant taskDate = value("CVKDTDT_TASK_DATE");
            // DateParam would turn the marker into null, so the conversion is done directly here.
            // DatePart drops the time of day first, so 45000.75 is stored as day 45000.
            query.SetParam(
                QStringLiteral("CVKDTDT_TASK_DATE"),
                taskDate.isNull()
                    ? QVariant()
                    : QVariant(QDateTimeFromDateTime(DatePart(taskDate.toDouble())).date()));
            query.SetParam(QStringLiteral("CVKDTDT_DATE_STARTED"),
                           DateParam(value("CVKDTDT_DATE_STARTED")));
            query.SetParam(QStringLiteral("CVKDTDT_DATE_DUE"),
                           DateParam(value("CVKDTDT_DATE_DUE")));
            // The same condition decides whether the statement has these two parameters. An update
            // without content must not bind them.
            if (Insert || WithContent) {
                query.SetParam(QStringLiteral("CVKDTDT_TEXT"), Text ? QVariant(*Text) : QVariant());
                QVariant content;
                // Reads from the device's current position to its end, so the caller positions it
                // beforehand and remains its owner. Without a device the column becomes null.
                if (Content)
                    content = Content->readAll();
                query.SetParam(QStringLiteral("CVKDTDT_CONTENT"), content);
            }
            query.Execute();
        });
    } catch (const EFbError& e) {
        // The failed write has been rolled back by now, so it is not left pending while the
        // message waits for the user.
        if (IsUniqueViolationOf(e, QStringLiteral("PK_JEB_VKD_TODO_TASK"))) {
            ShowInfoMessage(Tr("There is a same ID has already existed in the database."));
            return false;
        }
        if (e.HasStatusCode(kFbLockConflict)) {
            ShowInfoMessage(
                Tr("Currenct record or records in other tables that are related to current "
                   "record is being edited and locked by some other user(s). You may retry your "
                   "action after the user(s) releases the lock."));
            return false;
        }
        throw;
    }
    // Reached after the commit, so cdsAllTask does not show a task whose write failed. It stands
    // outside the try block, so an error raised here is not taken for a failed write.
    MirrorAllTask(Id, value("CVKDTDT_DATE_CREATED"), value("CVKDTDT_TASK_DATE"));
    return true;
}

void TdmToDoTask::MirrorAllTask(int32_t id, const QVariant& created, const QVariant& taskDate) {
    // Before Initialize there is no list to keep in step, and the first load will read the stored
    // row anyway.
    if (!cdsAllTask.Active())
        return;
    // Looks the task up by id, so saving the same task again changes its row and does not add a
    // second one. Locate and Append move the current row of cdsAllTask, so callers should not
    // count on its position afterwards.
    if (cdsAllTask.Locate(QStringLiteral("CVKDTDT_ID"), id)) {
        cdsAllTask.Edit();
    } else {
        cdsAllTask.Append();
        cdsAllTask.SetFieldValue(QStringLiteral("CVKDTDT_ID"), id);
        cdsAllTask.SetFieldValue(QStringLiteral("EventType"), 0);
        cdsAllTask.SetFieldValue(QStringLiteral("EventOptions"), 0);
    }
    // The two dates are set for new and known tasks alike, since the task date may have changed in
    // an edit.
    cdsAllTask.SetFieldValue(QStringLiteral("CVKDTDT_DATE_CREATED"), created);
    cdsAllTask.SetFieldValue(QStringLiteral("CVKDTDT_TASK_DATE"), taskDate);
    cdsAllTask.Post();
}
