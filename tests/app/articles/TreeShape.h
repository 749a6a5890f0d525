#pragma once

#include "../../support/program_state/TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <string>

// "Name(child,child),Name" for the tree of a model under parent, in order.
inline std::string TreeShape(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
    std::string out;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex at = model.index(r, 0, parent);
        if (!out.empty())
            out += ",";
        out += at.data().toString().toStdString();
        if (model.rowCount(at) > 0)
            out += "(" + TreeShape(model, at) + ")";
    }
    return out;
}

// Makes the widget application before the first test, for frames that a
// fixture makes before its SetUp runs and before anything makes a plain one.
class TWidgetAppEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { (void)EnsureWidgetTestApp(); }
};
