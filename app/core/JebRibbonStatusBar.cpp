#include "JebRibbonStatusBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

TJebRibbonStatusBar::TJebRibbonStatusBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusBar"));
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor(0xE8, 0xEC, 0xF2));
    setPalette(shade);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(12);
    items_ = new QHBoxLayout;
    items_->setSpacing(12);
    layout->addLayout(items_);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("StatusText"));
    layout->addWidget(text_, 1);
    third_ = new QWidget(this);
    auto* thirdLayout = new QHBoxLayout(third_);
    thirdLayout->setContentsMargins(0, 0, 0, 0);
    busy_ = new QProgressBar(third_);
    busy_->setObjectName(QStringLiteral("BusyBar"));
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setFixedSize(120, 12);
    thirdLayout->addWidget(busy_);
    layout->addWidget(third_);
    third_->hide();
}

QLabel* TJebRibbonStatusBar::AddItem(const QString& objectName, const QString& caption) {
    auto* item = new QLabel(caption, this);
    item->setObjectName(objectName);
    items_->addWidget(item);
    return item;
}

QToolButton* TJebRibbonStatusBar::AddButton(const QString& objectName, const QString& caption) {
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setAutoRaise(true);
    items_->addWidget(button);
    return button;
}

QLabel* TJebRibbonStatusBar::Item(const QString& objectName) const {
    return findChild<QLabel*>(objectName);
}

QToolButton* TJebRibbonStatusBar::Button(const QString& objectName) const {
    return findChild<QToolButton*>(objectName);
}

void TJebRibbonStatusBar::SetItemVisible(const QString& objectName, bool visible) {
    if (QWidget* item = findChild<QWidget*>(objectName))
        item->setVisible(visible);
}

bool TJebRibbonStatusBar::IsItemVisible(const QString& objectName) const {
    const QWidget* item = findChild<QWidget*>(objectName);
    return item && !item->isHidden();
}

void TJebRibbonStatusBar::SetText(const QString& text) {
    text_->setText(text);
}

QString TJebRibbonStatusBar::Text() const {
    return text_->text();
}

void TJebRibbonStatusBar::SetBusy(bool busy) {
    third_->setVisible(busy);
}

bool TJebRibbonStatusBar::IsBusy() const {
    return !third_->isHidden();
}
