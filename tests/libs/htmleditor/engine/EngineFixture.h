#pragma once

#include "JebHTMLEditor.h"

#include <gtest/gtest.h>
#include <QPoint>
#include <QString>
#include <QVariant>
#include <memory>

// One editor on a document in design mode. Select(html) loads a body whose
// "[" and "]" mark the selection (a lone "|" marks the caret).
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Load(const QString& body);
    [[nodiscard]] QString Body();
    // Script in the kit's world, for what a test must look at or set up.
    QVariant Kit(const QString& script);
    // The centre of the first element that the selector finds, in the view.
    [[nodiscard]] QPoint CenterOf(const QString& selector);
    // Where the page takes keys and mouse events.
    [[nodiscard]] QWidget* Input();

    std::unique_ptr<TJebHTMLEditor> editor;
};
