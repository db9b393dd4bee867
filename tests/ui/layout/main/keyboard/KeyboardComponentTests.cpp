#include "ui/layout/main/keyboard/KeyboardComponent.h"

#include "HeldPress.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/transforms/modifiers/Semitones.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "core/sequencer/transforms/motions/StrummingTransform.h"
#include "core/sequencer/transforms/motions/library/PassagesTransform.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <gtest/gtest.h>

namespace Orvanta::UI::Layout
{
namespace
{
using Testing::TestProcessor;
using Testing::TestWindow;
namespace Ids = ParameterIds;
using namespace Core::Sequencer;

constexpr int panelWidth = 1292;
// Height with a view open. The Gallery test shrinks the panel to 48 when both views are hidden.
constexpr int openHeight = 144;

/** Whatever key presses the panel passes on reach this, as they would reach the editor. */
struct Editor final : juce::Component
{
    bool keyPressed(const juce::KeyPress& key) override
    {
        received.push_back(key);
        // Reports the key as handled, so it goes no further up the component tree.
        return true;
    }

    std::vector<juce::KeyPress> received;
};

struct Panel
{
    Panel()
    {
        editor.setSize(panelWidth, openHeight);
        panel.setBounds(editor.getLocalBounds());
        editor.addAndMakeVisible(panel);
        // Opened last, when the panel already has its bounds and its parent.
        window.emplace(editor);
    }

    /** The window takes the focus a moment after it opens; the keys go to the piano keyboard. */
    [[nodiscard]] bool focusKeyboard()
    {
        // Mode 1 shows the piano keyboard. A component that is not showing cannot take the focus.
        processor.set(Ids::keyFretMode, 1);
        auto& keyboard = panel.getKeyboard();
        return Testing::pumpUntil(
            [&]
            {
                // Asked for again at each poll, since a request made before the window is ready
                // has no effect. If the focus never comes the result is false, which callers must
                // assert on.
                keyboard.grabKeyboardFocus();
                return keyboard.hasKeyboardFocus(false);
            });
    }

    // 0 shows neither view, 1 the piano keyboard and 2 the fretboard.
    int mode() const { return processor->getParameterManager().getInt(Ids::keyFretMode); }

    // The transposition of each chord on the master track, in order of start time. It reads the
    // clip's own semitones transform and leaves out a global one; a transform without the property
    // counts as 0. Each clip on the track must have such a transform, because the result of lock()
    // is used directly.
    std::vector<int> semitones()
    {
        std::vector<int> values;
        const auto arrangement = processor->getSectionCArrangement();

        for (const auto uid : arrangement->getMasterTrack()->getClipUidsSortedByStart())
            values.push_back(arrangement->getClip(uid)
                                 ->getNoteSequence()
                                 ->getTransformOfType(TransformType::semitones, TransformScope::nonGlobal)
                                 .lock()
                                 ->getProperties()
                                 .get(Transforms::Modifiers::Semitones::Keys::semitones, 0));

        return values;
    }

    // The order matters: the panel is built from the processor and so must be destroyed before it,
    // and the window, declared last, goes first of all.
    TestProcessor processor;
    Editor editor;
    KeyboardComponent panel { *processor };
    std::optional<TestWindow> window;
};

TEST(KeyboardPanel, TheViewTogglesChooseOneViewOrNone)
{
    Panel fixture;
    // Set outright, so that the test does not depend on the mode a new processor starts in.
    fixture.processor.set(Ids::keyFretMode, 0);
    EXPECT_FALSE(fixture.panel.getKeyboard().isVisible());
    EXPECT_FALSE(fixture.panel.getFretboard().isVisible());
    EXPECT_FALSE(fixture.panel.getKeyboardToggle().getToggleState());
    EXPECT_FALSE(fixture.panel.getFretboardToggle().getToggleState());

    Testing::Ui::click(fixture.panel.getKeyboardToggle());
    EXPECT_EQ(fixture.mode(), 1);
    EXPECT_TRUE(fixture.panel.getKeyboard().isVisible());

    Testing::Ui::click(fixture.panel.getFretboardToggle());
    EXPECT_EQ(fixture.mode(), 2);
    EXPECT_FALSE(fixture.panel.getKeyboardToggle().getToggleState());
    EXPECT_FALSE(fixture.panel.getKeyboard().isVisible());
    EXPECT_TRUE(fixture.panel.getFretboard().isVisible());
    EXPECT_TRUE(fixture.panel.getGuitarSettings().isVisible());

    // A click on the toggle that is already on closes its view and returns to 0; it does not bring
    // back the piano keyboard.
    Testing::Ui::click(fixture.panel.getFretboardToggle());
    EXPECT_EQ(fixture.mode(), 0);
    EXPECT_FALSE(fixture.panel.getFretboard().isVisible());
    EXPECT_FALSE(fixture.panel.getGuitarSettings().isVisible());
}

TEST(KeyboardPanel, SemiMovesEveryChordAsOneUndoStep)
{
    Panel fixture;
    fixture.processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::cMajor });
    fixture.processor.settle();
    // Leaves only the transpositions below to undo, not the adding of the chords.
    fixture.processor->getUndoManager().clearUndoHistory();

    Testing::Ui::click(fixture.panel.getTransposeUpButton());
    Testing::Ui::click(fixture.panel.getTransposeUpButton());
    Testing::Ui::click(fixture.panel.getTransposeDownButton());
    // Two steps up and one down: 1 + 1 - 1 = 1 for each chord.
    EXPECT_EQ(fixture.semitones(), (std::vector { 1, 1, 1 }));

    // The first undo takes back the step down (1 to 2), the second takes back the second step up
    // (2 to 1), and redo returns to 2. A separate undo step for each chord would leave mixed
    // values here, such as 1, 1, 2.
    auto& undo = fixture.processor->getUndoManager();
    undo.undo();
    EXPECT_EQ(fixture.semitones(), (std::vector { 2, 2, 2 }));
    undo.undo();
    EXPECT_EQ(fixture.semitones(), (std::vector { 1, 1, 1 }));
    undo.redo();
    EXPECT_EQ(fixture.semitones(), (std::vector { 2, 2, 2 }));
}

TEST(KeyboardPanel, SemiOnAnEmptyTrackRecordsNothing)
{
    Panel fixture;
    fixture.processor->getUndoManager().clearUndoHistory();
    Testing::Ui::click(fixture.panel.getTransposeUpButton());
    // With no chord to move, a recorded step would give the user an undo that changes nothing.
    EXPECT_FALSE(fixture.processor->getUndoManager().canUndo());
}

TEST(KeyboardPanel, ZAndXMoveTheComputerKeyboardOctaveWithinItsRange)
{
    Panel fixture;
    ASSERT_TRUE(fixture.focusKeyboard());
    auto& keyboard = fixture.panel.getKeyboard();
    int held = 0;
    // Replaces the query of the real keys. It reads the variable by reference, so assigning
    // another key code below changes what counts as held.
    fixture.panel.isKeyDown = [&](int keyCode) { return keyCode == held; };

    held = 'Z';
    // The octave has to stop at 0 and not turn negative, however many presses follow.
    for (int i = 0; i < 8; ++i)
        Testing::Ui::press(keyboard, juce::KeyPress('z'));
    EXPECT_EQ(fixture.panel.getKeyPressOctave(), 0);

    held = 'X';
    for (int i = 0; i < 12; ++i)
        Testing::Ui::press(keyboard, juce::KeyPress('x'));
    EXPECT_EQ(fixture.panel.getKeyPressOctave(), KeyboardComponent::maxKeyPressOctave);
    // The panel keeps all the Z and X presses to itself, including those made at either end of the
    // range.
    EXPECT_TRUE(fixture.editor.received.empty());

    held = 0;
    Testing::Ui::press(keyboard, juce::KeyPress('q'));
    EXPECT_EQ(fixture.editor.received.size(), 1u) << "other keys are not the panel's";
}

TEST(KeyboardPanel, UndoReachesTheEditorWhileZIsHeld)
{
    Panel fixture;
    ASSERT_TRUE(fixture.focusKeyboard());
    // Z counts as held here, as it does while a user types the undo shortcut. Only the command
    // modifier tells the shortcut from the octave key.
    fixture.panel.isKeyDown = [](int keyCode) { return keyCode == 'Z'; };

    const juce::KeyPress undo('z', juce::ModifierKeys::commandModifier, 0);
    Testing::Ui::press(fixture.panel.getKeyboard(), undo);

    // An assertion, because the next line reads the first element.
    ASSERT_EQ(fixture.editor.received.size(), 1u);
    EXPECT_EQ(fixture.editor.received[0], undo);
    EXPECT_EQ(fixture.panel.getKeyPressOctave(), KeyboardComponent::defaultKeyPressOctave);
}

TEST(KeyboardPanel, ShowsTheSliderThatTheGlobalMotionUses)
{
    Panel fixture;
    auto& project = fixture.processor->getProject();

    // An arpeggio uses the timing slider, a passage the resolution slider and a strum neither. The
    // same panel stays open throughout, so it has to follow each change of the global motion.
    project.createGlobalTransform<Arpeggio::Transform>({}, Arpeggio::PatternType::up);
    EXPECT_TRUE(fixture.panel.getMotionTimingSlider().isVisible());
    EXPECT_FALSE(fixture.panel.getMotionResolutionSlider().isVisible());
    EXPECT_EQ(fixture.panel.getMotionCaption().getText(), "Arpeggio");

    project.createGlobalTransform<Passages::Transform>({}, juce::Uuid());
    EXPECT_FALSE(fixture.panel.getMotionTimingSlider().isVisible());
    EXPECT_TRUE(fixture.panel.getMotionResolutionSlider().isVisible());
    EXPECT_EQ(fixture.panel.getMotionCaption().getText(), "Passage");

    project.createGlobalTransform<Strumming::Transform>({}, Strumming::ProfileType {});
    EXPECT_FALSE(fixture.panel.getMotionTimingSlider().isVisible());
    EXPECT_FALSE(fixture.panel.getMotionResolutionSlider().isVisible());

    // Created after the strum was set, so no change will tell it about the motion. It has to read
    // the current one while it is being built.
    KeyboardComponent later(*fixture.processor);
    EXPECT_EQ(later.getMotionCaption().getText(), "Strum") << "the panel takes up the motion that exists";
}

TEST(KeyboardPanel, OnlySwingAndQuantizeHaveADivisionAndAnAmount)
{
    Panel fixture;
    const struct
    {
        int type;
        bool usesTiming;
    } cases[] { { 1, false }, { 3, false }, { 4, true }, { 5, true } };

    for (const auto& [type, usesTiming] : cases)
    {
        // Switched off before each case, so that the click always turns it on. Without this the
        // second click would turn it off again.
        fixture.processor.set(Ids::globalHumanizePower, 0);
        fixture.processor.set(Ids::globalHumanizeType, type);
        Testing::Ui::click(fixture.panel.getHumanizePowerToggle());
        ASSERT_TRUE(fixture.panel.getHumanizePowerToggle().getToggleState());
        EXPECT_TRUE(fixture.panel.getHumanizeTypeCombo().isEnabled());
        EXPECT_EQ(fixture.panel.getHumanizeTimingCombo().isEnabled(), usesTiming) << type;
        EXPECT_EQ(fixture.panel.getHumanizeAmountSlider().isEnabled(), usesTiming) << type;
    }

    // The last case was type 5, which had the amount slider enabled, so it is the power alone that
    // disables it now.
    Testing::Ui::click(fixture.panel.getHumanizePowerToggle());
    EXPECT_FALSE(fixture.panel.getHumanizeTypeCombo().isEnabled());
    EXPECT_FALSE(fixture.panel.getHumanizeAmountSlider().isEnabled());
}

TEST(KeyboardPanel, TheMotionArrowsShowOnHoverOnlyWhileMotionIsOn)
{
    Panel fixture;
    fixture.processor.set(Ids::globalMotionPower, 0);
    // This point lies over the motion controls, but with motion off the panel must not treat it as
    // hovered.
    Testing::Ui::moveTo(fixture.panel, { 200, 20 });
    EXPECT_FALSE(fixture.panel.isMotionHovered());
    EXPECT_FALSE(fixture.panel.getPreviousMotionButton().isVisible());

    Testing::Ui::click(fixture.panel.getMotionPowerToggle());
    // The click took place on the toggle, so the pointer is moved back over the motion controls
    // now that motion is on.
    Testing::Ui::moveTo(fixture.panel, { 200, 20 });
    EXPECT_TRUE(fixture.panel.getPreviousMotionButton().isVisible());
    EXPECT_TRUE(fixture.panel.getNextMotionButton().isVisible());
    // The name gives up 112 - 64 = 48 pixels to the arrows and gets them back when they go.
    EXPECT_EQ(fixture.panel.getMotionNameLabel().getWidth(), 64) << "narrowed to make room for the arrows";

    Testing::Ui::moveTo(fixture.panel, fixture.panel.getNextMotionButton().getBounds().getCentre());
    EXPECT_TRUE(fixture.panel.getNextMotionButton().isVisible()) << "the pointer is on its way to an arrow";

    // Straight from an arrow onto another control: the arrows go, as they do when the pointer leaves the panel.
    Testing::Ui::moveTo(fixture.panel, { 600, 20 });
    EXPECT_FALSE(fixture.panel.getNextMotionButton().isVisible());
    EXPECT_EQ(fixture.panel.getMotionNameLabel().getWidth(), 112);
}

TEST(KeyboardPanel, ChoosingSwingFromTheMenuEnablesItsDivisionAndAmount)
{
    Panel fixture;
    // Type 1 has no amount, so the slider starts disabled and the choice from the menu is what
    // enables it.
    fixture.processor.set(Ids::globalHumanizeType, 1);
    fixture.processor.set(Ids::globalHumanizePower, 0);
    Testing::Ui::click(fixture.panel.getHumanizePowerToggle());
    ASSERT_FALSE(fixture.panel.getHumanizeAmountSlider().isEnabled());

    auto& combo = fixture.panel.getHumanizeTypeCombo();
    constexpr int swing = 4;
    Testing::Ui::pressToOpenMenu(combo);
    // Item ids are one above the parameter's value, because a popup menu uses 0 for nothing
    // chosen. Swing, value 4, is therefore item 5, and the parameter must read 4 again afterwards.
    ASSERT_TRUE(Testing::Ui::pickMenuItem(combo.createMenu(), swing + 1));

    EXPECT_EQ(fixture.processor->getParameterManager().getInt(Ids::globalHumanizeType), swing);
    EXPECT_TRUE(fixture.panel.getHumanizeTimingCombo().isEnabled());
    EXPECT_TRUE(fixture.panel.getHumanizeAmountSlider().isEnabled());
}

TEST(KeyboardPanel, AChordEditDisablesKeysLockAndVoiceGrouping)
{
    Panel fixture;
    fixture.processor.set(Ids::globalKeysLockPower, 1);
    fixture.processor.set(Ids::globalVoiceGroupingPower, 1);
    ASSERT_TRUE(Testing::pumpUntil([&] { return fixture.panel.getKeysLockTypeCombo().isEnabled(); }));
    // Two clicks cancel out, which leaves the power on as it was set above.
    fixture.panel.getVoiceGroupingPowerToggle().triggerClick();
    fixture.panel.getVoiceGroupingPowerToggle().triggerClick();
    EXPECT_TRUE(fixture.panel.getVoiceGroupingTypeCombo().isEnabled());

    fixture.processor->appendRestChordAndEdit(*fixture.processor.arrangement().getMasterTrack());
    fixture.processor.settle();
    ASSERT_TRUE(fixture.processor->isEditingChord());

    // Waits for the panel to follow the start of the edit. Both powers are still on, so it is the
    // edit that disables the controls.
    ASSERT_TRUE(Testing::pumpUntil([&] { return !fixture.panel.getKeysLockTypeCombo().isEnabled(); }));
    EXPECT_FALSE(fixture.panel.getKeysLockPowerToggle().isEnabled());
    EXPECT_FALSE(fixture.panel.getVoiceGroupingPowerToggle().isEnabled());
    EXPECT_FALSE(fixture.panel.getVoiceGroupingTypeCombo().isEnabled());
    EXPECT_EQ(fixture.panel.getKeysLockCaption().findColour(juce::Label::textColourId), Style::Palette::whiteAt20);
}

TEST(KeyboardPanel, ClosingThePanelEndsTheNotesThatItsViewsHold)
{
    for (const auto mode : { 1, 2 })
    {
        TestProcessor processor;
        processor.set(Ids::keyFretMode, mode);
        processor.set(Ids::captureMidi, 1);
        // On the heap, so that the panel can be destroyed in the middle of the test while the
        // processor goes on running.
        auto panel = std::make_unique<KeyboardComponent>(*processor);
        panel->setSize(panelWidth, openHeight);
        TestWindow window(*panel);

        // Both views are cast to their common base so that one press can serve either mode.
        juce::Component& view = mode == 1 ? static_cast<juce::Component&>(panel->getKeyboard()) : panel->getFretboard();
        Testing::HeldPress press(view, { 30, view.getHeight() / 2 });
        processor.run(960.0);
        // Counts the keys that are on in any of the sixteen channels.
        const auto sounding = [&]
        {
            int count = 0;
            for (int key = 0; key < 128; ++key)
                count += processor->getKeyboardState().isNoteOnForChannels(0xffff, key) ? 1 : 0;
            return count;
        };
        ASSERT_EQ(sounding(), 1) << mode;

        // Gives up the press without a mouse up, so that only the closing of the panel can end the
        // note.
        press.forget();
        // Taken out of the window before it is destroyed, since the window outlives it.
        window.removeChildComponent(panel.get());
        panel.reset();
        processor.run(960.0);
        processor.set(Ids::captureMidi, 0);

        const auto notes = Testing::toPlayedNotes(*processor->getRecording());
        ASSERT_EQ(notes.size(), 1u) << mode;
        // The note lasts as long as the first run, 960. Had it sounded on through the run after
        // the closing, it would be near 1920, far outside the tolerance of 40.
        EXPECT_NEAR(notes[0].length, 960.0, 40.0) << mode;
        EXPECT_EQ(sounding(), 0) << mode;
    }
}

TEST(KeyboardPanel, EachChoiceOfTheRowsCombosReadsWholeInItsBox)
{
    Panel fixture;
    auto& panel = fixture.panel;

    const struct
    {
        Components::PopUpComboBox& combo;
        const char* id;
    } combos[] { { panel.getHumanizeTypeCombo(), Ids::globalHumanizeType },
                 { panel.getKeysLockTypeCombo(), Ids::globalKeysLockType },
                 { panel.getVoiceGroupingTypeCombo(), Ids::globalVoiceGroupingType } };

    for (const auto& [combo, id] : combos)
    {
        const auto font = combo.getFont();
        // The height must stay that of a 12 point font. Only the width may shrink to make a long
        // choice fit, and to no less than three quarters.
        EXPECT_EQ(font.getHeight(), Style::getMediumTypeface().withPointHeight(12.0f).getHeight()) << id;
        EXPECT_GE(font.getHorizontalScale(), 0.75f) << id;

        // Measures each choice the parameter offers, not just the selected one, against the space
        // left for text in the box.
        for (const auto& choice : fixture.processor->getParameterManager().getParamData(id).choices)
            EXPECT_LE(font.getStringWidthFloat(choice), static_cast<float>(combo.getTextArea().getWidth())) << choice;
    }

    // Those that fit as they are keep the row's font as it is.
    EXPECT_EQ(panel.getHumanizeTypeCombo().getFont().getHorizontalScale(), 1.0f);

    // Turns both controls on, so that the pictures show their combos enabled.
    fixture.processor.set(Ids::globalKeysLockPower, 1);
    fixture.processor.set(Ids::globalVoiceGroupingPower, 1);
    fixture.processor.set(Ids::globalKeysLockType, 0);
    fixture.processor.set(Ids::globalVoiceGroupingType, 12);
    fixture.processor.settle();
    EXPECT_EQ(panel.getKeysLockTypeCombo().getText(), "Scale Notes Mapped");

    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(panel, "keyboard_panel_long_choices", scale);
}

TEST(KeyboardPanel, Gallery)
{
    Panel fixture;
    fixture.processor.set(Ids::globalMotionPower, 1);
    fixture.processor.set(Ids::globalHumanizePower, 1);
    // Gives the row a motion to name in the pictures.
    fixture.processor->getProject().createGlobalTransform<Arpeggio::Transform>({}, Arpeggio::PatternType::up);

    for (const auto mode : { 1, 2 })
    {
        fixture.processor.set(Ids::keyFretMode, mode);
        fixture.processor.settle();
        const auto name = mode == 1 ? "keyboard_panel" : "keyboard_panel_fretboard";

        for (const auto scale : { 1.0f, 2.0f })
            Testing::saveScreenshot(fixture.panel, name, scale);
    }

    // With neither view open only the row of controls is left, which is what the smaller height
    // shows.
    fixture.processor.set(Ids::keyFretMode, 0);
    fixture.panel.setSize(panelWidth, 48);

    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(fixture.panel, "keyboard_panel_collapsed", scale);

    EXPECT_FALSE(fixture.panel.getKeyboard().isVisible());
}
} // namespace
} // namespace Orvanta::UI::Layout
