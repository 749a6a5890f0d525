#pragma once

#include <QCoreApplication>
#include <QString>
#include <QWidget>

// Saves a picture of the widget when TARNWICK_SCREENSHOTS names a folder.
inline void SaveWidgetShot(QWidget& widget, const char* name) {
    const QString dir = qEnvironmentVariable("TARNWICK_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    widget.show();
    QCoreApplication::processEvents();
    widget.grab().save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
}
