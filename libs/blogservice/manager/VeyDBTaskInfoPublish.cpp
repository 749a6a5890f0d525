/*
 * Reads the store's publish options through the bound root; without a root or options object they
 * stay zero.
 */
#include "Exception.h"
#include "LannixOptionsIntf.h"
#include "OskelleLog.h"
#include "VeyDBTaskInfo.h"

void TVeyDBTaskInfo::GetPublishOptions(std::array<uint8_t, 5>& options) {
    options.fill(0);
    IPtr<ILannix> root;
    GetRoot(root);
    IPtr<ILannixOptions> store;
    if (root)
        root->GetOptions(store.put());
    if (store)
        store->GetPublishOptions(options);
}
