#pragma once

#include "JebHTMLEditor.h"

#include <gtest/gtest.h>
#include <QString>
#include <memory>

// One editor on a document in design mode. Select(html) loads a body whose
// "[" and "]" mark the selection (a lone "|" marks the caret).
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Load(const QString& body);
    [[nodiscard]] QString Body();

    std::unique_ptr<TJebHTMLEditor> editor;
};
