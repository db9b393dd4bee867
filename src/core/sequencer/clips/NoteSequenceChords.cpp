#include "core/sequencer/clips/NoteSequence.h"

#include "core/music_theory/tables/NotesData.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/clips/actions/NoteActions.h"
#include "core/sequencer/transforms/NoteUtilities.h"
#include "core/sequencer/transforms/TransformOrder.h"

#include <set>

namespace Orvanta::Core::Sequencer
{
namespace
{
constexpr std::size_t fewestPitchesForBassNote = 3;
}

void NoteSequence::setChord(const std::vector<std::uint8_t>& pitches, const ActionContext& context)
{
    // In float: in double the default of 110/127 comes out just short and is truncated to 109.
    const auto velocity = static_cast<std::uint8_t>(getProject().getDefaultVelocity() * float { highestVelocity });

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

bool NoteSequence::updateChord()
{
    if (!isChord())
    {
        chord.reset();
        return false;
    }

    std::vector<std::uint8_t> keys;
    keys.reserve(notes.size());

    for (const auto& [uid, note] : notes)
        keys.push_back(note->key);

    std::ranges::sort(keys);

    // Compared with the keys and not with the chord's pitches, which leave out a doubled key. Such a chord would count
    // as new each time, and the master transform answers a new chord by coming back here.
    const auto isNew = chord == nullptr || keys != chordKeys;
    if (isNew)
    {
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
    auto identified = std::make_shared<Chord>(keys);
    identified->setScale(MusicTheory::ScalesData::getInstance()->getScale(getScaleId()));
    return identified;
}

NoteSequence::DerivedChord NoteSequence::deriveChord(TransformedNotes& chordNotes) const
{
    std::vector<std::uint8_t> keys;
    for (const auto& note : chordNotes)
        keys.push_back(note.key);

    auto derived = identifyChord(keys);
    for (auto& note : chordNotes)
        note.link = derived;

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
