#pragma once

// The service-document view of an AtomPub service and the one holder
// through which the Atom clients parse every answer and build every entry.

#include "JebAtomFeed.h"

class TJebAtompubCategoryLink : public TJebAtomBase {
public:
    [[nodiscard]] QString Href() const { return GetAttribute(Node(), "href"); }
};

class TJebAtompubCollection : public TJebAtomBase {
public:
    [[nodiscard]] const TJebAtomNodeArray& GetAccepts() const { return accepts_; }
    [[nodiscard]] std::unique_ptr<TJebAtompubCategoryLink> CategoriesLink() const;
    [[nodiscard]] QString Href() const { return GetAttribute(Node(), "href"); }

protected:
    void Build() override;
    void Release() override { accepts_.clear(); }

private:
    TJebAtomNodeArray accepts_;
};
using TJebAtompubCollectionList = std::vector<std::unique_ptr<TJebAtompubCollection>>;

class TJebAtompubWorkspace : public TJebAtomBase {
public:
    [[nodiscard]] const TJebAtompubCollectionList& GetCollections() const { return collections_; }
    [[nodiscard]] std::unique_ptr<TJebAtomNode> Title() const;

protected:
    void Build() override;
    void Release() override { collections_.clear(); }

private:
    TJebAtompubCollectionList collections_;
};
using TJebAtompubWorkspaceList = std::vector<std::unique_ptr<TJebAtompubWorkspace>>;

class TJebAtomService : public TJebAtomBase {
public:
    [[nodiscard]] const TJebAtompubWorkspaceList& GetWorkspaces() const { return workspaces_; }

protected:
    void Build() override;
    void Release() override { workspaces_.clear(); }

private:
    TJebAtompubWorkspaceList workspaces_;
};

class TJebAtompubXML : public TJebAtomBase {
public:
    enum : uint8_t { KindNone = 0, KindFeed = 1, KindEntry = 2, KindService = 3 };

    TJebAtompubXML();
    ~TJebAtompubXML() override;

    // Empties the document; wrappers of the old one must not be used after.
    void Clear();
    // "feed", "entry" or "service" in any case; any other name does nothing.
    void CreateNew(const QString& rootName);
    void DetectKind(const QString& rootName);
    // Raises on malformed XML.
    void LoadFromString(const QString& text);
    void LoadFromUtf8(const QByteArray& text);
    [[nodiscard]] QString SaveToString();

    [[nodiscard]] TJebAtomService* GetService() const;
    [[nodiscard]] TJebAtomFeed* GetFeed() const;
    [[nodiscard]] TJebAtomEntry* GetEntry() const;
    [[nodiscard]] uint8_t GetKind() const { return kind_; }
    bool UseUTF8 = true;

protected:
    void Build() override;
    void Release() override { root_.reset(); }

private:
    pugi::xml_document document_;
    uint8_t kind_ = KindNone;
    std::unique_ptr<TJebAtomBase> root_;
};
