/*
 * Chooses the scale in which to play over a chord, and moves notes from one scale to another.
 * chooseScaleForChord hands back the chord's own scale in scale mode; in chord mode it tries a
 * lookup by chord type or by nearness to the key, then falls back on ranking the seven-note scales
 * on the root. The lookups share one table, built on first use and only read afterwards, which is
 * why prepareScaleTables has to run before the audio thread chooses a scale.
 */
#include "core/sequencer/transforms/motions/library/MelodicScales.h"

#include "core/music_theory/Chord.h"
#include "core/music_theory/ChordType.h"
#include "core/music_theory/tables/ChordTypeData.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/music_theory/tables/NotesData.h"
#include "core/music_theory/tables/ScalesData.h"

#include <algorithm>
#include <tuple>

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

// The position of a row here is its position in ScaleTables::usualTypes. A row with five names
// leaves its sixth place empty.
constexpr std::array usualScales {
    UsualScale { "Major scale", { "maj", "maj7", "maj9", "maj11", "maj13" } },
    UsualScale { "Minor scale", { "min", "min7", "min9", "min11", "min13", "min11 b13" } },
    UsualScale { "Locrian mode", { "dim", "min7(b5)", "min7(b5) b9", "min11(b5 b9)", "min11(b5 b9) b13" } },
    UsualScale { "Lydian Augmented #2 scale",
                 { "aug", "maj7(#5)", "maj7(#5) #9", "maj7(#5) #9 #11", "maj13(#5 #9 #11)" } },
};

// This order decides ties: findModeNearestToKey goes through the modes family by family and keeps
// the first of equals, unless a later one shares the key's parent scale.
constexpr std::array modeFamilies { "Major scale", "Harmonic Minor scale", "Melodic Minor scale (asc)",
                                    "Harmonic Major scale" };

/** The scales that a chord may be given, found by name once, so that choosing one looks them up by position. */
class ScaleTables
{
public:
    static const ScaleTables& get()
    {
        static const ScaleTables tables;
        return tables;
    }

    /** Null where the table has no type of that name. */
    std::array<ScaleTypePtr, usualScales.size()> usualTypes;

    /** The modes of the families on each root, in the order of the families and then of their degrees. */
    std::array<ScaleList, semitonesPerOctave> modesByRoot;

    ScalePtr cMajor;

private:
    ScaleTables()
    {
        const auto* scales = ScalesData::getInstance();
        // Scales are looked up by full name with their root, so C stands in for any root and only
        // the type is kept.
        const auto typeNamed = [scales](const char* name)
        {
            const auto onC = scales->getScale(juce::String("C ") + name);
            return onC != nullptr ? onC->getScaleType() : nullptr;
        };

        std::ranges::transform(usualScales, usualTypes.begin(),
                               [&](const auto& usual) { return typeNamed(usual.scaleType); });
        cMajor = scales->getScale("C Major scale");

        for (const auto& root : NotesData::getInstance()->getNotes())
        {
            for (const auto* family : modeFamilies)
            {
                const auto type = typeNamed(family);
                auto mode = type != nullptr ? scales->getScale(*root, *type) : nullptr;

                // Filed under the pitch class of the root the walk began on. A family without a
                // type or a scale on this root adds nothing, and a null next mode ends the walk
                // early.
                for (int degree = 0; degree < numDegrees && mode != nullptr; ++degree, mode = mode->getNextModeScale())
                    modesByRoot[pitchClassIndex(root->getPitch())].push_back(mode);
            }
        }
    }
};

ScalePtr findUsualScale(const Note& root, const ChordType& type)
{
    const std::string_view name = type.getName().toRawUTF8();
    const auto& tables = ScaleTables::get();

    for (std::size_t usual = 0; usual < usualScales.size(); ++usual)
    {
        // The check for an empty name keeps a type without one from matching the unused sixth
        // place of a row.
        if (const auto& chordTypes = usualScales[usual].chordTypes;
            !name.empty() && std::ranges::find(chordTypes, name) != chordTypes.end())
        {
            // The first row that lists the type settles the search. If its scale is missing the
            // result is null, and chooseScaleForChord goes on to the ranking.
            const auto& scaleType = tables.usualTypes[usual];
            return scaleType != nullptr ? ScalesData::getInstance()->getScale(root, *scaleType) : nullptr;
        }
    }

    return nullptr;
}

ScalePtr findModeNearestToKey(const std::vector<int>& keys, const Note& root, const Scale& key)
{
    // The pitch is used as an index below, so anything outside the pitch classes has to stop here.
    if (!isPitchClass(root.getPitch()))
        return nullptr;

    ScalePtr best;
    // Lower than any count, so the first mode is taken even if it holds none of the keys.
    std::pair bestFit { -1, -1 };

    for (const auto& mode : ScaleTables::get().modesByRoot[pitchClassIndex(root.getPitch())])
    {
        // Pairs compare by their first number and use the second only on a tie. A mode with {4, 3}
        // beats one with {3, 7}: holding the chord matters more than staying close to the key.
        const std::pair fit { mode->countPitchesInScale(keys), mode->countOwnPitchesIn(key, defaultOctave) };

        if (fit > bestFit
            || (fit == bestFit && mode->getScaleType()->getParentScale() == key.getScaleType()->getParentScale()))
        {
            best = mode;
            bestFit = fit;
        }
    }

    return best;
}

/** Ranks as a ScaleAnalyser ranks the scales of notes alone, but only the few scales that could be chosen: this runs
    for every chord. */
ScalePtr findBestHeptatonicScale(const std::vector<int>& keys, int rootPitchClass)
{
    // The notes of the keys, each once, in the order in which they first sound.
    std::array<const Note*, semitonesPerOctave> analysed {};
    std::size_t numAnalysed = 0;

    // Notes are compared by address, here and against the tonic and fifth below, which relies on
    // the tables sharing one object for each pitch class. Keys 60, 64 and 72 then leave two notes,
    // C and E, and twelve places are enough for any chord.
    for (const auto key : keys)
        if (const auto* note = NotesData::getInstance()->getNoteOfPitch(key).get();
            std::ranges::count(std::span(analysed).first(numAnalysed), note) == 0)
            analysed[numAnalysed++] = note;

    const auto notes = std::span(analysed).first(numAnalysed);

    // A single note says nothing but that it may be the root; otherwise the matched notes weigh most, then how common
    // the scale is, then how often its tonic and its fifth note sound.
    const auto getMerits = [&](const Scale& scale, std::size_t numMatched)
    {
        const auto* tonic = scale.getRoot().get();
        const auto* fifth = scale.getNotes().size() > 4 ? scale.getNotes()[4].get() : nullptr;
        const auto priority = scale.getScaleType()->getPriority();

        // Both returns must be tuples of five ints, as the lambda has one return type. The zeros
        // fill the places that a single note does not use.
        if (notes.size() == 1)
            return std::tuple(tonic == notes.front() ? 1 : 0, priority, 0, 0, 0);

        // Compared from left to right: four matched notes at priority 1 beat three at priority 9.
        // As each note is listed once, the last two numbers are 0 or 1.
        return std::tuple(static_cast<int>(numMatched), 0, priority, static_cast<int>(std::ranges::count(notes, tonic)),
                          static_cast<int>(std::ranges::count(notes, fifth)));
    };

    // Points into the list held by ScalesData, so the handle is copied once, on return, and not
    // for each better candidate.
    const ScalePtr* best = nullptr;
    std::tuple<int, int, int, int, int> bestMerits;

    // Every candidate stands on the same root, so of equals the first is kept.
    for (const auto& scale : ScalesData::getInstance()->getAllScales())
    {
        if (!scale->isHeptatonic() || scale->getRoot()->getPitch() != rootPitchClass)
            continue;

        const auto numMatched = static_cast<std::size_t>(std::ranges::count_if(
            notes, [&scale](const Note* note) { return scale->containsPitch(note->getPitch()); }));

        // A scale that holds none of the notes is no candidate, even if it is the only one on the
        // root. The result may therefore be null.
        if (numMatched == 0)
            continue;

        if (const auto merits = getMerits(*scale, numMatched); best == nullptr || merits > bestMerits)
        {
            best = &scale;
            bestMerits = merits;
        }
    }

    return best != nullptr ? *best : nullptr;
}

// Needs at least one key. Chord identification is tried for nearestToKey only; without a root from
// it, the first key in the list counts as the root, so 64 gives pitch class 4.
int guessRoot(const std::vector<int>& keys, ScaleFit fit)
{
    if (fit == ScaleFit::nearestToKey)
        if (const auto root = ChordsData::getInstance()->identifyRootAndType(keys).root)
            return root->getPitch();

    return pitchClassOf(keys.front());
}
} // namespace

void prepareScaleTables()
{
    // These calls are made only to have the data built. The scale and note tables need no call of
    // their own, since building ScaleTables reads them.
    ChordTypeData::getInstance();
    ChordsData::getInstance();
    ScaleTables::get();
}

ScalePtr chooseScaleForChord(const std::vector<int>& keys, const NotePtr& root, const ChordTypePtr& type,
                             const ScalePtr& chordScale, PhraseMode mode, ScaleFit fit)
{
    // Passed on even when null; the caller then has to find a scale of its own.
    if (mode == PhraseMode::scale)
        return chordScale;

    // The mode may come from a stored number, so a value that is neither enumerator ends here. The
    // test for empty keys protects guessRoot, which reads the first one.
    if (mode != PhraseMode::chord || keys.empty())
        return nullptr;

    if (root == nullptr || type == nullptr)
        return findBestHeptatonicScale(keys, guessRoot(keys, fit));

    // A chord without a scale is measured as if it were in C major.
    const auto& key = chordScale != nullptr ? chordScale : ScaleTables::get().cMajor;
    const auto scale =
        fit == ScaleFit::nearestToKey ? findModeNearestToKey(keys, *root, *key) : findUsualScale(*root, *type);

    return scale != nullptr ? scale : findBestHeptatonicScale(keys, root->getPitch());
}

std::vector<int> mapNotesToScale(const std::vector<int>& notes, const ScalePtr& from, const ScalePtr& to)
{
    // Both overloads must pass the same root shift, or the same notes would land in different
    // octaves depending on which one is called.
    return ScalesData::convertPitchesToScale(notes, from, to, ScalesData::RootShift::nearest);
}

void mapNotesToScale(std::span<const int> notes, const ScalePtr& from, const ScalePtr& to, std::vector<int>& mapped)
{
    ScalesData::convertPitchesToScale(notes, from, to, ScalesData::RootShift::nearest, mapped);
}
} // namespace Orvanta::Core::Sequencer::Expression
