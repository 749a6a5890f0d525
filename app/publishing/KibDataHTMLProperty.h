#pragma once

#include "DataSet.h"
#include "GistrelIntf.h"
#include "JovArticlePictureRecords.h"

#include <QStringList>
#include <vector>

// Tags whose attributes and events the property editor edits.
struct TJovHTMLTagRec {
    int32_t Kind = 0;
    QString TagName;
};
inline constexpr uint8_t kJovTagAnchor = 0;
inline constexpr uint8_t kJovTagImage = 1;
inline constexpr uint8_t kJovTagTable = 2;
[[nodiscard]] QString JovHTMLTagName(uint8_t kind);  // empty for an unknown kind

// A drop-down of allowed values for one attribute; the first item is empty.
struct TKibValueComboItem {
    QString Name;
    QStringList Items;
    bool Sorted = true;
};

// The attributes and events one tag may carry, as editable lists: the
// attributes that the calling dialog edits itself are left out.
class TdmHTMLProperty {
public:
    // Without resources the program's Gistrel answers, when it is loaded.
    explicit TdmHTMLProperty(IPtr<IGistrel> resources = {});
    TdmHTMLProperty(const TdmHTMLProperty&) = delete;
    TdmHTMLProperty& operator=(const TdmHTMLProperty&) = delete;

    // The tag's lists, then the given pairs put into their rows; pairs of
    // other names are dropped. When Gistrel cannot describe the tag its
    // text is shown and both lists stay empty.
    void Load(uint8_t TagKind, const TJovHTMLPropertiesArray& Properties);
    void LoadTagDefinition(uint8_t TagKind);
    void ApplyValue(const QString& Name, const QString& Value);
    // The attribute rows with a value, then the event rows with a value.
    void GetProperties(TJovHTMLPropertiesArray& Properties);
    [[nodiscard]] const TKibValueComboItem* FindValueEditor(const QString& AttributeName) const;

    [[nodiscard]] static QStringList HiddenAttributes(uint8_t TagKind);

    TClientDataSet cdsUIAttributes{QStringLiteral("cdsUIAttributes")};
    TClientDataSet cdsUIEvents{QStringLiteral("cdsUIEvents")};
    // The repository's template item, whose style each drop-down takes.
    TKibValueComboItem cxedrepValueComboBoxItem1{
        QStringLiteral("cxedrepValueComboBoxItem1"), {}, true};

private:
    void ResetLists();

    IPtr<IGistrel> resources_;
    std::vector<TKibValueComboItem> cxedrepCombo_;
};
