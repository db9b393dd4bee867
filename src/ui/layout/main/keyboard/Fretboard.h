#pragma once

#include "core/data/guitar/InstrumentData.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "state/browse/Browse.h"
#include "state/fretboard/FretboardModel.h"
#include "ui/layout/main/keyboard/FretboardString.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <map>
#include <optional>
#include <vector>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Layout
{
/** The guitar neck of the keyboard panel: up to six strings of the model's tuning, the open string and fifteen frets
    each. It plays the cells it is clicked on into the processor's keyboard state, toggles them in the chord under
    edit, and lights them from the same key marks as the piano keyboard.

    Message thread only; the keyboard state's listener, which may run on the audio thread, only raises a flag. */
class Fretboard final : public juce::Component,
                        private juce::MidiKeyboardState::Listener,
                        private juce::Timer,
                        private State::Browse::Listener,
                        public State::FretboardModel::Observer
{
public:
    static constexpr int maxStrings = 6;
    static constexpr int numFrets = FretboardString::numCells - 1;
    static constexpr int nutOffset = 23;
    static constexpr int midiChannel = 1;
    static constexpr int timerHz = 20;

    Fretboard(Plugin::PluginAudioProcessor& processor, juce::MidiKeyboardState& state);
    ~Fretboard() override;

    /** Builds the strings of that tuning; a tuning without six entries gives none. */
    void setTuning(int tuningId);

    /** The pitch of the cell at the point, or -1. */
    int getNoteAtPosition(juce::Point<float> position) const;

    bool isLeftHanded() const { return leftHanded; }
    int getNumStrings() const { return static_cast<int>(strings.size()); }

    /** Row 0 is the highest string. */
    FretboardString& getString(int row) { return *strings[static_cast<std::size_t>(row)]; }

    void leftHandedChanged(bool isLeftHanded) override;
    void tuningChanged(const juce::Uuid& tuningUuid) override;
    void viewModeChanged(State::FretboardModel::FretboardDisplayMode mode) override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;

private:
    static constexpr int maxSources = 32;
    struct Cell
    {
        int row = 0;
        int fret = 0;
    };

    void handleNoteOn(juce::MidiKeyboardState*, int, int, float) override { keyboardStateChanged = true; }
    void handleNoteOff(juce::MidiKeyboardState*, int, int, float) override { keyboardStateChanged = true; }
    void selectedScaleChanged(const Core::MusicTheory::ScalePtr& scale) override;
    void timerCallback() override;

    void applyScale(const Core::MusicTheory::ScalePtr& scale);
    void updateNoteUnderMouse(juce::Point<float> position, bool isButtonDown, int sourceIndex);
    void updateHoveredNotes(int oldPitch, int newPitch);
    void refreshPitchState(int pitch);
    bool isHeldByAnotherSource(int pitch, int sourceIndex) const;
    void releaseHeldNote(int sourceIndex);
    void refreshFromKeyMarks();

    template <typename Function>
    void forEachCellOf(int pitch, Function&& function);

    template <typename Function>
    void forEachCell(Function&& function);

    Plugin::PluginAudioProcessor& processor;
    juce::MidiKeyboardState& keyboardState;
    std::array<int, maxSources> mouseOverNotes;
    std::array<int, maxSources> mouseDownNotes;
    Core::Data::InstrumentData::Tuning currentTuning;
    std::vector<std::unique_ptr<FretboardString>> strings;
    std::map<int, std::vector<Cell>> pitchMap;
    bool leftHanded = false;
    bool mouseHeld = false;
    std::atomic<bool> keyboardStateChanged { false };
    std::optional<Core::Sequencer::ScopedObserver<Fretboard, State::FretboardModel>> modelRegistration;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Fretboard)
};
} // namespace Orvanta::UI::Layout
