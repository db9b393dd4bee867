#include "DisplayKeys.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/clips/NoteSequence.h"
#include "playback/transport/Transport.h"
#include "plugin/presets/PresetManager.h"
#include "support/MessageLoop.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/base/tracks/TrackComponent.h"
#include "ui/components/cells/ChordComponent.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/PluginEditor.h"
#include "ui/layout/main/maintrack/MainTrackComponent.h"
#include "ui/layout/suggest/SuggestComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Orvanta
{
namespace
{
using Page = UI::Layout::MainEditorComponent::Page;

/** Keeps where on the screen each drag event that reaches a component was. */
struct DragWatch final : juce::MouseListener
{
    void mouseDrag(const juce::MouseEvent& event) override { heard.push_back(event.getScreenPosition()); }

    std::vector<juce::Point<int>> heard;
};

std::vector<int> keysOf(const Core::Sequencer::Clip& clip)
{
    std::vector<int> keys;
    for (const auto& note : clip.getNoteSequence()->getSlaveChordNotes())
        keys.push_back(note.key);
    return keys;
}

/** The first pad within the component that is showing. */
UI::Components::ChordComponent* firstShownPad(juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* pad = dynamic_cast<UI::Components::ChordComponent*>(child);
            pad != nullptr && pad->isShowing() && pad->getWidth() > 0)
            return pad;
        if (auto* found = firstShownPad(*child))
            return found;
    }
    return nullptr;
}

/** An instance's editor, open in a window of its own, once what its opening posted has been delivered. */
struct OpenEditor
{
    explicit OpenEditor(Testing::TestProcessor& processor)
        : editor(dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded())), window(*editor)
    {
        Testing::pumpPendingMessages();
    }

    const std::unique_ptr<Plugin::PluginEditor> editor;
    const Testing::TestWindow window;
};

/** A key pressed in the window of a component, with its modifiers held while the window handles it, wherever the
    window's keyboard focus is. */
void pressInWindow(juce::Component& in, const juce::KeyPress& key)
{
    juce::ModifierKeys::currentModifiers = key.getModifiers();
    in.getPeer()->handleKeyPress(key);
    juce::ModifierKeys::currentModifiers = {};
}

/** The prompt that is open, once it has opened; nothing if none opens. */
juce::AlertWindow* promptOnceOpen()
{
    juce::AlertWindow* prompt = nullptr;
    return Testing::pumpUntil([&] { return (prompt = Testing::Ui::openModal()) != nullptr; }) ? prompt : nullptr;
}

/** Whether the prompt that was open has closed, once what answering it posted has been delivered. */
bool promptClosed()
{
    return Testing::pumpUntil([] { return Testing::Ui::openModal() == nullptr; });
}

/* A drag held still repeats from where the display's pointer is, for as long as the display's button is down; and a
   drag that has been over no target for a while and is out of every window is handed over to other programs. A hand
   that held the button with the pointer resting away from the window had the first repeat carry the pad's picture out
   there, where it was handed over and lost, so that letting go over the main track dropped nothing. */
TEST(DisplayKeys, APadCarriedSlowlyEnoughForItsDragToRepeatIsDroppedWhereItIsLetGo)
{
    Testing::TestProcessor processor;
    processor.addChords({ Testing::cMajor, Testing::aMinor, Testing::gMajor, Testing::cMajor });
    processor.set(ParameterIds::suggestOpen, 1);
    processor.set(ParameterIds::suggestPage, 1);
    processor.settle();

    const OpenEditor opened(processor);
    auto& editor = *opened.editor;
    auto& layout = editor.getMainEditor();
    auto* strip = dynamic_cast<UI::Layout::MainTrackComponent*>(layout.getPage(Page::mainTrack));
    ASSERT_NE(strip, nullptr);
    auto& view = strip->getContent().getMainTrackView();
    auto& lane = view.getLane();

    // The variations of the second chord, as a click on it shows them.
    const auto chords = processor.master().getClipUidsSortedByStart();
    auto* second = lane.findCellForClip(processor.arrangement().getClip(chords[1]));
    ASSERT_NE(second, nullptr);
    Testing::Ui::click(*second);
    auto* panel = dynamic_cast<UI::Layout::SuggestComponent*>(layout.getPage(Page::suggest));
    ASSERT_NE(panel, nullptr);
    UI::Components::ChordComponent* pad = nullptr;
    ASSERT_TRUE(Testing::pumpUntil([&] { return (pad = firstShownPad(panel->getVariationsPage())) != nullptr; }));
    const auto padChord = keysOf(*pad->getClip());

    // Past the last chord and the button that adds one.
    const auto letGoAt = editor.getLocalPoint(
        &lane, juce::Point(view.ticksToPixelsRounded(6.5 * Testing::bar), UI::Base::TrackComponent::laneHeight / 2));
    const auto from = editor.getLocalArea(pad, pad->getLocalBounds()).getCentre();

    DragWatch watch;
    const juce::Component::SafePointer<juce::Component> watched(pad);
    pad->addMouseListener(&watch, false);
    Testing::DisplayKeys hand;
    std::vector<juce::Point<int>> handWasAt;
    const auto wasAtHand = [&](juce::Point<int> at)
    { return std::find(handWasAt.begin(), handWasAt.end(), at) != handWasAt.end(); };
    hand.drag(editor, { from, letGoAt }, {},
              [&](juce::Point<int> screenPoint)
              {
                  handWasAt.push_back(screenPoint);
                  // A slow hand: at each point while the pad's picture is carried, still until the drag repeats there.
                  // A repeat already on its way may come first, from where the hand was. Once a repeat has failed,
                  // the others would each wait in vain.
                  if (!layout.isDragAndDropActive() || testing::Test::HasFatalFailure())
                      return;
                  const auto before = watch.heard.size();
                  ASSERT_TRUE(Testing::pumpUntil(
                      [&] {
                          return watch.heard.size() > before
                                 && (watch.heard.back() == screenPoint || !wasAtHand(watch.heard.back()));
                      }))
                      << "the drag never repeated";
                  ASSERT_EQ(watch.heard.back().toString(), screenPoint.toString())
                      << "the drag repeated away from the hand";
              });
    if (watched != nullptr)
        watched->removeMouseListener(&watch);
    EXPECT_EQ(std::count_if(watch.heard.begin(), watch.heard.end(), [&](auto at) { return !wasAtHand(at); }), 0)
        << "drags where the hand never was";

    const auto after = processor.master().getClipUidsSortedByStart();
    ASSERT_EQ(after.size(), chords.size() + 1) << "the pad was dropped";
    EXPECT_EQ(keysOf(*processor.arrangement().getClip(after.back())), padChord);
}

/* The editor's keys are taken only once the prompt in the window has been answered: Ctrl+Z pressed while "Load
   Preset?" waited undid the edit that the prompt was asking about, behind it, and Space started playback. */
TEST(DisplayKeys, TheEditorsKeysDoNothingWhileAPromptInTheWindowWaitsForItsAnswer)
{
    Testing::TestProcessor processor;
    const OpenEditor opened(processor);
    auto& editor = *opened.editor;
    processor.addChords({ Testing::cMajor, Testing::aMinor });
    const auto numChords = [&] { return processor.master().getClipUidsSortedByStart().size(); };
    ASSERT_EQ(numChords(), 2u);

    bool loaded = false;
    processor->getPresetManager().onConfirmLoad([&] { loaded = true; });
    auto* prompt = promptOnceOpen();
    ASSERT_NE(prompt, nullptr);

    Testing::DisplayKeys hand;
    ASSERT_TRUE(hand.press('z'));
    const auto pressCtrlZ = [&](juce::Component& in)
    {
        pressInWindow(in, juce::KeyPress('z', juce::ModifierKeys::ctrlModifier, 0));
        Testing::pumpPendingMessages();
    };

    pressCtrlZ(*prompt);
    EXPECT_EQ(numChords(), 2u) << "undone behind the prompt";
    pressInWindow(*prompt, juce::KeyPress(juce::KeyPress::spaceKey));
    processor.settle();
    EXPECT_FALSE(processor->getTransport().isPlaying()) << "started behind the prompt";

    ASSERT_TRUE(Testing::Ui::chooseAnswer(*prompt, 0));
    ASSERT_TRUE(promptClosed());
    EXPECT_FALSE(loaded);

    // Answered, the prompt holds the keys no longer: with the window's focus back in the editor, they undo.
    Testing::Ui::click(editor.getMainEditor(), juce::Point(1, 1));
    pressCtrlZ(editor);
    EXPECT_LT(numChords(), 2u);
    hand.releaseAll();
}

/* Answered, a prompt in the window hands the keyboard back to the editor: after "Load Preset?" or "New Session" was
   answered, by a click or a key, Space and Ctrl+Z did nothing until the user clicked into the window. */
TEST(DisplayKeys, TheEditorsKeysWorkAgainOnceAPromptInTheWindowIsAnswered)
{
    Testing::TestProcessor processor;
    const OpenEditor opened(processor);
    auto& editor = *opened.editor;
    auto& layout = editor.getMainEditor();
    const auto numChords = [&] { return processor.master().getClipUidsSortedByStart().size(); };
    auto& transport = processor->getTransport();

    Testing::DisplayKeys hand;
    const auto press = [&](const juce::KeyPress& key)
    {
        pressInWindow(editor, key);
        processor.settle();
    };
    const auto keysWork = [&](const char* when)
    {
        press(juce::KeyPress(juce::KeyPress::spaceKey));
        EXPECT_TRUE(transport.isPlaying()) << "Space " << when;
        transport.stop(Playback::Transport::StopSource::user);
        processor.settle();

        processor.addChords({ Testing::cMajor });
        const auto before = numChords();
        ASSERT_TRUE(hand.press('z'));
        press(juce::KeyPress('z', juce::ModifierKeys::ctrlModifier, 0));
        hand.releaseAll();
        EXPECT_EQ(numChords(), before - 1) << "Ctrl+Z " << when;
    };

    // The user's first click puts the keyboard in the editor.
    Testing::Ui::click(layout, juce::Point(1, 1));
    keysWork("before any prompt");

    using Answer = std::function<void(juce::AlertWindow&)>;
    const Answer answerByClick = [](juce::AlertWindow& prompt)
    {
        for (auto* child : prompt.getChildren())
            if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->getCommandID() == 0)
                Testing::Ui::click(*button);
    };
    const Answer answerByKey = [](juce::AlertWindow& prompt)
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        ASSERT_TRUE(focused != nullptr && (focused == &prompt || prompt.isParentOf(focused)));
        pressInWindow(prompt, juce::KeyPress(juce::KeyPress::escapeKey));
    };

    // An edit, a prompt about it, and its answer, after which the prompt has gone.
    const auto askAndAnswer = [&](const std::function<void()>& ask, const Answer& answer)
    {
        processor.addChords({ Testing::gMajor });
        ask();
        auto* prompt = promptOnceOpen();
        ASSERT_NE(prompt, nullptr);
        answer(*prompt);
        ASSERT_TRUE(promptClosed());
    };
    const auto askToLoad = [&] { processor->getPresetManager().onConfirmLoad([] {}); };
    const auto askForNewSession = [&] { layout.startNewSession(); };

    const struct
    {
        const char* name;
        std::function<void()> ask;
        Answer answer;
    } cases[] {
        { "Load Preset? answered by a click", askToLoad, answerByClick },
        { "Load Preset? answered by Escape", askToLoad, answerByKey },
        { "New Session answered by a click", askForNewSession, answerByClick },
        { "New Session answered by Escape", askForNewSession, answerByKey },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.name);
        ASSERT_NO_FATAL_FAILURE(askAndAnswer(each.ask, each.answer));
        keysWork("after the prompt");
    }

    // What had the keys may go while the prompt waits, as a field goes with its page: the layout takes them.
    auto field = std::make_unique<juce::TextEditor>();
    layout.addAndMakeVisible(*field);
    field->setBounds(1, 1, 40, 20);
    field->grabKeyboardFocus();
    ASSERT_TRUE(field->hasKeyboardFocus(false));
    ASSERT_NO_FATAL_FAILURE(askAndAnswer(askToLoad,
                                         [&](juce::AlertWindow& prompt)
                                         {
                                             field.reset();
                                             answerByKey(prompt);
                                         }));
    keysWork("after the prompt, what had the keys before it gone");

    // What had the keys may lie in another instance's editor, in a window of its own: they stay in the asking window.
    Testing::TestProcessor otherProcessor;
    const OpenEditor other(otherProcessor);
    Testing::Ui::click(other.editor->getMainEditor(), juce::Point(1, 1));
    ASSERT_TRUE(other.editor->hasKeyboardFocus(true));
    ASSERT_NO_FATAL_FAILURE(askAndAnswer(askToLoad, answerByKey));
    EXPECT_FALSE(other.editor->hasKeyboardFocus(true)) << "the keys went to the other instance's window";
    keysWork("after the prompt, the keys in another instance's window before it");
}

/* A drag that fails or throws midway leaves the display's button up and its pointer back where it rested, away from
   every window, for the tests that follow. */
TEST(DisplayKeys, ADragCutShortLetsGoOfTheDisplaysButtonAndPointer)
{
    juce::Component area;
    area.setSize(300, 200);
    Testing::TestWindow window(area);
    const auto rest = juce::Desktop::getMousePosition();
    Testing::DisplayKeys hand;
    bool buttonHeld = false;

    EXPECT_THROW(hand.drag(area, { { 20, 20 }, { 250, 150 } }, {},
                           [&](juce::Point<int>)
                           {
                               buttonHeld = juce::ComponentPeer::getCurrentModifiersRealtime().isLeftButtonDown();
                               throw std::runtime_error("cut short");
                           }),
                 std::runtime_error);

    EXPECT_TRUE(buttonHeld);
    EXPECT_FALSE(juce::ComponentPeer::getCurrentModifiersRealtime().isAnyMouseButtonDown());
    EXPECT_EQ(juce::Desktop::getMousePosition().toString(), rest.toString());
}
} // namespace
} // namespace Orvanta
