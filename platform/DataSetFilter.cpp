/*
 * Turns a filter text into a tree of nodes and tests rows against that tree. Parser splits the
 * whole text into tokens first, then descends from "or" through "and" and "not" to single
 * predicates, noting the fields it meets. Matches walks the finished tree through Node::Eval,
 * which reads values from the row and compares them with CompareDataValues or MatchesLikePattern.
 * Parsing throws on a malformed text, while a comparison that has no answer counts as false. The
 * tree does not change after parsing, so one expression serves many rows.
 */
#include "DataSetFilter.h"

#include <algorithm>
#include <vector>

namespace {

bool IsIntegral(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return true;
        default:
            return false;
    }
}

bool IsNumeric(const QVariant& v) {
    return IsIntegral(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

bool IsText(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}
bool IsBool(const QVariant& v) {
    return v.typeId() == QMetaType::Bool;
}

template <typename T>
int Order(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

std::optional<bool> TextAsBool(const QString& text) {
    if (text.compare(u"true", Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (text.compare(u"false", Qt::CaseInsensitive) == 0) {
        return false;
    }
    return std::nullopt;
}

// Two integers are compared as 64-bit integers, because a double holds whole numbers exactly only
// up to 2^53: 9007199254740993 and 9007199254740992 would come out equal as doubles. A mixed pair
// goes through double, so 2 against 2.5 gives -1.
std::optional<int> CompareNumbers(const QVariant& a, const QVariant& b) {
    if (IsIntegral(a) && IsIntegral(b)) {
        return Order(a.toLongLong(), b.toLongLong());
    }
    return Order(a.toDouble(), b.toDouble());
}

// The value a variant holds, in place; null when it holds another type.
template <typename T>
const T* HeldAs(const QVariant& v) {
    // An int variant asked for as qlonglong gives null, not a converted copy. The pointer looks
    // into v, so it must not outlive v or a change to it.
    return v.data_ptr().typeInterface() == QMetaType::fromType<T>().iface()
               ? static_cast<const T*>(v.constData())
               : nullptr;
}

// Widens to qint64, so an int value compares directly with the qlonglong that Lex makes of a whole
// number. Other integer types give nullopt and take the general numeric branch.
std::optional<qint64> HeldInteger(const QVariant& v) {
    if (const int* i = HeldAs<int>(v)) {
        return *i;
    }
    if (const qlonglong* i = HeldAs<qlonglong>(v)) {
        return *i;
    }
    return std::nullopt;
}

}  // namespace

// Tries pairs of the same held type first; a fast path whose second type differs falls through to
// the branches below. An int against a double, for example, ends in CompareNumbers. Nullopt means
// there is no order, which a caller must keep apart from 0, meaning equal.
std::optional<int> CompareDataValues(const QVariant& a, const QVariant& b, bool caseInsensitive) {
    // Values of one field, and a filter's numbers, are compared in place:
    // sorts and filters compare them very often.
    if (const std::optional<qint64> x = HeldInteger(a)) {
        if (const std::optional<qint64> y = HeldInteger(b)) {
            return Order(*x, *y);
        }
    }
    if (const double* x = HeldAs<double>(a)) {
        if (const double* y = HeldAs<double>(b)) {
            return Order(*x, *y);
        }
    }
    if (const bool* x = HeldAs<bool>(a)) {
        if (const bool* y = HeldAs<bool>(b)) {
            return Order(int(*x), int(*y));
        }
    }
    if (IsText(a) && IsText(b)) {
        // In place: sorting and filtering compare texts very often.
        const auto& x = *static_cast<const QString*>(a.constData());
        const auto& y = *static_cast<const QString*>(b.constData());
        const int c = x.compare(y, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // The other side is first read as a Bool: a text through TextAsBool, a number as true when it
    // is not zero. False against 5 becomes Order(0, 1), so -1; true against "yes" has no reading
    // and gives nullopt.
    if (IsBool(a) || IsBool(b)) {
        const QVariant& other = IsBool(a) ? b : a;
        std::optional<bool> otherValue;
        if (IsBool(other)) {
            otherValue = other.toBool();
        } else if (IsText(other)) {
            otherValue = TextAsBool(other.toString());
        } else if (IsNumeric(other)) {
            otherValue = other.toDouble() != 0;
        }
        if (!otherValue) {
            return std::nullopt;
        }
        const bool boolValue = IsBool(a) ? a.toBool() : b.toBool();
        return IsBool(a) ? Order(int(boolValue), int(*otherValue))
                         : Order(int(*otherValue), int(boolValue));
    }
    if (IsNumeric(a) && IsNumeric(b)) {
        return CompareNumbers(a, b);
    }
    if ((IsNumeric(a) && IsText(b)) || (IsText(a) && IsNumeric(b))) {
        bool ok = false;
        // The text is read as a number, not the number as text, so "10" against 9 gives 1 although
        // "10" sorts before "9" as text. Blanks around it are ignored.
        const double textNumber = (IsText(a) ? a : b).toString().trimmed().toDouble(&ok);
        if (!ok) {
            return std::nullopt;
        }
        return IsText(a) ? Order(textNumber, b.toDouble()) : Order(a.toDouble(), textNumber);
    }
    if (a.typeId() == QMetaType::QByteArray && b.typeId() == QMetaType::QByteArray) {
        return Order(a.toByteArray(), b.toByteArray());
    }
    return std::nullopt;
}

// On a mismatch the last '%' takes in one more character and matching resumes behind it. With
// "banana" and "%na" the "na" at index 2 matches but leaves text over, so starT moves on until the
// "na" at index 4 ends both strings.
bool MatchesLikePattern(const QString& text, const QString& pattern, bool caseInsensitive) {
    auto same = [caseInsensitive](QChar x, QChar y) {
        return caseInsensitive ? x.toCaseFolded() == y.toCaseFolded() : x == y;
    };
    // Greedy matching with one back-track point for the last '%'.
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        // The '%' test has to come before the literal one, or a '%' in the text would match it as
        // a plain character. An empty run is tried first, since t stays where it is.
        if (p < pattern.size() && pattern[p] == u'%') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && (pattern[p] == u'_' || same(pattern[p], text[t]))) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // With the text used up, what is left of the pattern may hold '%' alone. An empty text thus
    // matches "" and "%" but not "_".
    while (p < pattern.size() && pattern[p] == u'%') {
        ++p;
    }
    return p == pattern.size();
}

// One tree node, where kind decides which members mean something: Or and And use children, Not
// uses left, and the predicates use a, with b, op, list or negate as they need.
struct TFilterExpression::Node {
    enum class Kind { Or, And, Not, Compare, In, IsNull, Like, Truth };
    enum class Op { Eq, Ne, Lt, Gt, Le, Ge };
    // Either a field read from the row or a constant. A literal null is a constant left as an
    // empty QVariant, so isNull holds for it.
    struct Operand {
        int field = -1;  // -1: the constant
        QVariant constant;
        QVariant Get(const IFilterRow& row) const {
            return field >= 0 ? row.Value(field) : constant;
        }
        // Avoids copying a value per row. The result may refer to scratch, to the row or to the
        // constant, so scratch must live as long as the reference is used.
        const QVariant& Get(const IFilterRow& row, QVariant& scratch) const {
            return field >= 0 ? row.ValueRef(field, scratch) : constant;
        }
    };

    Kind kind = Kind::Truth;
    Op op = Op::Eq;
    bool negate = false;
    std::unique_ptr<Node> left;                   // the operand of "not"
    std::vector<std::unique_ptr<Node>> children;  // the terms of one "or" or "and" chain
    Operand a, b;
    std::vector<Operand> list;

    // any_of and all_of stop at the first term that settles the answer, so later terms may go
    // unread for a row. The recursion goes as deep as the tree, which MaxFilterDepth bounds while
    // parsing.
    bool Eval(const IFilterRow& row, bool ci) const {
        switch (kind) {
            case Kind::Or:
                return std::any_of(children.begin(), children.end(),
                                   [&](const auto& c) { return c->Eval(row, ci); });
            case Kind::And:
                return std::all_of(children.begin(), children.end(),
                                   [&](const auto& c) { return c->Eval(row, ci); });
            case Kind::Not:
                // Plain negation of a two-valued result: for a null F, "F = 1" is false and "not F
                // = 1" is true, whereas "F <> 1" is false.
                return !left->Eval(row, ci);
            case Kind::Compare: {
                // Two scratch variants, because both references are in use at once and a shared
                // one would let the second field overwrite the first.
                QVariant x;
                QVariant y;
                return EvalCompare(a.Get(row, x), b.Get(row, y), ci);
            }
            case Kind::In:
                // negate flips the finished result, so a null operand, for which EvalIn gives
                // false, makes "not in" true. "not like" works the same way.
                return EvalIn(row, ci) != negate;
            case Kind::IsNull:
                return a.Get(row).isNull() != negate;
            case Kind::Like:
                return EvalLike(row, ci) != negate;
            case Kind::Truth: {
                const QVariant v = a.Get(row);
                // An empty optional never equals 0, so a value that cannot be read as a Bool
                // counts as false. A numeric field holding 5 passes, as does the text "TRUE".
                return !v.isNull() && CompareDataValues(v, true, ci) == 0;
            }
        }
        return false;
    }

    // A null or incomparable pair fails for each operator, "<>" included, so these checks have to
    // come before the switch on op.
    bool EvalCompare(const QVariant& x, const QVariant& y, bool ci) const {
        if (x.isNull() || y.isNull()) {
            return false;
        }
        const std::optional<int> c = CompareDataValues(x, y, ci);
        if (!c) {
            return false;
        }
        switch (op) {
            case Op::Eq:
                return *c == 0;
            case Op::Ne:
                return *c != 0;
            case Op::Lt:
                return *c < 0;
            case Op::Gt:
                return *c > 0;
            case Op::Le:
                return *c <= 0;
            case Op::Ge:
                return *c >= 0;
        }
        return false;
    }

    bool EvalIn(const IFilterRow& row, bool ci) const {
        QVariant xScratch;
        const QVariant& x = a.Get(row, xScratch);
        if (x.isNull()) {
            return false;
        }
        for (const Operand& item : list) {
            QVariant yScratch;
            const QVariant& y = item.Get(row, yScratch);
            if (!y.isNull() && CompareDataValues(x, y, ci) == 0) {
                return true;
            }
        }
        return false;
    }

    bool EvalLike(const IFilterRow& row, bool ci) const {
        const QVariant x = a.Get(row);
        const QVariant y = b.Get(row);
        if (x.isNull() || y.isNull()) {
            return false;
        }
        return MatchesLikePattern(x.toString(), y.toString(), ci);
    }
};

namespace {

using Node = TFilterExpression::Node;

// Limits the recursion of the parser and of Node::Eval, so a text with thousands of opening
// parentheses raises an error rather than exhausting the stack.
constexpr int MaxFilterDepth = 256;

enum class Tok { End, Name, Text, Number, LParen, RParen, Comma, Op, Minus };

struct Token {
    Tok kind = Tok::End;
    QString text;  // a name, an operator, or the unquoted text
    QVariant number;
    qsizetype pos = 0;
    bool bracketed = false;  // [name]: always a field, never a keyword
};

// Recursive descent over a token list: the Parse methods run from loosest to tightest binding,
// move next_ forward and leave it on the first token they did not use. The text, the resolver and
// the field list are held by reference and must outlive the parser.
class Parser {
public:
    Parser(const QString& text, const TFilterExpression::FieldResolver& resolve, QList<int>& fields)
        : src_(text), resolve_(resolve), fields_(fields) {
        Lex();
    }

    std::unique_ptr<Node> ParseAll() {
        auto node = ParseOr();
        if (Peek().kind != Tok::End) {
            Fail(QStringLiteral("unexpected \"%1\"").arg(Peek().text));
        }
        return node;
    }

private:
    [[noreturn]] void Fail(const QString& what, qsizetype pos = -1) const {
        // Lex passes its own position, because the token list is still being built then and Peek
        // may have no token to look at.
        if (pos < 0) {
            pos = Peek().pos;
        }
        // A message quotes a long text only by its start.
        constexpr qsizetype Quoted = 200;
        const QString shown =
            src_.size() > Quoted ? src_.left(Quoted) + QStringLiteral("...") : src_;
        // arg with several strings fills the places in one pass, so a "%2" within the quoted
        // filter text is not taken for a place. Positions are counted from 1.
        throw EFilterError(QStringLiteral("Malformed filter \"%1\": %2 at position %3")
                               .arg(shown, what, QString::number(pos + 1)));
    }

    // Parentheses and "not" nest by recursion here and when rows are tested.
    class Nesting {
    public:
        // Counts one level for as long as the object lives, so the count drops again when the
        // method holding it returns or throws. Level 256 is accepted and level 257 fails.
        explicit Nesting(Parser& parser) : parser_(parser) {
            if (++parser_.depth_ > MaxFilterDepth) {
                parser_.Fail(
                    QStringLiteral("filter nested more than %1 levels deep").arg(MaxFilterDepth));
            }
        }
        ~Nesting() { --parser_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& parser_;
    };

    // Needs no bounds check: Lex ends the list with an End token, and no caller steps over that
    // one.
    const Token& Peek() const { return tokens_[next_]; }

    bool IsKeyword(const Token& t, const char16_t* word) const {
        return t.kind == Tok::Name && !t.bracketed &&
               t.text.compare(QStringView(word), Qt::CaseInsensitive) == 0;
    }
    bool TakeKeyword(const char16_t* word) {
        if (IsKeyword(Peek(), word)) {
            ++next_;
            return true;
        }
        return false;
    }
    void Expect(Tok kind, const char* what) {
        if (Peek().kind != kind) {
            Fail(QStringLiteral("expected %1").arg(QLatin1String(what)));
        }
        ++next_;
    }

    void Lex() {
        qsizetype i = 0;
        const qsizetype n = src_.size();
        while (true) {
            while (i < n && src_[i].isSpace()) {
                ++i;
            }
            Token t;
            t.pos = i;
            if (i >= n) {
                tokens_.push_back(t);
                return;
            }
            const QChar c = src_[i];
            if (c.isLetter() || c == u'_') {
                qsizetype j = i;
                while (j < n && (src_[j].isLetterOrNumber() || src_[j] == u'_')) {
                    ++j;
                }
                t.kind = Tok::Name;
                t.text = src_.mid(i, j - i);
                i = j;
            } else if (c == u'[') {
                const qsizetype close = src_.indexOf(u']', i);
                if (close < 0) {
                    Fail(QStringLiteral("missing \"]\""), i);
                }
                t.kind = Tok::Name;
                t.text = src_.mid(i + 1, close - i - 1);
                t.bracketed = true;
                i = close + 1;
            } else if (c == u'\'' || c == u'"') {
                t.kind = Tok::Text;
                qsizetype j = i + 1;
                bool closed = false;
                while (j < n) {
                    if (src_[j] == c) {
                        // A doubled quote stands for one: 'it''s' becomes it's. The other kind of
                        // quote is an ordinary character inside.
                        if (j + 1 < n && src_[j + 1] == c) {
                            t.text += c;
                            j += 2;
                            continue;
                        }
                        closed = true;
                        ++j;
                        break;
                    }
                    t.text += src_[j++];
                }
                if (!closed) {
                    Fail(QStringLiteral("unterminated text"), i);
                }
                i = j;
            } else if (c.isDigit() || (c == u'.' && i + 1 < n && src_[i + 1].isDigit())) {
                qsizetype j = i;
                bool isFloat = false;
                while (j < n && src_[j].isDigit()) {
                    ++j;
                }
                if (j < n && src_[j] == u'.') {
                    isFloat = true;
                    ++j;
                    while (j < n && src_[j].isDigit()) {
                        ++j;
                    }
                }
                // An exponent counts only with a digit behind it. "2e3" is one number, 2000.0,
                // while in "2e" j stays before the "e", giving the number 2 and then the name e.
                if (j < n && (src_[j] == u'e' || src_[j] == u'E')) {
                    qsizetype k = j + 1;
                    if (k < n && (src_[k] == u'+' || src_[k] == u'-')) {
                        ++k;
                    }
                    if (k < n && src_[k].isDigit()) {
                        isFloat = true;
                        j = k;
                        while (j < n && src_[j].isDigit()) {
                            ++j;
                        }
                    }
                }
                t.kind = Tok::Number;
                t.text = src_.mid(i, j - i);
                bool ok = false;
                // ok stays false for a fraction or exponent and becomes false for a whole number
                // beyond 64 bits; both cases are stored as double. Other whole numbers stay
                // qlonglong, which keeps comparisons with integers exact.
                const qlonglong whole = isFloat ? 0 : t.text.toLongLong(&ok);
                t.number = ok ? QVariant(whole) : QVariant(t.text.toDouble());
                i = j;
            } else if (c == u'(' || c == u')' || c == u',') {
                t.kind = c == u'(' ? Tok::LParen : (c == u')' ? Tok::RParen : Tok::Comma);
                t.text = c;
                ++i;
            } else if (c == u'-') {
                t.kind = Tok::Minus;
                t.text = c;
                ++i;
            } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
                t.kind = Tok::Op;
                const QString two = src_.mid(i, 2);
                // Two characters are tried first; otherwise "<=" would split into "<" and "=", and
                // the second would be rejected as an operand.
                if (two == u"<>" || two == u"<=" || two == u">=" || two == u"!=") {
                    t.text = two;
                    i += 2;
                } else if (c == u'!') {
                    Fail(QStringLiteral("unexpected \"!\""), i);
                } else {
                    t.text = c;
                    ++i;
                }
            } else {
                Fail(QStringLiteral("unexpected \"%1\"").arg(c), i);
            }
            tokens_.push_back(t);
        }
    }

    // A chain of one operator is one node with its terms side by side, so
    // a long chain costs no depth.
    template <typename ParseTerm>
    std::unique_ptr<Node> ParseChain(Node::Kind kind, const char16_t* word, ParseTerm term) {
        auto first = (this->*term)();
        if (!IsKeyword(Peek(), word)) {
            return first;
        }
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->children.push_back(std::move(first));
        while (TakeKeyword(word)) {
            node->children.push_back((this->*term)());
        }
        if (kind == Node::Kind::Or) {
            return FoldEqualities(std::move(node));
        }
        return node;
    }

    // "F = 1 or F = 2 or ..." tests as "F in (1, 2, ...)": the same answer
    // for every row, with the field read once.
    static std::unique_ptr<Node> FoldEqualities(std::unique_ptr<Node> chain) {
        const auto& terms = chain->children;
        // Folds when each term is the same field "=" a constant. "F = 1 or F = G" and "1 = F or 2
        // = F" keep the chain. An "F = null" term may fold, since it is false in both forms.
        const int field = terms.front()->a.field;
        const bool same = std::all_of(terms.begin(), terms.end(), [field](const auto& t) {
            return t->kind == Node::Kind::Compare && t->op == Node::Op::Eq && field >= 0 &&
                   t->a.field == field && t->b.field < 0;
        });
        if (!same) {
            return chain;
        }
        auto in = std::make_unique<Node>();
        in->kind = Node::Kind::In;
        in->a = terms.front()->a;
        for (const auto& t : terms) {
            in->list.push_back(t->b);
        }
        return in;
    }

    std::unique_ptr<Node> ParseOr() { return ParseChain(Node::Kind::Or, u"or", &Parser::ParseAnd); }

    std::unique_ptr<Node> ParseAnd() {
        return ParseChain(Node::Kind::And, u"and", &Parser::ParseUnary);
    }

    std::unique_ptr<Node> ParseUnary() {
        if (TakeKeyword(u"not")) {
            const Nesting nesting(*this);
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Not;
            // Recurs into itself, not into ParseOr, so "not A and B" negates A alone, while "not F
            // = 1" negates the whole comparison.
            node->left = ParseUnary();
            return node;
        }
        if (Peek().kind == Tok::LParen) {
            const Nesting nesting(*this);
            ++next_;
            auto node = ParseOr();
            Expect(Tok::RParen, "\")\"");
            return node;
        }
        return ParsePredicate();
    }

    bool IsReserved(const Token& t) const {
        static const char16_t* const words[] = {u"and",  u"or",   u"not",  u"in",   u"is",
                                                u"like", u"null", u"true", u"false"};
        if (t.kind != Tok::Name || t.bracketed) {
            return false;
        }
        for (const char16_t* w : words) {
            if (IsKeyword(t, w)) {
                return true;
            }
        }
        return false;
    }

    Node::Operand ParseOperand() {
        const Token t = Peek();
        Node::Operand o;
        switch (t.kind) {
            case Tok::Text:
                ++next_;
                o.constant = t.text;
                return o;
            case Tok::Number:
                ++next_;
                o.constant = t.number;
                return o;
            case Tok::Minus: {
                ++next_;
                const Token num = Peek();
                if (num.kind != Tok::Number) {
                    Fail(QStringLiteral("expected a number after \"-\""));
                }
                ++next_;
                o.constant = num.number.typeId() == QMetaType::Double
                                 ? QVariant(-num.number.toDouble())
                                 : QVariant(-num.number.toLongLong());
                return o;
            }
            case Tok::Name:
                break;
            case Tok::End:
                Fail(QStringLiteral("unexpected end"));
            default:
                Fail(QStringLiteral("unexpected \"%1\"").arg(t.text));
        }
        if (!t.bracketed) {
            if (IsKeyword(t, u"true") || IsKeyword(t, u"false")) {
                ++next_;
                o.constant = IsKeyword(t, u"true");
                return o;
            }
            if (IsKeyword(t, u"null")) {
                ++next_;
                return o;
            }
            if (IsReserved(t)) {
                Fail(QStringLiteral("unexpected \"%1\"").arg(t.text));
            }
        }
        // Names are resolved while parsing, so rows are read by index. next_ moves after the
        // check, which lets Fail report the position of the name itself.
        const int field = resolve_(t.text);
        if (field < 0) {
            Fail(QStringLiteral("unknown field \"%1\"").arg(t.text));
        }
        if (!fields_.contains(field)) {
            fields_.append(field);
        }
        ++next_;
        o.field = field;
        return o;
    }

    // The first operand is read before the kind is known; the token after it decides which
    // predicate this is. When none fits, that token is left for the caller, so "A and B" gives two
    // Truth nodes.
    std::unique_ptr<Node> ParsePredicate() {
        auto node = std::make_unique<Node>();
        node->a = ParseOperand();
        const Token t = Peek();
        if (t.kind == Tok::Op) {
            ++next_;
            node->kind = Node::Kind::Compare;
            if (t.text == u"=") {
                node->op = Node::Op::Eq;
            } else if (t.text == u"<>" || t.text == u"!=") {
                node->op = Node::Op::Ne;
            } else if (t.text == u"<") {
                node->op = Node::Op::Lt;
            } else if (t.text == u">") {
                node->op = Node::Op::Gt;
            } else if (t.text == u"<=") {
                node->op = Node::Op::Le;
            } else {
                node->op = Node::Op::Ge;
            }
            node->b = ParseOperand();
            return node;
        }
        if (TakeKeyword(u"is")) {
            node->kind = Node::Kind::IsNull;
            node->negate = TakeKeyword(u"not");
            if (!TakeKeyword(u"null")) {
                Fail(QStringLiteral("expected \"null\""));
            }
            return node;
        }
        // "not" is taken before it is known what follows, so the check further down has to reject
        // "F not 5".
        const bool negate = TakeKeyword(u"not");
        if (TakeKeyword(u"in")) {
            node->kind = Node::Kind::In;
            node->negate = negate;
            Expect(Tok::LParen, "\"(\"");
            // The first item is read before the loop, so an empty list "in ()" is an error. Items
            // may be fields as well as constants.
            node->list.push_back(ParseOperand());
            while (Peek().kind == Tok::Comma) {
                ++next_;
                node->list.push_back(ParseOperand());
            }
            Expect(Tok::RParen, "\")\"");
            return node;
        }
        if (TakeKeyword(u"like")) {
            node->kind = Node::Kind::Like;
            node->negate = negate;
            node->b = ParseOperand();
            return node;
        }
        if (negate) {
            Fail(QStringLiteral("expected \"in\" or \"like\""));
        }
        if (node->a.field < 0) {
            Fail(QStringLiteral("expected a comparison"));
        }
        node->kind = Node::Kind::Truth;  // a Boolean field on its own
        return node;
    }

    const QString& src_;
    const TFilterExpression::FieldResolver& resolve_;
    QList<int>& fields_;
    std::vector<Token> tokens_;
    size_t next_ = 0;
    int depth_ = 0;
};

}  // namespace

// Constructor and destructor are defined here because destroying root_ needs the complete Node
// type, which the header merely declares.
TFilterExpression::TFilterExpression() = default;
TFilterExpression::~TFilterExpression() = default;

std::unique_ptr<TFilterExpression> TFilterExpression::Parse(const QString& text,
                                                            const FieldResolver& resolve) {
    // new is used because make_unique cannot reach the private constructor. If the parser throws,
    // e frees the unfinished expression.
    std::unique_ptr<TFilterExpression> e(new TFilterExpression);
    Parser parser(text, resolve, e->fields_);
    e->root_ = parser.ParseAll();
    return e;
}

bool TFilterExpression::Matches(const IFilterRow& row, bool caseInsensitive) const {
    return root_->Eval(row, caseInsensitive);
}

const QList<int>& TFilterExpression::Fields() const {
    return fields_;
}
