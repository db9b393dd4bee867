/*
 * Builds the sixteen cells of one string and lays them out from the nut, in either direction.
 * Scale and view mode are passed on to each cell, while the handedness is kept here because it
 * affects only the positions.
 */
#include "ui/layout/main/keyboard/FretboardString.h"

#include "core/music_theory/Note.h"
#include "core/music_theory/tables/NotesData.h"

namespace Orvanta::UI::Layout
{
FretboardString::FretboardString(Core::MusicTheory::NotePtr note, int pitch, int index, bool isLeftHanded)
    : openNote(std::move(note)), openPitch(pitch), stringIndex(index), leftHanded(isLeftHanded)
{
    setInterceptsMouseClicks(false, true);
    createNotes();
}

void FretboardString::createNotes()
{
    const auto* notes = Core::MusicTheory::NotesData::getInstance();

    for (int fret = 0; fret < numCells; ++fret)
    {
        // The note is looked up by pitch class, while the cell's pitch keeps its octave: open
        // pitch 40 gives 43 at fret 3.
        auto& cell = cells[static_cast<std::size_t>(fret)];

        if (openNote != nullptr)
            cell = std::make_unique<FretboardNote>(notes->getNote((openNote->getPitch() + fret) % 12), openPitch + fret,
                                                   stringIndex);
        else
            cell = std::make_unique<FretboardNote>(nullptr, -1, fret);

        addAndMakeVisible(*cell);
    }
}

void FretboardString::setScale(const Core::MusicTheory::ScalePtr& scale)
{
    for (auto& cell : cells)
        cell->setScale(scale);
}

void FretboardString::setViewMode(FretboardNote::ViewMode mode)
{
    for (auto& cell : cells)
        cell->setViewMode(mode);
}

// The bounds stay the same, so JUCE would not call resized() by itself.
void FretboardString::setLeftHanded(bool isLeftHanded)
{
    leftHanded = isLeftHanded;
    resized();
}

void FretboardString::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto openWidth = std::min(width, openCellWidth);
    // Whole pixels: a width of 320 gives 300 / 15 = 20 per fret. Fret 1 then starts at 23, or at
    // 277 when left-handed.
    const auto fretWidth = (width - openWidth) / (numCells - 1);

    cells[0]->setBounds(leftHanded ? width - openWidth : 0, 0, openWidth, height);

    for (int fret = 1; fret < numCells; ++fret)
    {
        const auto x = leftHanded ? width - openWidth - fret * fretWidth - fretOffset
                                  : openWidth + (fret - 1) * fretWidth + fretOffset;
        cells[static_cast<std::size_t>(fret)]->setBounds(x, 0, fretWidth, height);
    }
}
} // namespace Orvanta::UI::Layout
