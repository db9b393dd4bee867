/*
 * Takes SHA-256 digests with OpenSSL's EVP functions, each object owning one context with the
 * running state. Construction starts the digest, add() feeds it, and toHex() finishes a copy so
 * that adding can go on. Calls that report failure are turned into exceptions by check().
 */
#include "core/sequencer/base/Sha256.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace Orvanta::Core::Sequencer
{
namespace
{
/** Looked up once: finding the algorithm for each digest would cost more than a small one takes. */
const EVP_MD& algorithm()
{
    // The static is initialised once even if several threads get here together, and the algorithm
    // is released at program exit.
    static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> found { EVP_MD_fetch(nullptr, "SHA256", nullptr),
                                                                         &EVP_MD_free };

    if (found == nullptr)
        throw std::runtime_error("SHA-256 is not available");

    return *found;
}

void check(int result)
{
    if (result != 1)
        throw std::runtime_error("SHA-256 failed");
}
} // namespace

struct Sha256::Context
{
    Context() : state(EVP_MD_CTX_new())
    {
        if (state == nullptr)
            throw std::bad_alloc();
    }

    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context() { EVP_MD_CTX_free(state); }

    EVP_MD_CTX* const state;
};

Sha256::Sha256() : context(std::make_unique<Context>())
{
    check(EVP_DigestInit_ex(context->state, &algorithm(), nullptr));
}

// The new context needs no init of its own: the copy brings the algorithm along with the state.
Sha256::Sha256(const Sha256& other) : context(std::make_unique<Context>())
{
    check(EVP_MD_CTX_copy_ex(context->state, other.context->state));
}

Sha256& Sha256::operator=(const Sha256& other)
{
    if (this != &other)
        check(EVP_MD_CTX_copy_ex(context->state, other.context->state));

    return *this;
}

// Moving hands the context over, so the source has none and must not be used until another digest
// is moved into it.
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;
Sha256::~Sha256() = default;

void Sha256::add(std::string_view bytes)
{
    check(EVP_DigestUpdate(context->state, bytes.data(), bytes.size()));
}

std::string Sha256::toHex() const
{
    // Finalising ends a context for further updates, so it is done to a copy.
    Sha256 finishing(*this);
    std::array<unsigned char, EVP_MAX_MD_SIZE> hash {};
    unsigned int length = 0;
    check(EVP_DigestFinal_ex(finishing.context->state, hash.data(), &length));

    static constexpr std::string_view digits { "0123456789abcdef" };
    std::string hex;
    hex.reserve(numHexDigits);

    for (unsigned int index = 0; index < length; ++index)
    {
        // High half first: the byte 0xa3 becomes "a3", and 32 bytes give the 64 digits reserved.
        hex += digits[hash[index] >> 4];
        hex += digits[hash[index] & 0x0f];
    }

    return hex;
}

std::string Sha256::hexOf(std::string_view bytes)
{
    Sha256 digest;
    digest.add(bytes);
    return digest.toHex();
}
} // namespace Orvanta::Core::Sequencer
