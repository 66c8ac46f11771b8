// A cap on the memory one call may hold, set from the size of its input. While an
// AllocationCap lives, the sanitizer allocator's hooks add up the bytes allocated and freed on
// this thread; when it ends, a peak above the cap aborts. The cap is a fixed allowance (buffers
// that do not depend on the input) plus a number of bytes for every input byte.
#pragma once

#include <sanitizer/allocator_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace talverwick::fuzz {

class AllocationCap {
public:
    AllocationCap(std::size_t inputSize, std::size_t fixedBytes, std::size_t bytesPerInputByte)
        : cap_(fixedBytes + bytesPerInputByte * inputSize) {
        static const bool installed = InstallHooks();
        if (!installed) {
            std::fprintf(stderr, "fuzz check failed: the allocation hooks are not installed\n");
            std::abort();
        }
        live_ = 0;
        peak_ = 0;
        counting_ = true;
    }
    ~AllocationCap() {
        counting_ = false;
        if (peak_ > static_cast<std::int64_t>(cap_)) {
            std::fprintf(stderr, "fuzz check failed: %lld bytes held at once, cap %zu\n",
                         static_cast<long long>(peak_), cap_);
            std::abort();
        }
    }
    AllocationCap(const AllocationCap&) = delete;
    AllocationCap& operator=(const AllocationCap&) = delete;

private:
    static bool InstallHooks() {
        return __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    }
    static void OnMalloc(const volatile void*, std::size_t size) {
        if (counting_) {
            live_ += static_cast<std::int64_t>(size);
            peak_ = live_ > peak_ ? live_ : peak_;
        }
    }
    static void OnFree(const volatile void* pointer) {
        if (counting_ && pointer != nullptr) {
            live_ -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(pointer));
        }
    }

    std::size_t cap_;
    static inline thread_local bool counting_ = false;
    static inline thread_local std::int64_t live_ = 0;
    static inline thread_local std::int64_t peak_ = 0;
};

} // namespace talverwick::fuzz
