#include "KibObserver.h"

#include <algorithm>

void TKibSubject::Attach(TKibObserver* observer) {
    if (!observer || std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
        return;
    observers_.push_back(observer);
}

void TKibSubject::Detach(TKibObserver* observer) {
    const auto it = std::find(observers_.begin(), observers_.end(), observer);
    if (it != observers_.end())
        observers_.erase(it);
}

void TKibSubject::Notify() {
    const std::vector<TKibObserver*> listed = observers_;
    for (TKibObserver* observer : listed) {
        // A handler may detach (and free) an observer still ahead in the run.
        if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
            continue;
        Update(observer);
    }
}
