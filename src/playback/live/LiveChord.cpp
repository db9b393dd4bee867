#include "playback/live/LiveChord.h"

#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/clips/Chord.h"
#include "core/sequencer/clips/MidiRendering.h"
#include "core/sequencer/transforms/NoteUtilities.h"

namespace Orvanta::Playback
{
namespace Sequencer = Core::Sequencer;

/** Room for the MIDI of a few cycles: the one that plays, the one that waits to, and the one being made. Each is
    written as renderNotes writes a sequence, into events made once; a slot is written again only once no request
    holds it any more. */
class LiveChord::Events
{
public:
    using Event = juce::MidiMessageSequence::MidiEventHolder;

    /** The most notes that one cycle plays; those that begin after them are left out. */
    static constexpr std::size_t mostPlayedNotes = 1024;

    Events()
    {
        for (auto* notes : { &played, &playedOpen, &sortRoom })
            notes->reserve(mostCycleNotes);

        for (auto& slot : slots)
        {
            slot = std::make_shared<Slot>();

            for (std::size_t event = 0; event < eventsPerSlot; ++event)
                slot->stock.addEvent(juce::MidiMessage::noteOff(Sequencer::renderedChannel, 0));

            slot->order.reserve(eventsPerSlot);
        }
    }

    /** Starts a new sequence; false when every slot is still held. */
    bool begin()
    {
        const auto free = std::ranges::find_if(slots, [](const auto& slot) { return slot.use_count() == 1; });

        if (free == slots.end())
            return false;

        writing = free->get();
        writing->order.clear();
        numUsed = 0;
        return true;
    }

    /** As renderNotes does into the sequence begun, first the notes that end and then the open ones. A cycle with
        more notes than are played is cut in time: what begins first is kept, of both kinds, so that it plays as the
        whole would have up to the cut. */
    void render(const Sequencer::TransformedNotes& ending, const Sequencer::TransformedNotes& open)
    {
        renderInOrder(ending, Sequencer::NoteEnding::noteOff, played);
        renderInOrder(open, Sequencer::NoteEnding::hold, playedOpen);
        keepTheFirstInTime();

        for (const auto* notes : { &played, &playedOpen })
        {
            for (const auto& [key, velocity, on, off] : *notes)
            {
                add(juce::MidiMessage::noteOn(Sequencer::renderedChannel, key, velocity), on);

                if (off)
                    add(juce::MidiMessage::noteOff(Sequencer::renderedChannel, key, velocity), *off);
            }

            matchPairs();
        }
    }

    /** What was rendered since begin(), shared with whoever plays it. */
    PlayableNotes finish() const
    {
        const auto held = std::ranges::find(slots, writing, &std::shared_ptr<Slot>::get);
        return { *held, std::span<const Event* const>(writing->order.data(), writing->order.size()) };
    }

private:
    struct Slot
    {
        /** Holds the events; `order` gives the sequence. */
        juce::MidiMessageSequence stock;
        std::vector<Event*> order;
    };

    /** A note-on and a note-off for each note, and a note-off that matching the pairs can add before each note-on. */
    static constexpr std::size_t eventsPerSlot = 3 * mostPlayedNotes;
    static constexpr std::size_t numSlots = 3;

    /** The notes as played, by their start; the motion may give them in any order. */
    void renderInOrder(const Sequencer::TransformedNotes& notes, Sequencer::NoteEnding ending,
                       std::vector<Sequencer::RenderedNote>& rendered)
    {
        rendered.clear();

        for (const auto& note : notes)
            if (rendered.size() < rendered.capacity())
                if (const auto one = Sequencer::renderNote(note, {}, ending))
                    rendered.push_back(*one);

        // Identical notes start together, so sorting first and then keeping the first of each among the notes of one
        // start leaves what keeping the first and then sorting does.
        Sequencer::stableSort(rendered, sortRoom, std::ranges::less {}, &Sequencer::RenderedNote::on);
        removeRepeatedNotes(rendered);
    }

    void keepTheFirstInTime()
    {
        std::size_t numEnding = 0, numOpen = 0;

        while (numEnding + numOpen < mostPlayedNotes && (numEnding < played.size() || numOpen < playedOpen.size()))
        {
            const auto isEndingFirst = numOpen == playedOpen.size()
                                       || (numEnding < played.size() && played[numEnding].on <= playedOpen[numOpen].on);
            ++(isEndingFirst ? numEnding : numOpen);
        }

        played.resize(numEnding);
        playedOpen.resize(numOpen);
    }

    static void removeRepeatedNotes(std::vector<Sequencer::RenderedNote>& notes)
    {
        const auto isSame = [](const auto& a, const auto& b)
        { return a.key == b.key && a.on == b.on && a.off == b.off; };
        std::size_t kept = 0;

        for (std::size_t index = 0, groupStart = 0; index < notes.size(); ++index)
        {
            if (notes[index].on != notes[groupStart].on)
                groupStart = kept;

            const auto group = std::span(notes).subspan(groupStart, kept - groupStart);

            if (std::ranges::none_of(group, [&](const auto& earlier) { return isSame(earlier, notes[index]); }))
                notes[kept++] = notes[index];
        }

        notes.resize(kept);
    }

    /** As juce::MidiMessageSequence::addEvent: after the events that are not later. */
    Event* add(const juce::MidiMessage& message, double time)
    {
        if (numUsed == eventsPerSlot)
            return nullptr;

        auto* event = writing->stock.getEventPointer(static_cast<int>(numUsed++));
        event->message = message;
        event->message.setTimeStamp(message.getTimeStamp() + time);
        event->noteOffObject = nullptr;

        auto position = writing->order.end();

        while (position != writing->order.begin() && (*std::prev(position))->message.getTimeStamp() > time)
            --position;

        writing->order.insert(position, event);
        return event;
    }

    /** As juce::MidiMessageSequence::updateMatchedPairs: a note-on that is followed by another of its key before its
        own note-off gets one there. */
    void matchPairs()
    {
        auto& order = writing->order;

        for (std::size_t index = 0; index < order.size(); ++index)
        {
            auto* noteOn = order[index];
            const auto& message = noteOn->message;

            if (!message.isNoteOn())
                continue;

            noteOn->noteOffObject = nullptr;

            for (auto later = index + 1; later < order.size(); ++later)
            {
                const auto& next = order[later]->message;

                if (next.getNoteNumber() != message.getNoteNumber() || next.getChannel() != message.getChannel())
                    continue;

                if (next.isNoteOff())
                {
                    noteOn->noteOffObject = order[later];
                    break;
                }

                if (next.isNoteOn())
                {
                    if (numUsed == eventsPerSlot)
                        break;

                    auto* noteOff = writing->stock.getEventPointer(static_cast<int>(numUsed++));
                    noteOff->message = juce::MidiMessage::noteOff(message.getChannel(), message.getNoteNumber());
                    noteOff->message.setTimeStamp(next.getTimeStamp());
                    noteOff->noteOffObject = nullptr;
                    order.insert(order.begin() + static_cast<std::ptrdiff_t>(later), noteOff);
                    noteOn->noteOffObject = noteOff;
                    break;
                }
            }
        }
    }

    std::array<std::shared_ptr<Slot>, numSlots> slots;
    Slot* writing = nullptr;
    std::size_t numUsed = 0;
    std::vector<Sequencer::RenderedNote> played, playedOpen, sortRoom;
};

LiveChord::LiveChord()
    : chord(std::make_shared<Sequencer::Chord>(Core::MusicTheory::ChordPtr())), events(std::make_unique<Events>())
{
    heldNotes.reserve(MidiEvents::numKeys);
    latchedNotes.reserve(MidiEvents::numKeys);
    keys.reserve(MidiEvents::numKeys);
    cycle.reserve(mostCycleNotes);
    openNotes.reserve(mostCycleNotes);
}

LiveChord::~LiveChord() = default;

void LiveChord::press(std::uint8_t key, std::uint8_t velocity)
{
    ++heldKeyCounts[key];

    for (auto* notes : { &heldNotes, &latchedNotes })
    {
        if (const auto same = std::ranges::find(*notes, key, &Note::key); same != notes->end())
            same->velocity = velocity;
        else
            notes->push_back({ key, velocity });
    }
}

void LiveChord::release(std::uint8_t key)
{
    if (auto& count = heldKeyCounts[key]; count > 0 && --count == 0)
        std::erase_if(heldNotes, [key](const Note& note) { return note.key == key; });
}

void LiveChord::clear()
{
    heldNotes.clear();
    latchedNotes.clear();
    heldKeyCounts.fill(0);
}

std::optional<PendingRequest> LiveChord::render(Sequencer::Transform& motion, bool isLatched)
{
    constexpr Sequencer::Uid noteUid = 1;
    constexpr auto belongsToChord = true;

    const auto& notes = isLatched ? latchedNotes : heldNotes;

    if (notes.empty())
        return std::nullopt;

    // Hearing what the chord is takes time, so it is done only for the motions that read it. Either way the chord holds
    // only handles that the tables keep, so that nothing is freed here when it changes.
    keys.clear();

    if (motion.readsChordIdentity())
        std::ranges::transform(notes, std::back_inserter(keys), &Note::key);

    *chord = keys.empty() ? Sequencer::Chord(Core::MusicTheory::ChordPtr()) : Sequencer::Chord::hear(keys);

    cycle.clear();

    for (const auto& [key, velocity] : notes)
    {
        const Sequencer::Note note(noteUid, { 0.0, Sequencer::openEndedLength }, key, velocity);
        cycle.emplace_back(note, belongsToChord).link = chord.get();
    }

    if (!motion.applyIfActive(cycle) || !events->begin())
        return std::nullopt;

    // Each note decides whether it ends. The open ones are added last, so that a note ending where an open one of the
    // same key begins does not silence it.
    openNotes.clear();
    std::ranges::copy_if(cycle, std::back_inserter(openNotes), &Sequencer::TransformedNote::isOpenEnded);
    std::erase_if(cycle, &Sequencer::TransformedNote::isOpenEnded);

    events->render(cycle, openNotes);
    auto sequence = events->finish();

    return PendingRequest { .loopLength = motion.getResolution(),
                            .sequence = sequence,
                            .sustained = hasNoNoteOff(sequence) };
}
} // namespace Orvanta::Playback
