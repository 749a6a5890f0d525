// QProcess starts its children with clone(CLONE_VM | CLONE_VFORK), and
// ThreadSanitizer's clone interceptor takes every clone for a fork: the
// child's share of that bookkeeping runs on the parent's thread state (the
// memory is shared), which leaves the starting thread ignoring every
// interceptor for good. Its later locks are then invisible and clean code
// reads as racy. Such a clone becomes a plain fork here, as the sanitizer
// does for vfork itself, so the child's bookkeeping stays in its own copy.

#if defined(__SANITIZE_THREAD__)
#define TARNWICK_TSAN_CLONE 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TARNWICK_TSAN_CLONE 1
#endif
#endif

#ifdef TARNWICK_TSAN_CLONE

#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdarg>

// Seen by the libraries too, so that their clone comes here first.
extern "C" __attribute__((visibility("default"))) int clone(int (*fn)(void*), void* stack,
                                                            int flags, void* arg, ...) {
    // Passed on as the interceptor takes them; the flags say which count.
    va_list rest;
    va_start(rest, arg);
    auto* const parentTid = va_arg(rest, pid_t*);
    void* const tls = va_arg(rest, void*);
    auto* const childTid = va_arg(rest, pid_t*);
    va_end(rest);

    using TClone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto next = reinterpret_cast<TClone>(dlsym(RTLD_NEXT, "clone"));
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    const bool vforkLike = (flags & CLONE_VM) && (flags & CLONE_VFORK) && !(flags & CLONE_THREAD);
    if (vforkLike)
        flags &= ~(CLONE_VM | CLONE_VFORK);
    return next(fn, stack, flags, arg, parentTid, tls, childTid);
}

#endif

// A timed lock of a std::shared_timed_mutex on the steady clock comes to
// pthread_rwlock_clockwrlock (or ...clockrdlock), which the sanitizer does not
// intercept: the lock is invisible and what it guards reads as racy. Here it
// becomes the realtime-clock lock that the sanitizer sees, with the same time
// left to wait.
#ifdef TARNWICK_TSAN_CLONE

#include <pthread.h>
#include <time.h>

namespace {

timespec SameMomentOnRealtime(clockid_t clock, const timespec* at) {
    timespec now{};
    timespec real{};
    clock_gettime(clock, &now);
    clock_gettime(CLOCK_REALTIME, &real);
    constexpr long long kNanos = 1000000000LL;
    // A far deadline is kept far without overflowing the count.
    constexpr long long kFarSeconds = 100000000LL;
    long long seconds = static_cast<long long>(at->tv_sec) - now.tv_sec;
    if (seconds > kFarSeconds)
        seconds = kFarSeconds;
    long long left = seconds * kNanos + (at->tv_nsec - now.tv_nsec);
    if (left < 0)
        left = 0;
    left += real.tv_nsec;
    real.tv_sec += static_cast<time_t>(left / kNanos);
    real.tv_nsec = static_cast<long>(left % kNanos);
    return real;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int pthread_rwlock_clockwrlock(
    pthread_rwlock_t* lock, clockid_t clock, const timespec* at) noexcept {
    const timespec real = SameMomentOnRealtime(clock, at);
    return pthread_rwlock_timedwrlock(lock, &real);
}

extern "C" __attribute__((visibility("default"))) int pthread_rwlock_clockrdlock(
    pthread_rwlock_t* lock, clockid_t clock, const timespec* at) noexcept {
    const timespec real = SameMomentOnRealtime(clock, at);
    return pthread_rwlock_timedrdlock(lock, &real);
}

#endif

// The runtime's __tls_get_addr hook sizes a new block of a loaded library's
// thread-local data by a guess at glibc's layout. Since glibc 2.25 that block
// comes from malloc, whose hook has already set its shadow; but when the
// block happens to start 16 bytes into a page the guess reads a size out of
// the allocator's own words and resets the shadow of a range that spans most
// of the address space, which ends the process ("failed to allocate ... at
// address 108000e81000"). The hook adds nothing here, so it stays off for
// every test program, however it is started; TSAN_OPTIONS still come after.
#ifdef TARNWICK_TSAN_CLONE

extern "C" __attribute__((visibility("default"))) const char* __tsan_default_options() {
    return "intercept_tls_get_addr=0";
}

#endif
