/*
 * Creates a styled context label inside a window's panel and keeps a controller for it in one
 * program-wide list. AddLabel hands out a plain pointer that stays owned by the manager, and
 * RemoveLabel destroys both controller and label.
 */
#include "KibContextLabels.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

TKibContextLabelController::TKibContextLabelController(QWidget* panel)
    : label_(new TVeyContextLabel(panel)) {
    label_->setObjectName(QStringLiteral("ContextLabel"));
    // No context-text service is reached unless a later setting names one.
    label_->SetURL(QString());
    label_->SetDefaultFontColor(QColor(0x00, 0x30, 0x60));
    QFont font = label_->font();
    font.setPointSize(9);
    font.setBold(false);
    font.setItalic(false);
    label_->setFont(font);
    label_->setAttribute(Qt::WA_TranslucentBackground);
    if (panel) {
        // A layout the panel already has is reused, though its margins are overwritten; a new one
        // installs itself on the panel.
        if (!panel->layout())
            new QVBoxLayout(panel);
        panel->layout()->setContentsMargins(4, 0, 4, 0);
        panel->layout()->addWidget(label_);
    }
}

TKibContextLabelController::~TKibContextLabelController() {
    // If the panel has already deleted the label, the QPointer is null and this does nothing.
    delete label_.data();
}

TKibContextLabelManager::TKibContextLabelManager(int flag) : flag_(flag) {}

TKibContextLabelController* TKibContextLabelManager::AddLabel(QWidget* panel) {
    auto controller = std::make_unique<TKibContextLabelController>(panel);
    if (flag_ == 0)
        controller->Start();
    // The list holds pointers, so controllers handed out earlier keep their address when it grows.
    list_.push_back(std::move(controller));
    return list_.back().get();
}

void TKibContextLabelManager::RemoveLabel(TKibContextLabelController* controller) {
    const auto found = std::find_if(list_.begin(), list_.end(),
                                    [&](const auto& item) { return item.get() == controller; });
    // After this the caller's pointer is dangling.
    if (found != list_.end())
        list_.erase(found);
}

TKibContextLabelManager& KibContextLabels() {
    static TKibContextLabelManager manager(0);
    return manager;
}
