#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Orvanta::Core::Sequencer
{
/** A SHA-256 digest being taken, which can be copied to go on from where it is: the digest in front of a saved song
    is that of megabytes, and a save takes it again from where the song changed. Taken with the machine's SHA
    instructions where it has them. A digest is changed on one thread at a time; a copy may be made of it on any number
    of threads at once. */
class Sha256 final
{
public:
    Sha256();
    Sha256(const Sha256& other);
    Sha256& operator=(const Sha256& other);
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;
    ~Sha256();

    void add(std::string_view bytes);

    /** The digest of what was added, in lower-case hexadecimal, leaving this one as it was. */
    std::string toHex() const;

    /** The digest of the bytes, in lower-case hexadecimal. */
    static std::string hexOf(std::string_view bytes);

    static constexpr std::size_t numHexDigits = 64;

private:
    struct Context;
    std::unique_ptr<Context> context;
};
} // namespace Orvanta::Core::Sequencer
