/*
 * Attaches a new source editor to a container before showing it, and gives derived tests its text
 * widget through Edit.
 */
#pragma once

#include "JebSourceEditor.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QPlainTextEdit>
#include <QSize>
#include <QWidget>

#include <memory>

// A source editor shown in a container of its own, both gone after the test.
class TSourceEditorTest : public testing::Test {
protected:
    explicit TSourceEditorTest(QSize size = QSize(700, 420)) : size_(size) {}

    void SetUp() override {
        // Qt needs the application object before the first widget is made.
        EnsureWidgetTestApp();
        container_ = std::make_unique<QWidget>();
        container_->resize(size_);
        view_ = MakeInterfaced<TJebSourceEditor>(0);
        view_->AttachContainer(container_.get());
        container_->show();
    }
    void TearDown() override {
        // Released while the container it is attached to still exists.
        view_ = nullptr;
        container_.reset();
    }

    // Dereferences the control unchecked, so it is for use after the attach in SetUp.
    QPlainTextEdit& Edit() { return *view_->Control(); }

    std::unique_ptr<QWidget> container_;
    IPtr<TJebSourceEditor> view_;

private:
    QSize size_;
};
