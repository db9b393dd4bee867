#include "support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

namespace Orvanta::Testing
{
TEST(AllocationCounter, SeesBothNewAndMalloc)
{
    juce::String text;
    juce::MidiBuffer midi;
    const auto addNote = [&] { midi.addEvent(juce::MidiMessage::noteOn(1, 60, 1.0f), 0); };

    EXPECT_GT(countAllocations([&] { text = juce::String::repeatedString("x", 100); }), 0u);
    EXPECT_GT(countAllocations(addNote), 0u);

    midi.clear();
    EXPECT_EQ(countAllocations(addNote), 0u);
}
} // namespace Orvanta::Testing
