/*
 * Gathers the keyboard, the fretboard and the row of performance controls into one component and
 * declares how changes reach them. News comes from four sides: parameters, the project, a
 * transform and the chord edit manager, each through its own listener or observer base. The
 * parameter listener, the async updater and the key listener are private bases, so only this class
 * can register itself in those roles. The three observer registrations are optionals declared
 * after every control, which lets them start late, be replaced, and end before anything they
 * report to is destroyed.
 */
#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "core/sequencer/transforms/Transform.h"
#include "core/sequencer/transforms/motions/MotionTransform.h"
#include "state/edit/EditChordManager.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/components/combos/PopUpComboBox.h"
#include "ui/components/controls/CircleToggle.h"
#include "ui/components/headers/ExtensibleHeader.h"
#include "ui/components/sliders/SmallTextSlider.h"
#include "ui/layout/main/keyboard/Fretboard.h"
#include "ui/layout/main/keyboard/Keyboard.h"

#include <functional>
#include <memory>
#include <optional>

namespace Orvanta::UI::Layout
{
/** The instrument panel at the bottom of the editor: a row of the performance controls that act on the Main Track
    (motion, humanize, keys lock, voice grouping and a semitone transposition), and below it the piano keyboard, the
    fretboard with its guitar tools, or nothing, as "key_fret_mode" chooses. The editor's layout gives it its height.

    Message thread only; parameter changes from other threads are deferred. */
class KeyboardComponent final : public juce::Component,
                                private ParameterManager::Listener,
                                private Orvanta::Core::PolledAsyncUpdater,
                                public Core::Sequencer::Project::Observer,
                                public Core::Sequencer::Transform::Observer,
                                public State::EditChordManager::Observer,
                                private juce::KeyListener
{
public:
    // The octave each new component starts with; keyPressOctave then holds the current one per
    // instance, so two open panels do not share it.
    static constexpr int defaultKeyPressOctave = 6;
    static constexpr int maxKeyPressOctave = 10;

    /** The view below the row, as "key_fret_mode" stores it. */
    enum class ViewMode
    {
        // The values follow the order of declaration: collapsed is 0, keyboard 1 and fretboard 2.
        // As the parameter stores these numbers, a new mode belongs at the end; one inserted in
        // front would change what a saved 1 or 2 means.
        collapsed,
        keyboard,
        fretboard
    };

    /** The guitar tools beside the fretboard. */
    class GuitarSettingsComponent final : public juce::Component
    {
    public:
        GuitarSettingsComponent();

        /** Open the chord charts and the fretboard tools; the editor connects them to its pop-ups. */
        std::function<void()> onShowChordCharts;
        // Like the callback above, empty until somebody assigns it. Calling an empty std::function
        // throws, so test it before a call.
        std::function<void()> onShowFretboardTools;

        void showChordCharts();
        void showFretboardTools();

        void paint(juce::Graphics& g) override;
        void resized() override;

        Components::IconToggle chordChartsToggle;
        Components::IconToggle fretboardToolsToggle;

    private:
        juce::Image background;
    };

    // The processor is kept by reference, not owned, and has to outlive the component.
    explicit KeyboardComponent(Plugin::PluginAudioProcessor& processor);
    ~KeyboardComponent() override;

    /** Moves every chord of the shown track by a semitone up (+1) or down (-1), as one undo step. */
    void transposeMainTrack(int step);

    /** Has the motion browser step the global motion to its neighbour in the catalogue (+1 or -1). */
    void stepMotion(int direction);

    /** Shows the names of the global motion. */
    void updateMotionLabels();

    /** The state of the computer keyboard; tests replace it. */
    std::function<bool(int keyCode)> isKeyDown = [](int keyCode)
    { return juce::KeyPress::isKeyCurrentlyDown(keyCode); };

    // The getters from here on hand out the live members, not copies, so a reference taken from
    // one must not be kept beyond the component's life.
    int getKeyPressOctave() const { return keyPressOctave; }
    bool isMotionHovered() const { return motionHover; }

    Keyboard& getKeyboard() { return keyboard; }
    Fretboard& getFretboard() { return fretboard; }
    GuitarSettingsComponent& getGuitarSettings() { return guitarSettings; }
    Components::IconToggle& getKeyboardToggle() { return keyboardToggle; }
    Components::IconToggle& getFretboardToggle() { return fretboardToggle; }
    Components::CircleToggle& getMotionPowerToggle() { return motionPower; }
    Components::CircleToggle& getHumanizePowerToggle() { return humanizePower; }
    Components::CircleToggle& getKeysLockPowerToggle() { return keysLockPower; }
    Components::CircleToggle& getVoiceGroupingPowerToggle() { return voiceGroupingPower; }
    juce::Label& getMotionCaption() { return motionCaption; }
    juce::Label& getMotionNameLabel() { return motionNameLabel; }
    juce::Label& getKeysLockCaption() { return keysLockCaption; }
    juce::Label& getVoiceGroupingCaption() { return voiceGroupingCaption; }
    Components::SmallTextSlider& getMotionTimingSlider() { return motionTiming; }
    Components::SmallTextSlider& getMotionResolutionSlider() { return motionResolution; }
    Components::SmallTextSlider& getHumanizeAmountSlider() { return humanizeAmount; }
    Components::PopUpComboBox& getHumanizeTypeCombo() { return humanizeType; }
    Components::PopUpComboBox& getHumanizeTimingCombo() { return humanizeTiming; }
    Components::PopUpComboBox& getKeysLockTypeCombo() { return keysLockType; }
    Components::PopUpComboBox& getVoiceGroupingTypeCombo() { return voiceGroupingType; }
    // Dereferences the pointer without a test, as does the getter for the next motion: both
    // buttons have to exist before either getter is called.
    Components::IconButton& getPreviousMotionButton() { return *previousMotion; }
    Components::IconButton& getNextMotionButton() { return *nextMotion; }
    Components::IconButton& getTransposeDownButton() { return transposeDown; }
    Components::IconButton& getTransposeUpButton() { return transposeUp; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    // The project names the new transform by its uid alone, the same type that
    // followGlobalTransform takes.
    void onGlobalTransformCreated(Core::Sequencer::Project&, Core::Sequencer::Uid transformUid) override;
    void onTransformNeedsReapply(Core::Sequencer::Transform&) override;
    void editStarted(Core::Sequencer::Clip&) override;
    void editStopped(bool committed) override;

    using juce::Component::keyPressed;

private:
    // Can run on another thread than the message thread, so it must not touch the controls
    // directly there; handleAsyncUpdate is the place for that work.
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;
    // This two-argument overload comes from juce::KeyListener and would hide the one-argument
    // keyPressed of juce::Component; the using declaration in the public part keeps that one
    // callable.
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;

    void setUpCaption(juce::Label& label, const juce::String& text);
    // Const because it changes the combo it is given and no member; the combo's choices are found
    // through paramId.
    void narrowToFitChoices(Components::PopUpComboBox& combo, const juce::String& paramId) const;
    void followGlobalTransform(Core::Sequencer::Uid transformUid);
    void setViewMode(ViewMode mode);
    void updateMotionHover(juce::Point<int> position);
    void setMotionHover(bool isHovered);

    void motionPowerClicked();
    void humanizePowerClicked();
    void humanizeTypeChosen(int index);
    void refreshKeysLockState();
    void showKeysLockState();
    void voiceGroupingClicked();
    void followChordEditing();

    Plugin::PluginAudioProcessor& processor;
    int keyPressOctave = defaultKeyPressOctave;
    // Both views are plain members, so they exist in every view mode, collapsed included, and the
    // getters for them are valid whichever is shown.
    Keyboard keyboard;
    Fretboard fretboard;
    Components::ExtensibleHeader header;
    Components::IconToggle keyboardToggle;
    Components::IconToggle fretboardToggle;

    Components::CircleToggle motionPower;
    juce::Label motionCaption;
    juce::Label motionNameLabel;
    Components::SmallTextSlider motionTiming;
    Components::SmallTextSlider motionResolution;
    // Held by pointer, unlike the transpose buttons below, so these two start out null and are
    // made in a step of their own.
    std::unique_ptr<Components::IconButton> previousMotion;
    std::unique_ptr<Components::IconButton> nextMotion;
    // Does not keep the motion alive. Lock it for each use and expect null, as the transform can
    // be gone by then.
    std::weak_ptr<Core::Sequencer::MotionTransform> currentMotion;
    bool motionHover = false;
    // Kept in float coordinates while updateMotionHover takes a whole-pixel position, so the point
    // has to be converted before it is tested against this area.
    juce::Rectangle<float> motionHoverArea;

    Components::CircleToggle humanizePower;
    juce::Label humanizeCaption;
    Components::PopUpComboBox humanizeType;
    Components::PopUpComboBox humanizeTiming;
    Components::SmallTextSlider humanizeAmount;

    Components::CircleToggle keysLockPower;
    juce::Label keysLockCaption;
    Components::PopUpComboBox keysLockType;
    bool keysLockActive = false;

    Components::CircleToggle voiceGroupingPower;
    juce::Label voiceGroupingCaption;
    Components::PopUpComboBox voiceGroupingType;

    juce::Label transposeCaption;
    Components::IconButton transposeDown;
    Components::IconButton transposeUp;

    GuitarSettingsComponent guitarSettings;

    // Members are destroyed in reverse order, so the registrations from here on go first, while
    // all controls still exist. Moved above the controls, an observer call during destruction
    // could reach a label or combo that is already gone.
    std::optional<Core::Sequencer::ScopedObserver<KeyboardComponent, State::EditChordManager>> editRegistration;
    std::optional<Core::Sequencer::ScopedObserver<KeyboardComponent, Core::Sequencer::Project>> projectRegistration;
    // Calling emplace on a filled optional destroys the old registration before it makes the new
    // one, so moving on to another transform never leaves two registrations here.
    std::optional<Core::Sequencer::ScopedObserver<KeyboardComponent, Core::Sequencer::Transform>> motionRegistration;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeyboardComponent)
};
} // namespace Orvanta::UI::Layout
