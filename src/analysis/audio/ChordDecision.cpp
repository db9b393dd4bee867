#include "analysis/audio/ChordDecision.h"

#include "core/music_theory/tables/ChordsData.h"

namespace Orvanta::Core::AudioAnalysis
{
using namespace MusicTheory;

namespace
{
constexpr std::size_t framesPerWindow = 8;
constexpr float minSpread = 0.2f;
constexpr int minTones = 3;
constexpr int maxTones = 5;
constexpr int deliveredOctave = 2;

ChordPtr identify(const PickedNotes& notes)
{
    return ChordsData::getInstance()->identifyChord(notes.pitches);
}

bool isAcceptableChord(const Chord& chord)
{
    if (chord.isRest() || chord.getType()->isUndetermined())
        return false;

    const auto name = chord.getName();
    return !name.contains("(sus") && !name.contains("(no3 ") && chord.getType()->getFormula().size() <= maxTones;
}

bool isSuspendedLike(const Chord& chord)
{
    const auto& name = chord.getType()->getName();
    return name.contains("sus") || name.contains("no3") || name.contains(" 5 ");
}

/** Only the root and the third count: extensions come and go while a chord rings. */
bool isSameChord(const Chord& a, const Chord& b)
{
    const auto qualitiesAgree =
        a.getType()->isMinor() == b.getType()->isMinor() || isSuspendedLike(a) || isSuspendedLike(b);

    return a.getRoot() == b.getRoot() && qualitiesAgree && a.getType()->getFormula()[1] == b.getType()->getFormula()[1];
}

ChordPtr identifyChordFromProfiles(const ChromaProfile& treble, const ChromaProfile& bass)
{
    const auto notes = pickChordNotes(treble, bass);
    const auto numPitches = std::ssize(notes.pitches);

    if (numPitches < minTones || numPitches > maxTones || notes.spread <= minSpread)
        return nullptr;

    const auto chord = identify(notes);
    return chord->getType()->isUndetermined() ? nullptr : chord;
}

/** The ends of a segment are blurred by its neighbours, so they are trimmed in turn until a plain chord shows.
    Null when none does. */
ChordPtr identifySegment(std::span<const ChromaProfile> treble, std::span<const ChromaProfile> bass)
{
    for (auto fromBack = true; treble.size() > 1; fromBack = !fromBack)
    {
        const std::size_t first = fromBack ? 0 : 1;
        treble = treble.subspan(first, treble.size() - 1);
        bass = bass.subspan(first, bass.size() - 1);

        if (auto chord = identify(pickChordNotes(averageHistory(treble), averageHistory(bass)));
            isAcceptableChord(*chord))
            return chord;
    }

    return nullptr;
}

int guessRoot(const ChromaProfile& treble, const ChromaProfile& bass)
{
    if (const auto notes = pickChordNotes(treble, bass); notes.spread > minSpread)
        if (const auto chord = identify(notes); isAcceptableChord(*chord))
            return chord->getRoot()->getPitch();

    return bass.front().pitchClass;
}
} // namespace

ChordPtr ChordDecision::addFrame(const Chroma& chroma)
{
    trebleChromaFrames.push_back(chroma.treble);
    bassChromaFrames.push_back(chroma.bass);

    if (trebleChromaFrames.size() < framesPerWindow)
        return nullptr;

    computeProfiles();
    trimChromaFrames();
    return decideChord();
}

ChordPtr ChordDecision::emitCurrentChord()
{
    // A silence or the end of the stream cuts the segment where its newest window may already take in the next chord,
    // which a chord of the same root and third lets in: the segment is named from its windows, as a change names it.
    if (trebleHistory.size() > 1)
        if (const auto segmentChord = identifySegment(trebleHistory, bassHistory))
            currentChord = segmentChord;

    if (currentChord == nullptr || (lastDeliveredChord != nullptr && isSameChord(*lastDeliveredChord, *currentChord)))
        return nullptr;

    lastDeliveredChord = currentChord;

    auto chord = std::make_shared<Chord>(*currentChord);
    chord->setOctave(deliveredOctave);
    chord->setInversion(0);
    return chord;
}

void ChordDecision::computeProfiles()
{
    trebleProfile = computeWeightedChroma(trebleChromaFrames);
    bassProfile = computeWeightedChroma(bassChromaFrames);
    weightByRoot(trebleProfile, guessRoot(trebleProfile, bassProfile));
}

ChordPtr ChordDecision::decideChord()
{
    const auto candidate = identifyChordFromProfiles(trebleProfile, bassProfile);

    if (candidate == nullptr)
        return nullptr;

    if (currentChord != nullptr && isSameChord(*candidate, *currentChord))
    {
        appendToHistory();
        currentChord = candidate;
        return nullptr;
    }

    // A chord that lasted a single window was only the passage between two others.
    if (trebleHistory.size() <= 1)
    {
        startSegment();
        currentChord = candidate;
        return nullptr;
    }

    // The ended chord stays current, so the next window restarts the segment without this blurred one.
    if (const auto segmentChord = identifySegment(trebleHistory, bassHistory))
        currentChord = segmentChord;

    startSegment();
    return emitCurrentChord();
}

void ChordDecision::trimChromaFrames()
{
    for (auto* frames : { &trebleChromaFrames, &bassChromaFrames })
        frames->erase(frames->begin(), frames->begin() + framesPerWindow / 2);
}

void ChordDecision::startSegment()
{
    trebleHistory.clear();
    bassHistory.clear();
    appendToHistory();
}

void ChordDecision::appendToHistory()
{
    trebleHistory.push_back(trebleProfile);
    bassHistory.push_back(bassProfile);
}
} // namespace Orvanta::Core::AudioAnalysis
