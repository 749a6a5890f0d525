/*
 * Offers two groups of radio buttons and translates between their positions and the stored codes.
 * A button's id is its index in the group and also the index into the code array, so captions and
 * codes must keep the same order. Setters and user clicks both end in the toggled signal, which
 * raises OnChange.
 */
#include "KibFrameVisitorComment.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>

namespace {

// The stored code of each radio index.
constexpr std::array<int16_t, 4> kCommentCodes = {-1, 1, 2, 0};
// Has no code 2: SetAllowPing(2) falls back to index 0 and GetAllowPing then returns -1.
constexpr std::array<int16_t, 3> kPingCodes = {-1, 1, 0};

template <size_t N>
int IndexOf(const std::array<int16_t, N>& codes, int16_t code) {
    for (size_t i = 0; i < N; ++i) {
        if (codes[i] == code)
            return static_cast<int>(i);
    }
    return 0;  // any other code: the server's setting
}

QButtonGroup* Group(QWidget* parent, QLayout* into, const char* name, const QString& caption,
                    const QStringList& items) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    group->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < items.size(); ++i) {
        auto* option = new QRadioButton(items[i], box);
        group->addButton(option, i);
        layout->addWidget(option);
    }
    // Done before the constructor connects the signal, so the initial choice does not raise
    // OnChange.
    group->button(0)->setChecked(true);
    into->addWidget(box);
    return group;
}

}  // namespace

TframVisitorComment::TframVisitorComment(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("framVisitorComment"));
    auto* layout = new QHBoxLayout(this);
    comment_ = Group(this, layout, "cxrbgAllowComment", QStringLiteral("Visitor Comment"),
                     {QStringLiteral("Default server setting"), QStringLiteral("Allow"),
                      QStringLiteral("Don't allow (Show old comment)"),
                      QStringLiteral("Don't allow (Hide old comment)")});
    ping_ = Group(this, layout, "cxrbgAllowPing", QStringLiteral("TrackBack Ping"),
                  {QStringLiteral("Default server setting"), QStringLiteral("Allow"),
                   QStringLiteral("Don't allow")});
    for (QButtonGroup* group : {comment_, ping_}) {
        // A change of choice toggles two buttons, the old one off and the new one on; testing
        // checked makes that one OnChange. Setting the choice that is already made toggles
        // nothing.
        connect(group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
            if (checked && OnChange)
                OnChange();
        });
    }
}

void TframVisitorComment::SetAllowComment(int16_t Code) {
    comment_->button(IndexOf(kCommentCodes, Code))->setChecked(true);
}

int16_t TframVisitorComment::GetAllowComment() const {
    const int index = comment_->checkedId();
    return index < 0 ? -1 : kCommentCodes[size_t(index)];
}

void TframVisitorComment::SetAllowPing(int16_t Code) {
    ping_->button(IndexOf(kPingCodes, Code))->setChecked(true);
}

int16_t TframVisitorComment::GetAllowPing() const {
    const int index = ping_->checkedId();
    return index < 0 ? -1 : kPingCodes[size_t(index)];
}
