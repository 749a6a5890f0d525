#pragma once

// One WYSIWYG view in a shown container, on a new document in a temporary
// working folder. Load(html) sets the body; "[" and "]" in its text mark the
// selection, a lone "|" the caret.

#include "Fenwyr.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class FenwyrTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The value SetUp makes its view with.
    [[nodiscard]] virtual int32_t CreationValue() const { return 0; }
    void Make(int32_t creationValue, bool headless = false);
    void Load(const QString& body);
    [[nodiscard]] QString Body();
    QVariant Kit(const QString& script);
    [[nodiscard]] QPoint CenterOf(const QString& selector);
    [[nodiscard]] QWidget* Input();
    // Waits, with events running, until the condition holds (10 s at most).
    static bool WaitFor(const std::function<bool()>& condition);

    QTemporaryDir dir;
    std::unique_ptr<QWidget> container;
    IPtr<TFenwyr> view;
};
