/*
 * Feeds the same random input to NoteEvents and to a juce::MidiMessageSequence and expects equal
 * times and bytes in equal order. One test mixes additions, time shifts and pair matching; the
 * other renders notes with random options into both. The numbers come from a seeded generator, so
 * the seed named in a failure repeats its run.
 */
#include "core/sequencer/clips/MidiRendering.h"

#include <gtest/gtest.h>

namespace Orvanta::Core::Sequencer
{
namespace
{
/** Each event's time and bytes, in order. */
std::vector<std::pair<double, std::array<std::uint8_t, 3>>> listed(const juce::MidiMessageSequence& sequence)
{
    std::vector<std::pair<double, std::array<std::uint8_t, 3>>> events;

    for (const auto* event : sequence)
    {
        const auto* bytes = event->message.getRawData();
        // Only note messages are listed, and these are three bytes long; a shorter message would
        // be read past its end.
        events.push_back({ event->message.getTimeStamp(), { bytes[0], bytes[1], bytes[2] } });
    }

    return events;
}

auto listed(const NoteEvents& events)
{
    juce::MidiMessageSequence sequence;

    // The events go through a MIDI sequence, whose insertion keeps equal times in the order they
    // were added, so both sides are compared in the same form.
    for (const auto& event : events)
        sequence.addEvent(event.toMessage());

    return listed(sequence);
}

/** Few keys, times and velocities, so that events often fall together, a key is struck while it sounds and a
    note-on has velocity 0. */
struct RandomNotes
{
    explicit RandomNotes(juce::int64 seed) : random(seed)
    {
        // The first numbers of a small seed are small.
        for (int skipped = 0; skipped < 4; ++skipped)
            random.nextInt();
    }

    double time() { return std::array { 0.0, 0.0, 120.0, 240.0, 240.5, 960.0 }[pick(6)]; }
    std::uint8_t key() { return static_cast<std::uint8_t>(60 + pick(2)); }
    // 0.003 times 127 is 0.38, which rounds to a MIDI velocity of 0 although the number itself is
    // not zero.
    float velocity() { return std::array { 0.0f, 0.003f, 0.5f, 1.0f }[pick(4)]; }

    TransformedNote note()
    {
        TransformedNote made;
        made.start = time();
        made.length = std::array { -1.0, 0.0, 120.0, 720.0 }[pick(4)];
        made.key = key();
        made.velocity = static_cast<std::uint8_t>(pick(128));
        made.isRepeat = pick(4) == 0;
        return made;
    }

    // Gives 0 up to count - 1, so count has to be positive.
    std::size_t pick(int count) { return static_cast<std::size_t>(random.nextInt(count)); }

    juce::Random random;
};

TEST(NoteEvents, HoldWhatAMidiSequenceHoldsAfterTheSameAdditionsShiftsAndMatching)
{
    for (juce::int64 seed = 1; seed <= 400; ++seed)
    {
        RandomNotes make(seed);
        NoteEvents events;
        juce::MidiMessageSequence sequence;

        for (int step = 0; step < 40; ++step)
        {
            // One chance in ten shifts the times and one matches pairs; of the numbers from 2 to 9
            // the even ones add note-ons and the odd ones note-offs, four chances each.
            const auto choice = make.pick(10);

            if (choice == 0)
            {
                const auto amount = make.time() - 100.0;
                events.addTime(amount);
                sequence.addTimeToMessages(amount);
            }
            else if (choice == 1)
            {
                events.matchPairs();
                sequence.updateMatchedPairs();
            }
            else
            {
                const auto isOn = choice % 2 == 0;
                // Drawn into constants one after another, since C++ leaves the order of argument
                // evaluation open and both sides need the same values.
                const auto key = make.key();
                const auto velocity = make.velocity();
                const auto time = make.time();
                events.add(isOn ? NoteEvent::noteOn(key, velocity, time) : NoteEvent::noteOff(key, velocity, time));
                sequence.addEvent(isOn ? juce::MidiMessage::noteOn(renderedChannel, key, velocity)
                                       : juce::MidiMessage::noteOff(renderedChannel, key, velocity),
                                  time);
            }
        }

        // The last steps may have added events without a match, so both are matched once more
        // before the comparison.
        events.matchPairs();
        sequence.updateMatchedPairs();
        ASSERT_EQ(listed(events), listed(sequence)) << "seed " << seed;
    }
}

TEST(NoteEvents, RenderTheNotesAsTheyAreWrittenToAMidiSequence)
{
    for (juce::int64 seed = 1; seed <= 400; ++seed)
    {
        RandomNotes make(seed);
        // From no notes up to 11, so an empty list is rendered too.
        TransformedNotes notes(make.pick(12));
        std::ranges::generate(notes, [&] { return make.note(); });

        const MidiRenderOptions options { .endLimit = make.pick(3) == 0 ? std::nullopt : std::optional(900.0),
                                          .skipRepeats = make.pick(2) == 0,
                                          .startOffset = make.pick(2) == 0 ? 0.0 : 120.0,
                                          .skip = make.pick(2) == 0 ? 0.0 : 100.0,
                                          .velocity = make.pick(2) == 0 ? -1.0f : make.velocity() };
        const auto ending = make.pick(4) == 0 ? NoteEnding::hold : NoteEnding::noteOff;

        // Both add to what is there already, as a track adds each of its clips.
        NoteEvents events;
        juce::MidiMessageSequence sequence;
        // This note-on can share key 60 and time 240 with a rendered note, so the order against
        // events already there is compared as well.
        events.add(NoteEvent::noteOn(60, 1.0f, 240.0));
        sequence.addEvent(juce::MidiMessage::noteOn(renderedChannel, 60, 1.0f), 240.0);

        renderNotes(notes, options, ending, events);
        renderNotes(notes, options, ending, sequence);
        ASSERT_EQ(listed(events), listed(sequence)) << "seed " << seed;
    }
}
} // namespace
} // namespace Orvanta::Core::Sequencer
