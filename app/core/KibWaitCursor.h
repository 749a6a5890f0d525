#pragma once

// The hour-glass cursor for the life of the object. It shows only on the
// user-interface thread of a program with a screen, so data modules that also
// run in tests and on workers can use it unchanged.
class TKibWaitCursor {
public:
    TKibWaitCursor();
    ~TKibWaitCursor();
    TKibWaitCursor(const TKibWaitCursor&) = delete;
    TKibWaitCursor& operator=(const TKibWaitCursor&) = delete;

    bool Shown() const { return shown_; }

private:
    bool shown_ = false;
};
