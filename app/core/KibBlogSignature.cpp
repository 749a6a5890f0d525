#include "KibBlogSignature.h"

#include "JovFileDataUtils.h"

#include <QList>

namespace {

QString& Link() {
    static QString link;
    return link;
}

// Ids 1 to 9 and 11 to 37; only the first has a caption.
const QList<TKibBlogSignatureEntry>& Table() {
    static const QList<TKibBlogSignatureEntry> table = [] {
        QList<TKibBlogSignatureEntry> t;
        for (int32_t id = 1; id <= 37; ++id) {
            if (id == 10)
                continue;
            TKibBlogSignatureEntry e;
            e.Id = id;
            e.SizeMark = 1;
            if (id == 1)
                e.Caption = QStringLiteral("[Random]");
            t.append(e);
        }
        return t;
    }();
    return table;
}

}  // namespace

void TKibBlogSignature::SetLink(const QString& link) {
    Link() = link;
}

int TKibBlogSignature::Count() {
    return static_cast<int>(Table().size());
}

QStringList TKibBlogSignature::GetCaptions() {
    QStringList captions;
    for (const TKibBlogSignatureEntry& e : Table())
        if (!e.Caption.isEmpty())
            captions << e.Caption;
    return captions;
}

TKibBlogSignatureEntry TKibBlogSignature::BuildBlogSignature(int index) {
    if (index < 0 || index >= Count())
        return {};
    TKibBlogSignatureEntry e = Table()[index];
    e.Link = Link();
    return e;
}

int TKibBlogSignature::IndexOfId(int32_t id) {
    for (int i = 0; i < Count(); ++i)
        if (Table()[i].Id == id)
            return i;
    return -1;
}

int TKibBlogSignature::GetSelectedIndex() {
    return IndexOfId(TJovFileDataUtilsAppOptions().GetBlogSignatureId());
}

void TKibBlogSignature::SetSelectedIndex(int index) {
    const bool valid = index >= 0 && index < Count();
    TJovFileDataUtilsAppOptions().SetBlogSignatureId(valid ? Table()[index].Id : -1);
}

uint8_t TKibBlogSignature::GetIconSize() {
    return TJovFileDataUtilsAppOptions().GetBlogSignatureIconSize() & 0x7F;
}

void TKibBlogSignature::SetIconSize(uint8_t size) {
    TJovFileDataUtilsAppOptions().SetBlogSignatureIconSize(size & 0x7F);
}
