/*
 * Sets up and drives a piano roll for the tests. The roll shares the processor's clip selection
 * and the fixture's note selection, so changing either one drives it. Tests add clips, call
 * show(), then look up grids and cells, which exist only for what the roll currently shows.
 */
#include "ui/layout/arrange/pianoroll/PianoRollFixture.h"

#include "core/sequencer/arrangement/Arrangement.h"

namespace Orvanta::UI::Layout
{
std::vector<Placed> placed(const Testing::PlayedNotes& notes)
{
    std::vector<Placed> result;

    for (const auto& note : notes)
        result.emplace_back(note.start, note.key, note.length);

    return result;
}

PianoRollFixture::PianoRollFixture()
{
    track = &processor.addTrack({ .detached = true });
    roll = std::make_unique<MIDIEditorComponent>(*processor, &processor->getClipSelection(), &notes);
    roll->setSize(1000, 640);
}

PianoRollFixture::~PianoRollFixture()
{
    // The window was built over the roll, so it goes first; the selection is cleared once no roll
    // is left to react.
    window.reset();
    roll.reset();
    processor->getClipSelection().clearSelection(Utility::SelectionGesture::finished);
}

void PianoRollFixture::show(const std::vector<Uid>& clips)
{
    auto& selection = processor->getClipSelection();

    // Clips join what is already selected, so an empty list just refreshes the roll.
    for (const auto uid : clips)
        selection.addItem(processor.arrangement().getClip(uid), Utility::SelectionGesture::finished);

    // The window keeps referring to this roll: a test that replaces the roll must reset the window
    // first.
    if (window == nullptr)
        window = std::make_unique<Testing::TestWindow>(*roll);

    roll->flushUpdate();
    Testing::pumpPendingMessages();
}

void PianoRollFixture::setTool(NoteTool tool)
{
    roll->setEditMode(static_cast<int>(tool));
}

MIDINotesComponent& PianoRollFixture::grid(std::size_t index)
{
    // An index past the visible grids throws.
    return *roll->getClipsContent().getVisibleGrids().at(index);
}

Components::NoteComponent* PianoRollFixture::cellOf(int key, double start, std::size_t gridIndex)
{
    // Starts are compared exactly, without tolerance.
    for (const auto& cell : grid(gridIndex).getVisibleCells())
        if (cell->getNote().key == key && cell->getNote().start == start)
            return cell.get();

    return nullptr;
}

std::vector<Placed> PianoRollFixture::shown()
{
    std::vector<Placed> result;

    for (const auto& cell : grid().getVisibleCells())
        result.emplace_back(cell->getNote().start, cell->getNote().key, cell->getNote().length);

    // Tuples order by start, then key, then length.
    std::sort(result.begin(), result.end());
    return result;
}

void PianoRollFixture::selectNotes(const std::vector<Components::NoteComponent*>& cells)
{
    notes.clearSelection(Utility::SelectionGesture::finished);

    for (auto* cell : cells)
        notes.addItem(cell->shared_from_this(), Utility::SelectionGesture::finished);
}

juce::Point<int> PianoRollFixture::pointAt(double ticks, int key, std::size_t gridIndex)
{
    auto& shown = grid(gridIndex);
    // Fractional row heights avoid drift: at 6.6 pixels, two keys below the top gives 13.2 + 3.3,
    // so y is 16.
    const auto rowHeight = static_cast<float>(shown.getHeight()) / MIDINotesComponent::numRows;
    return { roll->ticksToPixelsRounded(ticks - shown.getContentOffset()) + 1,
             static_cast<int>((MIDINotesComponent::topPitch - key) * rowHeight + rowHeight / 2) };
}
} // namespace Orvanta::UI::Layout
