#pragma once

#include <bit>
#include <cstdint>

namespace Orvanta::Core::Sequencer
{

/** Bob Jenkins' 64-bit small fast generator. Transforms seed one from the notes they work on, so a project sounds the
    same in every run of its chains and on every machine.
*/
class SmallFastRandom final
{
public:
    explicit constexpr SmallFastRandom(std::uint64_t seed) : b(seed), c(seed), d(seed)
    {
        for (int round = 0; round < warmUpRounds; ++round)
            next();
    }

    constexpr std::uint64_t next()
    {
        const auto e = a - std::rotl(b, 7);
        a = b ^ std::rotl(c, 13);
        b = c + std::rotl(d, 37);
        c = d + e;
        d = e + a;
        return d;
    }

    /** The low half of the next output. */
    constexpr std::uint32_t next32() { return static_cast<std::uint32_t>(next()); }

    /** From 0 up to but not including 1. */
    constexpr float nextFloat()
    {
        return static_cast<float>(next32() >> (32 - mantissaBits)) / static_cast<float>(1 << mantissaBits);
    }

private:
    static constexpr int warmUpRounds = 20;
    static constexpr int mantissaBits = 23;

    std::uint64_t a = 0xf1ea5eed;
    std::uint64_t b, c, d;
};

} // namespace Orvanta::Core::Sequencer
