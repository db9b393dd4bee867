/*
 * Counts heap use in one of two ways: through hooks where a sanitizer owns the heap, or else by
 * defining the malloc family itself and passing each call on to glibc. Both feed the same state:
 * counters of the calling thread for calls and bytes asked for, and totals of the whole program
 * for bytes in use and their peak, kept by holds() and releases().
 */
#include "support/AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace
{
// Constant initial values, so the first use inside malloc runs no initialiser that could itself
// allocate.
thread_local std::size_t allocations = 0;
thread_local std::size_t frees = 0;
thread_local std::size_t bytesAskedFor = 0;

// Shared by all threads, because a block may be freed on another thread than the one that asked
// for it.
std::atomic<std::int64_t> bytesInUse { 0 };
std::atomic<std::int64_t> peakBytes { 0 };

void holds(std::size_t bytes)
{
    // fetch_add returns the value before the addition, so the bytes are added once more: 100 in
    // use and 50 new give 150.
    const auto now = bytesInUse.fetch_add(static_cast<std::int64_t>(bytes), std::memory_order_relaxed)
                     + static_cast<std::int64_t>(bytes);
    auto peak = peakBytes.load(std::memory_order_relaxed);

    // A failed exchange loads the newer peak into `peak`. If another thread has raised it to 200
    // meanwhile, 150 is no longer above it and the loop ends.
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed))
    {
    }
}

void releases(std::size_t bytes)
{
    bytesInUse.fetch_sub(static_cast<std::int64_t>(bytes), std::memory_order_relaxed);
}
} // namespace

std::size_t Orvanta::Testing::allocationsOfThisThread()
{
    return allocations;
}

std::size_t Orvanta::Testing::bytesAskedForByThisThread()
{
    return bytesAskedFor;
}

std::size_t Orvanta::Testing::freesOfThisThread()
{
    return frees;
}

std::int64_t Orvanta::Testing::heapBytesInUse()
{
    return bytesInUse.load(std::memory_order_relaxed);
}

std::int64_t Orvanta::Testing::heapPeakBytes()
{
    return peakBytes.load(std::memory_order_relaxed);
}

void Orvanta::Testing::resetHeapPeak()
{
    peakBytes.store(bytesInUse.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

#if ORVANTA_SANITIZER_OWNS_HEAP

#include <sanitizer/allocator_interface.h>

namespace
{
// The sanitizer calls the hook of a block that is freed while it still knows the block's size.
[[maybe_unused]] const auto hooksInstalled = __sanitizer_install_malloc_and_free_hooks(
    [](const volatile void*, std::size_t size)
    {
        ++allocations;
        bytesAskedFor += size;
        holds(size);
    },
    [](const volatile void* block)
    {
        if (block != nullptr)
        {
            ++frees;
            releases(__sanitizer_get_allocated_size(block));
        }
    });
} // namespace

#else

#include <malloc.h>

// A program's own definitions take the place of glibc's, also for the libraries it loads. `new` goes through them too.
#pragma GCC visibility push(default)

namespace
{
// Counts the usable size, which may be more than was asked for, because free() gets only the
// pointer and must take off the same number.
void* held(void* block)
{
    if (block != nullptr)
        holds(malloc_usable_size(block));

    return block;
}
} // namespace

extern "C"
{
    // glibc's own entry points. Calling malloc by its plain name from the definitions below would
    // call them again without end.
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* block, std::size_t size);
    void* __libc_memalign(std::size_t alignment, std::size_t size);
    void __libc_free(void* block);

    void* malloc(std::size_t size) noexcept
    {
        ++allocations;
        bytesAskedFor += size;
        return held(__libc_malloc(size));
    }

    void* calloc(std::size_t count, std::size_t size) noexcept
    {
        ++allocations;
        bytesAskedFor += count * size;
        return held(__libc_calloc(count, size));
    }

    void* realloc(void* block, std::size_t size) noexcept
    {
        // One allocation, whether the block moves or not, and no free.
        ++allocations;
        // Must be read first: after the call the old block may be gone.
        const auto before = block != nullptr ? malloc_usable_size(block) : 0;
        auto* moved = __libc_realloc(block, size);

        // A failed realloc leaves the block as it was; one to no size frees it.
        if (moved != nullptr || size == 0)
        {
            // The old size goes before the new one comes, so the peak does not hold both: from 1
            // MB to 4 MB it reaches 4, not 5.
            releases(before);
            held(moved);
        }

        if (moved != nullptr)
            bytesAskedFor += moved != block ? size : size - std::min(size, before);

        return moved;
    }

    void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
    {
        ++allocations;
        bytesAskedFor += size;
        return held(__libc_memalign(alignment, size));
    }

    int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept
    {
        *block = aligned_alloc(alignment, size);
        return *block != nullptr ? 0 : ENOMEM;
    }

    void free(void* block) noexcept
    {
        if (block != nullptr)
        {
            ++frees;
            // The size can only be asked for while the block is still allocated.
            releases(malloc_usable_size(block));
        }

        __libc_free(block);
    }
}

#pragma GCC visibility pop

#endif
