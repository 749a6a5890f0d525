#pragma once

// The common root of objects that containers own and free through a base
// pointer (queued task items, list objects).
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};
