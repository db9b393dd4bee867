#include "core/sequencer/transforms/motions/library/MelodicScales.h"

#include "core/music_theory/Chord.h"
#include "core/music_theory/ChordType.h"
#include "core/music_theory/analysis/AnalyseResult.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/music_theory/tables/NotesData.h"
#include "core/music_theory/tables/ScalesData.h"

#include <algorithm>
#include <optional>

namespace Orvanta::Core::Sequencer::Expression
{
using namespace MusicTheory;

namespace
{
struct UsualScale
{
    const char* scaleType;
    std::array<std::string_view, 6> chordTypes;
};

constexpr std::array usualScales {
    UsualScale { "Major scale", { "maj", "maj7", "maj9", "maj11", "maj13" } },
    UsualScale { "Minor scale", { "min", "min7", "min9", "min11", "min13", "min11 b13" } },
    UsualScale { "Locrian mode", { "dim", "min7(b5)", "min7(b5) b9", "min11(b5 b9)", "min11(b5 b9) b13" } },
    UsualScale { "Lydian Augmented #2 scale",
                 { "aug", "maj7(#5)", "maj7(#5) #9", "maj7(#5) #9 #11", "maj13(#5 #9 #11)" } },
};

constexpr std::array modeFamilies { "Major scale", "Harmonic Minor scale", "Melodic Minor scale (asc)",
                                    "Harmonic Major scale" };

ScalePtr scaleOn(const Note& root, const char* scaleType)
{
    return ScalesData::getInstance()->getScale(root.getName() + " " + scaleType);
}

ScalePtr findUsualScale(const Note& root, const ChordType& type)
{
    const std::string_view name = type.getName().toRawUTF8();

    for (const auto& [scaleType, chordTypes] : usualScales)
        if (!name.empty() && std::ranges::find(chordTypes, name) != chordTypes.end())
            return scaleOn(root, scaleType);

    return nullptr;
}

using ModesByRoot = std::array<ScaleList, semitonesPerOctave>;

ModesByRoot listModes()
{
    ModesByRoot modes;

    for (const auto& root : NotesData::getInstance()->getNotes())
    {
        for (const auto* family : modeFamilies)
        {
            auto mode = scaleOn(*root, family);

            for (int degree = 0; degree < numDegrees && mode != nullptr; ++degree, mode = mode->getNextModeScale())
                modes[pitchClassIndex(root->getPitch())].push_back(mode);
        }
    }

    return modes;
}

ScalePtr findModeNearestToKey(const std::vector<int>& keys, const Note& root, const Scale& key)
{
    static const auto modesByRoot = listModes();

    if (!isPitchClass(root.getPitch()))
        return nullptr;

    ScalePtr best;
    std::pair bestFit { -1, -1 };

    for (const auto& mode : modesByRoot[pitchClassIndex(root.getPitch())])
    {
        const std::pair fit { mode->countPitchesInScale(keys),
                              key.countPitchesInScale(mode->getMidiPitches(defaultOctave)) };

        if (fit > bestFit
            || (fit == bestFit && mode->getScaleType()->getParentScale() == key.getScaleType()->getParentScale()))
        {
            best = mode;
            bestFit = fit;
        }
    }

    return best;
}

/** Ranks as a ScaleAnalyser does, but only the few scales that could be chosen: this runs for every chord. */
ScalePtr findBestHeptatonicScale(const std::vector<int>& keys, int rootPitchClass)
{
    const auto analysed = std::make_shared<AnalyseResult::RecordedData>();

    for (const auto key : keys)
        if (const auto& note = NotesData::getInstance()->getNoteOfPitch(key);
            std::ranges::find(analysed->notes, note) == analysed->notes.end())
            analysed->notes.push_back(note);

    std::optional<AnalyseResult> best;

    for (const auto& scale : ScalesData::getInstance()->getAllScales())
    {
        if (!scale->isHeptatonic() || scale->getRoot()->getPitch() != rootPitchClass)
            continue;

        NoteList matched;
        std::ranges::copy_if(analysed->notes, std::back_inserter(matched),
                             [&scale](const auto& note) { return scale->containsNote(note); });

        if (matched.empty())
            continue;

        if (AnalyseResult result(scale, std::move(matched), analysed); !best.has_value() || result.isBetterThan(*best))
            best = std::move(result);
    }

    return best.has_value() ? best->scale : nullptr;
}

int guessRoot(const std::vector<int>& keys, ScaleFit fit)
{
    if (fit == ScaleFit::nearestToKey)
        if (const auto chord = ChordsData::getInstance()->identifyChord(keys); chord && chord->getRoot())
            return chord->getRoot()->getPitch();

    return pitchClassOf(keys.front());
}
} // namespace

ScalePtr chooseScaleForChord(const std::vector<int>& keys, const NotePtr& root, const ChordTypePtr& type,
                             const ScalePtr& chordScale, PhraseMode mode, ScaleFit fit)
{
    if (mode == PhraseMode::scale)
        return chordScale;

    if (mode != PhraseMode::chord || keys.empty())
        return nullptr;

    if (root == nullptr || type == nullptr)
        return findBestHeptatonicScale(keys, guessRoot(keys, fit));

    const auto key = chordScale != nullptr ? chordScale : ScalesData::getInstance()->getScale("C Major scale");
    const auto scale =
        fit == ScaleFit::nearestToKey ? findModeNearestToKey(keys, *root, *key) : findUsualScale(*root, *type);

    return scale != nullptr ? scale : findBestHeptatonicScale(keys, root->getPitch());
}

std::vector<int> mapNotesToScale(const std::vector<int>& notes, const ScalePtr& from, const ScalePtr& to)
{
    return ScalesData::convertPitchesToScale(notes, from, to, ScalesData::RootShift::nearest);
}
} // namespace Orvanta::Core::Sequencer::Expression
