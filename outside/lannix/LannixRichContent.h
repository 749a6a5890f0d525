/*
 * Declares the rich-content domain object that a root hands out; it works on the session given to
 * the inherited constructor and keeps that base hidden from its users.
 */
#pragma once

#include "LannixDomain.h"
#include "LannixRichContentIntf.h"

class TLannixRichContent : public TInterfacedObjectOf<ILannixRichContent>, private TLannixDomain {
public:
    using TLannixDomain::TLannixDomain;

    void GetResourcePreview(int32_t ResourceId, QIODevice* Stream, QString& ThumbnailExt,
                            QString& Title) override;
    void RemoveLink(int32_t OwnerId, uint8_t OwnerType, uint8_t ResourceKind,
                    int32_t ResourceId) override;
    void RemoveResource(int32_t ResourceId, uint8_t ResourceKind) override;
};
