/*
 * Makes the micro-blog viewer and hands it out behind its interface.
 */
#include "FenwyrFactories.h"
#include "KibMicroBlogViewer.h"

IPtr<IKibMicroBlogViewer> NewMicroBlogViewer() {
    return MakeInterfaced<TKibMicroBlogViewer>();
}
