/*
 * Keeps rows in memory and shows them through cursors that filter, sort, edit and undo. A Table
 * owns the fields, the rows in table order and the undo log; cursors share it, each with its own
 * view, current row and edit buffer. Field writes go to the buffer, and Post moves them into the
 * shared row and tells the table's cursors, which move the row in their views or mark the views
 * dirty. Reads by position call EnsureView first, which rebuilds a dirty view or places waiting
 * rows. Views hold plain Row pointers, so after rows are let go a view has to be rebuilt before it
 * is read.
 */
#include "DataSet.h"

#include "DataSetFilter.h"

#include <QDate>
#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <iterator>
#include <optional>
#include <vector>

namespace dataset_detail {

// One record, shared by the table, the undo log and the cursors standing on it. Views keep plain
// pointers; shared_from_this turns one back into an owner when a cursor makes the row its current
// one.
struct Row : std::enable_shared_from_this<Row> {
    quint64 id = 0;
    qint64 seq = 0;  // table order
    // Goes up when the values are replaced, so that calculated values cached for older ones are
    // seen to be stale.
    quint64 version = 0;
    bool alive = true;
    bool listed = false;  // still in the table's list, perhaps as a deleted row
    std::vector<QVariant> values;
};
using RowPtr = std::shared_ptr<Row>;
using Values = std::vector<QVariant>;

// One step that SetSavePoint can take back. The entry owns its row, so a deleted row outlives its
// removal from the table's list.
struct UndoEntry {
    enum class Kind { Inserted, Deleted, Modified };
    Kind kind = Kind::Inserted;
    RowPtr row;
    // Filled for Modified only; the other two kinds need nothing but the row.
    Values oldValues;
};

// The first code units of a text key, packed into words with the first
// unit highest, so that comparing the words orders them as the text: a
// search or sort through a large view decides most steps without reaching
// the row, which sits elsewhere in memory. A text whose first units all fit
// in a byte keeps 32 of them a byte each (titles share long beginnings);
// others keep 16 of 16 bits. Heads of the two widths do not compare.
// Case-insensitive keys keep a head only while it is ASCII, folded to lower
// case as the text comparison folds it. A number or Boolean is held whole,
// as one word in its order.
struct KeyHead {
    static constexpr int Words = 4;
    static constexpr int WideUnits = Words * 4;
    static constexpr int NarrowUnits = Words * 8;
    std::array<quint64, Words> words{};
    quint8 length = 0;   // units held
    bool whole = false;  // the text ends within the head
    bool valid = false;
    bool narrow = false;  // a byte per unit

    static quint64 Folded(quint64 u, bool caseInsensitive) {
        return caseInsensitive && u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
    }

    // Four units as stored (the first lowest) to four bytes, the first
    // highest, folded as Folded does; false when one does not fit below the
    // limit. Four at a time: every row placed in a sorted view makes a head.
    static bool PackFour(const char16_t* units, bool caseInsensitive, quint32& out) {
        // The steps below read the first unit from the lowest bits, which holds only for a
        // little-endian load.
        static_assert(std::endian::native == std::endian::little);
        quint64 w = 0;
        std::memcpy(&w, units, sizeof w);
        if (w & (caseInsensitive ? 0xFF80FF80FF80FF80ULL : 0xFF00FF00FF00FF00ULL))
            return false;
        // Squeezes four 16-bit units into four bytes. "AbCd" loads as 0x0064004300620041 and
        // becomes 0x64436241; folding sets bit 5 of 'A' and 'C', giving 0x64636261, and the byte
        // swap puts the first letter highest: 0x61626364.
        w = (w | (w >> 8)) & 0x0000FFFF0000FFFFULL;
        auto x = quint32(w | (w >> 16));
        if (caseInsensitive) {
            // Bytes below 0x80: bit 7 of b + 0x3F is b >= 'A', of b + 0x25 is b > 'Z'.
            const quint32 upper = (x + 0x3F3F3F3FU) & ~(x + 0x25252525U) & 0x80808080U;
            // Bit 7 moved down by two is 0x20, the distance between an upper-case ASCII letter and
            // its lower-case form.
            x |= upper >> 2;
        }
        out = __builtin_bswap32(x);
        return true;
    }

    // A unit that does not fit in a byte starts a wide head instead.
    static KeyHead Of(const QString& text, bool caseInsensitive) {
        KeyHead h;
        // Only the first 32 units count towards the head, so a wide character further on does not
        // make the head wide.
        const size_t n = size_t(std::min<qsizetype>(text.size(), NarrowUnits));
        const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
        size_t i = 0;
        for (quint32 four = 0; i + 4 <= n; i += 4) {
            if (!PackFour(units + i, caseInsensitive, four))
                return Wide(text, caseInsensitive);
            // Each word takes two groups of four: units 0 to 3 fill its upper half, units 4 to 7
            // its lower half.
            h.words[i / 8] |= quint64(four) << (i % 8 == 0 ? 32 : 0);
        }
        // The last one to three units, one by one. Unused bytes stay 0, which sorts a text before
        // its own continuations.
        const char16_t limit = caseInsensitive ? 0x80 : 0x100;
        for (; i < n; ++i) {
            if (units[i] >= limit)
                return Wide(text, caseInsensitive);
            h.words[i / 8] |= Folded(units[i], caseInsensitive) << (56 - 8 * (i % 8));
        }
        h.length = quint8(n);
        // A text of exactly 32 units still ends within its head; from 33 on, equal heads leave the
        // order open.
        h.whole = text.size() <= NarrowUnits;
        h.valid = true;
        h.narrow = true;
        return h;
    }

    // Sixteen bits per unit, four units per word, for texts whose first 32 units do not all fit
    // the narrow form.
    static KeyHead Wide(const QString& text, bool caseInsensitive) {
        KeyHead h;
        const qsizetype n = std::min<qsizetype>(text.size(), WideUnits);
        const QChar* units = text.constData();
        for (qsizetype i = 0; i < n; ++i) {
            const quint64 u = units[i].unicode();
            // Returns an invalid head: folding beyond ASCII is left to the full text comparison.
            if (caseInsensitive && u >= 0x80)
                return h;
            h.words[size_t(i / 4)] |= Folded(u, caseInsensitive) << (48 - 16 * (i % 4));
        }
        h.length = quint8(n);
        h.whole = text.size() <= WideUnits;
        h.valid = true;
        return h;
    }

    // Length stays 0 for numbers, so two equal words compare as equal keys.
    static KeyHead Whole(quint64 word) {
        KeyHead h;
        h.words[0] = word;
        h.whole = true;
        h.valid = true;
        return h;
    }

    static KeyHead OfNumber(const QVariant& v) {
        switch (v.typeId()) {
            // Example: -1 becomes 0x7FFFFFFFFFFFFFFF and 0 becomes 0x8000000000000000, so -1 sorts
            // first in an unsigned comparison.
            case QMetaType::Int:
            case QMetaType::LongLong:
                // The sign bit flipped: unsigned order is then signed order.
                return Whole(quint64(v.toLongLong()) ^ (quint64(1) << 63));
            case QMetaType::Bool:
                return Whole(v.toBool() ? 1 : 0);
            case QMetaType::Double: {
                double d = v.toDouble();
                if (std::isnan(d))
                    return KeyHead{};  // unordered: the value comparison decides
                if (d == 0)
                    d = 0;  // -0 sorts as 0
                const quint64 bits = std::bit_cast<quint64>(d);
                // Positive numbers get the top bit and so lie above the negative ones. Negative
                // ones are inverted, because their bits grow with the magnitude: -2 must come out
                // below -1.
                return Whole(bits >> 63 ? ~bits : bits | (quint64(1) << 63));
            }
            default:
                // Null and types without a head end here; the invalid head sends the comparison to
                // the values, where null sorts first.
                return KeyHead{};
        }
    }

    // Kept apart from the real results -1, 0 and 1; callers test for it before they turn the sign
    // for a descending key.
    static constexpr int Unknown = 2;

    // The values' order as far as their heads tell it (-1, 0, 1); Unknown
    // when only the values themselves can. Inlined even in unoptimised
    // builds: a search makes this comparison at every step.
    [[gnu::always_inline]] static int Compare(const KeyHead& a, const KeyHead& b) {
        // A missing head, or heads of different widths, say nothing about the order.
        if (!a.valid || !b.valid || a.narrow != b.narrow)
            return Unknown;
        // The first differing word decides, as earlier units sit in earlier words and higher bits.
        for (size_t i = 0; i < Words; ++i) {
            if (a.words[i] != b.words[i])
                return a.words[i] < b.words[i] ? -1 : 1;
        }
        // Equal heads: a text that ends there is the shorter one.
        if (a.whole && b.whole)
            return a.length == b.length ? 0 : (a.length < b.length ? -1 : 1);
        // Equal words, but one text goes on beyond its head: the one that ends is its beginning
        // and sorts first.
        if (a.whole != b.whole)
            return a.whole ? -1 : 1;
        // Both texts go on beyond equal heads, so the rest has to be compared.
        return Unknown;
    }
};

// A shown row with the head of its first sort field: a search compares the
// heads in the view and reaches into a row only where two heads agree. Kept
// small, as placing a row moves the entries after it in its block.
struct ViewEntry {
    // Not an owner; the table's list or an undo entry keeps the row.
    Row* row = nullptr;
    KeyHead head;
};

}  // namespace dataset_detail

namespace dataset_detail {

// The rows a cursor shows, in blocks: placing or removing one row moves at
// most one block, and reading position after position stays in the block
// read last. The last entry of each block is also kept side by side, so a
// search picks its block without touching the other blocks.
class RowView {
public:
    using Block = std::vector<ViewEntry>;

    [[nodiscard]] size_t size() const { return count_; }
    [[nodiscard]] bool empty() const { return count_ == 0; }
    [[nodiscard]] quint64 Version() const { return version_; }  // changes with every change

    // The position must be below size(); it is not checked here.
    [[nodiscard]] Row* operator[](size_t pos) const {
        size_t start = 0;
        const size_t b = BlockOf(pos, start);
        return blocks_[b][pos - start].row;
    }
    // Needs a view that is not empty.
    [[nodiscard]] Row* back() const { return blocks_.back().back().row; }

    void clear() {
        // The version goes up and does not start again, so a position remembered before the
        // clearing cannot pass for a current one.
        ++version_;
        blocks_.clear();
        lasts_.clear();
        count_ = 0;
        treeValid_ = false;
    }

    // Takes rows already in view order. Blocks start half full, 64 of 128, so that later inserts
    // find room before a block has to split.
    void assign(std::vector<ViewEntry>&& rows) {
        clear();
        for (size_t at = 0; at < rows.size(); at += FillSize) {
            const size_t end = std::min(rows.size(), at + FillSize);
            Block& block = blocks_.emplace_back();
            block.reserve(Capacity);
            for (size_t i = at; i < end; ++i) {
                block.push_back(std::move(rows[i]));
            }
            lasts_.push_back(block.back());
        }
        count_ = rows.size();
    }

    void push_back(ViewEntry row) {
        ++version_;
        // A full last block is not split: the row opens a new one, which keeps blocks full when
        // rows arrive in order.
        if (blocks_.empty() || size_t(blocks_.back().size()) >= MaxSize) {
            blocks_.emplace_back();
            blocks_.back().reserve(Capacity);
            lasts_.emplace_back();
            treeValid_ = false;
        } else {
            Grew(blocks_.size() - 1, 1);
        }
        // The copy in lasts_ must follow the block's real last entry, or LowerBound would pick the
        // wrong block.
        lasts_.back() = row;
        blocks_.back().push_back(std::move(row));
        ++count_;
    }

    void insert(size_t pos, ViewEntry row) {
        // A position at or past the end has no block to go into; push_back makes one when needed.
        if (pos >= count_) {
            push_back(std::move(row));
            return;
        }
        ++version_;
        size_t start = 0;
        const size_t b = BlockOf(pos, start);
        Block& block = blocks_[b];
        // The row goes before an entry that exists, so the block keeps its last entry and lasts_
        // needs no change here.
        block.insert(block.begin() + qsizetype(pos - start), row);
        ++count_;
        if (block.size() > MaxSize) {
            // The block holds 129 entries now: 64 stay and 65 move to a new block behind it. The
            // old entry of lasts_ slides on to describe the new block, and the first half's last
            // entry is put in before it.
            const size_t half = block.size() / 2;
            Block tail;
            tail.reserve(Capacity);
            tail.assign(block.begin() + qsizetype(half), block.end());
            block.resize(half);
            lasts_.insert(lasts_.begin() + qsizetype(b), block.back());
            blocks_.insert(blocks_.begin() + qsizetype(b) + 1, std::move(tail));
            // The number of blocks changed, which the tree cannot take in place; the next search
            // by position builds it anew.
            treeValid_ = false;
            return;
        }
        Grew(b, 1);
    }

    void erase(size_t pos) {
        ++version_;
        // The block is found before it changes. Its start stays the same afterwards, so the hint
        // BlockOf leaves here remains right.
        size_t start = 0;
        const size_t b = BlockOf(pos, start);
        Block& block = blocks_[b];
        const bool wasLast = pos - start + 1 == block.size();
        block.erase(block.begin() + qsizetype(pos - start));
        --count_;
        // An empty block must go: back() and lasts_ rely on each block having an entry.
        if (block.empty()) {
            blocks_.erase(blocks_.begin() + qsizetype(b));
            lasts_.erase(lasts_.begin() + qsizetype(b));
            treeValid_ = false;
            return;
        }
        // Removing the last entry makes the one before it the block's last, and the copy has to
        // follow.
        if (wasLast) {
            lasts_[b] = block.back();
        }
        Grew(b, -1);
    }

    // First position whose row is not `less` than the target.
    template <typename Less>
    [[nodiscard]] size_t LowerBound(const Less& less) const {
        // Rows that come in index order go after the last one: one comparison.
        if (!lasts_.empty() && less(lasts_.back())) {
            return count_;
        }
        // Two searches: first over the last entries, which finds the first block that can hold the
        // position, then within that block. For this, `less` must be true for a front part of the
        // view and false for the rest.
        const size_t b = PartitionPoint(lasts_.data(), lasts_.size(), less);
        if (b == blocks_.size()) {
            return count_;
        }
        const Block& block = blocks_[b];
        return StartOf(b) + PartitionPoint(block.data(), block.size(), less);
    }

    // Looks at the entries one after another, without using the order. RemoveFromView falls back
    // to it when computed sort values may have changed; -1 when the row is not here.
    [[nodiscard]] int Find(const Row* row) const {
        size_t pos = 0;
        for (const Block& block : blocks_) {
            const auto it = std::find_if(block.cbegin(), block.cend(),
                                         [row](const ViewEntry& e) { return e.row == row; });
            if (it != block.cend()) {
                return int(pos + size_t(it - block.cbegin()));
            }
            pos += block.size();
        }
        return -1;
    }

    // Every entry in order, leaving the view empty.
    [[nodiscard]] std::vector<ViewEntry> TakeAll() {
        // The order is kept, so the result can be merged with other sorted entries and given back
        // through assign.
        std::vector<ViewEntry> all;
        all.reserve(count_);
        for (Block& block : blocks_) {
            std::move(block.begin(), block.end(), std::back_inserter(all));
        }
        clear();
        return all;
    }

    template <typename F>
    void ForEach(const F& f) const {
        for (const Block& block : blocks_) {
            for (const ViewEntry& e : block) {
                f(e.row);
            }
        }
    }

private:
    // std::partition_point over plain pointers, with the test inlined: in
    // unoptimised builds the library's version calls through three levels
    // per step.
    template <typename Less>
    [[gnu::always_inline]] static size_t PartitionPoint(const ViewEntry* first, size_t count,
                                                        const Less& less) {
        // Halves the range at each step. With 5 entries of which the first 3 pass, it tests index
        // 2 (passes, at = 3, two left), then index 4 (fails, one left), then index 3 (fails) and
        // returns 3.
        size_t at = 0;
        while (count > 0) {
            const size_t half = count / 2;
            if (less(first[at + half])) {
                at += half + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
        return at;
    }

    // Placing a row moves half a block, which in a large view lies outside
    // the cache; with the starts in a tree, more and smaller blocks cost
    // little elsewhere.
    static constexpr size_t MaxSize = 128;
    static constexpr size_t Capacity = MaxSize + 1;  // a full block takes one more, then splits
    static constexpr size_t FillSize = 64;

    // Where blocks start: a Fenwick tree over the block sizes, so that a row
    // placed or removed costs log(blocks) and not a pass over the blocks
    // after it. Rebuilt when blocks come or go.
    void EnsureTree() const {
        if (treeValid_) {
            return;
        }
        const size_t n = blocks_.size();
        // Slot 0 stays unused: a Fenwick tree counts from 1, so block b sits at slot b + 1.
        tree_.assign(n + 1, 0);
        for (size_t i = 1; i <= n; ++i) {
            tree_[i] += blocks_[i - 1].size();
            // i & (~i + 1) is the lowest set bit of i. Slot 6 adds its sum to slot 8, slot 5 to
            // slot 6, and so one pass fills the tree.
            const size_t parent = i + (i & (~i + 1));
            if (parent <= n) {
                tree_[parent] += tree_[i];
            }
        }
        treeValid_ = true;
        // Blocks may have been renumbered, so the remembered block is forgotten; this value is the
        // "no hint" mark.
        hintVersion_ = ~quint64(0);
    }

    void Grew(size_t block, int by) {
        // A tree already out of date is rebuilt as a whole later, so there is nothing to correct.
        if (!treeValid_) {
            return;
        }
        // Corrects the slots whose sums include this block. For block 4 in a tree of 8 blocks
        // these are slots 5, 6 and 8.
        for (size_t i = block + 1; i < tree_.size(); i += i & (~i + 1)) {
            tree_[i] = size_t(qint64(tree_[i]) + by);
        }
    }

    // Adds up the sizes of the blocks before this one. For block 6 it reads slot 6 (blocks 4 and
    // 5) and slot 4 (blocks 0 to 3).
    [[nodiscard]] size_t StartOf(size_t block) const {
        EnsureTree();
        size_t start = 0;
        for (size_t i = block; i > 0; i -= i & (~i + 1)) {
            start += tree_[i];
        }
        return start;
    }

    // The block holding a position and where it starts. Reading position
    // after position stays in the block read last, or the next one.
    [[nodiscard]] size_t BlockOf(size_t pos, size_t& start) const {
        // The hint counts only for the version it was taken at, as an insert or removal elsewhere
        // may have moved the block's start.
        if (hintVersion_ == version_ && hintBlock_ < blocks_.size()) {
            if (pos >= hintStart_ && pos - hintStart_ < blocks_[hintBlock_].size()) {
                start = hintStart_;
                return hintBlock_;
            }
            const size_t next = hintStart_ + blocks_[hintBlock_].size();
            if (hintBlock_ + 1 < blocks_.size() && pos >= next &&
                pos - next < blocks_[hintBlock_ + 1].size()) {
                ++hintBlock_;
                hintStart_ = next;
                start = next;
                return hintBlock_;
            }
        }
        EnsureTree();
        const size_t n = blocks_.size();
        // The greatest power of two not above n, the first stride of the descent.
        size_t step = 1;
        while (step * 2 <= n) {
            step *= 2;
        }
        size_t block = 0;
        size_t rest = pos;
        // Walks down the tree, skipping whole groups of blocks. With sizes 64, 64 and 10 and
        // position 130, slot 2 holds 128 and is skipped, leaving rest 2; slot 3 holds 10, more
        // than 2, so the answer is block 2 starting at 128.
        for (; step > 0; step /= 2) {
            if (block + step <= n && tree_[block + step] <= rest) {
                block += step;
                rest -= tree_[block];
            }
        }
        // What is left over is the offset within the block.
        start = pos - rest;
        hintBlock_ = block;
        hintStart_ = start;
        hintVersion_ = version_;
        return block;
    }

    std::vector<Block> blocks_;
    std::vector<ViewEntry> lasts_;  // a copy of each block's last entry
    mutable std::vector<size_t> tree_;
    mutable bool treeValid_ = false;
    mutable size_t hintBlock_ = 0;
    mutable size_t hintStart_ = 0;
    // Differs from the first version, so the initial hint is not taken for a real one.
    mutable quint64 hintVersion_ = ~quint64(0);
    size_t count_ = 0;
    quint64 version_ = 0;
};

// A merge sort over plain arrays with the comparison inlined: in unoptimised
// builds the library's sort calls through several levels per comparison.
// Runs already in order are kept whole, so rows that came in order cost one
// pass; short runs are first extended by insertion.
template <typename Less>
void SortEntries(std::vector<ViewEntry>& rows, const Less& less) {
    constexpr size_t MinRun = 16;
    const size_t n = rows.size();
    // Boundaries of the sorted runs found so far: run i goes from bounds[i] up to bounds[i + 1].
    std::vector<size_t> bounds{0};
    for (size_t at = 0; at < n;) {
        size_t end = at + 1;
        // Equal neighbours stay in one run, as only a smaller entry ends it.
        while (end < n && !less(rows[end], rows[end - 1])) {
            ++end;
        }
        // A run shorter than 16 takes in the entries after it by insertion. 40 entries in reverse
        // order give runs of 16, 16 and 8, so the bounds are 0, 16, 32 and 40.
        for (const size_t stop = std::min(n, at + MinRun); end < stop; ++end) {
            const ViewEntry moving = rows[end];
            size_t j = end;
            for (; j > at && less(moving, rows[j - 1]); --j) {
                rows[j] = rows[j - 1];
            }
            rows[j] = moving;
        }
        bounds.push_back(end);
        at = end;
    }
    // No run or a single one: the rows are in order already and no second array is needed.
    if (bounds.size() <= 2) {
        return;
    }
    std::vector<ViewEntry> other(n);
    ViewEntry* from = rows.data();
    ViewEntry* to = other.data();
    // Each pass merges neighbouring runs from one array into the other. Bounds 0, 16, 32, 40
    // become 0, 32, 40 and then 0, 40, so two passes finish that example.
    while (bounds.size() > 2) {
        std::vector<size_t> next{0};
        for (size_t i = 0; i + 1 < bounds.size(); i += 2) {
            const size_t mid = bounds[i + 1];
            // An odd run at the end has no partner: hi equals mid, and the run is simply copied
            // over.
            const size_t hi = i + 2 < bounds.size() ? bounds[i + 2] : mid;
            size_t l = bounds[i];
            size_t r = mid;
            size_t out = bounds[i];
            while (l < mid && r < hi) {
                // On a tie the left run goes first, which keeps equal entries in the order they
                // came in.
                to[out++] = less(from[r], from[l]) ? from[r++] : from[l++];
            }
            while (l < mid) {
                to[out++] = from[l++];
            }
            while (r < hi) {
                to[out++] = from[r++];
            }
            next.push_back(hi);
        }
        std::swap(from, to);
        bounds = std::move(next);
    }
    // After an odd number of passes the result lies in the second array.
    if (from != rows.data()) {
        rows.swap(other);
    }
}

// Rows by id. Ids are handed out in order and never again, so a row's slot
// is its id's distance from the first id since the table was last emptied:
// adding a row appends, finding one reads one slot.
class RowIndex {
public:
    void Insert(quint64 id, Row* row) {
        // The first row after an emptying sets the base. When ids 1 to 1000 are gone and 1001
        // comes next, it takes slot 0 instead of leaving a thousand empty slots before it.
        if (slots_.empty() && id >= base_) {
            base_ = id;
        }
        // A smaller id moves the base down; the slots opened in between hold null, which Find
        // reports as no row.
        if (id < base_) {
            slots_.insert(slots_.begin(), size_t(base_ - id), nullptr);
            base_ = id;
        }
        const size_t at = size_t(id - base_);
        if (at >= slots_.size()) {
            slots_.resize(at + 1, nullptr);
        }
        slots_[at] = row;
    }
    void Remove(quint64 id) {
        // The slot is only blanked, so the other ids keep their distance from the base.
        if (id >= base_ && id - base_ < slots_.size()) {
            slots_[size_t(id - base_)] = nullptr;
        }
    }
    [[nodiscard]] Row* Find(quint64 id) const {
        return id >= base_ && id - base_ < slots_.size() ? slots_[size_t(id - base_)] : nullptr;
    }
    void Clear() {
        slots_.clear();
        base_ = 0;
    }

private:
    quint64 base_ = 0;
    std::vector<Row*> slots_;
};

// What a lookup field found in its source, by key text. It is valid for one source cursor and one
// value of that cursor's stamp; a change in either makes LookupValue read the source again.
struct LookupCache {
    const void* source = nullptr;
    quint64 stamp = 0;
    bool valid = false;
    QHash<QString, QVariant> results;
};

}  // namespace dataset_detail

namespace {

using namespace dataset_detail;

constexpr qint64 SeqStep = qint64(1) << 20;  // room for inserts between two rows

// Splits on semicolons. Spaces around names and empty parts are dropped, so "A; B;" gives A and B.
QStringList SplitFieldList(const QString& text) {
    QStringList names;
    for (const QString& part : text.split(u';')) {
        const QString name = part.trimmed();
        if (!name.isEmpty()) {
            names.append(name);
        }
    }
    return names;
}

// The form of a value within a lookup key. As text, an integer 5 and a double 5.0 both give "5"
// and so find each other across field types; 17 digits tell any two doubles apart.
QString KeyText(const QVariant& v) {
    if (v.isNull()) {
        return QStringLiteral("\x01");
    }
    if (v.typeId() == QMetaType::Double) {
        return QString::number(v.toDouble(), 'g', 17);
    }
    return v.toString();
}

// The text a value holds, in place; null when it holds something else.
const QString* TextIn(const QVariant& v) {
    // Compares the type itself rather than converting, so the value is not copied. The pointer is
    // good only while the variant lives and is not changed.
    return v.data_ptr().typeInterface() == QMetaType::fromType<QString>().iface()
               ? static_cast<const QString*>(v.constData())
               : nullptr;
}

[[noreturn]] void RaiseFieldNotFound(const QString& name) {
    throw EDataSetError(QStringLiteral("Field '%1' not found").arg(name));
}

// A value of the field's own type, as a provider or a copy hands it over.
bool HasFieldType(const TFieldDef& def, const QVariant& value) {
    const int type = value.typeId();
    switch (def.DataType) {
        case TFieldType::Integer:
        case TFieldType::AutoInc:
            return type == QMetaType::Int;
        case TFieldType::LargeInt:
            return type == QMetaType::LongLong;
        case TFieldType::Float:
        case TFieldType::DateTime:
            return type == QMetaType::Double;
        case TFieldType::Boolean:
            return type == QMetaType::Bool;
        case TFieldType::String:
            // A text longer than the field's size does not count as fitting, which sends it
            // through ConvertToField to be cut.
            return type == QMetaType::QString &&
                   (def.Size <= 0 ||
                    static_cast<const QString*>(value.constData())->size() <= def.Size);
        case TFieldType::Blob:
            return type == QMetaType::QByteArray;
    }
    return false;
}

// Gives a value the type its field declares, so that later comparisons meet one type per field.
// Null stays null for any field; a value that cannot be converted raises EConvertError with the
// field's name.
QVariant ConvertToField(const TFieldDef& def, const QVariant& value) {
    if (value.isNull()) {
        return QVariant();
    }
    if (HasFieldType(def, value)) {
        return value;
    }
    auto invalid = [&](const char* kind) -> QVariant {
        throw EConvertError(QStringLiteral("'%1' is not a valid %2 value for field '%3'")
                                .arg(value.toString(), QLatin1String(kind), def.Name));
    };
    bool ok = true;
    switch (def.DataType) {
        case TFieldType::Integer:
        case TFieldType::AutoInc: {
            // A double is cut towards zero, 2.9 giving 2, without a check by ok; other types
            // report through ok whether they hold a number.
            const int v =
                value.typeId() == QMetaType::Double ? int(value.toDouble()) : value.toInt(&ok);
            return ok ? QVariant(v) : invalid("integer");
        }
        case TFieldType::LargeInt: {
            const qint64 v = value.typeId() == QMetaType::Double ? qint64(value.toDouble())
                                                                 : value.toLongLong(&ok);
            return ok ? QVariant(v) : invalid("integer");
        }
        case TFieldType::Float: {
            const double v = value.toDouble(&ok);
            return ok ? QVariant(v) : invalid("floating point");
        }
        case TFieldType::Boolean:
            if (value.typeId() == QMetaType::QString) {
                const QString text = value.toString();
                if (text.compare(u"true", Qt::CaseInsensitive) == 0) {
                    return true;
                }
                if (text.compare(u"false", Qt::CaseInsensitive) == 0) {
                    return false;
                }
                return invalid("Boolean");
            }
            return value.toBool();
        case TFieldType::String: {
            QString text = value.toString();
            // Longer text is cut without an error: size 3 turns "abcd" into "abc".
            if (def.Size > 0 && text.size() > def.Size) {
                text.truncate(def.Size);
            }
            return text;
        }
        case TFieldType::DateTime:
            if (value.typeId() == QMetaType::QDateTime) {
                return DateTimeFromQDateTime(value.toDateTime());
            }
            if (value.typeId() == QMetaType::QDate) {
                const QDate d = value.toDate();
                return EncodeDateTime(d.year(), d.month(), d.day());
            }
            if (value.typeId() == QMetaType::QTime) {
                // A time of day is a fraction of a day: 06:00 is 21600000 of 86400000
                // milliseconds, or 0.25.
                return value.toTime().msecsSinceStartOfDay() / 86400000.0;
            }
            {
                const double v = value.toDouble(&ok);
                return ok ? QVariant(v) : invalid("date and time");
            }
        case TFieldType::Blob:
            return value.toByteArray();
    }
    return value;
}

}  // namespace

// Hands out one row per call and returns false once past the last, leaving values as they were.
bool TRowListSource::NextRow(QVariantList& values) {
    if (next_ >= rows_.size()) {
        return false;
    }
    values = rows_[next_++];
    return true;
}

// ---------------------------------------------------------------------------

namespace dataset_detail {
struct Table;
}
using dataset_detail::Table;

// The cursor behind a TClientDataSet: its settings, its view of the shared table, its place in
// that view, and the edit in progress.
struct TClientDataSet::Impl {
    struct IndexDef {
        QString name;
        QString fields;
        TIndexOptions options;
        QString descFields;
        QString caseInsFields;
    };
    struct KeyPart {
        int field = 0;
        bool descending = false;
        bool caseInsensitive = false;
    };
    // The calculated fields of one row, kept by row id and good only for the row version they were
    // made from.
    struct CalcEntry {
        quint64 version = 0;
        Values values;
    };
    // Which calculated fields the OnCalcFields handler may write: Read is for those computed on
    // demand, Internal for those stored with the row at post or load time.
    enum class CalcPhase { None, Read, Internal };

    TClientDataSet* owner = nullptr;
    QString name;
    std::shared_ptr<Table> table;
    std::vector<TFieldDef> declared;

    QString filterText;
    bool filtered = false;
    bool filterCaseInsensitive = false;
    TFilterRecordEvent onFilterRecord;
    std::unique_ptr<TFilterExpression> expression;

    std::vector<IndexDef> indexDefs;
    QString indexFieldNames;
    QString indexName;
    // The sort order ApplySettings resolved, most significant part first; when empty, rows show in
    // table order.
    std::vector<KeyPart> keys;
    bool keysReadComputed = false;  // the sort reads calculated or lookup values
    bool filterReadsComputed = false;

    RowView view;
    // Rows shown but not yet placed in the view: while nobody hears where a
    // row lands, rows are sorted into the view together on the next read.
    std::vector<dataset_detail::ViewEntry> pending;
    // Where the current row was last seen in the view, and the view's
    // version then.
    struct Placed {
        const Row* row = nullptr;
        int pos = -1;
        quint64 version = 0;
    };
    mutable Placed placed;
    // The view no longer matches the settings or the rows; the next EnsureView builds it again.
    bool dirty = true;
    // An owner, so the cursor can still name its row after another cursor deleted it.
    RowPtr current;
    // Where the current row was last known to be. When that row is gone, its successor is found
    // through this position, so inserts and removals have to correct it.
    int lastPos = 0;
    bool bof = true;
    bool eof = true;

    TDataSetState state = TDataSetState::Inactive;
    // The record being edited or inserted; the shared row is not changed before Post.
    Values buffer;
    RowPtr editRow;
    // Set by Insert to the row the new one goes before; null means the end of the table.
    RowPtr insertBefore;
    bool modified = false;

    TDataSetNotifyEvent onCalcFields;
    CalcPhase calcPhase = CalcPhase::None;
    // While a handler runs, reads come from calcIn and permitted writes go to calcOut; RunCalc
    // sets both and clears them.
    const Values* calcIn = nullptr;
    const Row* calcRow = nullptr;
    Values* calcOut = nullptr;
    QHash<quint64, CalcEntry> calcCache;
    const Row* filterRow = nullptr;  // the row an OnFilterRecord callback reads

    int disableCount = 0;
    // A notice fell due while controls were disabled; EnableControls sends one in its place.
    bool held = false;
    // A deque keeps each entry in place while observers come and go during
    // a notice; entries removed then are blanked and dropped afterwards.
    struct ObserverEntry {
        int id = 0;
        TObserver observer;
    };
    std::deque<ObserverEntry> observers;
    int notifying = 0;
    bool observersRemoved = false;
    int nextObserverId = 1;
    // Counts changes of data seen through this cursor; lookup caches compare it to tell whether
    // they are out of date.
    quint64 stamp = 0;

    // --- structure
    [[nodiscard]] const std::vector<TFieldDef>& Fields() const;
    [[nodiscard]] int FieldIndex(const QString& fieldName) const;
    [[nodiscard]] int RequireField(const QString& fieldName) const;
    [[nodiscard]] std::vector<int> FieldList(const QString& text) const;
    void CheckActive() const;
    void Attach(std::shared_ptr<Table> newTable);
    void Detach();
    void ApplySettings();

    // --- values
    [[nodiscard]] QVariant ReadValue(const Values& values, const Row* row, int field);
    [[nodiscard]] QVariant CalcValue(const Row* row, int field);
    // A stored value without a copy; a computed one lands in `computed`.
    [[nodiscard]] const QVariant& StoredOrRead(const Values& values, const Row* row, int field,
                                               QVariant& computed);
    [[nodiscard]] QVariant LookupValue(int field, const Values& values, const Row* row);
    [[nodiscard]] QVariant CurrentValue(int field);
    // Without a copy: the stored value, or `computed` holding a computed one.
    [[nodiscard]] const QVariant& CurrentValue(int field, QVariant& computed);
    void WriteValue(int field, const QVariant& value);
    void RunCalc(CalcPhase phase, const Values& in, const Row* row, Values& out);

    // --- view
    [[nodiscard]] bool Passes(const Row* row);
    [[nodiscard]] static int ComparePart(const KeyPart& k, const QVariant& x, const QVariant& y);
    [[nodiscard]] int CompareKeys(const Values& av, const Row* a, const Values& bv, const Row* b,
                                  size_t fromPart = 0);
    [[nodiscard]] bool KeepsFirstKey() const;
    [[nodiscard]] dataset_detail::ViewEntry EntryOf(Row* row) const;
    [[nodiscard]] int LowerBound(const Values& values, const Row* row);
    // The same with the head of the first key as EntryOf makes it.
    [[nodiscard]] int LowerBound(const Values& values, const Row* row,
                                 const dataset_detail::KeyHead& head);
    [[nodiscard]] bool EntryLess(const dataset_detail::ViewEntry& a,
                                 const dataset_detail::ViewEntry& b);
    [[nodiscard]] bool DefersPlacing() const;
    void PlacePending();
    [[nodiscard]] int PosOf(const Row* row);
    [[nodiscard]] bool AtLastPos(const Row* row) const;
    void EnsureView();
    void Rebuild();
    int CurrentPos();  // resolves a vanished current row; -1 when none
    void SetCurrentAt(int pos);
    void PrefetchAfter(size_t pos) const;
    int InsertIntoView(Row* row);  // the row's position, -1 when it is not shown
    int RemoveFromView(const Row* row, const Values& keyValues);  // where it was, or -1
    [[nodiscard]] bool Affected(const std::vector<int>& changed) const;

    // --- events from the table
    void RowInserted(Row* row);
    void RowDeleted(Row* row);
    // Moves an edited row in the view; the notice to send once every view holds it.
    [[nodiscard]] TDataSetNotice PlaceModified(Row* row, const Values& oldValues,
                                               const std::vector<int>& changed);
    void TableReset();

    // --- editing and notices
    void CheckBrowseMode();
    void SetState(TDataSetState newState);
    void Notify(TDataSetEvent event, TBookmark row = 0);
    void Notify(const TDataSetNotice& notice);
    void NotifyPlaced(const Row* row, int from, int to) {
        Notify(TDataSetNotice{TDataSetEvent::DataSetChanged, row->id, true, from, to});
    }
    void Scrolled() { Notify(TDataSetEvent::Scrolled, current ? current->id : 0); }
    [[nodiscard]] int FindRow(const std::vector<int>& fields, const QVariantList& keys,
                              TLocateOptions options);
};

namespace dataset_detail {

// The data that a cursor and its clones share. The fields are set by the constructor and stay as
// they are, which lets the name index and the lookup key lists be worked out once.
struct Table {
    std::vector<TFieldDef> fields;
    // Ordered by seq. Deleted rows stay listed until they outnumber the live
    // ones, so a delete does not move the rows after it.
    std::vector<RowPtr> rows;
    // Rows still listed though no longer alive; Unplace compares it with the size of the list to
    // decide when to clean up.
    size_t deadRows = 0;
    RowIndex byId;
    // Starts at 1, so a bookmark of 0 can mean "no row". Emptying the table does not set it back,
    // so an old bookmark does not hit a new row.
    quint64 nextId = 1;
    qint64 autoInc = 0;
    std::vector<UndoEntry> log;
    // Number of the log's first entry. Save points are counted from the table's start, so clearing
    // the log moves this on instead of making old numbers valid again.
    int logBase = 0;
    bool logChanges = true;
    // Plain pointers: Attach puts a cursor in, and Detach, which the dataset's destructor calls,
    // takes it out.
    std::vector<TClientDataSet::Impl*> cursors;
    TClientDataSet::TDataSetNotifyEvent onCalcFields;
    std::vector<LookupCache> lookupCaches;
    std::vector<std::optional<std::vector<int>>> lookupKeys;  // a lookup field's key fields
    bool hasInternalCalc = false;
    // Field names hashed without regard to case, by open addressing: a slot
    // holds a field's index + 1, 0 when free. The first field of a name is
    // met first. (QHash's string hash costs more than a short comparison.)
    std::vector<int> nameSlots;
    // Names asked for last, as asked: callers ask for the same few names row
    // after row, and comparing a short text beats hashing it.
    struct RecentName {
        QString name;  // a copy of its own, never another's buffer
        int index = -1;
    };
    std::array<RecentName, 16> recentNames;
    size_t nextRecent = 0;

    [[nodiscard]] static size_t NameHash(QStringView name) {
        size_t h = 1469598103934665603ULL;
        for (const QChar c : name) {
            const char16_t u = c.unicode();
            const char16_t folded = u < 0x80 ? (u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u)
                                             : char16_t(QChar::toCaseFolded(char32_t(u)));
            h = (h ^ folded) * 1099511628211ULL;
        }
        return h;
    }
    void HashNames() {
        size_t size = 16;
        // At least twice as many slots as fields, so that a free slot remains to end a search: 10
        // fields give 32 slots.
        while (size < fields.size() * 2) {
            size *= 2;
        }
        nameSlots.assign(size, 0);
        for (size_t i = 0; i < fields.size(); ++i) {
            size_t slot = NameHash(fields[i].Name) & (size - 1);
            // A taken slot sends the name to the next one, round the end if need be. Fields go in
            // by index, so the first of two equal names is met first.
            while (nameSlots[slot] != 0) {
                slot = (slot + 1) & (size - 1);
            }
            nameSlots[slot] = int(i) + 1;
        }
    }
    [[nodiscard]] int HashedField(const QString& name) const {
        const size_t mask = nameSlots.size() - 1;
        // Stops at a free slot. The hash folds case just as the comparison ignores it, so "Id" and
        // "ID" start at the same slot.
        for (size_t slot = NameHash(name) & mask; nameSlots[slot] != 0; slot = (slot + 1) & mask) {
            const int index = nameSlots[slot] - 1;
            if (fields[size_t(index)].Name.compare(name, Qt::CaseInsensitive) == 0) {
                return index;
            }
        }
        return -1;
    }

    // Compares with regard to case, so another spelling misses here and is found through the hash.
    [[nodiscard]] int RecentField(const QString& name) const {
        const qsizetype size = name.size();
        for (const RecentName& r : recentNames) {
            // Length and first unit first: most names asked differ there.
            if (r.index >= 0 && r.name.size() == size && (size == 0 || r.name[0] == name[0]) &&
                QStringView(r.name) == QStringView(name)) {
                return r.index;
            }
        }
        return -1;
    }
    void RememberField(const QString& name, int index) {
        // The sixteen slots are overwritten in turn, the oldest first.
        recentNames[nextRecent] = RecentName{QString(name.constData(), name.size()), index};
        nextRecent = (nextRecent + 1) % recentNames.size();
    }

    explicit Table(std::vector<TFieldDef> defs) : fields(std::move(defs)) {
        lookupCaches.resize(fields.size());
        lookupKeys.resize(fields.size());
        for (const TFieldDef& def : fields) {
            hasInternalCalc = hasInternalCalc || def.Kind == TFieldKind::InternalCalc;
        }
        HashNames();
    }

    // A copy, as a notice may open or close cursors; on the stack, as every
    // post takes one.
    [[nodiscard]] QVarLengthArray<TClientDataSet::Impl*, 8> Cursors() const {
        return QVarLengthArray<TClientDataSet::Impl*, 8>(cursors.begin(), cursors.end());
    }

    [[nodiscard]] size_t IndexOfSeq(qint64 seq) const {
        // The first listed row whose seq is not below the given one. It needs the list in seq
        // order, deleted rows included.
        auto it = std::lower_bound(rows.begin(), rows.end(), seq,
                                   [](const RowPtr& r, qint64 s) { return r->seq < s; });
        return size_t(it - rows.begin());
    }

    // While logging is off nothing is kept, so changes made then cannot be taken back.
    void Log(UndoEntry entry) {
        if (logChanges) {
            log.push_back(std::move(entry));
        }
    }

    void ClearLog() {
        // With base 0 and 5 entries the base becomes 5, and SetSavePoint then refuses save point
        // 3.
        logBase += int(log.size());
        log.clear();
    }

    // Places a new row before `before` in table order, or at the end.
    void Place(const RowPtr& row, const Row* before) {
        // An anchor deleted since the insert began gives no place, so the row goes to the end.
        if (!before || !before->alive) {
            row->seq = rows.empty() ? SeqStep : rows.back()->seq + SeqStep;
            rows.push_back(row);
            row->listed = true;
        } else {
            size_t at = IndexOfSeq(before->seq);
            const qint64 low = at == 0 ? 0 : rows[at - 1]->seq;
            // Each insert before the same row halves the gap. From 1048576 it is down to 1 after
            // 20 inserts, and the next one finds no number in between.
            if (before->seq - low < 2) {
                // No gap left: spread the sequence again; the order is kept.
                for (size_t i = 0; i < rows.size(); ++i) {
                    rows[i]->seq = qint64(i + 1) * SeqStep;
                }
                at = IndexOfSeq(before->seq);
            }
            const qint64 lowSeq = at == 0 ? 0 : rows[at - 1]->seq;
            // Halfway between the neighbours: between 1048576 and 2097152 the new row gets
            // 1572864.
            row->seq = lowSeq + (rows[at]->seq - lowSeq) / 2;
            rows.insert(rows.begin() + qsizetype(at), row);
            row->listed = true;
        }
        row->alive = true;
        byId.Insert(row->id, row.get());
    }

    void Unplace(const RowPtr& row) {
        byId.Remove(row->id);
        row->alive = false;
        // A table of 1000 listed rows is cleaned up at the 501st deleted one, a small table not
        // before the 65th. The cost of moving the list is thus spread over many deletes.
        if (row->listed && ++deadRows > std::max<size_t>(64, rows.size() / 2)) {
            DropDeadRows();
        }
    }

    void DropDeadRows() {
        std::erase_if(rows, [](const RowPtr& r) {
            // Marks a dropped row as no longer listed, which tells Restore that it has to be put
            // back into the list.
            r->listed = r->alive;
            return !r->alive;
        });
        deadRows = 0;
    }

    void Restore(const RowPtr& row) {
        // A row still in the list only comes alive again where it stands.
        if (row->listed) {
            --deadRows;
        } else {
            const size_t at = IndexOfSeq(row->seq);
            rows.insert(rows.begin() + qsizetype(at), row);
            row->listed = true;
        }
        row->alive = true;
        byId.Insert(row->id, row.get());
    }

    void Clear() {
        // The flags are cleared row by row because cursors and undo entries may still hold some of
        // these rows and look at them.
        for (const RowPtr& row : rows) {
            row->alive = false;
            row->listed = false;
        }
        rows.clear();
        byId.Clear();
        deadRows = 0;
    }

    // Each cursor drops its view, its cached values and an unfinished edit.
    void Reset() {
        for (TClientDataSet::Impl* c : Cursors()) {
            c->TableReset();
        }
    }
};

}  // namespace dataset_detail

// --- structure -------------------------------------------------------------

const std::vector<TFieldDef>& TClientDataSet::Impl::Fields() const {
    return table ? table->fields : declared;
}

// Three steps, the cheapest first: names asked for lately, the hash, then a plain pass over the
// fields. On a closed dataset only the last step applies, over the declared fields.
int TClientDataSet::Impl::FieldIndex(const QString& fieldName) const {
    if (table) {
        if (const int recent = table->RecentField(fieldName); recent >= 0) {
            return recent;
        }
        if (const int index = table->HashedField(fieldName); index >= 0) {
            table->RememberField(fieldName, index);
            return index;
        }
    }
    // Not hashed yet, or a name whose folding differs from a plain comparison.
    const std::vector<TFieldDef>& defs = Fields();
    for (size_t i = 0; i < defs.size(); ++i) {
        if (defs[i].Name.compare(fieldName, Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    return -1;
}

int TClientDataSet::Impl::RequireField(const QString& fieldName) const {
    const int index = FieldIndex(fieldName);
    if (index < 0) {
        RaiseFieldNotFound(fieldName);
    }
    return index;
}

std::vector<int> TClientDataSet::Impl::FieldList(const QString& text) const {
    std::vector<int> fields;
    for (const QString& fieldName : SplitFieldList(text)) {
        // An unknown name raises here, so the list comes back complete or not at all.
        fields.push_back(RequireField(fieldName));
    }
    return fields;
}

void TClientDataSet::Impl::CheckActive() const {
    if (!table) {
        throw EDataSetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    }
}

// The table comes by value: it stays alive even when Detach lets go of this cursor's last hold on
// it.
void TClientDataSet::Impl::Attach(std::shared_ptr<Table> newTable) {
    Detach();
    table = std::move(newTable);
    table->cursors.push_back(this);
    state = TDataSetState::Browse;
    calcCache.clear();
    current.reset();
    lastPos = 0;
    dirty = true;
}

// Leaves the shared table and drops what belonged to it, an unfinished edit included, without
// posting. Filter text and index names stay and apply again at the next opening.
void TClientDataSet::Impl::Detach() {
    if (!table) {
        return;
    }
    auto& list = table->cursors;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    table.reset();
    // The view goes together with the table reference, as its plain pointers are good only while
    // the rows are held.
    view.clear();
    pending.clear();
    current.reset();
    editRow.reset();
    insertBefore.reset();
    buffer.clear();
    calcCache.clear();
    expression.reset();
    keys.clear();
    state = TDataSetState::Inactive;
}

// Parses the filter and resolves the sort order against the fields.
void TClientDataSet::Impl::ApplySettings() {
    // Expression and keys are cleared before anything is resolved. When a bad name or filter
    // raises halfway, the caller must put its old settings back and call this again.
    dirty = true;
    expression.reset();
    keys.clear();
    keysReadComputed = filterReadsComputed = false;
    if (!table) {
        return;
    }
    const std::vector<TFieldDef>& defs = table->fields;
    auto computed = [&](int f) {
        return defs[size_t(f)].Kind == TFieldKind::Calculated ||
               defs[size_t(f)].Kind == TFieldKind::Lookup;
    };
    // The text is parsed only while filtering is on, so an error in it may show up at SetFiltered
    // and not at SetFilter.
    if (filtered && !filterText.trimmed().isEmpty()) {
        expression = TFilterExpression::Parse(filterText,
                                              [this](const QString& n) { return FieldIndex(n); });
        for (int f : expression->Fields()) {
            filterReadsComputed = filterReadsComputed || computed(f);
        }
    }
    // An index name goes before a field list.
    if (!indexName.isEmpty()) {
        auto def = std::find_if(indexDefs.begin(), indexDefs.end(), [&](const IndexDef& i) {
            return i.name.compare(indexName, Qt::CaseInsensitive) == 0;
        });
        if (def == indexDefs.end()) {
            throw EDataSetError(QStringLiteral("Index '%1' not found").arg(indexName));
        }
        const std::vector<int> desc = FieldList(def->descFields);
        const std::vector<int> caseIns = FieldList(def->caseInsFields);
        auto contains = [](const std::vector<int>& list, int f) {
            return std::find(list.begin(), list.end(), f) != list.end();
        };
        for (int f : FieldList(def->fields)) {
            KeyPart part;
            part.field = f;
            // A list of descending fields replaces the index-wide option: with fields "A;B" and
            // descending "B", A ascends even if the option is set. The case setting works the same
            // way.
            part.descending = desc.empty() ? def->options.Descending : contains(desc, f);
            part.caseInsensitive =
                caseIns.empty() ? def->options.CaseInsensitive : contains(caseIns, f);
            keys.push_back(part);
        }
    } else {
        for (int f : FieldList(indexFieldNames)) {
            keys.push_back(KeyPart{f, false, false});
        }
    }
    // Calculated and lookup keys can change without the row changing, so views sorted by them are
    // rebuilt and not corrected.
    for (const KeyPart& k : keys) {
        keysReadComputed = keysReadComputed || computed(k.field);
    }
}

// --- values ----------------------------------------------------------------

QVariant TClientDataSet::Impl::ReadValue(const Values& values, const Row* row, int field) {
    switch (table->fields[size_t(field)].Kind) {
        case TFieldKind::Data:
        case TFieldKind::InternalCalc:
            return values[size_t(field)];
        case TFieldKind::Calculated:
            // A record being inserted has no Row yet, and its calculated fields read as null.
            return row ? CalcValue(row, field) : QVariant();
        case TFieldKind::Lookup:
            return LookupValue(field, values, row);
    }
    return QVariant();
}

const QVariant& TClientDataSet::Impl::StoredOrRead(const Values& values, const Row* row, int field,
                                                   QVariant& computed) {
    const TFieldKind kind = table->fields[size_t(field)].Kind;
    // The reference points into `values`, so it must not be used once those change; in the other
    // case `computed` has to outlive it.
    if (kind == TFieldKind::Data || kind == TFieldKind::InternalCalc) {
        return values[size_t(field)];
    }
    computed = ReadValue(values, row, field);
    return computed;
}

QVariant TClientDataSet::Impl::CalcValue(const Row* row, int field) {
    auto it = calcCache.constFind(row->id);
    // A hit needs the same row version; a row posted since is calculated again.
    if (it != calcCache.constEnd() && it->version == row->version) {
        return it->values[size_t(field)];
    }
    if (calcPhase != CalcPhase::None) {
        return QVariant();  // a calculation that reads another row's calculated value
    }
    CalcEntry entry;
    entry.version = row->version;
    entry.values.assign(table->fields.size(), QVariant());
    // One run of the handler fills the calculated fields of the row together, so reading a second
    // one costs only the cache search.
    RunCalc(CalcPhase::Read, row->values, row, entry.values);
    const QVariant result = entry.values[size_t(field)];
    calcCache.insert(row->id, std::move(entry));
    return result;
}

void TClientDataSet::Impl::RunCalc(CalcPhase phase, const Values& in, const Row* row, Values& out) {
    // The cursor's own handler goes before the one set for the whole table. Without a handler,
    // `out` stays as it was.
    const TDataSetNotifyEvent& event = onCalcFields ? onCalcFields : table->onCalcFields;
    // A handler does not start another run, as the members below hold the state of one run only.
    if (!event || calcPhase != CalcPhase::None) {
        return;
    }
    const TDataSetState oldState = state;
    state = TDataSetState::CalcFields;
    calcPhase = phase;
    calcIn = &in;
    calcRow = row;
    calcOut = &out;
    // A guard object, so the cursor leaves the CalcFields state also when the handler raises.
    struct Restore {
        Impl* d;
        TDataSetState s;
        ~Restore() {
            d->state = s;
            d->calcPhase = CalcPhase::None;
            d->calcIn = nullptr;
            d->calcRow = nullptr;
            d->calcOut = nullptr;
        }
    } restore{this, oldState};
    event(*owner);
}

QVariant TClientDataSet::Impl::LookupValue(int field, const Values& values, const Row* row) {
    const TFieldDef& def = table->fields[size_t(field)];
    if (!def.LookupDataSet) {
        return QVariant();
    }
    Impl* source = def.LookupDataSet->d_.get();
    // A closed source gives null instead of an error.
    if (!source->table) {
        return QVariant();
    }
    LookupCache& cache = table->lookupCaches[size_t(field)];
    if (!cache.valid || cache.source != source || cache.stamp != source->stamp) {
        cache.results.clear();
        // Reads the source through its own view: rows its filter hides are not found, and its sort
        // order decides which of several equal keys comes first.
        source->EnsureView();
        const std::vector<int> keyFields = source->FieldList(def.LookupKeyFields);
        const int resultField = source->RequireField(def.LookupResultField);
        source->view.ForEach([&](Row* r) {
            QString key;
            for (int k : keyFields) {
                key += KeyText(source->ReadValue(r->values, r, k)) + QChar(0x1f);
            }
            // The first row with a key wins; later ones are ignored.
            if (!cache.results.contains(key)) {
                cache.results.insert(key, source->ReadValue(r->values, r, resultField));
            }
        });
        cache.source = source;
        cache.stamp = source->stamp;
        cache.valid = true;
    }
    std::optional<std::vector<int>>& keyFields = table->lookupKeys[size_t(field)];
    // The key field names are resolved once per table, at the first lookup.
    if (!keyFields) {
        keyFields = FieldList(def.KeyFields);
    }
    QString key;
    for (const int k : *keyFields) {
        // A field that names itself as its key would call itself without end.
        if (k == field) {
            return QVariant();
        }
        // The separator keeps neighbouring parts apart: "1","23" and "12","3" give different keys.
        // It must be the same as in the loop that fills the cache.
        key += KeyText(ReadValue(values, row, k)) + QChar(0x1f);
    }
    // A key that was not found gives null.
    return cache.results.value(key);
}

QVariant TClientDataSet::Impl::CurrentValue(int field) {
    QVariant computed;
    return CurrentValue(field, computed);
}

// Chooses where a field is read from. The order counts: a filter may read a calculated field, so a
// running calculation goes before the filtered row, and both go before the edit buffer and the
// current row.
const QVariant& TClientDataSet::Impl::CurrentValue(int field, QVariant& computed) {
    CheckActive();
    if (state == TDataSetState::CalcFields && calcIn) {
        const TFieldKind kind = table->fields[size_t(field)].Kind;
        if ((kind == TFieldKind::Calculated && calcPhase == CalcPhase::Read) ||
            (kind == TFieldKind::InternalCalc && calcPhase == CalcPhase::Internal)) {
            // A handler reads back what it has written so far in this run.
            return (*calcOut)[size_t(field)];
        }
        return StoredOrRead(*calcIn, calcRow, field, computed);
    }
    if (filterRow) {
        return StoredOrRead(filterRow->values, filterRow, field, computed);
    }
    if (state == TDataSetState::Edit || state == TDataSetState::Insert) {
        return StoredOrRead(buffer, editRow.get(), field, computed);
    }
    // Also settles the cursor on a new row when its own has left the view.
    if (CurrentPos() < 0) {
        computed = QVariant();
        return computed;
    }
    return StoredOrRead(current->values, current.get(), field, computed);
}

void TClientDataSet::Impl::WriteValue(int field, const QVariant& value) {
    CheckActive();
    const TFieldDef& def = table->fields[size_t(field)];
    if (state == TDataSetState::CalcFields) {
        // Stored values are kept at post time, computed ones on read.
        const bool allowed =
            (def.Kind == TFieldKind::Calculated && calcPhase == CalcPhase::Read) ||
            (def.Kind == TFieldKind::InternalCalc && calcPhase == CalcPhase::Internal);
        // Writes to other fields during a calculation are ignored, not refused with an error.
        if (allowed) {
            (*calcOut)[size_t(field)] = ConvertToField(def, value);
        }
        return;
    }
    // In the Browse state a write raises; it does not open an edit on its own.
    if (state != TDataSetState::Edit && state != TDataSetState::Insert) {
        throw EDataSetError(QStringLiteral("%1: Dataset not in edit or insert mode")
                                .arg(name.isEmpty() ? QStringLiteral("DataSet") : name));
    }
    if (def.Kind == TFieldKind::Calculated || def.Kind == TFieldKind::Lookup) {
        throw EDataSetError(QStringLiteral("Field '%1' cannot be modified").arg(def.Name));
    }
    // A value of the field's own type, as providers hand them over, is
    // taken as it is: no converted copy to make and drop.
    QVariant& slot = buffer[size_t(field)];
    if (HasFieldType(def, value)) {
        slot = value;
    } else {
        slot = ConvertToField(def, value);
    }
    modified = true;
}

// --- view ------------------------------------------------------------------

bool TClientDataSet::Impl::Passes(const Row* row) {
    if (!filtered) {
        return true;
    }
    // The cheaper test goes first: the handler is not called for a row the expression has
    // rejected.
    if (expression) {
        struct Reader : IFilterRow {
            Impl* d;
            const Row* r;
            Reader(Impl* impl, const Row* row) : d(impl), r(row) {}
            QVariant Value(int f) const override { return d->ReadValue(r->values, r, f); }
            const QVariant& ValueRef(int f, QVariant& scratch) const override {
                return d->StoredOrRead(r->values, r, f, scratch);
            }
        } reader(this, row);
        if (!expression->Matches(reader, filterCaseInsensitive)) {
            return false;
        }
    }
    if (onFilterRecord) {
        // Points field reads at the row under test while the handler runs, and the guard puts the
        // former row back even if it raises. The current row does not move.
        const Row* old = filterRow;
        filterRow = row;
        struct Restore {
            Impl* d;
            const Row* r;
            ~Restore() { d->filterRow = r; }
        } restore{this, old};
        return onFilterRecord(*owner);
    }
    return true;
}

int TClientDataSet::Impl::ComparePart(const KeyPart& k, const QVariant& x, const QVariant& y) {
    int c = 0;
    const QString* xText = TextIn(x);
    const QString* yText = xText ? TextIn(y) : nullptr;
    if (xText && yText) {  // the common case of a sort, without calls per check
        c = xText->compare(*yText, k.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    } else if (x.isNull() || y.isNull()) {
        // Null against a value gives 0 - 1 = -1, two nulls give 0.
        c = int(!x.isNull()) - int(!y.isNull());  // nulls first
    } else if (std::optional<int> o = CompareDataValues(x, y, k.caseInsensitive)) {
        c = *o;
    } else {
        c = x.toString().compare(y.toString());
        c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // The sign is turned last, so a descending key also puts nulls at the end.
    return k.descending ? -c : c;
}

int TClientDataSet::Impl::CompareKeys(const Values& av, const Row* a, const Values& bv,
                                      const Row* b, size_t fromPart) {
    // Keys that are stored fields are compared in place, without asking each time what kind of
    // field they are.
    if (!keysReadComputed) {
        for (size_t i = fromPart; i < keys.size(); ++i) {
            const KeyPart& k = keys[i];
            const int c = ComparePart(k, av[size_t(k.field)], bv[size_t(k.field)]);
            if (c != 0) {
                return c;
            }
        }
        return 0;
    }
    QVariant xComputed;
    QVariant yComputed;
    // fromPart lets a caller skip the first key after comparing it by its heads. The parts count
    // in order, and the first difference decides.
    for (size_t i = fromPart; i < keys.size(); ++i) {
        const KeyPart& k = keys[i];
        const int c = ComparePart(k, StoredOrRead(av, a, k.field, xComputed),
                                  StoredOrRead(bv, b, k.field, yComputed));
        if (c != 0) {
            return c;
        }
    }
    return 0;
}

// A head is a copy of the stored key. It cannot follow a computed one, which may change without
// the row being placed again.
bool TClientDataSet::Impl::KeepsFirstKey() const {
    return !keys.empty() && !keysReadComputed;
}

namespace {

KeyHead HeadOf(const QVariant& key, bool caseInsensitive) {
    const QString* text = TextIn(key);
    return text ? KeyHead::Of(*text, caseInsensitive) : KeyHead::OfNumber(key);
}

}  // namespace

ViewEntry TClientDataSet::Impl::EntryOf(Row* row) const {
    if (!KeepsFirstKey())
        return ViewEntry{row, {}};
    return ViewEntry{row, HeadOf(row->values[size_t(keys[0].field)], keys[0].caseInsensitive)};
}

// First view position not before (values, row->seq).
int TClientDataSet::Impl::LowerBound(const Values& values, const Row* row) {
    const bool kept = KeepsFirstKey();
    return LowerBound(
        values, row,
        kept ? HeadOf(values[size_t(keys[0].field)], keys[0].caseInsensitive) : KeyHead{});
}

int TClientDataSet::Impl::LowerBound(const Values& values, const Row* row, const KeyHead& head) {
    const bool kept = KeepsFirstKey();
    return int(view.LowerBound([&](const ViewEntry& e) __attribute__((always_inline)) {
        const Row* v = e.row;
        // The row itself may already hold new values: it sits where its old ones sorted.
        const Values& own = v == row ? values : v->values;
        int c = 0;
        if (kept) {
            // The head settles most comparisons; `own` is looked at only when the result is
            // Unknown or further keys count.
            if (const int h = KeyHead::Compare(e.head, head); h != KeyHead::Unknown)
                c = keys[0].descending ? -h : h;
            else
                c = ComparePart(keys[0], own[size_t(keys[0].field)], values[size_t(keys[0].field)]);
            if (c == 0 && keys.size() > 1) {
                c = CompareKeys(own, v, values, row, 1);
            }
        } else if (!keys.empty()) {
            c = CompareKeys(own, v, values, row);
        }
        // Equal keys fall back to table order. As two rows do not share a seq, the search leads to
        // one exact position.
        return c != 0 ? c < 0 : v->seq < row->seq;
    }));
}

bool TClientDataSet::Impl::AtLastPos(const Row* row) const {
    if (!row) {
        return false;
    }
    // The answer seen last is reused while row, position and view version agree, which spares
    // repeated reads at one place a search.
    if (row == placed.row && lastPos == placed.pos && view.Version() == placed.version) {
        return true;  // nothing changed in the view since the row was seen there
    }
    const bool at = lastPos >= 0 && size_t(lastPos) < view.size() && view[size_t(lastPos)] == row;
    if (at) {
        placed = Placed{row, lastPos, view.Version()};
    }
    return at;
}

int TClientDataSet::Impl::PosOf(const Row* row) {
    // A deleted row has no position, so callers that need one must ask before Unplace.
    if (!row || !row->alive) {
        return -1;
    }
    EnsureView();
    if (AtLastPos(row)) {
        return lastPos;
    }
    const int pos = LowerBound(row->values, row);
    // The search gives where the row would sort; only if it really stands there is it shown,
    // otherwise the filter hides it.
    return pos < int(view.size()) && view[size_t(pos)] == row ? pos : -1;
}

void TClientDataSet::Impl::EnsureView() {
    if (!table) {
        return;
    }
    if (dirty) {
        Rebuild();
    } else {
        PlacePending();
    }
}

// The view's order: the first key's heads, the keys, then table order.
[[gnu::always_inline]] inline bool TClientDataSet::Impl::EntryLess(const ViewEntry& a,
                                                                   const ViewEntry& b) {
    const size_t f = size_t(keys[0].field);
    int c = KeyHead::Compare(a.head, b.head);
    if (c != KeyHead::Unknown)
        c = keys[0].descending ? -c : c;
    else
        c = ComparePart(keys[0], a.row->values[f], b.row->values[f]);
    // Reached with equal first keys only; the rest is compared from part 1 on.
    if (c == 0 && keys.size() > 1) {
        c = CompareKeys(a.row->values, a.row, b.row->values, b.row, 1);
    }
    // The same tie rule as in LowerBound. The two must agree, or rows sorted in here would not be
    // found there.
    return c != 0 ? c < 0 : a.row->seq < b.row->seq;
}

// Where a new row lands matters only to observers that hear it now.
bool TClientDataSet::Impl::DefersPlacing() const {
    // Without heads there is no deferring, as EntryLess needs a first key. With observers
    // listening, a row is placed at once so that the notice can carry its position.
    return KeepsFirstKey() && (disableCount > 0 || observers.empty());
}

void TClientDataSet::Impl::PlacePending() {
    if (pending.empty()) {
        return;
    }
    std::vector<ViewEntry> rows;
    // Taken out of the member first, so the waiting list is already empty while the rows are being
    // placed.
    rows.swap(pending);
    const auto less = [this](const ViewEntry& a, const ViewEntry& b)
        __attribute__((always_inline)) {
        return EntryLess(a, b);
    };
    SortEntries(rows, less);
    // A few rows into a large view go one by one; more are merged with it,
    // which reads each block once instead of searching for every row.
    if (rows.size() * 16 < view.size()) {
        // Ten rows into a view of 1000 come here, as 160 is below 1000; 100 rows are merged.
        // lastPos is not corrected here: CurrentPos searches for the row when it no longer stands
        // there.
        for (ViewEntry& e : rows) {
            const int pos = LowerBound(e.row->values, e.row, e.head);
            view.insert(size_t(pos), std::move(e));
        }
        return;
    }
    if (view.empty()) {
        view.assign(std::move(rows));
        return;
    }
    // Both parts are sorted by the same rule, so one merge gives the new view, and assign spreads
    // it over half-full blocks again.
    std::vector<ViewEntry> shown = view.TakeAll();
    std::vector<ViewEntry> merged;
    merged.reserve(shown.size() + rows.size());
    std::merge(std::make_move_iterator(shown.begin()), std::make_move_iterator(shown.end()),
               std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()),
               std::back_inserter(merged), less);
    view.assign(std::move(merged));
}

void TClientDataSet::Impl::Rebuild() {
    // Cleared first, so a handler that asks for the view during the filtering does not start a
    // second rebuild.
    dirty = false;
    view.clear();
    pending.clear();
    std::vector<Row*> rows;
    rows.reserve(table->rows.size());
    for (const RowPtr& row : table->rows) {
        // The list holds deleted rows as well, so being alive is tested before the filter.
        if (row->alive && Passes(row.get())) {
            rows.push_back(row.get());
        }
    }
    if (!keys.empty()) {
        const auto less = [this](const Row* a, const Row* b) {
            return CompareKeys(a->values, a, b->values, b) < 0;
        };
        // Rows often come in index order (a copy of a sorted view): one pass
        // finds that, where a sort would compare n log n times.
        if (!std::is_sorted(rows.begin(), rows.end(), less)) {
            // Stable, and the rows come in table order, so equal keys end up in seq order as
            // LowerBound expects.
            std::stable_sort(rows.begin(), rows.end(), less);
        }
    }
    std::vector<ViewEntry> entries;
    entries.reserve(rows.size());
    for (Row* row : rows) {
        entries.push_back(EntryOf(row));
    }
    view.assign(std::move(entries));
}

int TClientDataSet::Impl::CurrentPos() {
    if (!table) {
        return -1;
    }
    EnsureView();
    // The usual case for reads at one row: no search at all.
    if (AtLastPos(current.get())) {
        return lastPos;  // the cursor kept its place
    }
    if (current) {
        const int pos = PosOf(current.get());
        if (pos >= 0) {
            lastPos = pos;
            return pos;
        }
    }
    if (view.empty()) {
        current.reset();
        bof = eof = true;
        return -1;
    }
    // The row left the view (deleted or filtered out): its successor takes
    // its place; past the end, the new last row with Eof set.
    const bool hadRow = bool(current);
    // With five rows and the last one deleted, lastPos is 4 and the size 4, so the cursor goes to
    // 3 and Eof is set. If row 2 of 0 to 4 goes, the old row 3 now stands at 2 and becomes
    // current.
    int pos = hadRow ? lastPos : 0;
    if (pos >= int(view.size())) {
        pos = int(view.size()) - 1;
        eof = true;
    } else if (!hadRow) {
        bof = true;
        eof = false;
    }
    current = view[size_t(pos)]->shared_from_this();
    lastPos = pos;
    return pos;
}

// Rows in index order lie anywhere in memory. A forward scan asks for the
// rows ahead early, a level of pointers per step, so a step waits for
// memory about once instead of once per pointer.
void TClientDataSet::Impl::PrefetchAfter(size_t pos) const {
    const size_t size = view.size();
    // Each step is guarded by the view's size, so near the end fewer rows are fetched ahead.
    if (pos + 4 < size) {
        const Row* row = view[pos + 4];
        __builtin_prefetch(row);
        __builtin_prefetch(&row->values);
    }
    if (pos + 3 < size) {
        __builtin_prefetch(view[pos + 3]->values.data());
    }
    if (pos + 2 < size) {
        for (const QVariant& v : view[pos + 2]->values) {
            if (const QString* text = TextIn(v)) {
                __builtin_prefetch(text->constData());
            }
        }
    }
}

// The position must lie within the view. bof and eof are left to the caller.
void TClientDataSet::Impl::SetCurrentAt(int pos) {
    current = view[size_t(pos)]->shared_from_this();
    lastPos = pos;
}

int TClientDataSet::Impl::InsertIntoView(Row* row) {
    if (!Passes(row)) {
        return -1;
    }
    // A current row in its place keeps it: rows placed before it push it on.
    const bool tracked = current.get() != row && AtLastPos(current.get());
    int pos = int(view.size());
    // In table order a row with a higher seq than the last goes to the end without a search.
    if (keys.empty() && (view.empty() || view.back()->seq < row->seq)) {
        view.push_back(EntryOf(row));
    } else {
        ViewEntry entry = EntryOf(row);
        pos = LowerBound(row->values, row, entry.head);
        view.insert(size_t(pos), std::move(entry));
    }
    if (current.get() == row) {
        // The inserted row may itself be the current one, after an edit that moved it. Otherwise a
        // row placed at or before the current one pushes it on by one.
        lastPos = pos;
    } else if (tracked && pos <= lastPos) {
        ++lastPos;
    }
    return pos;
}

// keyValues must be the values the row was sorted by: after an edit these are the old ones, not
// those in the row.
int TClientDataSet::Impl::RemoveFromView(const Row* row, const Values& keyValues) {
    int pos = LowerBound(keyValues, row);
    if (pos >= int(view.size()) || view[size_t(pos)] != row) {
        if (!keysReadComputed) {
            return -1;  // the search is exact: the row is not shown
        }
        // The sort read computed values that may have changed since.
        pos = view.Find(row);
        if (pos < 0) {
            return -1;
        }
    }
    view.erase(size_t(pos));
    // When the current row goes, its place is kept so that CurrentPos can take the successor; a
    // row removed before it draws it back by one.
    if (current.get() == row) {
        lastPos = pos;
    } else if (pos < lastPos) {
        --lastPos;
    }
    return pos;
}

// Tells whether a change in these fields can move the row or change whether it is shown. A filter
// handler may read any field, so with one the answer is yes.
bool TClientDataSet::Impl::Affected(const std::vector<int>& changed) const {
    if (filtered && (onFilterRecord || filterReadsComputed)) {
        return true;
    }
    if (keysReadComputed) {
        return true;
    }
    for (int f : changed) {
        if (expression && expression->Fields().contains(f)) {
            return true;
        }
        for (const KeyPart& k : keys) {
            if (k.field == f) {
                return true;
            }
        }
    }
    return false;
}

// --- events from the table -------------------------------------------------

void TClientDataSet::Impl::RowInserted(Row* row) {
    // The coming rebuild will pick the row up, so it is not placed now and the notice carries no
    // position.
    if (dirty) {
        Notify(TDataSetEvent::DataSetChanged, row->id);
        return;
    }
    if (DefersPlacing()) {
        // The filter is tested now, at the time of the insert; only the sorting waits.
        if (Passes(row)) {
            pending.push_back(EntryOf(row));
        }
        Notify(TDataSetEvent::DataSetChanged, row->id);
        return;
    }
    // Waiting rows go in first, so that the position told to the observers is the final one.
    PlacePending();
    NotifyPlaced(row, -1, InsertIntoView(row));
}

void TClientDataSet::Impl::RowDeleted(Row* row) {
    // Remembered because the view may become dirty further down.
    const bool placed = !dirty;
    if (placed) {
        PlacePending();
    }
    const int from = placed ? RemoveFromView(row, row->values) : -1;
    calcCache.remove(row->id);
    // This cursor was editing the deleted row: the edit is dropped, as there is nothing left to
    // post to.
    if (editRow.get() == row) {
        SetState(TDataSetState::Browse);
    }
    // SetState may have sent a notice whose observer changed the settings; then the position no
    // longer means anything and a plain notice goes out.
    if (placed && !dirty) {
        NotifyPlaced(row, from, -1);
    } else {
        Notify(TDataSetEvent::DataSetChanged, row->id);
    }
}

TDataSetNotice TClientDataSet::Impl::PlaceModified(Row* row, const Values& oldValues,
                                                   const std::vector<int>& changed) {
    // The row stays where it is, so RecordChanged is enough and the view keeps its order.
    if (dirty || !Affected(changed)) {
        return TDataSetNotice{TDataSetEvent::RecordChanged, row->id};
    }
    if (keysReadComputed || filterReadsComputed) {
        // The place is noted before the view is given up, so that CurrentPos can go on from there
        // if the rebuild no longer shows the row.
        const int pos = PosOf(current.get());
        dirty = true;
        if (pos >= 0) {
            lastPos = pos;
        }
        return TDataSetNotice{TDataSetEvent::DataSetChanged, row->id};
    }
    // Out by the old values, in by the new ones. Either position is -1 when the row was not or is
    // no longer shown, which tells observers that it appeared or vanished.
    const int from = RemoveFromView(row, oldValues);
    const int to = InsertIntoView(row);
    return TDataSetNotice{TDataSetEvent::DataSetChanged, row->id, true, from, to};
}

void TClientDataSet::Impl::TableReset() {
    dirty = true;
    calcCache.clear();
    if (state == TDataSetState::Edit || state == TDataSetState::Insert) {
        buffer.clear();
        editRow.reset();
        insertBefore.reset();
        state = TDataSetState::Browse;
    }
    // A current row that survived is kept, and the cursor finds it again after the rebuild; only a
    // lost one sends the cursor to the start.
    if (current && !current->alive) {
        current.reset();
    }
    if (!current) {
        lastPos = 0;
        bof = true;
        eof = false;
    }
    Notify(TDataSetEvent::DataSetChanged);
}

// --- editing and notices ---------------------------------------------------

void TClientDataSet::Impl::CheckBrowseMode() {
    // Called before moves and changes of settings. An edit with written fields is posted and an
    // untouched one dropped. Post may raise, and then the caller's action does not take place.
    if (state == TDataSetState::Edit || state == TDataSetState::Insert) {
        if (modified) {
            owner->Post();
        } else {
            owner->Cancel();
        }
    }
}

void TClientDataSet::Impl::SetState(TDataSetState newState) {
    // Going back to Browse throws the buffer and the insert position away, so Post has to use both
    // before it calls this.
    if (newState == TDataSetState::Browse) {
        buffer.clear();
        editRow.reset();
        insertBefore.reset();
        modified = false;
    }
    if (state != newState) {
        state = newState;
        Notify(TDataSetEvent::StateChanged, current ? current->id : 0);
    }
}

void TClientDataSet::Impl::Notify(TDataSetEvent event, TBookmark row) {
    Notify(TDataSetNotice{event, row});
}

void TClientDataSet::Impl::Notify(const TDataSetNotice& notice) {
    const TDataSetEvent event = notice.Event;
    if (event == TDataSetEvent::DataSetChanged || event == TDataSetEvent::RecordChanged) {
        // Counted even while controls are disabled: observers can wait, but a lookup must not
        // answer from old rows.
        ++stamp;  // lookups into this cursor read it again
    }
    if (disableCount > 0) {
        held = true;
        return;
    }
    if (observers.empty()) {
        return;
    }
    // Observers added during the notice hear the next one.
    const size_t count = observers.size();
    ++notifying;
    struct Done {
        Impl* d;
        ~Done() {
            // Only the outermost notice drops blanked entries, since an inner one may run while an
            // outer loop still counts through the list.
            if (--d->notifying == 0 && d->observersRemoved) {
                d->observersRemoved = false;
                std::erase_if(d->observers, [](const ObserverEntry& e) { return e.id == 0; });
            }
        }
    } done{this};
    for (size_t i = 0; i < count; ++i) {
        // An id of 0 marks an observer removed during this round.
        if (observers[i].id != 0) {
            observers[i].observer(notice);
        }
    }
}

// Walks the view in order and returns the first match or -1. It reads posted values, so an edit in
// progress does not count.
int TClientDataSet::Impl::FindRow(const std::vector<int>& fields, const QVariantList& keyValues,
                                  TLocateOptions options) {
    if (fields.empty() || size_t(keyValues.size()) != fields.size()) {
        throw EDataSetError(QStringLiteral("Locate needs one value per key field"));
    }
    EnsureView();
    std::vector<QVariant> keys(keyValues.begin(), keyValues.end());
    for (size_t i = 0; i < fields.size(); ++i) {
        const TFieldDef& def = table->fields[size_t(fields[i])];
        // Keys are converted once, before the walk, and a key that does not fit the field raises
        // here. A text key is not cut to the field's size, so one that is too long finds nothing.
        if (def.DataType != TFieldType::String && !keys[i].isNull()) {
            keys[i] = ConvertToField(def, keys[i]);
        }
    }
    const Qt::CaseSensitivity cs =
        options.CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (size_t pos = 0; pos < view.size(); ++pos) {
        Row* row = view[pos];
        bool all = true;
        for (size_t i = 0; i < fields.size() && all; ++i) {
            const QVariant v = ReadValue(row->values, row, fields[i]);
            // Null matches null and nothing else.
            if (v.isNull() || keys[i].isNull()) {
                all = v.isNull() && keys[i].isNull();
            } else if (v.typeId() == QMetaType::QString) {
                const QString text = v.toString();
                const QString key = keys[i].toString();
                // A partial key applies to text only; for other types the option has no effect.
                all = options.PartialKey ? text.startsWith(key, cs) : text.compare(key, cs) == 0;
            } else {
                all = CompareDataValues(v, keys[i], options.CaseInsensitive) == 0;
            }
        }
        if (all) {
            return int(pos);
        }
    }
    return -1;
}

// ---------------------------------------------------------------------------

const TFieldDef& TField::Def() const {
    // Looked up at each call, so a field object follows the fields of the table that is open at
    // the moment.
    return dataSet_->d_->Fields()[size_t(index_)];
}
QString TField::FieldName() const {
    return Def().Name;
}
QVariant TField::Value() const {
    return dataSet_->d_->CurrentValue(index_);
}
// The typed readers look at the value in place.
bool TField::IsNull() const {
    QVariant computed;
    return dataSet_->d_->CurrentValue(index_, computed).isNull();
}
int TField::AsInteger() const {
    // Null reads as 0 here; IsNull tells the two apart.
    QVariant computed;
    return dataSet_->d_->CurrentValue(index_, computed).toInt();
}
qint64 TField::AsLargeInt() const {
    QVariant computed;
    return dataSet_->d_->CurrentValue(index_, computed).toLongLong();
}
double TField::AsFloat() const {
    QVariant computed;
    return dataSet_->d_->CurrentValue(index_, computed).toDouble();
}
bool TField::AsBoolean() const {
    QVariant computed;
    return dataSet_->d_->CurrentValue(index_, computed).toBool();
}
TDateTime TField::AsDateTime() const {
    QVariant computed;
    return dataSet_->d_->CurrentValue(index_, computed).toDouble();
}
QByteArray TField::AsBytes() const {
    QVariant computed;
    return dataSet_->d_->CurrentValue(index_, computed).toByteArray();
}

QString TField::AsString() const {
    QVariant computed;
    const QVariant& v = dataSet_->d_->CurrentValue(index_, computed);
    // Booleans get a capital first letter, which differs from QVariant's own "true" and "false".
    if (v.typeId() == QMetaType::Bool) {
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return v.toString();
}

void TField::SetValue(const QVariant& value) const {
    dataSet_->d_->WriteValue(index_, value);
}

// ---------------------------------------------------------------------------

TClientDataSet::TClientDataSet(QString name) : d_(std::make_unique<Impl>()) {
    d_->owner = this;
    d_->name = std::move(name);
}

TClientDataSet::~TClientDataSet() {
    // Takes the cursor off the table's list, which would otherwise keep a pointer to a cursor that
    // is gone.
    d_->Detach();
}

const QString& TClientDataSet::Name() const {
    return d_->name;
}

// Changes the declared fields only. An open table keeps its own copy, so a new field shows up at
// the next CreateDataSet or Open.
void TClientDataSet::AddField(const TFieldDef& def) {
    if (def.Name.trimmed().isEmpty()) {
        throw EDataSetError(QStringLiteral("A field needs a name"));
    }
    if (std::any_of(d_->declared.begin(), d_->declared.end(), [&](const TFieldDef& f) {
            return f.Name.compare(def.Name, Qt::CaseInsensitive) == 0;
        })) {
        throw EDataSetError(QStringLiteral("Duplicate field name '%1'").arg(def.Name));
    }
    d_->declared.push_back(def);
}

void TClientDataSet::AddField(const QString& fieldName, TFieldType type, int size,
                              TFieldKind kind) {
    TFieldDef def;
    def.Name = fieldName;
    def.DataType = type;
    def.Size = size;
    def.Kind = kind;
    AddField(def);
}

void TClientDataSet::AddRequiredField(const QString& fieldName, TFieldType type, int size) {
    TFieldDef def;
    def.Name = fieldName;
    def.DataType = type;
    def.Size = size;
    def.Required = true;
    AddField(def);
}

void TClientDataSet::AddLookupField(const QString& fieldName, TFieldType type, int size,
                                    const QString& keyFields, TClientDataSet& lookupDataSet,
                                    const QString& lookupKeyFields,
                                    const QString& lookupResultField) {
    TFieldDef def;
    def.Name = fieldName;
    def.DataType = type;
    def.Size = size;
    def.Kind = TFieldKind::Lookup;
    def.KeyFields = keyFields;
    // Only the address is kept: the lookup dataset must live as long as fields made from this
    // definition are read.
    def.LookupDataSet = &lookupDataSet;
    def.LookupKeyFields = lookupKeyFields;
    def.LookupResultField = lookupResultField;
    AddField(def);
}

void TClientDataSet::ClearFields() {
    d_->declared.clear();
}
int TClientDataSet::FieldCount() const {
    return int(d_->Fields().size());
}
const TFieldDef& TClientDataSet::FieldDef(int index) const {
    return d_->Fields().at(size_t(index));
}
int TClientDataSet::FieldIndex(const QString& fieldName) const {
    return d_->FieldIndex(fieldName);
}

TField TClientDataSet::FieldByName(const QString& fieldName) {
    return TField(this, d_->RequireField(fieldName));
}

TField TClientDataSet::Fields(int index) {
    // Checked here because a TField later uses the index without a check.
    if (index < 0 || index >= FieldCount()) {
        throw EDataSetError(QStringLiteral("Field index %1 out of range").arg(index));
    }
    return TField(this, index);
}

void TClientDataSet::CreateDataSet() {
    if (d_->declared.empty()) {
        throw EDataSetError(QStringLiteral("%1: no fields are defined").arg(d_->name));
    }
    // Makes a new table each time, so clones of the earlier one keep their rows.
    d_->Attach(std::make_shared<Table>(d_->declared));
    d_->ApplySettings();
    d_->bof = d_->eof = true;
    d_->Notify(TDataSetEvent::DataSetChanged);
}

void TClientDataSet::Open(IRowSource& source) {
    const QList<TSourceColumn> columns = source.Columns();
    std::vector<TFieldDef> defs = d_->declared;
    // Without declared fields the source's columns become the fields. They are not added to the
    // declared ones, so the next Open may take another shape.
    if (defs.empty()) {
        for (const TSourceColumn& column : columns) {
            TFieldDef def;
            def.Name = column.Name;
            def.DataType = column.DataType;
            def.Size = column.Size;
            defs.push_back(def);
        }
    }
    // Where each data field's value comes from in the source row.
    std::vector<int> from(defs.size(), -1);
    for (size_t f = 0; f < defs.size(); ++f) {
        if (defs[f].Kind != TFieldKind::Data && defs[f].Kind != TFieldKind::InternalCalc) {
            continue;
        }
        for (int c = 0; c < columns.size(); ++c) {
            if (columns[c].Name.compare(defs[f].Name, Qt::CaseInsensitive) == 0) {
                from[f] = c;
                break;
            }
        }
        // A missing data column raises before the dataset is touched; an internally calculated
        // field may be missing, as its handler supplies the value.
        if (from[f] < 0 && defs[f].Kind == TFieldKind::Data) {
            RaiseFieldNotFound(defs[f].Name);
        }
    }
    // Order counts as well, because rows store their values by field index.
    auto sameFields = [&](const std::vector<TFieldDef>& a) {
        if (a.size() != defs.size()) {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].Name != defs[i].Name || a[i].DataType != defs[i].DataType ||
                a[i].Kind != defs[i].Kind) {
                return false;
            }
        }
        return true;
    };
    // Posts or drops an edit while the old rows are still there.
    d_->CheckBrowseMode();
    // The same shape refills the shared rows, so clones see the new rows;
    // another shape gives this cursor a table of its own.
    std::shared_ptr<Table> table = d_->table;
    if (!table || !sameFields(table->fields)) {
        table = std::make_shared<Table>(defs);
        d_->Attach(table);
    }
    table->Clear();
    // The loaded rows are the new starting point: undo does not reach back behind them.
    table->ClearLog();
    table->autoInc = 0;
    for (auto& cache : table->lookupCaches) {
        cache.valid = false;
    }
    QVariantList values;
    qint64 seq = 0;
    while (source.NextRow(values)) {
        auto row = std::make_shared<Row>();
        row->id = table->nextId++;
        // The first row gets 1048576 and the second 2097152, which leaves room for inserts, also
        // before the first row.
        row->seq = seq += SeqStep;
        row->values.resize(defs.size());
        for (size_t f = 0; f < defs.size(); ++f) {
            // A source row shorter than its column list leaves the remaining fields null.
            if (from[f] >= 0 && from[f] < values.size()) {
                // at(): the source's list is shared, a write access would copy it.
                row->values[f] = ConvertToField(defs[f], values.at(from[f]));
                if (defs[f].DataType == TFieldType::AutoInc) {
                    // Follows the highest value loaded: after rows with 3 and 7, the next inserted
                    // row gets 8.
                    table->autoInc = std::max<qint64>(table->autoInc, row->values[f].toLongLong());
                }
            }
        }
        if (table->hasInternalCalc) {
            // Input and output are the same row, so the results are stored at once.
            d_->RunCalc(Impl::CalcPhase::Internal, row->values, row.get(), row->values);
        }
        table->byId.Insert(row->id, row.get());
        row->listed = true;
        table->rows.push_back(std::move(row));
    }
    d_->ApplySettings();
    // The clones are told too; their views still point to the rows just replaced.
    for (Impl* c : table->Cursors()) {
        c->current.reset();
        c->TableReset();
    }
    First();
}

// Clones stay open, since the table lives as long as one cursor holds it.
void TClientDataSet::Close() {
    if (!d_->table) {
        return;
    }
    d_->Detach();
    d_->Notify(TDataSetEvent::DataSetChanged);
}

bool TClientDataSet::Active() const {
    return bool(d_->table);
}

void TClientDataSet::EmptyDataSet() {
    d_->CheckActive();
    const std::shared_ptr<Table> table = d_->table;
    table->Clear();
    // The log goes too, so emptying cannot be undone. The AutoInc counter is kept, so numbering
    // goes on.
    table->ClearLog();
    table->Reset();
}

// Opens this dataset on the rows of the source; both then see each other's changes, while place
// and edit buffer stay their own.
void TClientDataSet::CloneCursor(TClientDataSet& source, bool reset, bool keepSettings) {
    source.d_->CheckActive();
    if (&source == this) {
        return;
    }
    d_->CheckBrowseMode();
    const std::shared_ptr<Table> table = source.d_->table;
    // Neither flag: filter and order are copied from the source. keepSettings alone leaves this
    // cursor's own in place, and reset clears them even when both are set.
    if (!reset && !keepSettings) {
        d_->filterText = source.d_->filterText;
        d_->filtered = source.d_->filtered;
        d_->filterCaseInsensitive = source.d_->filterCaseInsensitive;
        d_->indexFieldNames = source.d_->indexFieldNames;
        d_->indexName = source.d_->indexName;
    } else if (reset) {
        d_->filterText.clear();
        d_->filtered = false;
        d_->indexFieldNames.clear();
        d_->indexName.clear();
    }
    // Index definitions are taken over by name so that a copied index name can be resolved; one
    // this cursor already has stays its own.
    for (const Impl::IndexDef& def : source.d_->indexDefs) {
        auto same = [&](const Impl::IndexDef& i) {
            return i.name.compare(def.name, Qt::CaseInsensitive) == 0;
        };
        if (std::none_of(d_->indexDefs.begin(), d_->indexDefs.end(), same)) {
            d_->indexDefs.push_back(def);
        }
    }
    d_->Attach(table);
    d_->ApplySettings();
    d_->bof = true;
    d_->eof = false;
    d_->Notify(TDataSetEvent::DataSetChanged);
}

// --- navigation ------------------------------------------------------------

void TClientDataSet::First() {
    d_->CheckActive();
    // A move ends an edit first, and may post it.
    d_->CheckBrowseMode();
    d_->EnsureView();
    d_->bof = true;
    d_->eof = d_->view.empty();
    if (!d_->view.empty()) {
        d_->SetCurrentAt(0);
    } else {
        d_->current.reset();
    }
    d_->Scrolled();
}

void TClientDataSet::Last() {
    d_->CheckActive();
    d_->CheckBrowseMode();
    d_->EnsureView();
    d_->eof = true;
    d_->bof = d_->view.empty();
    if (!d_->view.empty()) {
        d_->SetCurrentAt(int(d_->view.size()) - 1);
    } else {
        d_->current.reset();
    }
    d_->Scrolled();
}

void TClientDataSet::Next() {
    MoveBy(1);
}
void TClientDataSet::Prior() {
    MoveBy(-1);
}

// Moves within the view and returns the rows really moved, with a sign. In a view of 10 rows,
// MoveBy(5) from position 8 goes to 9, sets Eof and returns 1.
int TClientDataSet::MoveBy(int distance) {
    d_->CheckActive();
    d_->CheckBrowseMode();
    const int pos = d_->CurrentPos();
    if (pos < 0 || distance == 0) {
        return 0;
    }
    const int size = int(d_->view.size());
    const int target = std::clamp(pos + distance, 0, size - 1);
    // Eof is set by trying to go past the last row, not by standing on it. This is what ends a
    // loop on Next only after the last row was handled.
    d_->eof = distance > 0 && pos + distance >= size;
    d_->bof = distance < 0 && pos + distance < 0;
    // When the cursor cannot move, only the flags change and no scroll notice goes out.
    if (target != pos) {
        d_->SetCurrentAt(target);
        if (distance == 1) {
            d_->PrefetchAfter(size_t(target));
        }
        d_->Scrolled();
    }
    return target - pos;
}

bool TClientDataSet::Eof() const {
    // CurrentPos first settles a vanished row, which may set the flag returned below.
    if (d_->CurrentPos() < 0) {
        return true;
    }
    return d_->eof;
}

bool TClientDataSet::Bof() const {
    if (d_->CurrentPos() < 0) {
        return true;
    }
    return d_->bof;
}

bool TClientDataSet::IsEmpty() const {
    return RecordCount() == 0;
}

// Counts the rows shown, after the filter, not those stored; a closed dataset has 0.
int TClientDataSet::RecordCount() const {
    if (!d_->table) {
        return 0;
    }
    d_->EnsureView();
    return int(d_->view.size());
}

// Counts from 1; -1 when there is no row or a new one is being inserted.
int TClientDataSet::RecNo() const {
    if (d_->state == TDataSetState::Insert) {
        return -1;
    }
    const int pos = d_->CurrentPos();
    return pos < 0 ? -1 : pos + 1;
}

void TClientDataSet::SetRecNo(int recNo) {
    d_->CheckActive();
    d_->CheckBrowseMode();
    d_->EnsureView();
    // A number out of range leaves the cursor where it is, but an edit has been ended by then.
    if (recNo < 1 || recNo > int(d_->view.size())) {
        return;
    }
    d_->SetCurrentAt(recNo - 1);
    d_->bof = d_->eof = false;
    d_->Scrolled();
}

// --- editing ---------------------------------------------------------------

TDataSetState TClientDataSet::State() const {
    return d_->state;
}
bool TClientDataSet::Modified() const {
    return d_->modified;
}

// Starts an empty record that Post places at the end of the table. Nothing is added before that,
// so Cancel leaves no trace.
void TClientDataSet::Append() {
    d_->CheckActive();
    d_->CheckBrowseMode();
    d_->buffer.clear();
    d_->buffer.resize(d_->table->fields.size());  // null values, built in place
    d_->editRow.reset();
    d_->insertBefore.reset();
    d_->modified = false;
    d_->SetState(TDataSetState::Insert);
}

void TClientDataSet::Insert() {
    d_->CheckActive();
    d_->CheckBrowseMode();
    const int pos = d_->CurrentPos();
    d_->buffer.clear();
    d_->buffer.resize(d_->table->fields.size());  // null values, built in place
    d_->editRow.reset();
    // In an empty view there is no row to go before, and the new one is appended.
    d_->insertBefore = pos >= 0 ? d_->current : nullptr;
    d_->modified = false;
    d_->SetState(TDataSetState::Insert);
}

void TClientDataSet::Edit() {
    d_->CheckActive();
    // A second call keeps the buffer and the changes already written into it.
    if (d_->state == TDataSetState::Edit || d_->state == TDataSetState::Insert) {
        return;
    }
    if (d_->CurrentPos() < 0) {
        throw EDataSetError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    }
    // The row's values are copied, so other cursors go on reading the old ones until Post.
    d_->buffer = d_->current->values;
    d_->editRow = d_->current;
    d_->modified = false;
    d_->SetState(TDataSetState::Edit);
}

// Moves the buffer into the table in a fixed order: check, fill in automatic and calculated
// values, store, log, then tell the cursors. In the Browse state it does nothing.
void TClientDataSet::Post() {
    d_->CheckActive();
    Impl& d = *d_;
    if (d.state != TDataSetState::Edit && d.state != TDataSetState::Insert) {
        return;
    }
    const std::shared_ptr<Table> table = d.table;
    // Another cursor may have deleted the row meanwhile; the edit is given up before the error is
    // raised.
    if (d.state == TDataSetState::Edit && (!d.editRow || !d.editRow->alive)) {
        d.SetState(TDataSetState::Browse);
        throw EDataSetError(QStringLiteral("Record not found or changed by another user"));
    }
    // A missing value raises before anything has changed and the edit stays open, so the caller
    // can supply it and post again.
    for (size_t f = 0; f < table->fields.size(); ++f) {
        const TFieldDef& def = table->fields[f];
        if (def.Required && def.Kind == TFieldKind::Data && def.DataType != TFieldType::AutoInc &&
            d.buffer[f].isNull()) {
            throw EDataSetError(QStringLiteral("Field '%1' must have a value").arg(def.Name));
        }
    }
    for (size_t f = 0; f < table->fields.size(); ++f) {
        // Only a new row with no number of its own gets one; editing does not change it.
        if (table->fields[f].DataType == TFieldType::AutoInc && d.state == TDataSetState::Insert &&
            d.buffer[f].isNull()) {
            d.buffer[f] = int(++table->autoInc);
        }
    }
    if (table->hasInternalCalc) {
        // The handler writes into a copy while it reads from the buffer, and the result replaces
        // the buffer as a whole.
        Values values = d.buffer;
        d.RunCalc(Impl::CalcPhase::Internal, d.buffer, d.editRow.get(), values);
        d.buffer = std::move(values);
    }
    if (d.state == TDataSetState::Insert) {
        auto row = std::make_shared<Row>();
        row->id = table->nextId++;
        row->values = std::move(d.buffer);
        // Placed while insertBefore is still set; SetState clears it.
        table->Place(row, d.insertBefore.get());
        table->Log(UndoEntry{UndoEntry::Kind::Inserted, row, {}});
        // Set before the state changes, so that the notice already names the new row.
        d.current = row;
        d.SetState(TDataSetState::Browse);
        for (Impl* c : table->Cursors()) {
            c->RowInserted(row.get());
        }
        return;
    }
    const RowPtr row = d.editRow;
    std::vector<int> changed;
    for (size_t f = 0; f < row->values.size(); ++f) {
        // Nulls are compared apart from the values, so a change between null and a value that
        // compares equal to it still counts.
        if (row->values[f] != d.buffer[f] || row->values[f].isNull() != d.buffer[f].isNull()) {
            changed.push_back(int(f));
        }
    }
    Values newValues = std::move(d.buffer);
    d.SetState(TDataSetState::Browse);
    // Nothing differs: the row keeps its version, and there is no log entry and no data notice.
    if (changed.empty()) {
        return;
    }
    // Rows waiting for their place are placed by the values they have now.
    const auto cursors = table->Cursors();
    for (Impl* c : cursors) {
        if (!c->dirty) {
            c->PlacePending();
        }
    }
    // Kept for the undo log and for the views, which find the row by the values it was sorted by.
    Values oldValues = row->values;
    row->values = std::move(newValues);
    // Makes the calculated values cached in the cursors stale.
    ++row->version;
    table->Log(UndoEntry{UndoEntry::Kind::Modified, row, oldValues});
    // Every view places the row before anyone hears of it: a view still
    // holding it where its old values sorted would mislead a search.
    QVarLengthArray<TDataSetNotice, 8> notices;
    for (Impl* c : cursors) {
        notices.append(c->PlaceModified(row.get(), oldValues, changed));
    }
    for (qsizetype i = 0; i < cursors.size(); ++i) {
        cursors[i]->Notify(notices[i]);
    }
}

void TClientDataSet::Cancel() {
    if (d_->state == TDataSetState::Edit || d_->state == TDataSetState::Insert) {
        d_->SetState(TDataSetState::Browse);
    }
}

void TClientDataSet::Delete() {
    d_->CheckActive();
    // A row that was only being inserted does not exist yet, so deleting it is a cancel.
    if (d_->state == TDataSetState::Insert) {
        Cancel();
        return;
    }
    if (d_->state == TDataSetState::Edit) {
        Cancel();
    }
    if (d_->CurrentPos() < 0) {
        throw EDataSetError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    }
    const std::shared_ptr<Table> table = d_->table;
    // A hold of its own: the row may leave the list while the cursors still have to take it out of
    // their views.
    const RowPtr row = d_->current;
    // Positions are taken while the row is alive, since PosOf answers -1 afterwards. Each cursor
    // standing on the row needs one to go on from.
    for (Impl* c : table->Cursors()) {
        if (c->current == row && !c->dirty) {
            c->lastPos = c->PosOf(row.get());
        }
    }
    table->Unplace(row);
    table->Log(UndoEntry{UndoEntry::Kind::Deleted, row, {}});
    for (Impl* c : table->Cursors()) {
        c->RowDeleted(row.get());
    }
    // Both flags are cleared before CurrentPos chooses the successor, which sets Eof again if the
    // last row was deleted.
    d_->bof = false;
    d_->eof = false;
    d_->CurrentPos();
}

QVariant TClientDataSet::FieldValue(const QString& fieldName) {
    return d_->CurrentValue(d_->RequireField(fieldName));
}

void TClientDataSet::SetFieldValue(const QString& fieldName, const QVariant& value) {
    d_->WriteValue(d_->RequireField(fieldName), value);
}

QVariant TClientDataSet::FieldValue(int index) {
    return Fields(index).Value();
}
void TClientDataSet::SetFieldValue(int index, const QVariant& value) {
    Fields(index).SetValue(value);
}

// --- filters and indexes ---------------------------------------------------

void TClientDataSet::SetFilter(const QString& text) {
    if (d_->filterText == text) {
        return;
    }
    d_->CheckBrowseMode();
    const QString old = d_->filterText;
    d_->filterText = text;
    // A text that cannot be parsed must not leave the dataset without a valid order: the old text
    // is put back and applied before the error goes on.
    try {
        d_->ApplySettings();
    } catch (...) {
        d_->filterText = old;
        d_->ApplySettings();
        throw;
    }
    d_->Notify(TDataSetEvent::DataSetChanged);
}

QString TClientDataSet::Filter() const {
    return d_->filterText;
}

void TClientDataSet::SetFiltered(bool filtered) {
    if (d_->filtered == filtered) {
        return;
    }
    d_->CheckBrowseMode();
    d_->filtered = filtered;
    try {
        d_->ApplySettings();
    } catch (...) {
        // Turning the filter on is where a faulty text shows up; the switch then goes back.
        d_->filtered = !filtered;
        d_->ApplySettings();
        throw;
    }
    d_->Notify(TDataSetEvent::DataSetChanged);
}

bool TClientDataSet::Filtered() const {
    return d_->filtered;
}

// The setting does not change what was parsed, so it is enough to have the rows filtered again.
void TClientDataSet::SetFilterCaseInsensitive(bool caseInsensitive) {
    d_->filterCaseInsensitive = caseInsensitive;
    d_->dirty = true;
    d_->Notify(TDataSetEvent::DataSetChanged);
}

// The handler counts only while Filtered is on, and it sees just the rows that the filter text
// lets through.
void TClientDataSet::SetOnFilterRecord(TFilterRecordEvent event) {
    d_->onFilterRecord = std::move(event);
    d_->dirty = true;
    d_->Notify(TDataSetEvent::DataSetChanged);
}

void TClientDataSet::SetIndexFieldNames(const QString& fields) {
    d_->CheckBrowseMode();
    const QString oldFields = d_->indexFieldNames;
    const QString oldName = d_->indexName;
    d_->indexFieldNames = fields;
    // Field list and index name exclude each other; both are remembered, as an unknown field has
    // to restore the pair.
    d_->indexName.clear();
    try {
        d_->ApplySettings();
    } catch (...) {
        d_->indexFieldNames = oldFields;
        d_->indexName = oldName;
        d_->ApplySettings();
        throw;
    }
    d_->Notify(TDataSetEvent::DataSetChanged);
}

QString TClientDataSet::IndexFieldNames() const {
    return d_->indexFieldNames;
}

// An index of the same name is replaced, whatever its case.
void TClientDataSet::AddIndex(const QString& indexName, const QString& fields,
                              TIndexOptions options, const QString& descFields,
                              const QString& caseInsFields) {
    auto& defs = d_->indexDefs;
    defs.erase(std::remove_if(defs.begin(), defs.end(),
                              [&](const Impl::IndexDef& i) {
                                  return i.name.compare(indexName, Qt::CaseInsensitive) == 0;
                              }),
               defs.end());
    defs.push_back(Impl::IndexDef{indexName, fields, options, descFields, caseInsFields});
    // The replaced index is the one in use, so its new definition takes effect at once.
    if (d_->indexName.compare(indexName, Qt::CaseInsensitive) == 0) {
        d_->ApplySettings();
        d_->Notify(TDataSetEvent::DataSetChanged);
    }
}

void TClientDataSet::SetIndexName(const QString& indexName) {
    d_->CheckBrowseMode();
    const QString oldFields = d_->indexFieldNames;
    const QString oldName = d_->indexName;
    d_->indexName = indexName;
    // An empty name together with the empty field list gives table order.
    d_->indexFieldNames.clear();
    try {
        d_->ApplySettings();
    } catch (...) {
        d_->indexFieldNames = oldFields;
        d_->indexName = oldName;
        d_->ApplySettings();
        throw;
    }
    d_->Notify(TDataSetEvent::DataSetChanged);
}

QString TClientDataSet::IndexName() const {
    return d_->indexName;
}

// --- searches --------------------------------------------------------------

namespace {
// Brings the caller's key into a list with one value per field. For one field, both 5 and a list
// holding 5 work; for two, a list is needed, as a single value becomes a list of one and FindRow
// refuses it.
QVariantList KeyList(const QVariant& keyValues, size_t fieldCount) {
    if (fieldCount != 1 && keyValues.typeId() == QMetaType::QVariantList) {
        return keyValues.toList();
    }
    if (fieldCount == 1 && keyValues.typeId() == QMetaType::QVariantList &&
        keyValues.toList().size() == 1) {
        return keyValues.toList();
    }
    return QVariantList{keyValues};
}
}  // namespace

// Moves to the first match in view order. Without one the cursor stays where it is, but an edit
// has been ended already.
bool TClientDataSet::Locate(const QString& keyFields, const QVariant& keyValues,
                            TLocateOptions options) {
    d_->CheckActive();
    d_->CheckBrowseMode();
    const std::vector<int> fields = d_->FieldList(keyFields);
    const int pos = d_->FindRow(fields, KeyList(keyValues, fields.size()), options);
    if (pos < 0) {
        return false;
    }
    d_->SetCurrentAt(pos);
    d_->bof = d_->eof = false;
    d_->Scrolled();
    return true;
}

// Finds a row as Locate does, but neither moves the cursor nor ends an edit. One result field
// gives its value, several give a list in the order asked for, and no match gives null.
QVariant TClientDataSet::Lookup(const QString& keyFields, const QVariant& keyValues,
                                const QString& resultFields) {
    d_->CheckActive();
    const std::vector<int> fields = d_->FieldList(keyFields);
    const std::vector<int> results = d_->FieldList(resultFields);
    const int pos = d_->FindRow(fields, KeyList(keyValues, fields.size()), {});
    if (pos < 0 || results.empty()) {
        return QVariant();
    }
    Row* row = d_->view[size_t(pos)];
    if (results.size() == 1) {
        return d_->ReadValue(row->values, row, results[0]);
    }
    QVariantList values;
    for (int f : results) {
        values.append(d_->ReadValue(row->values, row, f));
    }
    return values;
}

// A bookmark is the row's id, so it stays good when the row is sorted elsewhere or edited; 0 means
// no current row.
TBookmark TClientDataSet::GetBookmark() const {
    return d_->CurrentPos() < 0 ? 0 : d_->current->id;
}

void TClientDataSet::GotoBookmark(TBookmark bookmark) {
    d_->CheckActive();
    d_->CheckBrowseMode();
    const int pos = RowOfBookmark(bookmark);
    // A deleted row and one hidden by the filter both end here.
    if (pos < 0) {
        throw EDataSetError(QStringLiteral("Record not found"));
    }
    d_->SetCurrentAt(pos);
    d_->bof = d_->eof = false;
    d_->Scrolled();
}

bool TClientDataSet::BookmarkValid(TBookmark bookmark) const {
    return RowOfBookmark(bookmark) >= 0;
}

// --- change log ------------------------------------------------------------

int TClientDataSet::SavePoint() const {
    d_->CheckActive();
    // A running count of logged changes, so it goes on growing when the log is merged.
    return d_->table->logBase + int(d_->table->log.size());
}

// Takes back the logged changes made after the save point, by whichever cursor of the table. A
// point from before the last merge, or one ahead of the present count, raises.
void TClientDataSet::SetSavePoint(int savePoint) {
    d_->CheckActive();
    const std::shared_ptr<Table> table = d_->table;
    const int now = table->logBase + int(table->log.size());
    if (savePoint < table->logBase || savePoint > now) {
        throw EDataSetError(QStringLiteral("Invalid save point %1").arg(savePoint));
    }
    if (savePoint == now) {
        return;
    }
    // The newest change goes first, so each entry meets the row as it was right after that change.
    while (table->logBase + int(table->log.size()) > savePoint) {
        UndoEntry entry = std::move(table->log.back());
        table->log.pop_back();
        switch (entry.kind) {
            case UndoEntry::Kind::Inserted:
                table->Unplace(entry.row);
                break;
            case UndoEntry::Kind::Deleted:
                table->Restore(entry.row);
                break;
            case UndoEntry::Kind::Modified:
                entry.row->values = std::move(entry.oldValues);
                // The version goes up here as well and not back, so values calculated before the
                // undo are not reused.
                ++entry.row->version;
                break;
        }
    }
    // The cursors are not told step by step; they start over together once the last step is
    // undone.
    table->Reset();
}

void TClientDataSet::MergeChangeLog() {
    d_->CheckActive();
    d_->table->ClearLog();
}

int TClientDataSet::ChangeCount() const {
    return d_->table ? int(d_->table->log.size()) : 0;
}

// Applies to the table, and so to its clones as well.
void TClientDataSet::SetLogChanges(bool logChanges) {
    d_->CheckActive();
    d_->table->logChanges = logChanges;
}

// --- calculated fields, notices --------------------------------------------

void TClientDataSet::SetOnCalcFields(TDataSetNotifyEvent event) {
    d_->onCalcFields = std::move(event);
    d_->calcCache.clear();
    // A view that sorts or filters by computed values has to be built again, as the new handler
    // may give others.
    if (d_->keysReadComputed || d_->filterReadsComputed) {
        d_->dirty = true;
    }
    d_->Notify(TDataSetEvent::DataSetChanged);
}

void TClientDataSet::SetTableOnCalcFields(TDataSetNotifyEvent event) {
    d_->CheckActive();
    d_->table->onCalcFields = std::move(event);
    // Cursors with a handler of their own go on using it, but are refreshed like the rest.
    for (Impl* c : d_->table->Cursors()) {
        c->calcCache.clear();
        if (c->keysReadComputed || c->filterReadsComputed) {
            c->dirty = true;
        }
        c->Notify(TDataSetEvent::DataSetChanged);
    }
}

// Calls nest; each needs its own EnableControls.
void TClientDataSet::DisableControls() {
    ++d_->disableCount;
}

void TClientDataSet::EnableControls() {
    if (d_->disableCount == 0) {
        return;
    }
    if (--d_->disableCount == 0 && d_->held) {
        // However many notices were held back, one DataSetChanged goes out, so observers must read
        // everything again.
        d_->held = false;
        d_->Notify(TDataSetEvent::DataSetChanged);
    }
}

bool TClientDataSet::ControlsDisabled() const {
    return d_->disableCount > 0;
}

// The id is what RemoveObserver needs; it counts from 1 because 0 marks a removed entry.
int TClientDataSet::AddObserver(TObserver observer) {
    const int id = d_->nextObserverId++;
    d_->observers.push_back(Impl::ObserverEntry{id, std::move(observer)});
    return id;
}

void TClientDataSet::RemoveObserver(int id) {
    auto& list = d_->observers;
    if (d_->notifying == 0) {
        std::erase_if(list, [id](const Impl::ObserverEntry& e) { return e.id == id; });
        return;
    }
    // The observer may be the one running: blank it, drop it after the notice.
    for (Impl::ObserverEntry& e : list) {
        if (e.id == id && id != 0) {
            e.id = 0;
            d_->observersRemoved = true;
        }
    }
}

// --- reading without moving ------------------------------------------------

QVariant TClientDataSet::ValueAt(int row, int field) {
    // A closed dataset, an unknown field or a row outside the view gives null and not an error.
    if (!d_->table || field < 0 || field >= FieldCount()) {
        return QVariant();
    }
    d_->EnsureView();
    if (row < 0 || row >= int(d_->view.size())) {
        return QVariant();
    }
    Row* r = d_->view[size_t(row)];
    return d_->ReadValue(r->values, r, field);
}

// Finds the row by its id and not through the view, so a row hidden by the filter can still be
// read.
QVariant TClientDataSet::ValueByBookmark(TBookmark bookmark, int field) {
    if (!d_->table || field < 0 || field >= FieldCount()) {
        return QVariant();
    }
    Row* row = d_->table->byId.Find(bookmark);
    if (!row) {
        return QVariant();
    }
    return d_->ReadValue(row->values, row, field);
}

// Does not move the cursor; 0 when there is no such row.
TBookmark TClientDataSet::BookmarkAt(int row) const {
    if (!d_->table) {
        return 0;
    }
    d_->EnsureView();
    return row >= 0 && row < int(d_->view.size()) ? d_->view[size_t(row)]->id : 0;
}

// Two steps: the id gives the row, then PosOf gives its place, which is -1 when the filter hides
// it.
int TClientDataSet::RowOfBookmark(TBookmark bookmark) const {
    if (!d_->table) {
        return -1;
    }
    Row* row = d_->table->byId.Find(bookmark);
    return row ? d_->PosOf(row) : -1;
}
