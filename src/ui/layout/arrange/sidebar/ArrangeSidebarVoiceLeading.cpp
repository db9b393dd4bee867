/*
 * Inverts the selected chords so that their top keys come close to that of the earliest one.
 * applyVoiceLeading checks the selection, orders the clips by start and asks computeVoiceLeading
 * for each chord's number of inversion steps, then adds that number to the clip's own inversion
 * transform. The search itself works on plain key lists and changes no clip.
 */
#include "ui/layout/arrange/sidebar/ArrangeSidebar.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/transforms/modifiers/Inversion.h"
#include "plugin/PluginAudioProcessor.h"

#include <algorithm>

namespace Orvanta::UI::Layout
{
using namespace Core::Sequencer;
using Transforms::Modifiers::Inversion;

namespace
{
// Sorted because the search reads back() as the top key.
std::vector<std::uint8_t> sortedKeys(const TransformedNotes& notes)
{
    std::vector<std::uint8_t> keys;
    keys.reserve(notes.size());

    for (const auto& note : notes)
        keys.push_back(note.key);

    Inversion::sortNotes(keys);
    return keys;
}

int distance(std::uint8_t a, std::uint8_t b)
{
    return std::abs(static_cast<int>(a) - static_cast<int>(b));
}
} // namespace

// Rotates the current chord one inversion at a time and stops when the next turn would carry the
// top key further from the target. If the top goes 67, 72, 76 against a target of 72, the
// distances are 5, 0 and 4, so the result is one step up. Steps downwards count as negative.
ArrangeSidebar::VoiceLeadingResult ArrangeSidebar::computeVoiceLeading(const TransformedNotes& reference,
                                                                       const TransformedNotes& current)
{
    // A chord needs at least two keys on both sides; otherwise the result is a default one.
    if (reference.size() < 2 || current.size() < 2)
        return {};

    const auto referenceKeys = sortedKeys(reference);
    const auto currentKeys = sortedKeys(current);
    const auto target = referenceKeys.back();
    // Equal top keys fall to the downward direction, where the first turn that lowers the top ends
    // the search at 0 steps.
    const auto up = target > currentKeys.back();
    const auto direction = up ? Inversion::Direction::up : Inversion::Direction::down;

    auto best = currentKeys;
    auto working = currentKeys;
    auto steps = 0;

    // Each turn moves the top key by a few semitones at most, so the search ends within the keyboard's range.
    for (;;)
    {
        auto next = working;
        Inversion::rotateOnce(next, direction);
        Inversion::sortNotes(next);

        // A rotation that changes the number of keys is dropped before it is counted.
        if (next.size() != currentKeys.size())
            break;

        const auto g = distance(best.back(), target);
        const auto h = distance(next.back(), target);

        if (g < h)
            break;

        if (h < g)
            best = next;

        steps += up ? 1 : -1;
        working = std::move(next);
    }

    return { steps, best };
}

void ArrangeSidebar::applyVoiceLeading()
{
    if (selectedClips.size() < 2 || !selectionOnOneTrack)
        return;

    // One clip without a chord calls off the whole action, before a transaction is opened.
    for (const auto& clip : selectedClips)
        if (const auto* sequence = clip->getNoteSequence(); sequence == nullptr || !sequence->isChord())
            return;

    const auto& first = *selectedClips.begin();
    auto* main = processor.getMainArrangement();

    if (main == nullptr)
        return;

    // Spans the loop below, so the inversions of the separate clips are set within one
    // transaction.
    const UndoManager::ScopedTransaction transaction(first->getNoteSequence()->getUndoManager(),
                                                     "ArrangeSidebar::applyVoiceLeading");

    const auto track = main->getTrack(main->getTrackUidOfClip(first->getUid()));
    std::vector<std::shared_ptr<Clip>> ordered(selectedClips.begin(), selectedClips.end());

    const auto startOf = [&track](const Clip& clip)
    { return track != nullptr && track->hasClip(clip.getUid()) ? track->getClipStart(clip.getUid()) : 0.0; };
    // A clip not found on the track counts as starting at 0, and the stable sort leaves clips with
    // equal starts in the selection's order.
    std::ranges::stable_sort(ordered, [&](const auto& a, const auto& b) { return startOf(*a) < startOf(*b); });

    // Every chord is led towards the first chord's top key, not towards its neighbour's.
    const auto reference = ordered.front()->getNoteSequence()->getSlaveChordNotes();

    if (reference.empty())
        return;

    for (const auto& clip : ordered)
    {
        auto* sequence = clip->getNoteSequence();
        const auto current = sequence->getSlaveChordNotes();
        const auto result = computeVoiceLeading(reference, current);
        const auto inversion = std::dynamic_pointer_cast<Inversion>(
            sequence->getTransformOfType(TransformType::inversion, TransformScope::nonGlobal).lock());

        // A clip without an inversion transform of its own is passed over; none is added for it.
        if (inversion == nullptr)
            continue;

        // The steps are relative to the inversion already set, which counts as 0 when absent: 1
        // now with a result of -2 gives -1.
        const auto now = inversion->getProperties().get(Inversion::Keys::inversion, 0);
        inversion->setInversion(result.inversionSteps + now, ActionContext::userEdit());
    }
}
} // namespace Orvanta::UI::Layout
