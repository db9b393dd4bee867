#pragma once

#include <unistd.h>

namespace Orvanta::Platform
{
/** A POSIX file descriptor that is closed however the block that holds it is left. */
struct Descriptor
{
    explicit Descriptor(int handle) : value(handle) {}
    ~Descriptor()
    {
        if (value >= 0)
            ::close(value);
    }

    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    const int value;
};
} // namespace Orvanta::Platform
