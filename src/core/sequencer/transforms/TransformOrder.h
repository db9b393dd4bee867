#pragma once

#include "core/sequencer/transforms/Transform.h"

#include <functional>
#include <span>
#include <vector>

/** The order of transforms in a chain, and utilities on lists of transforms. Message thread only. */
namespace Orvanta::Core::Sequencer
{
/** Types in the order they run. `bassFollow` stands for both follow types, `arpeggio` for every other motion. */
using TransformOrder = std::span<const TransformType>;

TransformOrder getChordTransformOrder();
TransformOrder getNoteTransformOrder();

/** The order in which the arrange page's inspector lists transforms. */
TransformOrder getSidebarTransformOrder();

/** Tells whether the transform with the first uid comes before the one with the second. */
using TransformComparator = std::function<bool(Uid, Uid)>;

/** A transform that is not registered, or whose type the order lacks, comes neither before nor after any other. That
    makes this no strict weak order: sort with sortTransformUids, never with the standard library.
    The project and the order must outlive the result. */
TransformComparator compareTransforms(const Project& project, TransformOrder order);

/** A stable top-down merge sort. Where it leaves the transforms that the order lacks is heard in saved projects. */
void sortTransformUids(std::span<Uid> uids, const TransformComparator& comesBefore);

/** The first registered in-place modifier that applies, or the end of the list. */
std::span<const Uid>::iterator firstActiveInPlaceModifier(std::span<const Uid> uids, const Project& project);

/** Removes empty handles and transforms that the project no longer holds; returns how many went. */
std::size_t pruneUnregistered(TransformList& transforms, const Project& project);

/** The uids in ascending order. */
std::vector<Uid> sortedUids(std::vector<Uid> uids);
} // namespace Orvanta::Core::Sequencer
