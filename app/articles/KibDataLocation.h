#pragma once

#include "DataSet.h"

#include <QString>
#include <memory>

// The place names that photos can be given as their location, each with
// the switch that offers it in the photo editor.
class TdmLocation {
public:
    TdmLocation();

    void Reload();
    [[nodiscard]] bool LocationExists(const QString& name);
    // Id 0 appends a new row; another id edits the data set's current row.
    // Answers the id; 0 when the store refused the name (the row is taken
    // back).
    int32_t AddLocation(TClientDataSet& dataSet, const QString& name, int32_t id,
                        const QString& use);
    // Writes the data set's row of that id; false when the store refused it
    // as a duplicate ("File Name exist" was shown).
    bool SaveLocation(TClientDataSet& dataSet, bool isNew, int32_t id);
    void DeleteLocationRow(TClientDataSet& dataSet, int32_t id);

    [[nodiscard]] TClientDataSet& cdsLocation() { return cdsLocation_; }
    [[nodiscard]] TClientDataSet& cdsLocationClone() { return cdsLocationClone_; }

private:
    void DeclareFields();

    TClientDataSet cdsLocation_{QStringLiteral("cdsLocation")};
    TClientDataSet cdsLocationClone_{QStringLiteral("cdsLocationClone")};
};

[[nodiscard]] TdmLocation* dmLocation();
void SetdmLocation(std::unique_ptr<TdmLocation> module);
