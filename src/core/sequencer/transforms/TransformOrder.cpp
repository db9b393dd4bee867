/*
 * Ranks transforms by where their type stands in one of three fixed lists, and sorts and filters
 * lists of transforms. The comparator looks each uid up in the project, reduces its type to the
 * key that the lists use and compares the two positions. Since some pairs cannot be ranked,
 * sorting goes through a hand-written merge whose exact steps shape the result.
 */
#include "core/sequencer/transforms/TransformOrder.h"

#include "core/sequencer/arrangement/Project.h"

#include <algorithm>
#include <array>

namespace Orvanta::Core::Sequencer
{
namespace
{
using enum TransformType;

constexpr auto anyMotion = arpeggio;
constexpr auto anyFollow = bassFollow;

// Each of the three lists leaves out one key: timing here, chordDensity in the note order and
// velocity in the sidebar order. A transform of that type has no position there.
constexpr std::array chordOrder { master,       semitones, velocity,  voicing, octaves, inversion,
                                  chordDensity, anyFollow, anyMotion, pitch,   humanize };
constexpr std::array noteOrder { master,  voicing, semitones, anyMotion, timing,  inversion,
                                 octaves, pitch,   anyFollow, humanize,  velocity };
constexpr std::array sidebarOrder { master,    humanize,  anyMotion,    timing, anyFollow, octaves,
                                    inversion, semitones, chordDensity, pitch,  voicing };

TransformType getOrderKey(TransformType type)
{
    // The follow types count as motions too, so this test must come first. Otherwise divisi would
    // map to anyMotion and lose its own place in the order.
    if (isFollowType(type))
        return anyFollow;

    return isMotionType(type) ? anyMotion : type;
}

std::optional<std::ptrdiff_t> findPosition(const Project& project, TransformOrder order, Uid uid)
{
    const auto transform = project.getTransform(uid).lock();
    if (transform == nullptr)
        return std::nullopt;

    const auto found = std::ranges::find(order, getOrderKey(transform->getTypeIndex()));
    return found != order.end() ? std::optional(found - order.begin()) : std::nullopt;
}
} // namespace

TransformOrder getChordTransformOrder()
{
    return chordOrder;
}

TransformOrder getNoteTransformOrder()
{
    return noteOrder;
}

TransformOrder getSidebarTransformOrder()
{
    return sidebarOrder;
}

TransformComparator compareTransforms(const Project& project, TransformOrder order)
{
    // Positions are looked up at each comparison, so the result reflects what is registered at
    // that moment.
    return [&project, order](Uid a, Uid b)
    {
        const auto positionOfA = findPosition(project, order, a);
        const auto positionOfB = findPosition(project, order, b);
        return positionOfA && positionOfB && *positionOfA < *positionOfB;
    };
}

// In the chord order, the list humanize, timing, master stays as it is: timing has no position, so
// master cannot pass it and is never compared with humanize.
void sortTransformUids(std::span<Uid> uids, const TransformComparator& comesBefore)
{
    if (uids.size() < 2)
        return;

    const auto first = uids.first(uids.size() / 2);
    const auto second = uids.subspan(first.size());
    sortTransformUids(first, comesBefore);
    sortTransformUids(second, comesBefore);

    // The halves are views into uids itself, so merging in place would overwrite uids not yet
    // read.
    std::vector<Uid> merged;
    auto left = first.begin();
    auto right = second.begin();

    while (left != first.end() || right != second.end())
    {
        // The right uid goes first only if it strictly comes before the left one; ties keep their
        // order, which makes the sort stable.
        const auto takeRight = left == first.end() || (right != second.end() && comesBefore(*right, *left));
        merged.push_back(takeRight ? *right++ : *left++);
    }

    std::ranges::copy(merged, uids.begin());
}

std::span<const Uid>::iterator firstActiveInPlaceModifier(std::span<const Uid> uids, const Project& project)
{
    const auto isActiveInPlace = [&](Uid uid)
    {
        const auto transform = project.getTransform(uid).lock();
        return transform != nullptr && transform->isInPlaceModifier() && transform->shouldApply();
    };

    return std::ranges::find_if(uids, isActiveInPlace);
}

std::size_t pruneUnregistered(TransformList& transforms, const Project& project)
{
    // Membership is judged by uid, so the test for an empty handle has to come first.
    return std::erase_if(transforms, [&](const auto& transform)
                         { return transform == nullptr || project.getTransform(transform->getUid()).expired(); });
}

std::vector<Uid> sortedUids(std::vector<Uid> uids)
{
    std::ranges::sort(uids);
    return uids;
}
} // namespace Orvanta::Core::Sequencer
