#include "KibTesterClass.h"

#include <QDateTime>
#include <QLocale>

bool TKibTesterClass::IsTracing(uint8_t kind) const {
    std::lock_guard guard(lock_);
    return enabled_ && (filter_ == 1 || filter_ == kind);
}

void TKibTesterClass::AddTrace(int32_t key, uint8_t kind, const QString& text) {
    if (!IsTracing(kind))
        return;
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    const QString line = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                         locale.toString(now.time(), QLocale::LongFormat) + QLatin1String(": ") +
                         text;
    std::lock_guard guard(lock_);
    for (TCase& c : cases_)
        if (c.Key == key && c.Kind == kind) {
            c.Lines.append(line);
            return;
        }
    cases_.append({key, kind, {line}});
}

void TKibTesterClass::AppendLines(const TCase& c, QString& text) {
    for (const QString& line : c.Lines)
        text += line + QLatin1String("\r\n");
}

void TKibTesterClass::GetTrace(int32_t key, uint8_t kind, QString& text) const {
    text.clear();
    std::lock_guard guard(lock_);
    for (const TCase& c : cases_) {
        if (c.Kind != kind)
            continue;
        if (key == -1) {
            text += QLatin1String("\r\n\r\n");
            AppendLines(c, text);
        } else if (c.Key == key) {
            AppendLines(c, text);
            return;
        }
    }
}

void TKibTesterClass::SetEnabled(uint8_t value) {
    std::lock_guard guard(lock_);
    enabled_ = value;
}

void TKibTesterClass::SetFilter(uint8_t value) {
    std::lock_guard guard(lock_);
    filter_ = value;
}

TKibTesterClass& TKibTesterClass::Instance() {
    static TKibTesterClass instance;
    return instance;
}
