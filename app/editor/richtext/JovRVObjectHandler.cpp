/*
 * Makes a handler findable as a QTextObjectInterface and works out the space an item takes.
 * ContentSize reads the item's kind and properties and asks the document for the picture itself;
 * the derived handlers decide what an item without a size occupies.
 */
#include "JovRVObjectHandler.h"

#include "JovRVItems.h"
#include "JovRVNativeFormat.h"

#include <QImage>
#include <QTextFormat>
#include <cstring>

void* TJovRVObjectHandler::qt_metacast(const char* name) {
    if (name && std::strcmp(name, qobject_interface_iid<QTextObjectInterface*>()) == 0)
        return static_cast<QTextObjectInterface*>(this);
    return QObject::qt_metacast(name);
}

std::optional<QSizeF> TJovRVObjectHandler::ContentSize(const QTextDocument& doc,
                                                       const QTextCharFormat& item) {
    switch (JovRVItems::KindOf(item)) {
        case JovRVItems::Kind::Picture:
        case JovRVItems::Kind::HotPicture: {
            // A set side replaces only that side: with a 300 by 200 picture and a width of 100 the
            // size is 100 by 200.
            const QImage image = JovRVNative::ImageOf(doc, item);
            QSizeF size = image.isNull() ? QSizeF(24, 24) : QSizeF(image.size());
            if (item.intProperty(JovRVItems::PropWidth) > 0)
                size.setWidth(item.intProperty(JovRVItems::PropWidth));
            if (item.intProperty(JovRVItems::PropHeight) > 0)
                size.setHeight(item.intProperty(JovRVItems::PropHeight));
            return size;
        }
        case JovRVItems::Kind::Video:
            return QSizeF(qMax(16, item.intProperty(JovRVItems::PropWidth)),
                          qMax(16, item.intProperty(JovRVItems::PropHeight)));
        default:
            return std::nullopt;
    }
}
