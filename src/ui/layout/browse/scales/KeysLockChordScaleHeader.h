#pragma once

#include "core/sequencer/base/ScopedObserver.h"
#include "playback/keys_lock/KeysLock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** A row over the scale list, tinted purple, that shows the scale that keys lock follows in its "Chord Scales" mode:
    its name, how many notes and chords of the Browse analysis it holds, its mode and its moods. A click hands the
    scale to the owner. It hides itself whenever keys lock follows no such scale, and then has its parent lay out
    again. Message thread only. */
class KeysLockChordScaleHeader final : public juce::Component, public Playback::KeysLock::Observer
{
public:
    using ScalePtr = Core::MusicTheory::ScalePtr;

    explicit KeysLockChordScaleHeader(Plugin::PluginAudioProcessor& processor);
    ~KeysLockChordScaleHeader() override;

    std::function<void(ScalePtr)> onScaleClicked;

    const ScalePtr& getTargetScale() const { return targetScale; }

    /** Matched and analysed notes, matched and analysed chords. */
    std::array<int, 4> getMatchCounts() const { return { matchedNotes, analysedNotes, matchedChords, analysedChords }; }

    void keysLockTargetChanged(Playback::KeysLock&, const ScalePtr& scale) override;
    void keysLockStateChanged() override;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void paint(juce::Graphics& g) override;

private:
    void updateMatchCounts();
    void updateVisibility();

    Plugin::PluginAudioProcessor& processor;
    std::shared_ptr<Playback::KeysLock> keysLock;
    Core::Sequencer::ScopedObserver<KeysLockChordScaleHeader, Playback::KeysLock> registration;
    ScalePtr targetScale;
    bool hovered = false;
    int matchedNotes = 0;
    int analysedNotes = 0;
    int matchedChords = 0;
    int analysedChords = 0;
};
} // namespace Orvanta::UI::Components
