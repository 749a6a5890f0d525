#pragma once

#include "JovArticleTaskPropertiesIntf.h"

#include <QString>
#include <cstdint>
#include <utility>

// Counts for the word-count dialog. A character that the system code page
// holds as a lead and a trail byte is one word of its own; every other run
// is split at blanks and line breaks only.
class TJovArticleTaskWordCounter final : public TInterfacedObjectOf<IJovArticleTaskWordCounter> {
public:
    void Reset() override {}
    void Count(const QString& Text, TJovWordCountRec& Counts) override {
        std::as_const(*this).Count(Text, Counts);
    }
    void Count(const QString& text, TJovWordCountRec& counts) const;
};
