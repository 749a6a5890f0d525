#pragma once

#include "DataSet.h"

#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// Values of one row as the filter sees them.
class IFilterRow {
public:
    virtual ~IFilterRow() = default;
    [[nodiscard]] virtual QVariant Value(int field) const = 0;
    // The same value without a copy where the row holds it; else `scratch` holds it.
    [[nodiscard]] virtual const QVariant& ValueRef(int field, QVariant& scratch) const {
        scratch = Value(field);
        return scratch;
    }
};

// A filter text parsed once into a tree and evaluated per row. Grammar:
//   expr      := and { "or" and }
//   and       := unary { "and" unary }
//   unary     := "not" unary | "(" expr ")" | predicate
//   predicate := operand [ op operand | ["not"] "in" "(" operand {"," operand} ")"
//                | "is" ["not"] "null" | ["not"] "like" operand ]
//   operand   := field | [field name] | 'text' | number | -number | true | false | null
// Comparisons with a null value are false.
class TFilterExpression {
public:
    using FieldResolver = std::function<int(const QString& name)>;  // -1 when unknown

    // Raises EFilterError on a malformed text, an unknown field, or more
    // than 256 levels of parentheses and "not".
    [[nodiscard]] static std::unique_ptr<TFilterExpression> Parse(const QString& text,
                                                                  const FieldResolver& resolve);
    ~TFilterExpression();

    [[nodiscard]] bool Matches(const IFilterRow& row, bool caseInsensitive) const;
    [[nodiscard]] const QList<int>& Fields() const;  // every field the text reads

    struct Node;

private:
    TFilterExpression();
    std::unique_ptr<Node> root_;
    QList<int> fields_;
};

// Ordering of two non-null values of the data set's kinds; nullopt when
// they cannot be compared (a text that is no number against a number).
[[nodiscard]] std::optional<int> CompareDataValues(const QVariant& a, const QVariant& b,
                                                   bool caseInsensitive);
// LIKE with '%' for any run and '_' for one character.
[[nodiscard]] bool MatchesLikePattern(const QString& text, const QString& pattern,
                                      bool caseInsensitive);
