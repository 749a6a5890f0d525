#pragma once

#include "DataSet.h"

#include <memory>

// The user's article templates, read from the store; shared by the
// select-template dialog and the main window.
class TdmTemplate {
public:
    TdmTemplate();
    TdmTemplate(const TdmTemplate&) = delete;
    TdmTemplate& operator=(const TdmTemplate&) = delete;

    void Reload();
    // Deletes in the store first, then the row; a failed delete raises and
    // leaves the row.
    void DeleteTemplate(int32_t TemplateId);

    TClientDataSet cdsTemplate{QStringLiteral("cdsTemplate")};
    // The dialogs' own cursor over the same rows.
    TClientDataSet cdsTemplateClone{QStringLiteral("cdsTemplateClone")};

private:
    void DefineFields();
};

[[nodiscard]] TdmTemplate* dmTemplate();
void SetdmTemplate(std::unique_ptr<TdmTemplate> module);
