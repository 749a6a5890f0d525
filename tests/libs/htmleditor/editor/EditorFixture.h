#pragma once

// An HTML editor from the library's export with a small fake host: pictures
// are files in the test's folder, found by name.

#include "JovEditorIntf.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>

class QWebEnginePage;

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] IPtr<IJovEditor> NewEditor();
    // Content as the store keeps it: UTF-16LE without a mark.
    [[nodiscard]] static QByteArray Utf16(const QString& text);
    void Load(IJovEditor& editor, const QString& content);
    [[nodiscard]] static QString Saved(IJovEditor& editor);
    // The shown WYSIWYG view's page, and its working folder.
    [[nodiscard]] static QWebEnginePage* Page(IJovEditor& editor);
    [[nodiscard]] static QString WorkFolder(IJovEditor& editor);
    static QVariant Kit(IJovEditor& editor, const QString& script);
    [[nodiscard]] static QString Body(IJovEditor& editor);
    static bool WaitFor(const std::function<bool()>& condition);
    // Lets the pages paint; for screenshots only.
    static void Pump(int ms);
    [[nodiscard]] static int WidgetCount();

    QTemporaryDir dir;
    std::unique_ptr<QWidget> container;
};
