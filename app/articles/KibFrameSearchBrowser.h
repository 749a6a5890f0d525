/*
 * Declares a widget that takes a keyword and an engine number, shows the answer in a browser pane
 * and reports back through plain std::function members instead of Qt signals. The pane comes from
 * a replaceable factory, so the page depends on the browser interface alone.
 */
#pragma once

#include "Interfaces.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TframWebSearchTextBox;
struct IVeyHTMLBrowser;

// A web-search page: address line, search box, the browser pane and a
// status strip.
class TframSearchBrowser : public QWidget {
public:
    using TPaneFactory = std::function<IPtr<IVeyHTMLBrowser>()>;
    // Tests hand in their own pane; an empty factory asks Fenwyr.
    static TPaneFactory SetPaneFactory(TPaneFactory factory);

    explicit TframSearchBrowser(QWidget* parent = nullptr);
    // Declared here and defined out of line, so that the code releasing browser_ can be compiled
    // where IVeyHTMLBrowser is a complete type.
    ~TframSearchBrowser() override;

    void Search(const QString& keyword, int16_t engine);
    void SearchFromBox();
    void SetTabIndex(int index);
    void SetCloseButtonVisible(bool visible);
    void SetSearchBoxVisible(bool visible);
    void Copy();
    [[nodiscard]] bool IsFocused();

    [[nodiscard]] QString Keyword() const { return keyword_; }
    [[nodiscard]] QString Address() const;
    [[nodiscard]] int16_t Engine() const;
    [[nodiscard]] bool Navigating() const { return navigating_; }
    [[nodiscard]] QLineEdit* SearchBox() const { return searchBox_; }
    [[nodiscard]] QToolButton* EngineButton() const { return engineButton_; }

    // The host assigns these. Calling an empty std::function throws, so each needs a test before
    // it is called.
    std::function<void(int tabIndex, const QString& keyword, int16_t engine)> OnSearch;
    std::function<void(int tabIndex)> OnClose;
    std::function<void(int x, int y)> OnContextMenu;

    void SetEngine(int16_t engine);
    void ShowStatusText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceStatus();

    QString keyword_;
    // Stays at -1 until an index is assigned.
    int tabIndex_ = -1;
    bool navigating_ = false;
    int16_t engine_ = 0;
    IPtr<IVeyHTMLBrowser> browser_;
    QLineEdit* address_ = nullptr;
    TframWebSearchTextBox* webSearch_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QToolButton* engineButton_ = nullptr;
    QToolButton* close_ = nullptr;
    QWidget* panel_ = nullptr;
    QLabel* status_ = nullptr;
    intptr_t dialogHandle_ = 0;
};
