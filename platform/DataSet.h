#pragma once

#include "DateTime.h"
#include "Exception.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

// In-memory tables with cursors: one shared set of rows, and any number of
// cursors over it, each with its own filter, sort order and position.

TARNWICK_DECLARE_EXCEPTION(EDataSetError, Exception);
TARNWICK_DECLARE_EXCEPTION(EFilterError, EDataSetError);

enum class TFieldType { Integer, LargeInt, Float, Boolean, String, DateTime, Blob, AutoInc };

// Data fields come from the source or the user; internal calculated fields
// are stored with the row and written by the calculation callback (or by
// hand while editing); calculated and lookup fields are computed on read.
enum class TFieldKind { Data, InternalCalc, Calculated, Lookup };

class TClientDataSet;

struct TFieldDef {
    QString Name;
    TFieldType DataType = TFieldType::String;
    int Size = 0;  // characters of a text field; 0 is unbounded
    TFieldKind Kind = TFieldKind::Data;
    bool Required = false;
    // Lookup fields: the row of LookupDataSet whose LookupKeyFields equal
    // this row's KeyFields gives LookupResultField. The lookup set must
    // outlive this one.
    QString KeyFields;
    TClientDataSet* LookupDataSet = nullptr;
    QString LookupKeyFields;
    QString LookupResultField;
};

// Where a provider reads its rows from: a statement of the store, or a list
// in tests. Values arrive in column order; a null QVariant is a null value.
struct TSourceColumn {
    QString Name;
    TFieldType DataType = TFieldType::String;
    int Size = 0;
};

class IRowSource {
public:
    virtual ~IRowSource() = default;
    [[nodiscard]] virtual QList<TSourceColumn> Columns() const = 0;
    // The next row, false after the last one.
    [[nodiscard]] virtual bool NextRow(QVariantList& values) = 0;
};

class TRowListSource final : public IRowSource {
public:
    TRowListSource(QList<TSourceColumn> columns, QList<QVariantList> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}
    [[nodiscard]] QList<TSourceColumn> Columns() const override { return columns_; }
    [[nodiscard]] bool NextRow(QVariantList& values) override;

private:
    QList<TSourceColumn> columns_;
    QList<QVariantList> rows_;
    qsizetype next_ = 0;
};

enum class TDataSetState { Inactive, Browse, Edit, Insert, CalcFields };

enum class TDataSetEvent {
    DataSetChanged,  // rows came, went or moved; the view should be read again
    RecordChanged,   // values of one row changed (Row says which)
    Scrolled,        // the cursor moved
    StateChanged,    // edit, insert, browse
};

using TBookmark = quint64;  // 0 is no row

struct TDataSetNotice {
    TDataSetEvent Event = TDataSetEvent::DataSetChanged;
    TBookmark Row = 0;
    // A DataSetChanged about one row may say where that row was and is in
    // the cursor's view (-1: not shown), so a view moves one row instead of
    // reading every row again. Without Placed the whole view may have changed.
    bool Placed = false;
    int From = -1;
    int To = -1;
};

struct TLocateOptions {
    bool CaseInsensitive = false;
    bool PartialKey = false;  // a text key matches the start of the field
};

struct TIndexOptions {
    bool Descending = false;       // every field, unless DescFields names some
    bool CaseInsensitive = false;  // every text field, unless CaseInsFields names some
};

// One field of the cursor's current row (or of the row being calculated).
class TField {
public:
    TField(TClientDataSet* dataSet, int index) : dataSet_(dataSet), index_(index) {}

    [[nodiscard]] int Index() const { return index_; }
    [[nodiscard]] const TFieldDef& Def() const;
    [[nodiscard]] QString FieldName() const;
    [[nodiscard]] QVariant Value() const;
    [[nodiscard]] bool IsNull() const;
    [[nodiscard]] int AsInteger() const;
    [[nodiscard]] qint64 AsLargeInt() const;
    [[nodiscard]] double AsFloat() const;
    [[nodiscard]] bool AsBoolean() const;
    [[nodiscard]] QString AsString() const;
    [[nodiscard]] TDateTime AsDateTime() const;  // 0 when null
    [[nodiscard]] QByteArray AsBytes() const;

    void SetValue(const QVariant& value) const;
    void SetAsInteger(int value) const { SetValue(value); }
    void SetAsLargeInt(qint64 value) const { SetValue(value); }
    void SetAsFloat(double value) const { SetValue(value); }
    void SetAsBoolean(bool value) const { SetValue(value); }
    void SetAsString(const QString& value) const { SetValue(value); }
    void SetAsDateTime(TDateTime value) const { SetValue(value); }
    void SetAsBytes(const QByteArray& value) const { SetValue(value); }
    void Clear() const { SetValue(QVariant()); }

private:
    TClientDataSet* dataSet_;
    int index_;
};

class TClientDataSet {
public:
    using TDataSetNotifyEvent = std::function<void(TClientDataSet&)>;
    using TFilterRecordEvent = std::function<bool(TClientDataSet&)>;
    using TObserver = std::function<void(const TDataSetNotice&)>;

    explicit TClientDataSet(QString name = QString());
    ~TClientDataSet();
    TClientDataSet(const TClientDataSet&) = delete;
    TClientDataSet& operator=(const TClientDataSet&) = delete;

    [[nodiscard]] const QString& Name() const;

    // Structure. Fields are declared before CreateDataSet or Open; Open
    // without declared fields takes them from the source.
    void AddField(const TFieldDef& def);
    void AddField(const QString& name, TFieldType type, int size = 0,
                  TFieldKind kind = TFieldKind::Data);
    // A data field that must hold a value when its row is posted.
    void AddRequiredField(const QString& name, TFieldType type, int size = 0);
    void AddLookupField(const QString& name, TFieldType type, int size, const QString& keyFields,
                        TClientDataSet& lookupDataSet, const QString& lookupKeyFields,
                        const QString& lookupResultField);
    void ClearFields();
    [[nodiscard]] int FieldCount() const;
    [[nodiscard]] const TFieldDef& FieldDef(int index) const;
    [[nodiscard]] int FieldIndex(const QString& name) const;  // -1 when absent
    [[nodiscard]] TField FieldByName(const QString& name);    // raises when absent
    [[nodiscard]] TField Fields(int index);

    void CreateDataSet();           // a new empty table of the declared fields
    void Open(IRowSource& source);  // replaces the rows with the source's
    void Close();
    [[nodiscard]] bool Active() const;
    void EmptyDataSet();  // for every cursor of the table

    // Shares the rows of source. Reset clears this cursor's filter and index;
    // KeepSettings keeps them; neither copies them from source.
    void CloneCursor(TClientDataSet& source, bool reset, bool keepSettings = false);

    // Navigation over the rows that pass the filter, in index order.
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    [[nodiscard]] bool Eof() const;
    [[nodiscard]] bool Bof() const;
    [[nodiscard]] bool IsEmpty() const;
    [[nodiscard]] int RecordCount() const;
    [[nodiscard]] int RecNo() const;  // 1-based, -1 when there is no row
    void SetRecNo(int recNo);

    // Editing. Moving while editing posts a modified row, else cancels.
    [[nodiscard]] TDataSetState State() const;
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    [[nodiscard]] bool Modified() const;

    [[nodiscard]] QVariant FieldValue(const QString& name);
    void SetFieldValue(const QString& name, const QVariant& value);
    [[nodiscard]] QVariant FieldValue(int index);
    void SetFieldValue(int index, const QVariant& value);

    // Filters: a text of the filter grammar, and/or a callback; both apply
    // while Filtered is set.
    void SetFilter(const QString& text);
    [[nodiscard]] QString Filter() const;
    void SetFiltered(bool filtered);
    [[nodiscard]] bool Filtered() const;
    void SetFilterCaseInsensitive(bool caseInsensitive);
    void SetOnFilterRecord(TFilterRecordEvent event);

    // Sort orders: field lists as "Name;Date", or named indexes.
    void SetIndexFieldNames(const QString& fields);
    [[nodiscard]] QString IndexFieldNames() const;
    void AddIndex(const QString& name, const QString& fields, TIndexOptions options = {},
                  const QString& descFields = QString(), const QString& caseInsFields = QString());
    void SetIndexName(const QString& name);  // empty: table order
    [[nodiscard]] QString IndexName() const;

    // Searches run over the rows that pass the filter, in index order.
    bool Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options = {});
    [[nodiscard]] QVariant Lookup(const QString& keyFields, const QVariant& keyValues,
                                  const QString& resultFields);

    [[nodiscard]] TBookmark GetBookmark() const;
    void GotoBookmark(TBookmark bookmark);  // raises when the row is not shown
    [[nodiscard]] bool BookmarkValid(TBookmark bookmark) const;

    // Change log of the table, shared by its cursors. Setting an earlier
    // save point undoes every change made since.
    [[nodiscard]] int SavePoint() const;
    void SetSavePoint(int savePoint);
    void MergeChangeLog();
    [[nodiscard]] int ChangeCount() const;
    void SetLogChanges(bool logChanges);

    // Calculated fields: this cursor's callback, else the table's.
    void SetOnCalcFields(TDataSetNotifyEvent event);
    void SetTableOnCalcFields(TDataSetNotifyEvent event);

    // Change notices; while controls are disabled they are held, and one
    // DataSetChanged follows the last EnableControls.
    void DisableControls();
    void EnableControls();
    [[nodiscard]] bool ControlsDisabled() const;
    int AddObserver(TObserver observer);  // returns an id for RemoveObserver
    void RemoveObserver(int id);

    // Reading the shown rows without moving the cursor (0-based).
    [[nodiscard]] QVariant ValueAt(int row, int field);
    [[nodiscard]] QVariant ValueByBookmark(TBookmark bookmark, int field);  // shown or not
    [[nodiscard]] TBookmark BookmarkAt(int row) const;
    [[nodiscard]] int RowOfBookmark(TBookmark bookmark) const;  // -1 when not shown

    struct Impl;  // shared with the table of rows inside DataSet.cpp

private:
    friend class TField;
    std::unique_ptr<Impl> d_;
};
