#pragma once

namespace Orvanta::Core::Utilities
{

/** Base of classes whose objects have an identity: others point at them, so they are neither copied nor moved. */
class NonCopyable
{
public:
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;

protected:
    NonCopyable() = default;
    ~NonCopyable() = default;
};

} // namespace Orvanta::Core::Utilities
