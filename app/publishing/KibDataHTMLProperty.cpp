/*
 * Builds two in-memory lists for one HTML tag, its attributes and its events, and turns them back
 * into name and value pairs. Load has LoadTagDefinition fill both lists with blank rows from the
 * Gistrel description of the tag, then puts each given pair into the row of its name, so the
 * definition decides which names can be held. Drop-downs for attributes with fixed values are
 * built in the same pass and live as long as the rows. Loading another tag discards them, so
 * GetProperties has to run before the next Load.
 */
#include "KibDataHTMLProperty.h"

#include "KibDataSupport.h"
#include "KibLibDlg.h"
#include "KibLibraryGetters.h"
#include "Library.h"

namespace {

const TJovHTMLTagRec kTags[] = {
    {kJovTagAnchor, QStringLiteral("a")},
    {kJovTagImage, QStringLiteral("img")},
    {kJovTagTable, QStringLiteral("table")},
};

// Asks only whether the library is already in the process and does not load it. An empty pointer
// means it is not, and LoadTagDefinition turns that into a message.
IPtr<IGistrel> ProgramResources() {
    IPtr<IGistrel> resources;
    if (GetModuleHandleW(QStringLiteral("Gistrel.dll")))
        GetSystemRes(resources);
    return resources;
}

// Runs over every row of the list and puts its cursor back.
template <typename F>
void ForEachRow(TClientDataSet& list, F&& visit) {
    if (!list.Active())
        return;
    const TBookmark at = list.GetBookmark();
    for (list.First(); !list.Eof(); list.Next()) {
        // A visitor answers true to end the walk early, as ApplyValue does at its match, and false
        // to go on to the next row.
        if (visit())
            break;
    }
    if (at != 0 && list.BookmarkValid(at))
        list.GotoBookmark(at);
    else
        list.First();
}

}  // namespace

QString JovHTMLTagName(uint8_t kind) {
    for (const TJovHTMLTagRec& tag : kTags) {
        if (tag.Kind == kind)
            return tag.TagName;
    }
    return {};
}

// The fields have to exist before ResetLists creates the data sets from them.
TdmHTMLProperty::TdmHTMLProperty(IPtr<IGistrel> resources) : resources_(std::move(resources)) {
    cdsUIAttributes.AddField(QStringLiteral("Id"), TFieldType::AutoInc);
    cdsUIAttributes.AddField(QStringLiteral("Attribute"), TFieldType::String);
    cdsUIAttributes.AddField(QStringLiteral("Value"), TFieldType::String, 1024);
    cdsUIEvents.AddField(QStringLiteral("Event"), TFieldType::String);
    cdsUIEvents.AddField(QStringLiteral("Value"), TFieldType::String);
    ResetLists();
}

QStringList TdmHTMLProperty::HiddenAttributes(uint8_t TagKind) {
    switch (TagKind) {
        case kJovTagAnchor:
            return {QStringLiteral("href"), QStringLiteral("title")};
        case kJovTagImage:
            return {QStringLiteral("src"),    QStringLiteral("height"), QStringLiteral("width"),
                    QStringLiteral("align"),  QStringLiteral("border"), QStringLiteral("hspace"),
                    QStringLiteral("vspace"), QStringLiteral("alt"),    QStringLiteral("title")};
        default:
            return {};
    }
}

void TdmHTMLProperty::ResetLists() {
    cdsUIAttributes.Close();
    cdsUIAttributes.CreateDataSet();
    cdsUIEvents.Close();
    cdsUIEvents.CreateDataSet();
    cxedrepCombo_.clear();
}

void TdmHTMLProperty::Load(uint8_t TagKind, const TJovHTMLPropertiesArray& Properties) {
    LoadTagDefinition(TagKind);
    for (const TJovHTMLPropertyRec& pair : Properties)
        ApplyValue(pair.Name, pair.Value);
}

void TdmHTMLProperty::LoadTagDefinition(uint8_t TagKind) {
    ResetLists();
    const QString tag = JovHTMLTagName(TagKind);
    // The resources are fetched on first need and then kept. While the library is absent the
    // pointer stays empty, so each later call tries again.
    if (!resources_)
        resources_ = ProgramResources();
    TVeyHTMLTagPropertiesRec definition;
    QString error;
    bool described = false;
    if (!resources_)
        error = QStringLiteral("The system resource library is not loaded.");
    else if (tag.isEmpty())
        error = QStringLiteral("Unknown tag kind %1.").arg(TagKind);
    else
        described = resources_->GetHTMLTagProperties(tag, definition, error);
    // ResetLists has already run, so leaving here drops the previous tag's rows and drop-downs
    // too.
    if (!described) {
        ShowErrorMessage(error.isEmpty()
                             ? QStringLiteral("No properties are known for the tag \"%1\"").arg(tag)
                             : error);
        return;
    }

    {
        const TKibControlsOff off(cdsUIAttributes);
        const QStringList hidden = HiddenAttributes(TagKind);
        for (const TVeyHTMLTagAttributesRec& attribute : definition.Attributes) {
            if (hidden.contains(attribute.Attribute, Qt::CaseInsensitive))
                continue;
            cdsUIAttributes.Append();
            cdsUIAttributes.SetFieldValue(QStringLiteral("Attribute"), attribute.Attribute);
            cdsUIAttributes.SetFieldValue(QStringLiteral("Value"), QString());
            cdsUIAttributes.Post();
            // Only attributes with a fixed set of values get a drop-down. The blank entry put
            // before them lets the user clear the value again, and GetProperties leaves blank
            // values out.
            if (!attribute.Values.isEmpty()) {
                TKibValueComboItem item = cxedrepValueComboBoxItem1;
                item.Name = attribute.Attribute;
                item.Items = QStringList{QString()} + attribute.Values;
                item.Sorted = true;
                cxedrepCombo_.push_back(std::move(item));
            }
        }
        cdsUIAttributes.First();
    }

    const TKibControlsOff off(cdsUIEvents);
    for (const QString& event : definition.Events) {
        cdsUIEvents.Append();
        cdsUIEvents.SetFieldValue(QStringLiteral("Event"), event);
        cdsUIEvents.SetFieldValue(QStringLiteral("Value"), QString());
        cdsUIEvents.Post();
    }
    cdsUIEvents.First();
}

// Attributes are tried first, and events only when no attribute row has the name. For an image,
// "SRC" matches neither a row nor an event of that name, because src is hidden from the list, so
// the pair is dropped.
void TdmHTMLProperty::ApplyValue(const QString& Name, const QString& Value) {
    const auto put = [&](TClientDataSet& list, const QString& key) {
        bool done = false;
        ForEachRow(list, [&] {
            if (list.FieldValue(key).toString().compare(Name, Qt::CaseInsensitive) != 0)
                return false;
            list.Edit();
            list.SetFieldValue(QStringLiteral("Value"), Value);
            list.Post();
            done = true;
            return true;
        });
        return done;
    };
    if (!put(cdsUIAttributes, QStringLiteral("Attribute")))
        (void)put(cdsUIEvents, QStringLiteral("Event"));
}

void TdmHTMLProperty::GetProperties(TJovHTMLPropertiesArray& Properties) {
    TJovHTMLPropertiesArray result;
    const auto collect = [&](TClientDataSet& list, const QString& key) {
        // A row still being edited is posted first, so that the value just typed is collected and
        // the walk does not start in the middle of an edit.
        if (list.State() == TDataSetState::Edit || list.State() == TDataSetState::Insert)
            list.Post();
        ForEachRow(list, [&] {
            const QString value = list.FieldValue(QStringLiteral("Value")).toString();
            // Names come from the rows, so a pair loaded as "BORDER" into a row called "border" is
            // returned as "border".
            if (!value.isEmpty())
                result.append({list.FieldValue(key).toString(), value});
            return false;
        });
    };
    collect(cdsUIAttributes, QStringLiteral("Attribute"));
    collect(cdsUIEvents, QStringLiteral("Event"));
    Properties = result;
}

// The pointer leads into the vector that ResetLists clears, so it must not be kept across a Load.
const TKibValueComboItem* TdmHTMLProperty::FindValueEditor(const QString& AttributeName) const {
    for (const TKibValueComboItem& item : cxedrepCombo_) {
        if (item.Name.compare(AttributeName, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}
