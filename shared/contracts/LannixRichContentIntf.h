#pragma once

// The rich-content domain of the database task layer: the links from an
// article or a note (the owner) to photos and notes of the store (the
// linked resources). UI thread. A failure leaves the store as it was;
// nothing raises.

#include "LannixIntf.h"

class QIODevice;

// Kinds of a linked resource.
inline constexpr uint8_t kLannixResourceNote = 2;
inline constexpr uint8_t kLannixResourcePhoto = 3;

struct ILannixRichContent : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{5C2B7E0A-3F41-4D8B-9A6E-1B0D7C4E2F93}");

    // Writes the photo's thumbnail at the stream's position and answers its
    // file extension and title; an unknown photo leaves all three as they are.
    virtual void GetResourcePreview(int32_t ResourceId, QIODevice* Stream, QString& ThumbnailExt,
                                    QString& Title) = 0;
    // Removes one link of an owner.
    virtual void RemoveLink(int32_t OwnerId, uint8_t OwnerType, uint8_t ResourceKind,
                            int32_t ResourceId) = 0;
    // A note or photo has been deleted: every link to it goes.
    virtual void RemoveResource(int32_t ResourceId, uint8_t ResourceKind) = 0;

protected:
    ~ILannixRichContent() = default;
};
