#pragma once

// The online-storage domain of the database task layer: web pictures that
// the store keeps under the SHA-1 of their address.

#include "LannixIntf.h"

struct ILannixOnlineStorage : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{5C2F9A61-7D3E-4B18-9E40-A1D6C3B27F85}");

    // Writes the picture stored under Key into Folder; File names it, and
    // stays empty when the store keeps none.
    virtual void ExportWebPicture(const QString& Key, const QString& Folder,
                                  TJovExecResultRec& Result, QString& File) = 0;

protected:
    ~ILannixOnlineStorage() = default;
};
