#include "core/sequencer/clips/NoteSequence.h"

#include "core/music_theory/tables/NotesData.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/clips/actions/NoteActions.h"
#include "core/sequencer/transforms/NoteUtilities.h"
#include "core/sequencer/transforms/TransformOrder.h"

#include <iterator>
#include <ranges>
#include <set>

namespace Orvanta::Core::Sequencer
{
namespace
{
constexpr std::size_t fewestPitchesForBassNote = 3;

std::shared_ptr<Chord> inScale(std::shared_ptr<Chord> chord, const MusicTheory::ScaleId& scaleId)
{
    chord->setScale(MusicTheory::ScalesData::getInstance()->getScale(scaleId));
    return chord;
}

std::uint8_t chordVelocityOf(const Project& project)
{
    // In float: in double the default of 110/127 comes out just short and is truncated to 109.
    return static_cast<std::uint8_t>(project.getDefaultVelocity() * float { highestVelocity });
}
} // namespace

void NoteSequence::setChord(const std::vector<std::uint8_t>& pitches, const ActionContext& context)
{
    const auto velocity = chordVelocityOf(getProject());

    NoteList chordNotes;
    std::set<std::uint8_t> takenKeys;

    for (const auto key : pitches)
        if (takenKeys.insert(key).second)
            chordNotes.push_back(makeNote({ key, velocity, 0.0, openEndedLength }));

    perform(std::make_unique<NoteReplaceAction>(*this, std::move(chordNotes), context), "NoteSequence::setChord");
}

void NoteSequence::setChordFromPitches(const MusicTheory::ChordPtr& source, const ActionContext& context)
{
    setChordFrom(Chord(source), context);
    updateChord();
}

void NoteSequence::setChordFrom(const Chord& source, const ActionContext& context)
{
    setChord(source.getMidiPitches(), context);
}

bool NoteSequence::holdsChordFromPitches(const MusicTheory::ChordPtr& source) const
{
    const auto pitches = Chord(source).getMidiPitches();
    const std::set<std::uint8_t> keys(pitches.begin(), pitches.end());
    const auto velocity = chordVelocityOf(getProject());
    std::set<std::uint8_t> heldKeys;

    for (const auto& [uid, note] : notes)
        if (note->velocity != velocity || note->start != 0.0 || note->length != openEndedLength
            || !heldKeys.insert(note->key).second)
            return false;

    return isChord() && heldKeys == keys;
}

bool NoteSequence::updateChord()
{
    if (!isChord())
    {
        chord.reset();
        return false;
    }

    const auto heldKeys = notes | std::views::transform([](const auto& entry) { return entry.second->key; });

    // Compared with the keys and not with the chord's pitches, which leave out a doubled key. Such a chord would count
    // as new each time, and the master transform answers a new chord by coming back here. Compared where they are,
    // since nearly every time nothing has changed.
    const auto isNew = chord == nullptr || !std::ranges::is_permutation(heldKeys, chordKeys);
    if (isNew)
    {
        std::vector<std::uint8_t> keys;
        keys.reserve(notes.size());
        std::ranges::copy(heldKeys, std::back_inserter(keys));
        std::ranges::sort(keys);
        chord = identifyChord(keys);
        chordKeys = std::move(keys);
    }

    for (const auto& [uid, note] : notes)
        note->link = chord;

    if (isNew)
        notifyObservers(&Observer::onChordChanged, *this);

    return true;
}

std::shared_ptr<Chord> NoteSequence::identifyChord(const std::vector<std::uint8_t>& keys) const
{
    return inScale(std::make_shared<Chord>(keys), getScaleId());
}

NoteSequence::DerivedChord NoteSequence::deriveChord(TransformedNotes& chordNotes) const
{
    const auto keysOf = [](const TransformedNotes& someNotes)
    { return someNotes | std::views::transform(&TransformedNote::key); };
    const auto keys = keysOf(chordNotes);
    const auto hasTheseKeys = [&keys](const auto& otherKeys) { return std::ranges::equal(keys, otherKeys); };

    // The same keys in the same order are always identified alike, and nearly every run of a chain derives its chords
    // from the keys of the sequence's own chord, or of a chord of the run before. Identifying takes a dozen
    // allocations, for each of a long song's chords.
    const Chord* known = chord != nullptr && hasTheseKeys(chordKeys) ? chord.get() : nullptr;

    for (const auto* earlier : { &output.slaveChord, &output.transformedChord })
        if (known == nullptr && earlier->chord != nullptr && hasTheseKeys(keysOf(earlier->notes)))
            known = earlier->chord.get();

    std::shared_ptr<Chord> derived;

    if (known != nullptr)
    {
        derived = inScale(std::make_shared<Chord>(known->getChord(true)), getScaleId());
    }
    else
    {
        std::vector<std::uint8_t> playedKeys;
        playedKeys.reserve(chordNotes.size());
        std::ranges::copy(keys, std::back_inserter(playedKeys));
        derived = identifyChord(playedKeys);
    }

    for (auto& note : chordNotes)
        note.link = derived.get();

    return { std::move(derived), chordNotes };
}

TransformedNotes NoteSequence::getSortedTransformedChordNotes() const
{
    auto sorted = getTransformedChordNotes();
    sortNotes(sorted);
    return sorted;
}

juce::String NoteSequence::getChordName(bool withBass) const
{
    const auto named = getSlaveChord();
    if (named == nullptr)
        return {};

    const auto name = named->getDisplayName();
    const auto voiced = getTransformedChord();
    if (!withBass || named->getMidiPitches().size() < fewestPitchesForBassNote || voiced == nullptr)
        return name;

    const auto voicedPitches = voiced->getMidiPitches();
    if (voicedPitches.empty() || voiced->getScale() == nullptr)
        return name;

    const auto& bass = MusicTheory::NotesData::getInstance()->getNoteOfPitch(voicedPitches.front());
    return bass == named->getRootNote() ? name : name + " / " + voiced->getScale()->spellNote(bass);
}

bool NoteSequence::isChordDestructive() const
{
    const std::span<const Uid> chain(attachedTransformUids);
    return isChord() && firstActiveInPlaceModifier(chain, getProject()) != chain.end();
}
} // namespace Orvanta::Core::Sequencer
