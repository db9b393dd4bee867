#include "support/AllocationCounter.h"

#include <cerrno>

namespace
{
thread_local std::size_t allocations = 0;
}

std::size_t Orvanta::Testing::allocationsOfThisThread()
{
    return allocations;
}

#if ORVANTA_SANITIZER_OWNS_HEAP

#include <sanitizer/allocator_interface.h>

namespace
{
[[maybe_unused]] const auto hooksInstalled = __sanitizer_install_malloc_and_free_hooks(
    [](const volatile void*, std::size_t) { ++allocations; }, [](const volatile void*) {});
}

#else

// A program's own definitions take the place of glibc's, also for the libraries it loads. `new` goes through them too.
#pragma GCC visibility push(default)

extern "C"
{
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* block, std::size_t size);
    void* __libc_memalign(std::size_t alignment, std::size_t size);

    void* malloc(std::size_t size) noexcept
    {
        ++allocations;
        return __libc_malloc(size);
    }

    void* calloc(std::size_t count, std::size_t size) noexcept
    {
        ++allocations;
        return __libc_calloc(count, size);
    }

    void* realloc(void* block, std::size_t size) noexcept
    {
        ++allocations;
        return __libc_realloc(block, size);
    }

    void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
    {
        ++allocations;
        return __libc_memalign(alignment, size);
    }

    int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept
    {
        *block = aligned_alloc(alignment, size);
        return *block != nullptr ? 0 : ENOMEM;
    }
}

#pragma GCC visibility pop

#endif
