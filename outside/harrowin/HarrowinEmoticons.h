#pragma once

#include "HarrowinIntf.h"

#include <QString>

// The two emoticon groups: moods (the built-in group, ids from 101) and
// weather (the second group, ids from 201). Pictures are drawn on request,
// 24 x 24 PNG, so entries can be handed to any thread.
namespace HarrowinEmoticons {

enum class TGroup { Moods, Weather };

[[nodiscard]] THarrowinEmoticonArray Entries(TGroup group);
// The entry one of whose names equals name, ignoring case; nil when none.
[[nodiscard]] IPtr<IHarrowinEmoticon> Find(TGroup group, const QString& name);

}  // namespace HarrowinEmoticons
