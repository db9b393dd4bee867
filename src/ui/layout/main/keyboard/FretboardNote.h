#pragma once

#include "core/music_theory/Handles.h"
#include "state/fretboard/FretboardModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Layout
{
/** One cell of a fretboard string: a note that can be shown, hovered, sounding or part of the chord under edit, and
    written as a name, a Roman numeral or a degree of the scale. The fretboard handles the mouse. Message thread only.
 */
class FretboardNote final : public juce::Component
{
public:
    using ViewMode = State::FretboardModel::FretboardDisplayMode;

    /** A null note makes the cell of a muted string, whose pitch is -1. */
    FretboardNote(Core::MusicTheory::NotePtr note, int pitch, int stringIndex);

    const Core::MusicTheory::NotePtr& getNote() const { return note; }
    int getPitch() const { return pitch; }

    /** Empty for the cell of a muted string. */
    int getPitchClass() const;

    void setScale(Core::MusicTheory::ScalePtr scale);

    /** A value that is no mode is ignored. */
    void setViewMode(ViewMode mode);
    ViewMode getViewMode() const { return viewMode; }

    void setInEditedChord(bool isInEditedChord);

    /** The text the cell shows now. */
    juce::String getText() const;

    void paint(juce::Graphics& g) override;

    bool shown = false;
    bool hovered = false;
    bool sounding = false;
    bool inScale = false;
    bool pitchClassShown = false;

    bool isInEditedChord() const { return inEditedChord; }

private:
    bool isInSelectedScale() const;
    juce::Colour getFill() const;
    juce::Colour getTextColour() const;

    const Core::MusicTheory::NotePtr note;
    const int pitch;
    const int stringIndex;
    ViewMode viewMode = ViewMode::notes;
    Core::MusicTheory::ScalePtr scale;
    bool inEditedChord = false;
};
} // namespace Orvanta::UI::Layout
