#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

namespace Orvanta::Sync
{
/** The random key that all running instances of one user share, and nobody else knows: an instance proves with it
    that it belongs to the same user, without ever sending it. Any thread. */
class Secret final
{
public:
    static constexpr size_t size = 32;

    /** This user's, read from the private folder, or made there on first use. A file that another user could read, or
        that is not a secret, is replaced by a new one first. Of those that ask at once, one makes it and the others
        read it. Nothing when none can be kept. */
    static std::optional<Secret> ofThisUser();

    /** Where it is kept. */
    static juce::File file();

    explicit Secret(const std::array<unsigned char, size>& bytes) : key(bytes) {}
    ~Secret();

    Secret(const Secret&) = default;
    Secret& operator=(const Secret&) = default;

    const unsigned char* data() const { return key.data(); }

private:
    std::array<unsigned char, size> key;
};
} // namespace Orvanta::Sync
