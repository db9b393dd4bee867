/*
 * Fills the variations arrangement with the current chord's related chords in the chosen voicing.
 * refreshVariations gathers the chords, voices each of them and writes them as clips. Only then
 * does it pass the octave and semitone parameters to the modifiers on those clips, so the offsets
 * live in the clips' transforms and not in the chords.
 */
#include "suggest/Model.h"

#include "core/music_theory/analysis/ChordQualities.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/transforms/modifiers/Octaves.h"
#include "core/sequencer/transforms/modifiers/Semitones.h"
#include "core/sequencer/transforms/voicing/VoicingAlgorithms.h"

// The Variations list: the current chord in other qualities, voiced as the user chose.

namespace Orvanta::Suggest
{
using namespace Core::Sequencer;
using Core::MusicTheory::Chord;
using Core::MusicTheory::ChordsData;
namespace Ids = ParameterIds;

namespace
{
constexpr auto fallbackChordName = "C maj";
constexpr int groupingOctave = 3;

/** What each choice of "suggest_voicing" does to a chord. */
struct VoicingTreatment
{
    // At most one of the two takes effect, and the inversion is looked at first. With neither, the
    // chord stays as it is.
    std::optional<int> inversion {};
    std::optional<Voicing::Mode> mode {};
};

// The position is the parameter's value: 0 leaves the chord alone, 2 gives the first inversion and
// 8 gives drop3. A new choice needs its entry at the same place as in VariationVoicing.
constexpr std::array voicingTreatments {
    VoicingTreatment {},
    VoicingTreatment { .mode = Voicing::Mode::dynamic },
    VoicingTreatment { .inversion = 1 },
    VoicingTreatment { .inversion = 2 },
    VoicingTreatment { .mode = Voicing::Mode::open1 },
    VoicingTreatment { .mode = Voicing::Mode::open2 },
    VoicingTreatment { .mode = Voicing::Mode::guitar },
    VoicingTreatment { .mode = Voicing::Mode::drop2 },
    VoicingTreatment { .mode = Voicing::Mode::drop3 },
};

// Catches a missing or surplus entry, but not two that have changed places.
static_assert(voicingTreatments.size() == static_cast<std::size_t>(Model::VariationVoicing::drop3) + 1);

/** Ascending, without what fell off the keyboard. */
std::vector<int> toPlayablePitches(const std::vector<std::uint8_t>& voiced)
{
    std::vector<int> pitches;

    // A byte can hold values above the MIDI range. Such pitches are left out, not moved down an
    // octave, so a chord may lose notes here.
    for (const auto pitch : voiced)
        if (pitch <= Core::MusicTheory::highestMidiPitch)
            pitches.push_back(pitch);

    std::ranges::sort(pitches);
    return pitches;
}

ChordPtr applyGrouping(const ChordPtr& chord, Voicing::Mode mode, const ScalePtr& scale)
{
    const auto pitches =
        toPlayablePitches(Voicing::applyGrouping(Core::Sequencer::Chord(chord), {}, scale, mode, groupingOctave));

    if (pitches.empty())
        return chord;

    // The voiced pitches become a chord again by lookup. When the lookup finds none, the chord
    // comes back without the grouping.
    const auto identified = ChordsData::getInstance()->identifyChord(pitches);
    return identified != nullptr ? identified : chord;
}
} // namespace

void Model::refreshVariations()
{
    auto chords = Core::MusicTheory::getExtendedChordCandidates(currentChord,
                                                                ChordsData::getInstance()->getChord(fallbackChordName));

    for (auto& chord : chords)
        chord = applyVariationVoicing(chord, variationVoicing, scale);

    // Has to precede the offsets, which are set on the clips found in the arrangement.
    writeChordsToArrangement(variationsArrangement, chords);
    applyOctaveAndSemitoneOffsets();
}

ChordPtr Model::applyVariationVoicing(const ChordPtr& chord, int voicing, const ScalePtr& scaleToUse)
{
    // A choice outside the table leaves the chord unvoiced instead of reading past the end.
    if (chord == nullptr || !juce::isPositiveAndBelow(voicing, static_cast<int>(voicingTreatments.size())))
        return chord;

    const auto& [inversion, mode] = voicingTreatments[static_cast<std::size_t>(voicing)];

    if (inversion)
    {
        // Works on a copy, as the chord is shared with whoever else holds the pointer and must not
        // change for them.
        auto inverted = std::make_shared<Chord>(*chord);
        inverted->setInversion(*inversion);
        return inverted;
    }

    return mode ? applyGrouping(chord, *mode, scaleToUse) : chord;
}

void Model::applyOctaveAndSemitoneOffsets()
{
    using namespace Transforms::Modifiers;

    const auto arrangement = variationsArrangement.lock();

    // The arrangement is held weakly and may be gone, in which case there is nothing to set.
    if (arrangement == nullptr)
        return;

    const auto octave =
        std::clamp(services.parameters.getInt(Ids::suggestOctaves), -Octaves::maximumOctaves, Octaves::maximumOctaves);
    const auto semitones = services.parameters.getInt(Ids::suggestSemitones);
    constexpr auto context = ActionContext::unrecorded().withoutNewTransaction();

    for (const auto& [uid, clip] : arrangement->getClips())
    {
        const auto* sequence = clip->getNoteSequence();

        if (sequence == nullptr)
            continue;

        // Asks for the non-global modifier only, so global ones are not touched. A clip without
        // such a modifier is passed over.
        if (const auto modifier =
                sequence->getTransformOfType(TransformType::octaves, TransformScope::nonGlobal).lock())
            modifier->getProperties().set(Octaves::Keys::octave, octave, context);

        if (const auto modifier =
                sequence->getTransformOfType(TransformType::semitones, TransformScope::nonGlobal).lock())
            modifier->getProperties().set(Semitones::Keys::semitones, semitones, context);
    }
}
} // namespace Orvanta::Suggest
