/*
 * Creates the blog template and the page downloader behind their interface pointers.
 */
#include "FenwyrFactories.h"
#include "VeyBlogTemplate.h"

IPtr<IVeyBlogTemplate> NewBlogTemplate() {
    return MakeInterfaced<TVeyBlogTemplate>();
}

IPtr<IJebDownloadPage> NewDownloadPage() {
    return MakeInterfaced<TJebDownloadPage>();
}
