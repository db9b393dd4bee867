#include "HeldPress.h"
#include "core/parameters/ParameterIds.h"
#include "support/HeldNotes.h"
#include "support/MessageLoop.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/layout/create/CreateComponent.h"
#include "ui/layout/create/circle/CircleFifthsComponent.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/PluginEditor.h"
#include "ui/layout/main/keyboard/KeyboardComponent.h"

#include <gtest/gtest.h>

#include <set>

namespace Orvanta::UI::Layout
{
namespace
{
using Testing::TestProcessor;
namespace Ids = ParameterIds;

/** What happens while a key is held. */
enum class Change
{
    nothing,
    octaveUp,
    octaveDown,
    transposed,
    keysLockOn,
    presetLoaded,
    hostRestored,
    pageTurned,
    viewHidden,
    focusLost,
    editorClosed
};

enum class Hand
{
    computerKey,
    mouseOnKeyboard,
    mouseOnFretboard,
    mouseOnCircleOfFifths
};

/** "u" is the eleventh letter of the row, A# above the C of octave 6. */
constexpr char heldLetter = 'u';
constexpr int letterNote = 6 * 12 + 10;
constexpr int clickedKey = 60;

/** The open high E string, which the fretboard shows on top. */
constexpr int clickedString = 0;
constexpr int clickedFret = 0;
constexpr int openHighE = 64;

/** The wheel's C major key sounds its triad at octave 2. */
const std::set cMajorAtOctave2 { 48, 52, 55 };

/** A whole editor in a window, as a host shows it, with the piano keyboard open. */
class Editor
{
public:
    Editor()
    {
        processor.set(Ids::keyFretMode, 1);
        window.emplace(*editor);
    }

    KeyboardComponent& panel() const
    {
        return dynamic_cast<KeyboardComponent&>(*editor->getMainEditor().getPage(MainEditorComponent::Page::keyboard));
    }

    /** Presses the mouse on a key of the view of that hand, and holds it. */
    void pressMouse(Hand hand, std::optional<Testing::HeldPress>& press)
    {
        if (hand == Hand::mouseOnKeyboard)
        {
            auto& keyboard = panel().getKeyboard();
            press.emplace(keyboard, keyboard.getRectangleForKey(clickedKey).getCentre().toInt());
            return;
        }

        if (hand == Hand::mouseOnCircleOfFifths)
        {
            processor.set(Ids::mainTabs, 1);
            processor.set(Ids::createMode, 0);
            auto& create =
                dynamic_cast<CreateComponent&>(*editor->getMainEditor().getPage(MainEditorComponent::Page::create));
            auto& wheel = create.getCircleOfFifths()->getWheel();
            auto& key = wheel.getMajorButton(0);
            press.emplace(key, key.getLocalBounds().getCentre(), wheel);
            return;
        }

        processor.set(Ids::keyFretMode, 2);
        auto& fretboard = panel().getFretboard();
        auto& string = fretboard.getString(clickedString);
        press.emplace(fretboard, string.getCell(clickedFret).getBounds().getCentre() + string.getPosition());
    }

    /** Presses or lets go of the letter, through the window to whichever component has the keyboard focus, as the
        system does. The piano keyboard that is there now takes the focus for the press. */
    void holdLetter(bool isHeld)
    {
        letterDown = isHeld;

        if (editor == nullptr)
            return;

        auto& keyboard = panel().getKeyboard();
        keyboard.isKeyDown = [this](const juce::KeyPress& key)
        { return letterDown && key == juce::KeyPress(heldLetter, {}, 0); };

        if (isHeld)
            keyboard.grabKeyboardFocus();

        editor->getPeer()->handleKeyUpOrDown(isHeld);
        Testing::pumpPendingMessages();
    }

    /** Taps the octave key as the user does: while the piano keyboard is open, on it, which takes the focus for it
        and moves the octave of the letters; with the fretboard open, to whichever component has the focus. */
    void tapOctaveKey(int keyCode)
    {
        auto& keyboard = panel().getKeyboard();
        const auto key = juce::KeyPress(keyCode + 'a' - 'A', {}, 0);
        const auto octave = panel().getKeyPressOctave();
        panel().isKeyDown = [keyCode](int code) { return code == keyCode; };

        if (keyboard.isShowing())
        {
            Testing::Ui::press(keyboard, key);
            EXPECT_EQ(panel().getKeyPressOctave(), octave + (keyCode == 'X' ? 1 : -1)) << "the octave key went unheard";
        }
        else
        {
            editor->getPeer()->handleKeyPress(key);
            Testing::pumpPendingMessages();
        }

        panel().isKeyDown = [](int) { return false; };
    }

    void apply(Change change)
    {
        switch (change)
        {
            case Change::nothing:
                break;
            case Change::octaveUp:
                tapOctaveKey('X');
                break;
            case Change::octaveDown:
                tapOctaveKey('Z');
                break;
            case Change::transposed:
                processor.addChords({ { 60, 64, 67 } });
                Testing::Ui::click(panel().getTransposeUpButton());
                break;
            case Change::keysLockOn:
                processor.set(Ids::globalKeysLockPower, 1);
                break;
            case Change::presetLoaded:
                Testing::reloadThroughUserPreset(processor, "Held.o3p");
                break;
            case Change::hostRestored:
                processor.restore(processor.save());
                break;
            case Change::pageTurned:
                processor.set(Ids::mainTabs, 2);
                break;
            case Change::viewHidden:
                processor.set(Ids::keyFretMode, processor.get(Ids::keyFretMode) == 1 ? 2 : 1);
                break;
            case Change::focusLost:
                // Another program's window comes to the front.
                editor->getPeer()->handleFocusLoss();
                Testing::pumpPendingMessages();
                break;
            case Change::editorClosed:
                window.reset();
                editor.reset();
                Testing::pumpPendingMessages();
                break;
        }
    }

    TestProcessor processor;

    // As a host makes it, so that it is the processor's active editor, which a restore unloads and loads again.
    std::unique_ptr<Plugin::PluginEditor> editor { dynamic_cast<Plugin::PluginEditor*>(
        processor->createEditorIfNeeded()) };
    std::optional<Testing::TestWindow> window;
    bool letterDown = false;
};

const char* nameOf(Change change)
{
    constexpr std::array names { "nothing",      "octave up",     "octave down",   "transposed",
                                 "keys lock on", "preset loaded", "host restored", "page turned",
                                 "view hidden",  "focus lost",    "editor closed" };
    return names[static_cast<std::size_t>(change)];
}

const char* nameOf(Hand hand)
{
    constexpr std::array names { "computer key", "mouse on the keyboard", "mouse on the fretboard",
                                 "mouse on the circle of fifths" };
    return names[static_cast<std::size_t>(hand)];
}

TEST(HeldKeys, EachReleaseEndsTheNoteItsPressStartedWhateverChangedMeanwhile)
{
    constexpr std::array changes { Change::nothing,    Change::octaveUp,     Change::octaveDown,   Change::transposed,
                                   Change::keysLockOn, Change::presetLoaded, Change::hostRestored, Change::pageTurned,
                                   Change::viewHidden, Change::focusLost,    Change::editorClosed };

    for (const auto hand :
         { Hand::computerKey, Hand::mouseOnKeyboard, Hand::mouseOnFretboard, Hand::mouseOnCircleOfFifths })
        for (const auto change : changes)
        {
            const auto label = juce::String(nameOf(hand)) + ", " + nameOf(change);
            SCOPED_TRACE(label);
            Editor fixture;
            std::optional<Testing::HeldPress> press;

            if (hand == Hand::computerKey)
                fixture.holdLetter(true);
            else
                fixture.pressMouse(hand, press);

            fixture.processor.run(480.0);
            const auto started = std::array { std::set { letterNote }, std::set { clickedKey }, std::set { openHighE },
                                              cMajorAtOctave2 }[static_cast<std::size_t>(hand)];
            ASSERT_EQ(Testing::soundingKeys(fixture.processor), started) << label;
            ASSERT_EQ(Testing::notesLeftOnInOutput(fixture.processor, Testing::AllNotesOff::endsThem), started)
                << label;

            fixture.apply(change);
            fixture.processor.run(480.0);

            if (hand == Hand::computerKey)
                fixture.holdLetter(false);
            else
                press.reset();

            fixture.processor.run(960.0);
            EXPECT_EQ(Testing::soundingKeys(fixture.processor), std::set<int> {}) << label;
            EXPECT_EQ(Testing::notesLeftOnInOutput(fixture.processor, Testing::AllNotesOff::endsThem), std::set<int> {})
                << label;

            for (int key = 0; key < 128; ++key)
                EXPECT_FALSE(fixture.processor->getKeyboardState().isNoteOnForChannels(0xffff, key))
                    << label << ": " << key;
        }
}

TEST(HeldKeys, AMidiKeyboardsNoteEndsOnlyWithItsOwnRelease)
{
    constexpr int key = 50;
    Editor fixture;
    fixture.processor.runBlock(juce::MidiMessage::noteOn(1, key, 0.8f));
    fixture.processor.run(480.0);
    ASSERT_EQ(Testing::soundingKeys(fixture.processor), std::set { key });

    // What ends the notes of the program's own keys leaves those of a MIDI keyboard alone.
    for (const auto change : { Change::octaveUp, Change::viewHidden, Change::focusLost, Change::editorClosed })
    {
        fixture.apply(change);
        fixture.processor.run(240.0);
        EXPECT_EQ(Testing::soundingKeys(fixture.processor), std::set { key }) << nameOf(change);
        EXPECT_EQ(Testing::notesLeftOnInOutput(fixture.processor, Testing::AllNotesOff::endsThem), std::set { key })
            << nameOf(change);
    }

    fixture.processor.runBlock(juce::MidiMessage::noteOff(1, key));
    fixture.processor.run(480.0);
    EXPECT_EQ(Testing::soundingKeys(fixture.processor), std::set<int> {});
    EXPECT_EQ(Testing::notesLeftOnInOutput(fixture.processor, Testing::AllNotesOff::endsThem), std::set<int> {});
}
} // namespace
} // namespace Orvanta::UI::Layout
