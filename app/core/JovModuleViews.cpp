/*
 * Forwards focus and update notifications of a module's views to handlers that may be unset, and
 * builds and searches the list of view controllers through a factory the module supplies.
 */
#include "JovModuleViews.h"

#include <QWidget>

void TJovModuleViewController::DoFocusChanged() {
    if (GetOnFocusChanged())
        GetOnFocusChanged()(GetItemCount());
}

void TJovModuleViewController::DoBeginUpdate() {
    if (OnBeginUpdate)
        OnBeginUpdate(0, 0);
}

void TJovModuleViewController::DoEndUpdate() {
    if (OnEndUpdate)
        OnEndUpdate(0, 0);
}

TJovModuleViewController* TJovModuleViewList::CreateView(uint16_t kind) {
    // An empty factory and one that returns nil for the kind both give nil, and the list then
    // stays unchanged.
    TJovModuleViewController* view = factory_ ? factory_(kind) : nullptr;
    if (view)
        (void)Add(view);
    return view;
}

TJovModuleViewController* TJovModuleViewList::View(int index) const {
    return static_cast<TJovModuleViewController*>(Item(index));
}

TJovModuleViewController* TJovModuleViewList::GetActiveView() const {
    for (int i = 0; i < Count(); ++i)
        if (TJovModuleViewController* view = View(i); view && view->Active())
            return view;
    return nullptr;
}

QWidget* NewEmptyNamedFrame(const QString& objectName, QWidget* parent) {
    auto* frame = new QWidget(parent);
    frame->setObjectName(objectName);
    return frame;
}
