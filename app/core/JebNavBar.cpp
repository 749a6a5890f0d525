#include "JebNavBar.h"

#include "JovFileStorage.h"

#include "CoreLog.h"
#include "IniFile.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString kSection = QStringLiteral("NavBar");
constexpr int kStripWidth = 24;
}  // namespace

TJebNavBar::TJebNavBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NavBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    strip_ = new QWidget(this);
    strip_->setObjectName(QStringLiteral("NavBarStrip"));
    auto* stripLayout = new QVBoxLayout(strip_);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    auto* expand = new QToolButton(strip_);
    expand->setObjectName(QStringLiteral("NavBarExpand"));
    expand->setArrowType(Qt::LeftArrow);
    expand->setAutoRaise(true);
    stripLayout->addWidget(expand);
    stripLayout->addStretch(1);
    connect(expand, &QToolButton::clicked, this, [this] { SetCollapsed(false); });
    layout->addWidget(strip_);

    expanded_ = new QWidget(this);
    auto* column = new QVBoxLayout(expanded_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    auto* header = new QHBoxLayout;
    title_ = new QLabel(expanded_);
    title_->setStyleSheet(QStringLiteral("font-weight: bold; padding: 3px;"));
    header->addWidget(title_, 1);
    auto* collapse = new QToolButton(expanded_);
    collapse->setObjectName(QStringLiteral("NavBarCollapse"));
    collapse->setArrowType(Qt::RightArrow);
    collapse->setAutoRaise(true);
    connect(collapse, &QToolButton::clicked, this, [this] { SetCollapsed(true); });
    header->addWidget(collapse);
    auto* close = new QToolButton(expanded_);
    close->setObjectName(QStringLiteral("NavBarClose"));
    close->setText(QStringLiteral("x"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this] {
        if (OnCloseClick)
            OnCloseClick();
    });
    header->addWidget(close);
    column->addLayout(header);
    groupsLayout_ = new QVBoxLayout;
    groupsLayout_->setSpacing(1);
    column->addLayout(groupsLayout_, 1);
    layout->addWidget(expanded_, 1);
    Arrange();
}

int TJebNavBar::AddGroup(const QString& objectName, const QString& caption, int tag,
                         QWidget* content) {
    TGroup group;
    group.ObjectName = objectName;
    group.Tag = tag;
    group.Header = new QToolButton(expanded_);
    group.Header->setObjectName(objectName);
    group.Header->setText(caption);
    group.Header->setCheckable(true);
    group.Header->setToolButtonStyle(Qt::ToolButtonTextOnly);
    group.Header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    group.Header->setStyleSheet(QStringLiteral(
        "QToolButton { text-align: left; padding: 4px; background: #dfe8f6; border: none; }"
        "QToolButton:checked { background: #c2d5f2; font-weight: bold; }"));
    group.Content = content;
    content->setParent(expanded_);
    const int index = int(groups_.size());
    connect(group.Header, &QToolButton::clicked, this, [this, index] { SetActiveGroup(index); });
    groups_.push_back(group);
    order_.push_back(index);
    if (active_ < 0)
        active_ = index;
    Arrange();
    return index;
}

int TJebNavBar::GroupIndexByTag(int tag) const {
    for (int i = 0; i < int(groups_.size()); ++i)
        if (groups_[size_t(i)].Tag == tag)
            return i;
    return -1;
}

QString TJebNavBar::GroupCaption(int index) const {
    return groups_.at(size_t(index)).Header->text();
}

void TJebNavBar::SetGroupCaption(int index, const QString& caption) {
    groups_.at(size_t(index)).Header->setText(caption);
    Arrange();
}

int TJebNavBar::GroupTag(int index) const {
    return groups_.at(size_t(index)).Tag;
}

void TJebNavBar::SetGroupVisible(int index, bool visible) {
    if (index < 0 || index >= int(groups_.size()))
        return;
    groups_[size_t(index)].Visible = visible;
    Arrange();
}

bool TJebNavBar::IsGroupVisible(int index) const {
    return index >= 0 && index < int(groups_.size()) && groups_[size_t(index)].Visible;
}

void TJebNavBar::SetGroupOrder(const std::vector<int>& order) {
    order_ = order;
    for (int i = 0; i < int(groups_.size()); ++i)
        if (std::find(order_.begin(), order_.end(), i) == order_.end())
            order_.push_back(i);
    Arrange();
}

void TJebNavBar::SetActiveGroup(int index) {
    if (index < 0 || index >= int(groups_.size()))
        return;
    const int from = active_;
    if (from != index && OnActiveGroupChanging)
        OnActiveGroupChanging(from, index);
    active_ = index;
    Arrange();
    if (from != index && OnActiveGroupChanged)
        OnActiveGroupChanged(index);
}

void TJebNavBar::SetPaneWidth(int width) {
    width_ = width;
    Arrange();
}

void TJebNavBar::SetCollapsed(bool collapsed) {
    if (collapsed_ == collapsed)
        return;
    collapsed_ = collapsed;
    Arrange();
    if (OnCollapsedChanged)
        OnCollapsedChanged(collapsed);
}

void TJebNavBar::Arrange() {
    strip_->setVisible(collapsed_);
    expanded_->setVisible(!collapsed_);
    setFixedWidth(collapsed_ ? kStripWidth : width_);
    while (groupsLayout_->count() > 0)
        delete groupsLayout_->takeAt(0);
    for (int index : order_) {
        const TGroup& group = groups_[size_t(index)];
        const bool open = index == active_ && group.Visible;
        group.Header->setVisible(group.Visible);
        group.Header->setChecked(open);
        group.Content->setVisible(open);
        groupsLayout_->addWidget(group.Header);
        groupsLayout_->addWidget(group.Content, open ? 1 : 0);
    }
    groupsLayout_->addStretch(0);
    title_->setText(active_ >= 0 ? groups_[size_t(active_)].Header->text() : QString());
}

bool TJebNavBar::SaveToIniFile(const QString& fileName) const {
    TIniFile ini(fileName);
    QStringList order;
    for (int index : order_)
        order << groups_[size_t(index)].ObjectName;
    return ini.WriteString(kSection, QStringLiteral("GroupOrder"), order.join(QLatin1Char(','))) &&
           ini.WriteString(kSection, QStringLiteral("ActiveGroup"),
                           active_ >= 0 ? groups_[size_t(active_)].ObjectName : QString());
}

bool TJebNavBar::LoadFromIniFile(const QString& fileName) {
    if (!QFileInfo(fileName).isReadable())
        return false;
    const TIniFile ini(fileName);
    if (!ini.SectionExists(kSection)) {
        qCDebug(lcCore) << "A pane layout without its section is left alone:" << fileName;
        return false;
    }
    const auto indexOf = [this](const QString& name) {
        for (int i = 0; i < int(groups_.size()); ++i)
            if (groups_[size_t(i)].ObjectName == name)
                return i;
        return -1;
    };
    // A damaged layout (unknown, repeated or missing groups) is ignored as a
    // whole, so the designed layout stays.
    std::vector<int> order;
    const QStringList names = ini.ReadString(kSection, QStringLiteral("GroupOrder"), {})
                                  .split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        const int index = indexOf(name.trimmed());
        if (index < 0 || std::find(order.begin(), order.end(), index) != order.end()) {
            qCWarning(lcCore) << "A damaged pane layout is ignored:" << fileName;
            return false;
        }
        order.push_back(index);
    }
    if (!names.isEmpty() && order.size() != groups_.size()) {
        qCWarning(lcCore) << "A pane layout of other groups is ignored:" << fileName;
        return false;
    }
    const QString active = ini.ReadString(kSection, QStringLiteral("ActiveGroup"), {});
    const int activeIndex = active.isEmpty() ? -1 : indexOf(active);
    if (!active.isEmpty() && activeIndex < 0) {
        qCWarning(lcCore) << "A pane layout with an unknown active group is ignored:" << fileName;
        return false;
    }
    if (!order.empty())
        SetGroupOrder(order);
    if (activeIndex >= 0)
        SetActiveGroup(activeIndex);
    return true;
}

void TJebNavBar::SaveStateToFile(const QString& fileName) const {
    TJovFileStorage::WriteNavBarState(fileName, {width_, collapsed_});
}

void TJebNavBar::LoadStateFromFile(const QString& fileName, int defaultWidth) {
    TJovNavBarStateRec state{defaultWidth, false};
    TJovFileStorage::ReadNavBarState(fileName, state);
    SetPaneWidth(state.Width);
    SetCollapsed(state.Collapsed);
}
