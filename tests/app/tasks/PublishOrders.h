#pragma once

// Publish orders for the tests, kept apart from the blog manager's records,
// whose blog-list record clashes with the publish wizard's headers.

#include "DateTime.h"

#include <QString>
#include <cstdint>
#include <vector>

class TdmRoTaskManager;

// One order of the articles to one blog; browse mode 1 never opens the post;
// signature 0 is none.
void PublishArticles(TdmRoTaskManager& module, const std::vector<int32_t>& articles, int32_t blogId,
                     int intervalMinutes = 0, TDateTime at = NoDateTime, uint8_t browseMode = 1,
                     int32_t signatureKind = 0);

// A blog (id 30 of account 3) and the articles 1 to 4 in a copied store.
void SeedPublishStore(const QString& path);
