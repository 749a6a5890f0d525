// The empty web-album service list says where services are defined.

#include "KibProviderListHint.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTreeWidget>

namespace {

// Puts the hint on an empty tree twice and expects one label in the viewport, so a second call
// must find the first label. The text has to name the ini file and the keys of a service entry.
// The label then follows the rows, hidden by the first and back once it is deleted.
TEST(ProviderListHint, TheEmptyListNamesTheFileAndItsKeysUntilAServiceComes) {
    QTreeWidget list;
    list.setObjectName(QStringLiteral("lstProviders"));
    list.resize(400, 200);
    ShowKibEmptyProviderHint(&list);
    ShowKibEmptyProviderHint(&list);  // once is enough
    const QList<QLabel*> labels = list.viewport()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    QLabel* hint = labels.first();
    EXPECT_FALSE(hint->isHidden());
    for (const char* key : {"PhotoServices.ini", "Id", "Name", "Homepage", "SignUp", "BaseURL",
                            "AuthMethod"})
        EXPECT_TRUE(hint->text().contains(QLatin1String(key))) << key;
    auto* item = new QTreeWidgetItem(&list, {QStringLiteral("Albums")});
    EXPECT_TRUE(hint->isHidden());
    delete item;
    EXPECT_FALSE(hint->isHidden());
}

}  // namespace
