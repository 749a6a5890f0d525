#pragma once

#include "DataSet.h"
#include "LannixArticleIntf.h"
#include "LannixPhotoIntf.h"
#include "LannixRichContentIntf.h"
#include "LannixSignedInStore.h"
#include "TreeShape.h"

// A signed-in copy of the task layer's test store, set as the program's
// root for the test and put back afterwards.
class NavigationStore : public LannixSignedInStore {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] int32_t AddPhoto(const QString& name);

    IPtr<ILannix> savedRoot_;
    IPtr<ILannixArticle> articles_;
    IPtr<IVeyDBTaskPhoto> photos_;
};

// The shape of a cursor shown as a tree of Id and Pid by the given name field.
[[nodiscard]] std::string CursorTree(TClientDataSet& cursor, const QString& nameField);
// Names of the rows whose Selection is set, in cursor order.
[[nodiscard]] QStringList Ticked(TClientDataSet& cursor, const QString& nameField);
