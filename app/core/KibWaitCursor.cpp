/*
 * Sets the override cursor and remembers whether it did, because Qt stacks these cursors and each
 * restore must match one set.
 */
#include "KibWaitCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

TKibWaitCursor::TKibWaitCursor() {
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    shown_ = app && QThread::currentThread() == app->thread();
    if (shown_)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TKibWaitCursor::~TKibWaitCursor() {
    if (shown_)
        QGuiApplication::restoreOverrideCursor();
}
