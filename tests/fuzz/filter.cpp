// A data-set filter text as a user or a stored view types it, parsed and
// evaluated against rows of every value kind.
#include "DataSetFilter.h"
#include "FuzzInput.h"

#include <QDateTime>
#include <QVariant>

#include <exception>

namespace {

const QStringList kFields{QStringLiteral("ID"),      QStringLiteral("Title"),
                          QStringLiteral("Price"),   QStringLiteral("Done"),
                          QStringLiteral("Created"), QStringLiteral("Note")};

class TRow : public IFilterRow {
public:
    explicit TRow(int kind) : kind_(kind) {}
    QVariant Value(int field) const override {
        if (kind_ == 1)
            return {};  // every field null
        switch (field) {
            case 0:
                return 42;
            case 1:
                return QStringLiteral("Hello wörld_%");
            case 2:
                return 3.25;
            case 3:
                return true;
            case 4:
                return QDateTime(QDate(2024, 2, 29), QTime(12, 30));
            default:
                return QStringLiteral("");
        }
    }

private:
    int kind_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto expression =
            TFilterExpression::Parse(FuzzText(data, size), [](const QString& n) {
                for (int i = 0; i < kFields.size(); ++i)
                    if (kFields[i].compare(n, Qt::CaseInsensitive) == 0)
                        return i;
                return -1;
            });
        for (int kind = 0; kind < 2; ++kind) {
            (void)expression->Matches(TRow(kind), false);
            (void)expression->Matches(TRow(kind), true);
        }
    } catch (const std::exception&) {
        // EFilterError for a malformed text is the expected answer.
    }
    return 0;
}
