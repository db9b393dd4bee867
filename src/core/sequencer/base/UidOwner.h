#pragma once

#include <cstdint>

namespace Orvanta::Core::Sequencer
{

/** Identifies a model object among those of its kind and owner. Counted from 1. */
using Uid = std::uint32_t;

inline constexpr Uid noUid = 0;

/** Base of everything that is referred to by number rather than by pointer. */
template <typename UidType = Uid>
class UidOwner
{
public:
    explicit UidOwner(UidType initialUid = {}) : ownUid(initialUid) {}

    UidType getUid() const { return ownUid; }
    void setUid(UidType newUid) { ownUid = newUid; }

private:
    UidType ownUid;
};

} // namespace Orvanta::Core::Sequencer
