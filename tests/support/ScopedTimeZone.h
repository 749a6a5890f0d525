/*
 * Sets TZ on construction and puts the earlier state back on destruction, calling tzset each time
 * so the C library takes up the change.
 */
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

// The process's local time zone for one scope.
class TScopedTimeZone {
public:
    explicit TScopedTimeZone(const char* zone) {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        // Copied because setenv may invalidate getenv's pointer.
        if (had_)
            old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TScopedTimeZone() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TScopedTimeZone(const TScopedTimeZone&) = delete;
    TScopedTimeZone& operator=(const TScopedTimeZone&) = delete;

private:
    bool had_ = false;
    std::string old_;
};
