/*
 * Puts a white panel inside a host's container and keeps it in step with that container through an
 * event filter. Create must come first, then the view goes into the returned layout, then Show;
 * until Show the filter ignores events. Release, which the destructor also calls, detaches the
 * filter and deletes the panel, and the guarded pointers cover a container that went away earlier.
 */
#include "JebWebHostForm.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QVBoxLayout>

#include <functional>

namespace {

class TContainerFilter : public QObject {
public:
    explicit TContainerFilter(std::function<void(QEvent::Type)> handler)
        : handler_(std::move(handler)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FocusIn)
            handler_(event->type());
        // Returning false lets the container handle the event as usual; the filter only watches.
        return false;
    }

private:
    std::function<void(QEvent::Type)> handler_;
};

}  // namespace

TJebWebHostForm::~TJebWebHostForm() {
    Release();
}

QVBoxLayout* TJebWebHostForm::Create(QWidget* container, const QString& name, bool activateWindow) {
    container_ = container;
    // The handler captures this, so the filter must not outlive the object; Release sees to that.
    filter_ = std::make_unique<TContainerFilter>([this, activateWindow](QEvent::Type type) {
        if (!shown_ || !form_ || !container_)
            return;
        if (type == QEvent::Resize) {
            form_->setGeometry(0, 0, container_->width(), container_->height());
        } else {
            if (activateWindow)
                form_->activateWindow();
            form_->setFocus();
        }
    });
    container->installEventFilter(filter_.get());

    auto* form = new QWidget(container);
    form->setObjectName(name);
    form->setAutoFillBackground(true);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, Qt::white);
    form->setPalette(palette);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    form_ = form;
    return layout;
}

void TJebWebHostForm::Show() {
    shown_ = true;
    // Create must have run before, since neither pointer is checked here.
    form_->setGeometry(0, 0, container_->width(), container_->height());
    form_->show();
}

void TJebWebHostForm::Release() {
    if (container_ && filter_)
        container_->removeEventFilter(filter_.get());
    filter_.reset();
    // The panel is a child of the container, so it may already be gone; the QPointer is then null
    // and the delete does nothing.
    delete form_.data();
}

bool TJebWebHostForm::HasFocus() const {
    if (!form_)
        return false;
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == form_ || form_->isAncestorOf(focus));
}
