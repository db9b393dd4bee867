#pragma once

#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/layout/arrange/pianoroll/MIDIEditorComponent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvanta::UI::Layout
{
using Testing::bar;
using Testing::beat;
inline constexpr double sixteenth = beat / 4;

/** A note as the tests compare them: where it starts, its key and how long it is. */
using Placed = std::tuple<double, int, double>;
std::vector<Placed> placed(const Testing::PlayedNotes& notes);

/** The piano roll alone in a window, over a processor whose main arrangement the test fills. */
struct PianoRollFixture : testing::Test
{
    using Track = Core::Sequencer::Track;
    using Uid = Core::Sequencer::Uid;

    PianoRollFixture();
    ~PianoRollFixture() override;

    /** Selects the clips and shows the roll, which fits its view to them. */
    void show(const std::vector<Uid>& clips);
    void setTool(NoteTool tool);

    MIDINotesComponent& grid(std::size_t index = 0);
    Components::NoteComponent* cellOf(int key, double start, std::size_t gridIndex = 0);

    /** Where a tick and a key are on a grid, in its own coordinates: inside the row, a pixel past the tick. */
    juce::Point<int> pointAt(double ticks, int key, std::size_t gridIndex = 0);

    std::vector<Placed> heard() { return placed(Testing::render(*track)); }

    /** What the first grid's cells show, sorted as heard() is: the clips of these tests start at 0. */
    std::vector<Placed> shown();

    /** Selects these notes, as a rubber band would. */
    void selectNotes(const std::vector<Components::NoteComponent*>& cells);
    juce::String lastStep() const { return processor->getUndoManager().getUndoDescription(); }

    Testing::TestProcessor processor;
    Components::NoteSelection notes;
    std::unique_ptr<MIDIEditorComponent> roll;
    std::unique_ptr<Testing::TestWindow> window;
    Track* track = nullptr;
};
} // namespace Orvanta::UI::Layout
