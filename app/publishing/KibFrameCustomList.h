#pragma once

// The read-only two-column list that the account wizard's server and
// provider frames share: a name, and a link cell that hands out an address.

#include <QList>
#include <QWidget>
#include <functional>

class QTreeWidget;

class TframCustomList : public QWidget {
public:
    struct TRow {
        int32_t Id = 0;
        QString Name;
        QString LinkText;
    };

    TframCustomList(QWidget* owner, const char* name, const QString& nameColumn,
                    const QString& linkColumn);

    void FocusList();
    // A click on a link cell (left button, second column).
    std::function<void(int32_t id)> OnLinkClicked;
    std::function<void()> OnOpen;

protected:
    void LoadRows(const QList<TRow>& rows);
    // The focused row's id; false while none is focused.
    bool FocusedId(int32_t& id) const;
    bool FocusRow(const QString& name);
    [[nodiscard]] QString FocusedLinkText() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidget* list_ = nullptr;
};
