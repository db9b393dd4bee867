#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "core/sequencer/base/WakingTimer.h"
#include "playback/keyboard/KeyboardStateManager.h"
#include "state/bind/Model.h"
#include "ui/layout/main/keyboard/ComputerKeys.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <optional>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Layout
{
/** The piano keyboard of the keyboard panel. It plays into the processor's keyboard state as JUCE's keyboard does, and
    draws on each key the marks that the keyboard state manager holds: scale, sounding, shown and bound keys, the keys
    lock's marks, the chord under edit and the keyswitches, which it sets itself. A click also toggles the key in the
    chord under edit.

    It polls the keyboard state and the marks while they change, and sleeps once it has drawn them all, until a note
    or a mark changes again.

    Message thread only; parameter changes from other threads are deferred. */
class Keyboard final : public juce::MidiKeyboardComponent,
                       private ParameterManager::Listener,
                       public Bind::Model::Observer,
                       private KeyboardStateManager::Watcher,
                       private Orvanta::Core::PolledAsyncUpdater
{
public:
    static constexpr int keysToShow = 48;
    static constexpr int defaultLowestKey = 36;
    static constexpr int lowestPianoKey = 21;
    static constexpr int highestPianoKey = 108;

    /** The keyswitches lie on the keys from here upwards. */
    static constexpr int firstKeyswitchKey = 36;
    static constexpr int maxKeyswitches = 8;

    Keyboard(Plugin::PluginAudioProcessor& processor, juce::MidiKeyboardState& state, Orientation orientation);
    ~Keyboard() override;

    /** How many keyswitches the page that is showing offers. */
    int getKeyswitchCount() const;

    /** Marks the keyswitches on offer, and the one of the current row. */
    void updateKeyswitchKeys();

    /** In white-key widths, from the start of the first key to the end of the last. */
    float getKeySpan(int firstKey, int lastKey) const;

    int getPreferredLowestKey() const { return preferredLowestKey; }

    /** What the band near the bottom of a white key shows: a text, or one of the icons. */
    struct WhiteKeyMark
    {
        enum class Icon
        {
            none,
            lock,
            cross,
            link
        };

        juce::String text;
        Icon icon = Icon::none;

        bool operator==(const WhiteKeyMark&) const = default;
    };

    /** From the marks that the key's timer has taken. */
    WhiteKeyMark getWhiteKeyMark(int key, bool isDown);

    void boundKeysChanged(const std::vector<std::uint8_t>& keys) override;

    void resized() override;
    bool keyStateChanged(bool isDown) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusLost(FocusChangeType cause) override;

    /** One poll: draws the keys whose notes or marks changed since the last, and sleeps if none did. */
    void timerCallback() override;

    /** Whether the poll sleeps until a note or a mark changes. */
    bool isPollAsleep() const { return !poll.isAwake(); }

    /** The octave from which the computer's letters play; notes that they hold go on until they are let go. */
    void setComputerKeyOctave(int octave) { computerKeys.setOctave(octave); }

    /** The state of the computer keyboard; tests replace it. */
    std::function<bool(const juce::KeyPress&)> isKeyDown = [](const juce::KeyPress& key)
    { return key.isCurrentlyDown(); };

    /** Ends every note that the mouse or the computer's letters hold on this keyboard. */
    void releaseAllKeys();

private:
    using KeyDisplay = KeyboardStateManager::KeyDisplay;

    void drawWhiteNote(int key, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                       juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote(int key, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                       juce::Colour noteFillColour) override;
    bool mouseDownOnKey(int key, const juce::MouseEvent& event) override;
    juce::String getWhiteNoteText(int key) override;

    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;
    void keysChanged() override { poll.wake(); }
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

    KeyDisplay displayOf(int key) const;

    Plugin::PluginAudioProcessor& processor;
    KeyboardStateManager& manager;
    KeyboardStateManager::Snapshot keyStateSnapshot {};
    std::optional<Core::Sequencer::ScopedObserver<Keyboard, Bind::Model>> bindRegistration;
    int preferredLowestKey = defaultLowestKey;
    std::optional<int> lastAppliedLowestKey;
    bool isLayingOut = false;

    struct Icons
    {
        juce::Image whiteLock, whiteCross, whiteLink, blackLock, blackCross;
    };
    Icons icons;

    /** Wakes the poll when the keyboard state's notes change, from whichever thread changes them. */
    struct NoteListener final : juce::MidiKeyboardState::Listener
    {
        explicit NoteListener(Keyboard& k) : keyboard(k) {}
        void handleNoteOn(juce::MidiKeyboardState*, int, int, float) override { noteChanged(); }
        void handleNoteOff(juce::MidiKeyboardState*, int, int, float) override { noteChanged(); }

        void noteChanged()
        {
            changed = true;
            keyboard.poll.wake();
        }

        Keyboard& keyboard;
        std::atomic<bool> changed { false };
    };

    struct Poll final : Core::WakingTimer
    {
        explicit Poll(Keyboard& k) : WakingTimer(pollIntervalMs), keyboard(k) {}
        void timerCallback() override { keyboard.timerCallback(); }
        Keyboard& keyboard;
    };

    /** As often as JUCE's keyboard polls its state. */
    static constexpr int pollIntervalMs = 50;

    juce::MidiKeyboardState& keyState;
    ComputerKeys computerKeys { keyState };
    NoteListener noteListener { *this };
    Poll poll { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Keyboard)
};
} // namespace Orvanta::UI::Layout
