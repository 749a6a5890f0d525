#pragma once

#include <QWidget>
#include <functional>

// The drop-down grid of the Table command: the hovered cell spans the table
// to insert, from one cell up to 8 rows by 10 columns.
class TKibTableGrid : public QWidget {
public:
    static constexpr int kRows = 8;
    static constexpr int kColumns = 10;
    static constexpr int kCell = 18;

    explicit TKibTableGrid(QWidget* parent = nullptr);

    // As the drop-down opens: nothing hovered.
    void Reset();
    [[nodiscard]] QString HeaderText() const;
    [[nodiscard]] QRect CellRect(int row, int column) const;
    [[nodiscard]] bool IsOutside() const { return outside_; }

    std::function<void(const QString& header)> OnHeaderChange;
    std::function<void(int rows, int columns)> OnPick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Hover(const QPoint& at);
    void SetOutside(bool outside);

    int row_ = 0;
    int column_ = 0;
    bool outside_ = true;
};
