/*
 * Replaces the notes of each chord by the pitches that applyGrouping returns for the current mode,
 * each put on a copy of an old note. The mode is kept in the properties, the extracted voicing in
 * a member of its own. That member is filled from the project when the mode turns to extracted,
 * when setMode is told to, or when loaded data holds none.
 */
#include "core/sequencer/transforms/voicing/VoicingTransform.h"

#include "core/music_theory/Pitch.h"
#include "core/parameters/PropertyParameters.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/transforms/modifiers/ModifierUtilities.h"
#include "core/sequencer/transforms/voicing/VoicingAlgorithms.h"

namespace Orvanta::Core::Sequencer::Voicing
{

namespace
{

/** The nearest note of the same pitch class, or else the nearest of all; the first of equals. */
const TransformedNote& findClosestNote(const TransformedNotes& notes, int pitch)
{
    // Pairs compare their first part first, and false sorts before true. For pitch 64 and the old
    // keys 52 and 65, 52 gives (false, 12) and 65 gives (true, 1), so 52 wins although it is
    // farther away.
    const auto unlikeness = [pitch](const TransformedNote& note)
    { return std::pair(MusicTheory::pitchClassOf(note.key - pitch) != 0, std::abs(note.key - pitch)); };

    // The result is dereferenced unchecked, so the notes must not be empty.
    return *std::ranges::min_element(notes, {}, unlikeness);
}

} // namespace

Transform::Transform(Uid uid, Project& owner, UndoManager& undoManager, bool serialize)
    : Sequencer::Transform(uid, owner, undoManager, serialize)
{
    declareParameter(Keys::mode,
                     [this]
                     {
                         auto mode = Parameters::makeOptionParameter(Keys::mode, "Voicing", getModeChoices(),
                                                                     static_cast<int>(Mode::none));

                         mode.onIdChange = [this](const Parameters::IdValue& chosen)
                         {
                             // Copies only while the property does not hold extracted yet:
                             // choosing it again keeps the voicing this transform already has.
                             if (static_cast<Mode>(Parameters::ParamData::idToInt(chosen)) == Mode::extracted
                                 && getMode() != Mode::extracted)
                                 copyExtractedVoicing();
                         };

                         return mode;
                     });
}

bool Transform::apply(TransformedNotes& notes)
{
    // Comes before the scale is looked up, so a missing scale is no failure when there is nothing
    // to do.
    if (notes.empty() || !hasEffect())
        return true;

    const auto scale = getProjectScale(getProject());
    return scale != nullptr && forEachChord(notes, [&](TransformedNotes& chord) { voiceChord(chord, scale); });
}

void Transform::voiceChord(TransformedNotes& chordNotes, const MusicTheory::ScalePtr& scale) const
{
    // The first note's link stands for the whole chord, so the list must not be empty nor the link
    // null.
    const auto* chord = chordNotes.front().link;
    // Gathered apart, as each pitch searches all the old notes; one old note may serve several new
    // pitches.
    TransformedNotes voiced;

    // Pitches that isTransformedKey rejects are left out, so a chord may come out smaller than its
    // voicing.
    for (const auto pitch : applyGrouping(*chord, extractedVoicing, scale, getMode()))
        if (isTransformedKey(pitch))
            voiced.push_back(withKey(findClosestNote(chordNotes, pitch), pitch));

    chordNotes = std::move(voiced);
}

Mode Transform::getMode() const
{
    return static_cast<Mode>(getProperties().get(Keys::mode, static_cast<int>(Mode::none)));
}

void Transform::setMode(Mode mode, Extracted extracted, const ActionContext& context)
{
    // The copy is made before the mode is set, so that whatever the change sets off finds the new
    // voicing.
    if (extracted == Extracted::copyFromProject)
    {
        copyExtractedVoicing();

        // The property does not change then, so nothing else would run the chain.
        if (mode == Mode::extracted && getMode() == Mode::extracted)
            requestReapply();
    }

    getProperties().set(Keys::mode, static_cast<int>(mode), context);
}

void Transform::copyOwnStateTo(Sequencer::Transform& duplicate) const
{
    // The cast is unchecked: the duplicate must be a voicing transform too.
    static_cast<Transform&>(duplicate).extractedVoicing = extractedVoicing;
}

void Transform::copyExtractedVoicing()
{
    extractedVoicing = getProject().getExtractedVoicing();

    // Outside of any action on this transform, yet it writes what is copied.
    getRevisionToStamp()->stamp();
}

SerializedData Transform::serialize() const
{
    auto data = Sequencer::Transform::serialize();
    data.set(Data::serializedKey, extractedVoicing.serialize());
    return data;
}

DeferredStep Transform::deserialize(const SerializedData& data)
{
    // Data without a voicing of its own takes the one the project holds at this moment.
    if (data.contains(Data::serializedKey))
        extractedVoicing.deserialize(data.getChild(Data::serializedKey));
    else
        copyExtractedVoicing();

    return Sequencer::Transform::deserialize(data);
}

} // namespace Orvanta::Core::Sequencer::Voicing
