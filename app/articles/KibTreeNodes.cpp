/*
 * Builds, copies and prunes the node tables behind the navigation trees. Rows travel between
 * tables as maps from field name to value, so the two sides need not have the same columns. A node
 * is looked up afresh in each table through the caller's locate function, because a cursor
 * position in one says nothing about another.
 */
#include "KibTreeNodes.h"

#include "CoreLog.h"
#include "KibDataImages.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>

void AddTreeNodeFields(TClientDataSet& table, const QString& nameField, const QString& typeField,
                       bool sortControl) {
    table.AddField(QStringLiteral("Id"), TFieldType::Integer);
    table.AddField(QStringLiteral("Pid"), TFieldType::Integer);
    table.AddField(nameField, TFieldType::String, 50);
    table.AddField(typeField, TFieldType::Integer);
    table.AddField(QStringLiteral("Selection"), TFieldType::Boolean);
    if (sortControl)
        table.AddField(QStringLiteral("SortControl"), TFieldType::Integer);
    table.CreateDataSet();
}

void AppendTreeNode(TClientDataSet& table, const QVariantMap& values) {
    table.Append();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Values for fields the table lacks are dropped, so a row that carries SortControl also
        // fits a table made without it.
        if (table.FieldIndex(it.key()) >= 0)
            table.SetFieldValue(it.key(), it.value());
    }
    table.Post();
}

QList<QVariantMap> TreeNodeRows(TClientDataSet& source) {
    QList<QVariantMap> rows;
    for (int row = 0; row < source.RecordCount(); ++row) {
        QVariantMap values;
        for (int f = 0; f < source.FieldCount(); ++f)
            values.insert(source.FieldDef(f).Name, source.ValueAt(row, f));
        rows.append(values);
    }
    return rows;
}

// A mask of 5 has bits 0 and 2 set, so for a field T the result is "T <> 0 and T <> 2". Bits above
// lastType are ignored, and an empty mask gives an empty text.
QString TypeMaskFilter(const QString& typeField, TKibNodeTypeMask mask, int lastType) {
    QStringList parts;
    for (int type = 0; type <= lastType; ++type) {
        if (mask & (1u << type))
            parts.append(QStringLiteral("%1 <> %2").arg(typeField).arg(type));
    }
    return parts.join(QStringLiteral(" and "));
}

QVariant TreeNodeIcon(int imageIndex) {
    if (!dmImages() || imageIndex < 0)
        return {};
    const QImage image = dmImages()->cximgl16x16.Image(imageIndex);
    return image.isNull() ? QVariant() : QVariant(QIcon(QPixmap::fromImage(image)));
}

QIcon DeleteGlyph() {
    return QApplication::style()->standardIcon(QStyle::SP_DialogDiscardButton);
}

namespace {

bool DeleteRow(TClientDataSet& cursor, const TKibNodeLocate& locate) {
    if (!locate(cursor))
        return false;
    cursor.Delete();
    return true;
}

void DeleteFromAll(TClientDataSet& table, const QList<TClientDataSet*>& copies,
                   const TKibNodeLocate& locate) {
    if (!DeleteRow(table, locate))
        return;
    for (TClientDataSet* copy : copies)
        (void)DeleteRow(*copy, locate);
}

}  // namespace

void RemoveTreeNode(TClientDataSet& table, const QList<TClientDataSet*>& copies,
                    const QString& typeField, int itemType, const TKibNodeLocate& node,
                    const TKibNodeLocate& group) {
    // The node must go before the check, which looks for any item that remains; removing the last
    // item thus takes the group with it.
    DeleteFromAll(table, copies, node);
    if (table.Locate(typeField, itemType))
        return;
    DeleteFromAll(table, copies, group);
}

TKibKeepPosition::~TKibKeepPosition() {
    try {
        // A zero bookmark means there was no position to restore. The handler around it matters
        // because an exception must not leave a destructor.
        if (row_ != 0 && dataSet_.BookmarkValid(row_))
            dataSet_.GotoBookmark(row_);
    } catch (const Exception& e) {
        // A row hidden by the view's filter: the cursor stays where it is.
        qCDebug(lcCore) << "position not restored:" << e.Message();
    }
}
