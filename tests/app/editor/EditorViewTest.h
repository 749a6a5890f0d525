/*
 * Gives editor tests a running editor: SetUp makes the container, then initialises the editor, and
 * only then shows the edit view inside the container. Tests reach the text through Doc() and
 * scratch files through Path().
 */
#pragma once

#include "../../support/program_state/TestWidgetApp.h"

#include "JovRVEditor.h"

#include <gtest/gtest.h>
#include <QSize>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>
#include <memory>

// A shown editor with the test fonts, in a container of containerSize (as
// it comes when that is empty), and a scratch folder.
class EditorViewTest : public testing::Test {
protected:
    explicit EditorViewTest(QSize containerSize = {}) : containerSize_(containerSize) {}

    void SetUp() override {
        EnsureWidgetTestApp();
        container_ = std::make_unique<QWidget>();
        if (!containerSize_.isEmpty())
            container_->resize(containerSize_);
        editor_ = MakeInterfaced<TJovRVEditor>();
        TJovCreateInfoRec info;
        info.DefaultFont.ShownFont = {QStringLiteral("DejaVu Sans"), 10, 0};
        info.DefaultFont.StoredFont = {QStringLiteral("Arial"), 10, 0};
        editor_->Initialize(info);
        ASSERT_NE(editor_->ShowEditView(container_.get()), nullptr);
        ASSERT_TRUE(folder_.isValid());
    }

    QTextDocument& Doc() { return *editor_->Document(); }
    QString Path(const QString& name) const { return folder_.filePath(name); }

    // Declared before the editor and therefore destroyed after it, so the editor is released while
    // its parent widget still exists.
    std::unique_ptr<QWidget> container_;
    IPtr<TJovRVEditor> editor_;
    QTemporaryDir folder_;

private:
    const QSize containerSize_;
};
