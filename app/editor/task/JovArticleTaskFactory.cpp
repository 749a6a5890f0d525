/*
 * Creates the singleton on the calling thread before the article manager receives the function
 * that makes new tasks.
 */
#include "JovArticleTaskFactory.h"

#include "JovArticleManager.h"
#include "JovArticleTask.h"
#include "KibArticleTaskThreadSafe.h"

void JovInstallArticleTaskFactory() {
    (void)TKibArticleTaskThreadSafe::Instance();
    TJovArticleManager::SetTaskFactory(
        [] { return IPtr<IJovArticleTask>(MakeInterfaced<TJovArticleTask>()); });
}
