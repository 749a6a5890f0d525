#pragma once

// The common part of the handlers that lay out and paint the document's
// items, in the editor and in the copies painted outside it.

#include <QObject>
#include <QSizeF>
#include <QTextObjectInterface>
#include <optional>

class QTextCharFormat;
class QTextDocument;

class TJovRVObjectHandler : public QObject, public QTextObjectInterface {
public:
    using QObject::QObject;

    // The layout finds the handler through qobject_cast, which asks
    // qt_metacast for the interface's id.
    void* qt_metacast(const char* name) override;

protected:
    // Pictures at their image's size (24 by 24 without one) unless a width or
    // height is set on them, videos at theirs (16 at least); none for the
    // other items.
    [[nodiscard]] static std::optional<QSizeF> ContentSize(const QTextDocument& doc,
                                                           const QTextCharFormat& item);
};
