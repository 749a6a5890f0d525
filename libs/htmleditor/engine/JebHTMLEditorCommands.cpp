// Formatting commands, format state, insertion and tables of the engine.
#include "FenwyrLog.h"
#include "JebHTMLEditor.h"
#include "JebHTMLEditorUtils.h"

#include <QDateTime>
#include <QFile>
#include <QFontDialog>
#include <QInputDialog>
#include <QLocale>
#include <QTextStream>

void TJebHTMLEditor::Exec(const QString& command, const QVariant& value) {
    if (!loaded_)
        return;
    KeepState(CallKit("exec", {command, value}));
    RefreshState();
}

void TJebHTMLEditor::SetCommandState(const QString& command, bool on) {
    RefreshState();
    if (QueryCommandState(command) != on)
        Exec(command);
}

void TJebHTMLEditor::SetSuperScript(bool) {
    Exec(QStringLiteral("SuperScript"));
}

void TJebHTMLEditor::SetSubScript(bool) {
    Exec(QStringLiteral("SubScript"));
}

void TJebHTMLEditor::ExecForeColor(int32_t color) {
    Exec(QStringLiteral("ForeColor"), ExecColorText(color));
}

void TJebHTMLEditor::ExecBackColor(int32_t color) {
    Exec(QStringLiteral("BackColor"), ExecColorText(color));
}

void TJebHTMLEditor::SetForeColor(int32_t color) {
    if (HasTextRange())
        ExecForeColor(color);
}

void TJebHTMLEditor::SetForeColorClean(int32_t color) {
    RefreshState();
    const int32_t current = state_.value(QStringLiteral("foreColor"), refColor_).toInt();
    ExecForeColor(color);
    if (current == refColor_ || color == current) {
        if (HasTextRange())
            CallKit("clearParentColor");
        RefreshState();
    }
}

void TJebHTMLEditor::ExecFontName(const QString& name) {
    Exec(QStringLiteral("FontName"), name);
}

void TJebHTMLEditor::SetFontName(const QString& name) {
    RefreshState();
    const QString current = state_.value(QStringLiteral("fontName")).toString().toLower();
    const QString lower = name.toLower();
    ExecFontName(lower);
    if (current == refFontName_.toLower() || current == lower)
        ExecFontName(refFontName_);
}

void TJebHTMLEditor::ExecFontSize(int size) {
    if (size < 0) {
        CallKit("clearFontSize");
        RefreshState();
        return;
    }
    Exec(QStringLiteral("FontSize"), QString::number(size));
}

void TJebHTMLEditor::SetFontSizePlain(int size) {
    ExecFontSize(-1);
    if (size >= 0)
        ExecFontSize(size);
}

void TJebHTMLEditor::SetFontSize(int size) {
    if (!HasTextRange())
        return;
    KeepState(CallKit("setFontSize", {size}));
    RefreshState();
}

void TJebHTMLEditor::IncreaseFontSize() {
    const int points = GetFontSize() == 0 ? defaultFontSize_ : GetFontSize();
    ExecFontSize(qBound(1, PointsToFontSize(points) + 1, 7));
}

void TJebHTMLEditor::DecreaseFontSize() {
    const int points = GetFontSize() == 0 ? defaultFontSize_ : GetFontSize();
    ExecFontSize(qBound(1, PointsToFontSize(points) - 1, 7));
}

void TJebHTMLEditor::RemoveFormat() {
    Exec(QStringLiteral("removeFormat"));
}

void TJebHTMLEditor::ShowFontDialog() {
    if (!loaded_)
        return;
    bool ok = false;
    QFont initial(GetFontName().isEmpty() ? defaultFontName_ : GetFontName());
    if (const int points = GetFontSize(); points > 0)
        initial.setPointSize(points);
    const QFont font = QFontDialog::getFont(&ok, initial, this);
    if (!ok)
        return;
    ExecFontName(font.family());
    const int size = PointsToFontSize(font.pointSize());
    if (size > 0)
        ExecFontSize(size);
}

void TJebHTMLEditor::ShowFindDialog() {
    if (!loaded_)
        return;
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, QStringLiteral("Find"), QStringLiteral("Find:"),
                              QLineEdit::Normal, lastFindText_, &ok);
    if (ok && !text.isEmpty())
        (void)FindText(text, 0, true, false, true, false);
}

// A table cell takes the alignment as its own attribute.
void TJebHTMLEditor::AlignBy(const QString& command, const QString& cellAlign) {
    RefreshState();
    if (GetSelectedElementTag() == QLatin1StringView("TD")) {
        CallKit("setCellAlign", {cellAlign});
        RefreshState();
        return;
    }
    Exec(command);
}

void TJebHTMLEditor::AlignLeft() {
    AlignBy(QStringLiteral("JustifyLeft"), QStringLiteral("left"));
}

void TJebHTMLEditor::AlignCenter() {
    AlignBy(QStringLiteral("JustifyCenter"), QStringLiteral("center"));
}

void TJebHTMLEditor::AlignRight() {
    AlignBy(QStringLiteral("JustifyRight"), QStringLiteral("right"));
}

void TJebHTMLEditor::AlignJustify() {
    RefreshState();
    AlignBy(
        StateFlag("justifyFull") ? QStringLiteral("JustifyNone") : QStringLiteral("JustifyFull"),
        QStringLiteral("justify"));
}

void TJebHTMLEditor::InsertParagraph() {
    Exec(QStringLiteral("insertParagraph"));
}

void TJebHTMLEditor::InsertUnorderedList() {
    Exec(QStringLiteral("InsertUnorderedList"));
}

void TJebHTMLEditor::InsertOrderedList() {
    Exec(QStringLiteral("InsertOrderedList"));
}

void TJebHTMLEditor::InsertNow(const QString& text) {
    RefreshState();
    const QString type = GetSelectionType();
    if (type != QLatin1StringView("None") && type != QLatin1StringView("Text"))
        return;
    KeepState(CallKit("pasteHTML", {text, true}));
    RefreshState();
}

void TJebHTMLEditor::InsertDate() {
    InsertNow(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toHtmlEscaped());
}

void TJebHTMLEditor::InsertTime() {
    InsertNow(QLocale().toString(QTime::currentTime(), QLocale::LongFormat).toHtmlEscaped());
}

void TJebHTMLEditor::InsertDateTime() {
    InsertNow(QLocale().toString(QDateTime::currentDateTime()).toHtmlEscaped());
}

void TJebHTMLEditor::InsertHorizontalRule() {
    InsertNow(QStringLiteral("<hr />"));
}

void TJebHTMLEditor::ChangeSelectionCase(bool upper) {
    if (!HasTextRange())
        return;
    CallKit("changeCase", {upper});
    RefreshState();
}

uint8_t TJebHTMLEditor::GetFontStyles() const {
    uint8_t styles = 0;
    if (StateFlag("bold"))
        styles |= 1;
    if (StateFlag("italic"))
        styles |= 2;
    if (StateFlag("underline"))
        styles |= 4;
    if (StateFlag("strikeThrough"))
        styles |= 8;
    return styles;
}

int TJebHTMLEditor::GetFontSize() const {
    if (!StateFlag("fontSizeEnabled"))
        return 0;
    int size = VariantToInt(state_.value(QStringLiteral("fontSize")));
    if (FontSizeToPoints(size) != FontSizeToPoints(defaultFontSize_) || !StateFlag("hasTextRange"))
        return size;
    size = 0;
    const QVariantMap element = StateElement();
    const QVariantMap attributes = element.value(QStringLiteral("attributes")).toMap();
    if (attributes.contains(QStringLiteral("size")))
        size = VariantToInt(attributes.value(QStringLiteral("size")));
    const QString style = element.value(QStringLiteral("styleText")).toString().toLower();
    if (style.contains(QLatin1StringView("font-size")))
        size = ParseCSSLength(element.value(QStringLiteral("styleFontSize")).toString());
    return size;
}

QString TJebHTMLEditor::GetFontName() const {
    if (!StateFlag("fontNameEnabled"))
        return {};
    QString name = state_.value(QStringLiteral("fontName")).toString();
    if (name != defaultFontName_ || !StateFlag("hasTextRange"))
        return name;
    name.clear();
    const QVariantMap element = StateElement();
    const QVariantMap attributes = element.value(QStringLiteral("attributes")).toMap();
    if (attributes.contains(QStringLiteral("face")))
        name = attributes.value(QStringLiteral("face")).toString();
    const QString style = element.value(QStringLiteral("styleText")).toString().toLower();
    if (style.contains(QLatin1StringView("font-family")))
        name = element.value(QStringLiteral("styleFontFamily")).toString();
    return name;
}

int32_t TJebHTMLEditor::GetForeColor() const {
    if (!StateFlag("foreColorEnabled"))
        return 0;
    int32_t color = state_.value(QStringLiteral("foreColor")).toInt();
    if (color != defaultColor_ || !StateFlag("hasTextRange"))
        return color;
    color = -1;
    const QVariantMap element = StateElement();
    const QVariantMap attributes = element.value(QStringLiteral("attributes")).toMap();
    if (attributes.contains(QStringLiteral("color")))
        color = ParseHTMLColor(attributes.value(QStringLiteral("color")).toString());
    const QString style = element.value(QStringLiteral("styleText")).toString().toLower();
    const QString styleColor = element.value(QStringLiteral("styleColor")).toString();
    if (style.contains(QLatin1StringView("color")) && !styleColor.isEmpty())
        color = ParseHTMLColor(styleColor);
    return color;
}

TJebFontInfoRec TJebHTMLEditor::GetFontInfo() const {
    TJebFontInfoRec info;
    info.Style = GetFontStyles();
    info.Size = GetFontSize();
    info.Name = GetFontName();
    info.Color = GetForeColor();
    info.Script = StateFlag("subscript") ? 2 : (StateFlag("superscript") ? 1 : 0);
    return info;
}

int TJebHTMLEditor::GetAlignment() const {
    const QString align = StateElement()
                              .value(QStringLiteral("attributes"))
                              .toMap()
                              .value(QStringLiteral("align"))
                              .toString()
                              .toLower();
    if (align == QLatin1StringView("left"))
        return 0;
    if (align == QLatin1StringView("right"))
        return 2;
    if (align == QLatin1StringView("center"))
        return 1;
    if (align == QLatin1StringView("justify"))
        return 3;
    if (StateFlag("justifyLeft"))
        return 0;
    if (StateFlag("justifyRight"))
        return 2;
    if (StateFlag("justifyCenter"))
        return 1;
    if (StateFlag("justifyFull"))
        return 3;
    return 0;
}

int TJebHTMLEditor::GetListType() const {
    if (StateFlag("unorderedList"))
        return 1;
    if (StateFlag("orderedList"))
        return 2;
    return 0;
}

bool TJebHTMLEditor::IsInTable() const {
    const QString tag = StateElement().value(QStringLiteral("tag")).toString();
    return tag == QLatin1StringView("TABLE") || tag == QLatin1StringView("TBODY") ||
           tag == QLatin1StringView("TR") || tag == QLatin1StringView("TD");
}

void TJebHTMLEditor::InsertHTML(const QString& html, bool asListItem, bool keepSelection) {
    QString text = html;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<BR />"));
    CallKit("insertHTML", {text, asListItem, keepSelection});
    RefreshState();
}

void TJebHTMLEditor::PasteHTMLAtCaret(const QString& html, bool keepSelection) {
    CallKit("pasteHTML", {html, keepSelection});
    RefreshState();
}

void TJebHTMLEditor::SetSelectionText(const QString& text) {
    CallKit("setSelectionText", {text});
    RefreshState();
}

void TJebHTMLEditor::InsertHTMLMarkingExisting(const QString& html, const QString& tag,
                                               bool replace, bool clear, const QString& value,
                                               const QString& name) {
    CallKit("insertMarkingExisting", {html, tag, replace, clear, value, name});
    RefreshState();
}

void TJebHTMLEditor::AttachStyleSheet(const QString& fileName, const QString& css) {
    if (!loaded_)
        return;
    QString text = css;
    if (!QFile::exists(fileName) || !css.isEmpty()) {
        QFile file(fileName);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            QTextStream(&file) << css << '\n';
        else
            qCWarning(lcFenwyr, "The style sheet %s cannot be written", qPrintable(fileName));
    } else {
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(file.readAll());
    }
    CallKit("attachStyle", {text});
}

bool TJebHTMLEditor::GetTableAtSelection(TJebTableRef& table) {
    const QVariantMap found = CallKit("tableAtSelection").toMap();
    table.Table = found.value(QStringLiteral("table"), -1).toInt();
    table.Row = found.value(QStringLiteral("row"), -1).toInt();
    table.Cell = found.value(QStringLiteral("cell"), -1).toInt();
    return table.Table >= 0;
}

void TJebHTMLEditor::InsertTableColumn(int table, int referenceCell, int width, int column) {
    CallKit("insertColumn", {table, referenceCell, width, column});
}

void TJebHTMLEditor::InsertTableRow(int table, int row, bool above) {
    CallKit("insertRow", {table, row, above});
}

void TJebHTMLEditor::SplitTableCell(int table, int row, int cell) {
    CallKit("splitCell", {table, row, cell});
}

void TJebHTMLEditor::MergeCellRight(int table, int row, int cell) {
    CallKit("mergeRight", {table, row, cell});
}

void TJebHTMLEditor::DeleteTableColumn(int table, int column) {
    CallKit("deleteColumn", {table, column});
}

void TJebHTMLEditor::DeleteTableRow(int table, int row) {
    CallKit("deleteRow", {table, row});
}

void TJebHTMLEditor::DeleteRowCell(int table, int row, int cell) {
    CallKit("deleteCell", {table, row, cell});
}
