/*
 * Names sounding pitches as chords and finds the catalogue's chord for a voicing. Each note in
 * turn is tried as the root: the pitch classes are rotated into a set of intervals above it, which
 * indexes a table of chord types. The hits are narrowed down and ranked, by cost where a bass is
 * known and by nearness to the first note for a voicing. Where nothing fits, identify() makes up a
 * type, named as an interval or an extended triad if possible. indexShapes() must run before any
 * lookup, since until then no shape leads to a chord.
 */
#include "core/music_theory/TheoryNames.h"
#include "core/music_theory/tables/ChordTypeData.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/music_theory/tables/NotesData.h"
#include "core/music_theory/tables/ScalesData.h"

#include <algorithm>
#include <limits>

namespace Orvanta::Core::MusicTheory
{
namespace
{
constexpr std::size_t notesInTriad = 3;
constexpr std::size_t notesInSeventhChord = 4;

constexpr PitchClassSet majorTriadShape { 1 | 1 << Interval::majorThird | 1 << Interval::fifth };
constexpr PitchClassSet minorTriadShape { 1 | 1 << Interval::minorThird | 1 << Interval::fifth };
constexpr PitchClassSet anyFifth { 1 << Interval::tritone | 1 << Interval::fifth | 1 << Interval::augmentedFifth };

/** The degrees that may be added to a triad's name, in the order in which they are written. */
constexpr std::array triadExtensions { "b7", "7", "b9", "9", "#9", "11", "#11", "b13", "13" };

/** The pitch classes as intervals above a root. */
PitchClassSet shapeAbove(const Note& root, PitchClassSet pitchClasses)
{
    // Rotates the set to the right by the root's pitch class, so that bits falling off the low end
    // come back at the top. C, E and G are bits 0, 4 and 7; above E they become 0, 3 and 8, since
    // C wraps round to 0 - 4 + 12.
    const auto shift = pitchClassIndex(root.getPitch());
    return pitchClasses >> shift | pitchClasses << (pitchClasses.size() - shift);
}

/** Nothing unless the intervals rise strictly within one octave, as those of a set of notes do. */
std::optional<PitchClassSet> shapeOfIntervals(const std::vector<int>& intervals)
{
    if (!std::ranges::all_of(intervals, isPitchClass)
        || std::ranges::adjacent_find(intervals, std::greater_equal {}) != intervals.end())
        return std::nullopt;

    PitchClassSet shape;

    for (const auto interval : intervals)
        shape.set(pitchClassIndex(interval));

    return shape;
}

bool formMajorOrMinorTriad(std::span<const NotePtr> notes)
{
    const auto pitchClasses = pitchClassesOf(notes);

    return std::ranges::any_of(notes,
                               [&](const auto& root)
                               {
                                   const auto shape = shapeAbove(*root, pitchClasses);
                                   return shape == majorTriadShape || shape == minorTriadShape;
                               });
}

bool hasThreeDegrees(const Chord* chord)
{
    return chord->getType()->getIntervals().size() == notesInTriad;
}

/** A root, a third and a fifth of any kind, and nothing else. */
bool isTertianTriad(const Chord& chord)
{
    const auto& formula = chord.getType()->getFormula();

    return hasThreeDegrees(&chord) && formula[0] == "1" && (formula[1] == "b3" || formula[1] == "3")
           && (formula[2] == "b5" || formula[2] == "5" || formula[2] == "#5");
}

bool isDominantOrMajorSeventh(const ChordType& type)
{
    return type.getName() == "7" || type.getName() == "maj7";
}

/** How far-fetched it is to hear some notes as a certain chord. */
struct ReadingCost
{
    int oddities;
    int distanceFromBass;

    // Compares the members in the order of their declaration, so the distance only decides between
    // readings with equally many oddities.
    auto operator<=>(const ReadingCost&) const = default;
};

ReadingCost getReadingCost(const Chord& candidate, const Note& bass, std::size_t numNotes)
{
    const auto& type = *candidate.getType();
    const auto distance = bass.getDistanceTo(*candidate.getRoot());

    // The two commonest seventh chords are heard as such in any inversion.
    const auto suitsBass = distance == 0 || (numNotes == notesInSeventhChord && isDominantOrMajorSeventh(type));

    // A root other than the bass weighs as much as one missing tone. Four notes heard as a
    // complete "7" over its third still have no oddities, so they rank behind a complete chord on
    // the bass only by distance.
    return { .oddities = type.countMissingTones() + (suitsBass ? 0 : 1), .distanceFromBass = distance };
}

/** The triad's name followed by the degrees of the other intervals; nothing when one of them is no extension. */
std::optional<juce::String> nameWithExtensions(const ChordType& triad, PitchClassSet intervals)
{
    auto name = triad.getName();

    for (const juce::String extension : triadExtensions)
    {
        const auto interval = pitchClassIndex(ChordTypeData::degreeToSemitones(extension));

        if (intervals[interval])
            name << " " << extension;

        // What is left at the end cannot be written as an extension. Intervals 2 and 10 are both
        // used up and append "b7 9", while a major third beside a minor triad remains and makes
        // the name fail.
        intervals.reset(interval);
    }

    return intervals.none() ? std::optional(name) : std::nullopt;
}

/** A chord that sounds exactly the given pitches. The fields name it and give its octave. */
ChordPtr makeSoundingChord(Chord::Fields fields, const std::vector<int>& ascendingPitches, int voicingRoot)
{
    fields.voicedNotes = NotesData::getInstance()->getNotesOfPitches(ascendingPitches, Repeats::keep);
    fields.relativePitches = transposed(ascendingPitches, -midiPitchOfC(fields.octave));
    fields.voicing = std::make_shared<Voicing>(fields.relativePitches, Voicing::Source::named, voicingRoot);
    return std::make_shared<Chord>(std::move(fields));
}

bool isNegative(int pitch)
{
    return pitch < 0;
}
} // namespace

/** Kept in place, so that identifying allocates nothing for them. */
class ChordsData::Candidates
{
public:
    void add(const Chord* chord)
    {
        if (size < chords.size())
            chords[size++] = chord;
    }
    bool empty() const { return size == 0; }

    const Chord* const* begin() const { return chords.data(); }
    const Chord* const* end() const { return chords.data() + size; }

    /** Keeps only the preferred candidates, unless there are none. */
    template <typename Predicate>
    void narrowDown(Predicate isPreferred)
    {
        // The order of the remaining candidates is kept, which matters because the first of
        // several equally good ones is chosen later.
        if (std::ranges::any_of(*this, isPreferred))
            size = static_cast<std::size_t>(
                std::ranges::remove_if(chords.data(), chords.data() + size, std::not_fn(isPreferred)).begin()
                - chords.data());
    }

private:
    std::array<const Chord*, semitonesPerOctave> chords {};
    std::size_t size = 0;
};

// When several types share a shape, the entry goes to the one that the type table itself gives for
// those intervals, not to the last one visited. The stored position also indexes each list in
// chordsByRoot, so those lists must keep the order of the chord types.
void ChordsData::indexShapes()
{
    const auto* table = ChordTypeData::getInstance();
    const auto& types = table->getChordTypes();

    for (std::size_t position = 0; position < types.size(); ++position)
        for (const auto& variant : types[position]->getVariants())
            if (const auto shape = shapeOfIntervals(variant);
                shape && table->getChordTypeByIntervals(variant) == types[position])
                typePositionsByShape[shape->to_ulong()] = static_cast<std::uint16_t>(position);
}

// The first playable pitch becomes the bass even when it is not the lowest. 64, 60, 67 arrive in
// identify() as E, C, G and are sorted there to C, E, G, while the bass stays E.
ChordPtr ChordsData::identifyChord(const std::vector<int>& pitches) const
{
    auto playable = pitches;
    std::erase_if(playable, isNegative);

    if (playable.empty())
        return getRestChord();

    const auto notes = NotesData::getInstance()->getNotesOfPitches(playable, Repeats::skip);
    return identify(notes, notes.front(), playable);
}

ChordsData::RootAndType ChordsData::identifyRootAndType(std::span<const int> pitches) const
{
    // The bass is the first pitch, and the notes come in the order of their lowest pitches, as identifyChord has them.
    constexpr auto unheard = std::numeric_limits<int>::max();
    std::array<int, semitonesPerOctave> lowestPitches;
    lowestPitches.fill(unheard);
    const int* bass = nullptr;

    // Taken by reference because bass keeps the address of a pitch in the caller's span; the
    // address of a copy would be dead after its turn of the loop.
    for (const auto& pitch : pitches)
    {
        if (isNegative(pitch))
            continue;

        bass = bass != nullptr ? bass : &pitch;
        auto& lowest = lowestPitches[pitchClassIndex(pitch)];
        lowest = std::min(lowest, pitch);
    }

    if (bass == nullptr)
        return { NotesData::getInstance()->getRestNote(), ChordTypeData::getInstance()->getRestType() };

    std::array<int, semitonesPerOctave> classes {};
    std::size_t numClasses = 0;

    for (int pitchClass = 0; pitchClass < semitonesPerOctave; ++pitchClass)
        if (lowestPitches[pitchClassIndex(pitchClass)] != unheard)
            classes[numClasses++] = pitchClass;

    const auto heardClasses = std::span(classes).first(numClasses);
    // Gives the order that identify() gets by sorting the pitches and skipping repeats. 64, 60,
    // 67, 76 become C at 60, E at 64 and G at 67, with E as the bass.
    std::ranges::sort(heardClasses, {}, [&](int pitchClass) { return lowestPitches[pitchClassIndex(pitchClass)]; });

    const auto* notesTable = NotesData::getInstance();
    std::array<NotePtr, semitonesPerOctave> notes;
    std::ranges::transform(heardClasses, notes.begin(),
                           [&](int pitchClass) { return notesTable->getNoteOfPitch(pitchClass); });
    const auto heard = std::span<const NotePtr>(notes).first(numClasses);

    if (const auto* match = selectChord(heard, *notesTable->getNoteOfPitch(*bass)))
        return { match->getRoot(), match->getType() };

    return { heard.front(), ChordTypeData::getInstance()->getUndeterminedType() };
}

ChordPtr ChordsData::identify(const NoteList& notes, const NotePtr& bass, const std::vector<int>& pitches) const
{
    if (pitches.empty())
        return getRestChord();

    const auto* notesTable = NotesData::getInstance();

    // The inner call finds the pitches sorted and goes no deeper. It takes the notes afresh, so
    // ties between roots then go by ascending pitch and not by the order passed in.
    if (!std::ranges::is_sorted(pitches))
    {
        auto ascending = pitches;
        std::ranges::sort(ascending);
        return identify(notesTable->getNotesOfPitches(ascending, Repeats::skip), bass, ascending);
    }

    if (const auto* match = selectChord(notes, *bass))
    {
        // The octave is that of the lowest pitch, not of the root, which may lie above it in an
        // inversion. Its C is also the voicing's root, so adding that to the relative pitches
        // gives back the sounding ones.
        const auto octave = octaveOfMidiPitch(pitches.front());

        return makeSoundingChord(
            { .root = match->getRoot(), .type = match->getType(), .notes = match->getNotes(), .octave = octave },
            pitches, midiPitchOfC(octave));
    }

    auto playedNotes = notesTable->getNotesOfPitches(pitches, Repeats::skip);
    const auto root = playedNotes.front();
    auto type =
        std::make_shared<ChordType>(nameUnlistedPitches(pitches, playedNotes, *bass), pitches, root->getPitch());

    return makeSoundingChord({ .root = root, .type = std::move(type), .notes = std::move(playedNotes) }, pitches, 0);
}

ChordPtr ChordsData::findChordForVoicing(const Voicing& voicing) const
{
    return findChordNearFirstNote(ScalesData::getNotesOfVoicing(voicing, Repeats::skip));
}

ChordPtr ChordsData::findChordForDegreeVoicing(const Scale& scale, const Voicing& voicing) const
{
    return findChordNearFirstNote(ScalesData::getNotesOfDegrees(voicing, scale, Repeats::skip));
}

const Chord* ChordsData::findChordWithShape(const Note& root, PitchClassSet intervals) const
{
    const auto position = typePositionsByShape[intervals.to_ulong()];
    return position ? &chordsByRoot[pitchClassIndex(root.getPitch())][*position] : nullptr;
}

// A fifth is added only when the notes as they are match nothing. C, E, Bb are intervals 0, 4, 10
// and are looked up again as 0, 4, 7, 10. Two notes are left alone, so C and E are not completed
// to a triad, and a lowered or raised fifth also prevents the addition.
ChordsData::Candidates ChordsData::getCandidateChords(std::span<const NotePtr> notes) const
{
    const auto pitchClasses = pitchClassesOf(notes);
    Candidates candidates;

    for (const auto& root : notes)
    {
        auto shape = shapeAbove(*root, pitchClasses);
        const auto* chord = findChordWithShape(*root, shape);

        // Players often leave the fifth out.
        if (chord == nullptr && shape.count() >= notesInTriad && (shape & anyFifth).none())
            chord = findChordWithShape(*root, shape.set(Interval::fifth));

        if (chord != nullptr)
            candidates.add(chord);
    }

    return candidates;
}

const Chord* ChordsData::selectChord(std::span<const NotePtr> notes, const Note& bass) const
{
    auto candidates = getCandidateChords(notes);

    if (candidates.empty())
        return nullptr;

    // A plain triad may also fit a larger chord once a fifth is added: C, E, G above G are 0, 5,
    // 9, and with the fifth 0, 5, 7, 9. Such readings are dropped as long as a preferred one is
    // among the candidates.
    if (notes.size() == notesInTriad && formMajorOrMinorTriad(notes))
        candidates.narrowDown([](const Chord* chord)
                              { return hasThreeDegrees(chord) || chord->getType()->getName() == "maj add 11"; });

    return *std::ranges::min_element(candidates, {},
                                     [&](const Chord* chord) { return getReadingCost(*chord, bass, notes.size()); });
}

// No bass is known here, so the cost plays no part. An empty list has no candidates and returns
// null before its front is read.
ChordPtr ChordsData::findChordNearFirstNote(const NoteList& notes) const
{
    auto candidates = getCandidateChords(notes);

    if (candidates.empty())
        return nullptr;

    if (notes.size() == notesInTriad)
        candidates.narrowDown(hasThreeDegrees);

    const auto* nearest = *std::ranges::min_element(
        candidates, {}, [&](const Chord* chord) { return notes.front()->getDistanceTo(*chord->getRoot()); });

    return std::make_shared<Chord>(*nearest);
}

juce::String ChordsData::nameUnlistedPitches(const std::vector<int>& ascendingPitches, const NoteList& notes,
                                             const Note& bass) const
{
    // Two pitches keep their full distance, so 60 and 76 are named as 16 semitones, not as 4. The
    // next case has more pitches on one or two notes: 48, 60, 72 count as an octave.
    if (ascendingPitches.size() <= 2)
        return TheoryNames::nameOfInterval(ascendingPitches.back() - ascendingPitches.front());

    if (notes.size() <= 2)
        return TheoryNames::nameOfInterval(notes.size() == 1 ? semitonesPerOctave : notes[0]->getIntervalTo(*notes[1]));

    return nameAsExtendedTriad(notes, bass).value_or(ChordType::undeterminedName);
}

/** Looks for a triad on the bass that includes the lowest note, and names the other notes as its extensions. Where
    there are several, the one made of the highest notes wins. */
std::optional<juce::String> ChordsData::nameAsExtendedTriad(const NoteList& notes, const Note& bass) const
{
    if (notes.size() <= notesInTriad)
        return std::nullopt;

    const auto pitchClasses = pitchClassesOf(notes);
    NoteList triadNotes(notesInTriad, notes.front());

    // The lowest note stays fixed while the other two move from the top down. Of four notes, the
    // third and fourth are tried first, then the second and fourth, then the second and third. The
    // size check above keeps the unsigned start value from wrapping.
    for (auto middle = notes.size() - 2; middle > 0; --middle)
    {
        triadNotes[1] = notes[middle];

        for (auto top = notes.size() - 1; top > middle; --top)
        {
            triadNotes[2] = notes[top];
            const auto* triad = selectChord(triadNotes, *notes.front());

            // The root is compared by address, which works because notes and chords share the
            // table's own Note objects; an equal copy as the bass would not match. Seventh chords
            // completed with a missing fifth fail the triad test.
            if (triad == nullptr || triad->getRoot().get() != &bass || !isTertianTriad(*triad))
                continue;

            const auto otherNotes = pitchClasses & ~pitchClassesOf(triadNotes);

            if (auto name = nameWithExtensions(*triad->getType(), shapeAbove(*notes.front(), otherNotes)))
                return name;
        }
    }

    return std::nullopt;
}
} // namespace Orvanta::Core::MusicTheory
