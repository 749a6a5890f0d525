#pragma once

// A compact web search field with a choice of two search engines; it only
// collects the text and the engine and hands them to its host.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class QLineEdit;
class QToolButton;

struct TKibSearchEngineInfoRec {
    QString Name;
    int32_t Index = 0;
    int32_t ImageIndex = 0;
};

class TframWebSearchTextBox : public QWidget {
public:
    explicit TframWebSearchTextBox(QWidget* owner = nullptr);

    [[nodiscard]] QString GetSearchText() const;
    [[nodiscard]] TKibSearchEngineInfoRec GetSearchEngine() const;
    // 0 Google, 1 Wikipedia; choosing the chosen one fires nothing.
    void SetSearchEngine(int16_t index);
    // Without the text box's change event.
    void SetSearchText(const QString& text);
    // Gradient start and end, the hot colour, the bevels' colour.
    void ApplyColors(const QString& start, const QString& end, const QString& hot,
                     const QString& bevel);

    [[nodiscard]] QLineEdit* TextBox() const { return text_; }
    [[nodiscard]] QToolButton* imgSearchEngineIcon() const { return engine_; }
    [[nodiscard]] QToolButton* imgSearch() const { return search_; }

    std::function<void(const QString& text, const TKibSearchEngineInfoRec& engine)> OnSearch;
    std::function<void(int x, int y)> OnEngineMenu;
    std::function<void(int16_t index)> OnEngineChanged;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Search();
    void ApplyButtonColors(bool hot);

    QLineEdit* text_ = nullptr;
    QToolButton* engine_ = nullptr;
    QToolButton* search_ = nullptr;
    int16_t engineIndex_ = 0;
    QString colors_[4];
};
