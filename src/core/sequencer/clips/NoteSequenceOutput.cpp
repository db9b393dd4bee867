#include "core/sequencer/clips/NoteSequence.h"

#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/transforms/MasterTransform.h"
#include "core/sequencer/transforms/NoteUtilities.h"

namespace Orvanta::Core::Sequencer
{
namespace
{
bool precedesSlaveChord(const Transform& transform)
{
    const auto type = transform.getTypeIndex();
    return type == TransformType::master || type == TransformType::semitones || type == TransformType::velocity;
}

bool precedesTransformedChord(const Transform& transform)
{
    return transform.getTypeIndex() == TransformType::master || transform.isInPlaceModifier();
}

bool soundAlike(const TransformedNotes& a, const TransformedNotes& b)
{
    const auto sound = [](const TransformedNote& note)
    { return std::tuple(note.key, note.velocity, note.start, note.length); };

    return std::ranges::equal(a, b, {}, sound, sound);
}
} // namespace

NoteSequence::ChainOutput NoteSequence::runChain() const
{
    ++numChainRuns;
    const auto keepsChords = isChord();

    // Looked up once for the whole run: a load runs the chains of thousands of clips.
    const auto chain = getAttachedTransformList();
    const auto isPattern =
        keepsChords
        && std::ranges::any_of(chain, [](const auto& transform) { return isActivePatternMotion(*transform); });
    ChainOutput result { .baseNotes = output.baseNotes, .isPattern = isPattern };
    auto& played = result.transformedNotes;

    // The notes hold no chord; the result holds those that they point to. The base notes taken over from the last run
    // point to chords that it held, the sequence's own to their chord, and those that the master transform brings in
    // to the chords that the clips above hold. A run reads no other chord.
    result.chords.holdThoseOf(result.baseNotes, output.chords);

    played.reserve(notes.size());
    for (const auto& [uid, note] : notes)
        played.emplace_back(*note, keepsChords, result.chords);

    const auto deriveOnce = [&](DerivedChord& derived)
    {
        if (keepsChords && derived.chord == nullptr)
        {
            derived = deriveChord(played);
            result.chords.hold(derived.chord);
        }
    };

    for (const auto& transform : chain)
    {
        if (!precedesTransformedChord(*transform))
            deriveOnce(result.transformedChord);

        if (!precedesSlaveChord(*transform))
            deriveOnce(result.slaveChord);

        if (transform->getTypeIndex() != TransformType::master)
        {
            transform->applyIfActive(played);
            continue;
        }

        if (isDetached())
        {
            // The chords above a detached clip are not played, but the editor still shows them.
            result.baseNotes.clear();
            transform->apply(result.baseNotes);
        }
        else
        {
            transform->applyIfActive(played);
            result.baseNotes = played;
        }

        if (auto* master = dynamic_cast<MasterTransform*>(transform.get()))
            master->handOverSourceChords(result.chords);
    }

    deriveOnce(result.slaveChord);
    deriveOnce(result.transformedChord);
    result.chords.keepOnlyThoseOf(
        { &result.transformedNotes, &result.baseNotes, &result.slaveChord.notes, &result.transformedChord.notes });
    return result;
}

bool NoteSequence::reapplyTransforms()
{
    const auto previousChord = chord;
    updateChord();

    if (getProject().areChainRunsHeld())
    {
        markOutputStale();
        return false;
    }

    const auto previous = replaceOutput(runChain());
    outputIsStale = false;
    awaitsAnnouncement = false;

    // What was read meanwhile was never announced: the observers hear of this run whatever it made.
    const auto wasReadUnannounced = std::exchange(readUnannounced, false);

    const auto differs = [wasReadUnannounced](const DerivedChord& before, const DerivedChord& now)
    {
        return now.chord != nullptr
               && (wasReadUnannounced || before.chord == nullptr || !before.chord->matchesNotes(now.notes));
    };

    // Observers may change the sequence, so all is compared before any of them is told.
    const auto changed = wasReadUnannounced || chord != previousChord
                         || !soundAlike(output.transformedNotes, previous.transformedNotes)
                         || !soundAlike(output.getNotesToFollow(), previous.getNotesToFollow());
    const auto slaveChordChanged = differs(previous.slaveChord, output.slaveChord);
    const auto transformedChordChanged = differs(previous.transformedChord, output.transformedChord);

    if (slaveChordChanged)
        notifyObservers(&Observer::onSlaveChordChanged, *this);

    if (transformedChordChanged)
        notifyObservers(&Observer::onTransformedChordChanged, *this);

    return changed;
}

void NoteSequence::onTransformNeedsReapply(Transform&)
{
    if (batchEditing || !reapplyTransforms())
        return;

    notifyObservers(&Observer::onNoteSequenceChanged, *this);
    notifyObservers(&Observer::onTransformsReapplied, *this);
}

const NoteSequence::ChainOutput& NoteSequence::getCurrentOutput() const
{
    // While the runs are held, what the chain reads may change yet without a word to this sequence.
    if (std::exchange(outputIsStale, false))
    {
        replaceOutput(runChain());
        outputIsStale = getProject().areChainRunsHeld();
        readUnannounced = readUnannounced || awaitsAnnouncement;
    }

    return output;
}

NoteSequence::ChainOutput NoteSequence::replaceOutput(ChainOutput next) const
{
    MasterTransform::SharedFills::outputChanging(*this);
    return std::exchange(output, std::move(next));
}

void NoteSequence::onTransformOutputStale(Transform&)
{
    markOutputStale();
    awaitsAnnouncement = true;
}

void NoteSequence::markOutputStale()
{
    MasterTransform::SharedFills::outputChanging(*this);
    outputIsStale = true;
}

const TransformedNotes& NoteSequence::getTransformedNotes() const
{
    return getCurrentOutput().transformedNotes;
}

const TransformedNotes& NoteSequence::getNotesToFollow() const
{
    return getCurrentOutput().getNotesToFollow();
}

const TransformedNotes& NoteSequence::getNotesToFollow(HeldChords& holder) const
{
    const auto& current = getCurrentOutput();
    holder.holdThoseOf(current.getNotesToFollow(), current.chords);
    return current.getNotesToFollow();
}

const TransformedNotes& NoteSequence::getBaseNotes() const
{
    return getCurrentOutput().baseNotes;
}

TransformedNotes NoteSequence::getSortedTransformedNotes() const
{
    auto sorted = getTransformedNotes();
    sortNotes(sorted);
    return sorted;
}

namespace
{
template <typename Target>
void appendNotes(const NoteSequence& sequence, Target& target, const MidiRenderOptions& options)
{
    const auto ending = !options.endLimit && sequence.hasNoActiveTransforms() ? NoteEnding::hold : NoteEnding::noteOff;
    renderNotes(sequence.getTransformedNotes(), options, ending, target);
}
} // namespace

void NoteSequence::appendNotesToMidiSequence(juce::MidiMessageSequence& midi, const MidiRenderOptions& options) const
{
    appendNotes(*this, midi, options);
}

void NoteSequence::appendNoteEvents(NoteEvents& events, const MidiRenderOptions& options) const
{
    appendNotes(*this, events, options);
}
} // namespace Orvanta::Core::Sequencer
