#pragma once

// The local pictures and emoticons that appear in the document being
// edited, with the address the editing document shows each one under.

#include "VeyEditorAdapterIntf.h"

#include <QList>
#include <QString>
#include <cstdint>

class TJebPhotoQueue {
public:
    // "jebhttp://<picture host>/[P:id]name".
    [[nodiscard]] static QString PicturePlaceholder(int32_t id, const QString& name);
    // "[E:id]name".
    [[nodiscard]] static QString EmoticonPlaceholder(int32_t id, const QString& name);

    void Clear() {
        entries_.clear();
        keys_.clear();
    }
    [[nodiscard]] int Count() const { return static_cast<int>(entries_.size()); }
    [[nodiscard]] const TJebPhotoInfo& At(int index) const { return entries_.at(index); }

    bool Add(TJebPhotoInfo& info);
    bool Update(int index, TJebPhotoInfo& info);

    // Addresses are compared whole after NormalizeAddress.
    [[nodiscard]] int FindIndexByFile(const QString& file) const;
    [[nodiscard]] int FindIndexByName(const QString& name) const;
    [[nodiscard]] int FindIndexBySource(const QString& address) const;
    [[nodiscard]] int FindIndexByIdAndKind(int32_t id, uint8_t kind) const;

    // Not found: Id -1 (FindByName: an empty LocalFile), index -1.
    bool FindByFile(const QString& file, TJebPhotoInfo& info, int* index = nullptr) const;
    bool FindByName(const QString& name, TJebPhotoInfo& info) const;
    bool FindBySource(const QString& address, TJebPhotoInfo& info, int* index = nullptr) const;
    bool FindByIdAndKind(int32_t id, uint8_t kind, TJebPhotoInfo& info, int* index = nullptr) const;

    [[nodiscard]] static bool SameFile(const QString& a, const QString& b);
    // URL-decoded over the system code page.
    [[nodiscard]] static QString NormalizeName(const QString& text);
    // "file://" and a "?..." suffix dropped, percent escapes decoded, "\"
    // written as "/"; drive paths and addresses with a scheme in lower case,
    // other local paths as they are.
    [[nodiscard]] static QString NormalizeAddress(const QString& address);
    [[nodiscard]] bool HasPictures() const;

private:
    // Each entry's addresses as NormalizeAddress gives them, so that a search
    // normalizes only what it looks for.
    struct TKeys {
        QString LocalFile;
        QString Source;
    };
    [[nodiscard]] static TKeys KeysOf(const TJebPhotoInfo& info);
    void Append(const TJebPhotoInfo& info);

    QList<TJebPhotoInfo> entries_;
    QList<TKeys> keys_;
};
