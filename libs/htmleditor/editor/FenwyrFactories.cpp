/*
 * Four factories that each hand out an empty IPtr, so a caller has to test the result first.
 */
#include "FenwyrFactories.h"

#include "JovEditorIntf.h"
#include "KibMicroBlogViewerIntf.h"
#include "VeyBlogTemplateIntf.h"

IPtr<IJovEditor> NewHTMLEditor() {
    return {};
}
IPtr<IKibMicroBlogViewer> NewMicroBlogViewer() {
    return {};
}
IPtr<IVeyBlogTemplate> NewBlogTemplate() {
    return {};
}
IPtr<IJebDownloadPage> NewDownloadPage() {
    return {};
}
