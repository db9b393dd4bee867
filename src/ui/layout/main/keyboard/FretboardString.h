#pragma once

#include "ui/layout/main/keyboard/FretboardNote.h"

#include <array>
#include <memory>

namespace Orvanta::UI::Layout
{
/** One string of the fretboard: its open note and fifteen frets, drawn mirrored for a left-handed player. Clicks go to
    the fretboard beneath. Message thread only. */
class FretboardString final : public juce::Component
{
public:
    static constexpr int numCells = 16;
    static constexpr int openCellWidth = 20;
    static constexpr int fretOffset = 3;

    /** A null note makes a muted string. */
    FretboardString(Core::MusicTheory::NotePtr openNote, int openPitch, int stringIndex, bool isLeftHanded);

    int getOpenPitch() const { return openPitch; }
    int getStringIndex() const { return stringIndex; }

    /** Cell 0 is the open string. */
    FretboardNote& getCell(int fret) { return *cells[static_cast<std::size_t>(fret)]; }

    void setScale(const Core::MusicTheory::ScalePtr& scale);
    void setViewMode(FretboardNote::ViewMode mode);
    void setLeftHanded(bool isLeftHanded);

    void resized() override;

private:
    void createNotes();

    const Core::MusicTheory::NotePtr openNote;
    const int openPitch;
    const int stringIndex;
    bool leftHanded;
    std::array<std::unique_ptr<FretboardNote>, numCells> cells;
};
} // namespace Orvanta::UI::Layout
