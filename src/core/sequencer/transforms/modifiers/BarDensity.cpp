/*
 * Makes each bar that has notes sparser or denser by up to the requested number of notes. The
 * notes are sorted, cut into bars of one whole note, changed in a copy of each bar and collected
 * again. Removal and addition both take positions from the same subdivision order, which spreads
 * the change over the bar. Random choices are seeded from the bar's start and keys, so they follow
 * from the music itself.
 */
#include "core/sequencer/transforms/modifiers/BarDensity.h"

#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/transforms/NoteUtilities.h"
#include "core/sequencer/transforms/SmallFastRandom.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

namespace
{

constexpr int slotsPerBar = 64;
constexpr double ticksPerSlot = ticksPerWholeNote / slotsPerBar;

/** The numbers from 1 to below a power of two, coarsest subdivision first: 4, 2, 6, 1, 3, 5, 7 for 8. Any leading
    part of the list is spread evenly.
*/
std::vector<std::size_t> subdivisionOrder(std::size_t size)
{
    std::vector<std::size_t> order;

    for (auto spacing = size; spacing > 1; spacing /= 2)
        for (auto position = spacing / 2; position < size; position += spacing)
            order.push_back(position);

    return order;
}

// The first note stays, as index 0 is never in the order. With 5 notes and a count of 2, the order
// for 8 begins 4, 2, so the notes at 0, 1 and 3 remain. A count of 3 adds index 6, which lies past
// the end and removes nothing.
void thinOut(TransformedNotes& bar, std::size_t count)
{
    auto indices = subdivisionOrder(std::bit_ceil(bar.size()));
    indices.resize(std::min(indices.size(), count));
    // Erasing from the back keeps the smaller indices valid.
    std::ranges::sort(indices, std::greater());

    for (const auto index : indices)
        if (index < bar.size())
            bar.erase(bar.begin() + static_cast<std::ptrdiff_t>(index));
}

// Values from 0x80000000 up gain 32 set high bits, which changes the remainder taken in drawNote:
// 0xFFFFFFFF picks index 1 of 7 notes instead of index 3.
std::uint64_t signExtended(std::uint32_t value)
{
    return static_cast<std::uint64_t>(static_cast<std::int32_t>(value));
}

/** Adds notes to one bar that resemble those it had in length and velocity. */
class BarFiller final
{
public:
    // The bar must hold at least one note, since its size divides the sum of lengths. The figures
    // are taken once, so notes added later do not shift them.
    BarFiller(TransformedNotes& barToFill, double startOfBar, const TransformedNotes& notesToDrawFrom)
        : bar(barToFill), barStart(startOfBar), pool(notesToDrawFrom)
    {
        for (const auto& note : bar)
        {
            averageLength += note.length;
            softest = std::min<float>(softest, note.velocity);
            loudest = std::max<float>(loudest, note.velocity);
        }

        averageLength /= static_cast<double>(bar.size());
    }

    void add(int count)
    {
        static const auto slots = subdivisionOrder(slotsPerBar);

        // An occupied slot is skipped without using up the count. In a bar with one note at its
        // start, three added notes land 31, 15 and 47 slots after the start. The count may stay
        // unmet when the slots run out.
        for (std::uint32_t attempt = 0; attempt < slots.size() && count > 0; ++attempt)
        {
            // Slots count from 1, which puts the added notes just ahead of the beats.
            const auto start = barStart + static_cast<double>(slots[attempt] - 1) * ticksPerSlot;

            if (!std::ranges::binary_search(bar, start, {}, &TransformedNote::start))
            {
                addNoteAt(start, SmallFastRandom(seedFor(attempt)));
                --count;
            }
        }
    }

private:
    using KeySet = std::bitset<std::numeric_limits<std::uint8_t>::max() + 1>;

    std::uint64_t seedFor(std::uint32_t attempt) const
    {
        constexpr double wrapAround = 0x1p32;
        // The remainder brings a late bar start into the range of 32 bits, and the sum may then
        // wrap. Keys added by earlier attempts are in the bar by now and count as well.
        auto seed = static_cast<std::uint32_t>(std::fmod(barStart, wrapAround)) + attempt;

        for (const auto& note : bar)
            seed += note.key;

        return signExtended(seed);
    }

    void addNoteAt(double start, SmallFastRandom random)
    {
        auto note = drawNote(keysAround(start), random);
        note.start = start;
        note.length = averageLength;
        // With 60 as the softest and 100 as the loudest velocity, a draw of 0.5 gives 80.
        note.velocity = static_cast<std::uint8_t>((loudest - softest) * random.nextFloat() + softest);

        bar.push_back(std::move(note));
        // Needed after each addition, because add and keysAround search the bar by start.
        sortNotes(bar);
    }

    /** The keys struck last before the position and first after it. */
    KeySet keysAround(double position) const
    {
        KeySet keys;

        const auto addKeysStruckAt = [&](double start)
        {
            for (const auto& note : bar)
                if (note.start == start)
                    keys.set(note.key);
        };

        const auto next = std::ranges::lower_bound(bar, position, {}, &TransformedNote::start);

        if (next != bar.end())
            addKeysStruckAt(next->start);

        if (next != bar.begin())
            addKeysStruckAt(std::prev(next)->start);

        return keys;
    }

    const TransformedNote& drawNote(const KeySet& keysToAvoid, SmallFastRandom& random) const
    {
        const auto draw = [&](std::uint32_t offset) -> const TransformedNote&
        { return pool[signExtended(random.next32() + offset) % pool.size()]; };

        // Returned when each try hits a key to avoid. Every draw advances the generator that also
        // gives the velocity, so changing the number or order of draws changes the resulting
        // notes.
        const auto& fallback = draw(0);

        for (std::uint32_t attempt = 0; attempt < pool.size(); ++attempt)
            if (const auto& candidate = draw(attempt); !keysToAvoid[candidate.key])
                return candidate;

        return fallback;
    }

    TransformedNotes& bar;
    const double barStart;
    const TransformedNotes& pool;
    double averageLength = 0.0;
    float softest = std::numeric_limits<float>::max();
    float loudest = 0.0f;
};

double startOfBarOf(const TransformedNote& note)
{
    return std::floor(note.start / ticksPerWholeNote) * ticksPerWholeNote;
}

} // namespace

// Returns false, leaving the notes untouched, only for a change above 64. A change of 0 adds
// nothing, but the notes still go through sorting and limiting.
bool changeBarDensity(TransformedNotes& notes, int change)
{
    if (change > slotsPerBar)
        return false;

    std::ranges::stable_sort(notes, {}, &TransformedNote::start);

    TransformedNotes result;
    // Notes that start before 0 are left out of the result, though they can still be drawn as
    // models for added notes.
    auto next = std::ranges::lower_bound(notes, 0.0, {}, &TransformedNote::start);

    while (next != notes.end())
    {
        const auto barStart = startOfBarOf(*next);
        const auto barEnd = std::ranges::upper_bound(std::next(next), notes.end(), barStart, {}, startOfBarOf);
        // A copy, because notes is the pool for every bar and must stay unchanged until the loop
        // ends. It is never empty, as it holds at least the note that next pointed to.
        TransformedNotes bar(std::exchange(next, barEnd), barEnd);

        // The change is widened before it is negated, since the lowest int has no positive
        // counterpart.
        if (change < 0)
            thinOut(bar, static_cast<std::size_t>(-std::int64_t { change }));
        else
            BarFiller(bar, barStart, notes).add(change);

        std::ranges::move(bar, std::back_inserter(result));
    }

    notes = std::move(result);
    sortNotes(notes);
    limitToNextSameKey(notes);
    return true;
}

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
