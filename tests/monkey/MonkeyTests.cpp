/*
 * Drives the editor from the test's thread, which also pumps the message loop, while a second
 * thread processes audio blocks. Each pass of the run makes one weighted random choice, performs
 * it, answers whatever modal window it opened and then checks the result. Random choices come from
 * one seeded generator, so the order of draws is part of what a seed replays. The threads meet in
 * the processor, in a few atomics and in a table of sounding notes behind a lock. The current step
 * sits in a global, so that a signal handler can print it.
 */
#include "DisplayKeys.h"
#include "core/AppConstants.h"
#include "core/parameters/ParameterIds.h"
#include "platform/FileChooser.h"
#include "playback/keyboard/KeyboardStateManager.h"
#include "playback/live/LivePlaybackEngine.h"
#include "plugin/DataFolders.h"
#include "plugin/presets/PresetManager.h"
#include "support/MessageLoop.h"
#include "support/Sanitizers.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/base/tracks/TrackComponent.h"
#include "ui/components/cells/ChordComponent.h"
#include "ui/components/switches/ThreeWayToggle.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/PluginEditor.h"
#include "ui/layout/main/PopUpManager.h"
#include "ui/layout/main/UpdateService.h"
#include "ui/layout/main/keyboard/Keyboard.h"
#include "ui/layout/popups/about/AboutPopUpComponent.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>
#include <unistd.h>

#ifdef ORVANTA_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

/* A seeded, bounded monkey: a whole processor with its editor in a window, audio blocks on a thread of their own as
   a host runs them, and a long run of random user actions on every page and pop-up. After each action nothing may be
   left open that the user could not close, and at the end every note must have stopped.

   ORVANTA_MONKEY_SEED and ORVANTA_MONKEY_ACTIONS choose the run; ORVANTA_MONKEY_VERBOSE=1 prints every action. A
   failure names the seed and the action, which replay it, and leaves a picture of the window at that step in the
   folder of ORVANTA_SCREENSHOTS (or the temporary folder). */
namespace Orvanta
{
namespace
{
using Testing::TestProcessor;
using Testing::TestWindow;
using UI::Layout::MainEditorComponent;
using UI::Layout::PopUpManager;

namespace Ids = ParameterIds;

constexpr std::uint64_t defaultSeed = 20261229;
constexpr int defaultActions = 600;
constexpr int silenceCheckInterval = 500;

// An unset or blank variable gives the fallback. Other text is read as a leading whole number, so
// "12x" gives 12 and text without digits gives 0, not the fallback.
std::uint64_t environmentNumber(const char* name, std::uint64_t fallback)
{
    const auto text = juce::SystemStats::getEnvironmentVariable(name, {}).trim();
    return text.isEmpty() ? fallback : static_cast<std::uint64_t>(text.getLargeIntValue());
}

/** What a crash report should name, written without allocating from the signal handler or the sanitizer. */
struct Step
{
    // Atomics, because the test's thread writes them while a crash on the audio thread or a host
    // thread may read them. The action holds only a pointer, so what is stored there must outlive
    // the step: string literals do, a temporary string would not.
    std::atomic<std::uint64_t> seed { 0 };
    std::atomic<int> index { -1 };
    std::atomic<const char*> action { "setting up" };
};

Step currentStep;

void printStep()
{
    // The line is built on the stack, and the length passed to write is the one that snprintf
    // reports for the whole text. Action names therefore have to stay short enough for the line to
    // fit these 256 bytes.
    char line[256];
    const auto length = std::snprintf(line, sizeof(line), "\nmonkey: seed %llu, action %d (%s)\n",
                                      static_cast<unsigned long long>(currentStep.seed.load()),
                                      currentStep.index.load(), currentStep.action.load());
    if (length > 0) [[maybe_unused]]
        const auto written = ::write(STDERR_FILENO, line, static_cast<size_t>(length));
}

// Prints the step and then lets the signal take its normal course. The default handler must be
// back in place before the raise, or the raise would lead here again; this way the process still
// ends by the original signal, and whoever started it sees a crash and not a clean exit.
extern "C" void onFatalSignal(int signal)
{
    printStep();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void reportStepOnCrash()
{
#ifdef ORVANTA_SANITIZED
    // A sanitizer can end the process after its own report without one of the signals below, so
    // the step is printed from its death callback as well. The callback takes no argument, which
    // is one reason why the step is global.
    __sanitizer_set_death_callback([] { printStep(); });
#endif
    for (const auto signal : { SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL })
        std::signal(signal, onFatalSignal);
}

/** Never reaches out: the editor asks for updates when it opens. */
class NoUpdates final : public UI::Layout::UpdateService
{
public:
    // The answer is given inside the call, before the caller holds the query. Nothing is left
    // pending that could call back into a deleted editor later.
    std::unique_ptr<Query> check(const Request&, Answer answer) override
    {
        answer(Status::upToDate, {});
        return std::make_unique<Query>();
    }
};

/** Runs the processor's blocks on a thread of its own at the pace of a real device, as a host does, and keeps what
    a check needs: the level of the latest blocks and the notes that the MIDI output left on. */
class AudioThread
{
public:
    // The thread starts in the body and not in the initialiser list: the flag, the counters and
    // the note table are declared after the thread, and the loop uses them from its first pass. By
    // the time the body runs they are all initialised.
    explicit AudioThread(Plugin::PluginAudioProcessor& processorToRun) : processor(processorToRun)
    {
        thread = std::thread([this] { run(); });
    }

    ~AudioThread() { stop(); }

    // Waits for the pass in progress, including its sleep, so it returns within about one block
    // period of the processor finishing. A second call does nothing, because a joined thread is no
    // longer joinable; the destructor depends on that after an explicit stop.
    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    // Serves as the clock for waits elsewhere: counting blocks rather than milliseconds means that
    // a slow machine still gets the full stretch of processed audio.
    int getBlocks() const { return blocks.load(); }
    float getLastPeak() const { return lastPeak.load(); }
    float getLoudestPeak() const { return loudestPeak.load(); }
    int getNotesSent() const { return notesSent.load(); }

    /** Blocks with a sample that is not a number or infinite. */
    int getBrokenBlocks() const { return brokenBlocks.load(); }

    /** The keys that the MIDI output has turned on and not off, as "channel:key". */
    juce::StringArray getHeldOutputNotes() const
    {
        // Held for the whole scan, so the list never mixes the state before and after a block's
        // events. Channels are stored from 0 and shown from 1: a count at [0][60] is listed as
        // "1:60".
        const std::scoped_lock lock(notesLock);
        juce::StringArray held;
        for (int channel = 0; channel < 16; ++channel)
            for (int key = 0; key < 128; ++key)
                if (outputNotes[static_cast<size_t>(channel)][static_cast<size_t>(key)] > 0)
                    held.add(juce::String(channel + 1) + ":" + juce::String(key));
        return held;
    }

private:
    void run()
    {
        const auto blockSize = TestProcessor::defaultBlockSize;
        // The time one block lasts, cut to whole microseconds. A block of 480 samples at 48000 Hz,
        // for example, would give 1.0e6 * 480 / 48000 = 10000 microseconds.
        const auto period =
            std::chrono::microseconds(static_cast<juce::int64>(1.0e6 * blockSize / TestProcessor::defaultSampleRate));
        juce::AudioBuffer<float> audio(2, blockSize);
        juce::MidiBuffer midi;
        // Room reserved up front; clearing the buffer on each pass keeps its storage, so ordinary
        // blocks need not allocate for their MIDI.
        midi.ensureSize(65536);
        auto next = std::chrono::steady_clock::now();

        while (running)
        {
            // Both buffers carry output as well as input. Without clearing them, the last block's
            // sound and notes would be fed back to the processor as new input.
            audio.clear();
            midi.clear();
            processor.processBlock(audio, midi);
            lastPeak = audio.getMagnitude(0, blockSize);
            if (!std::isfinite(lastPeak.load()))
                ++brokenBlocks;
            // A separate load and store suffice here, as this thread is the only writer; readers
            // see either the old peak or the new one.
            loudestPeak = std::max(loudestPeak.load(), lastPeak.load());
            // Notes are recorded before the block is counted. A waiter that sees the count reach a
            // value can therefore rely on the notes and peaks of that block being recorded too.
            noteOutput(midi);
            ++blocks;

            // A device that fell behind does not catch up.
            next = std::max(next + period, std::chrono::steady_clock::now() - period);
            // With a period of 10 ms and a loop 50 ms late, the next time becomes now minus 10 ms
            // instead of now minus 50 ms. One or two blocks follow without a pause and then the
            // normal pace returns, where otherwise a burst would work off the whole backlog.
            std::this_thread::sleep_until(next);
        }
    }

    // Keeps a count for each channel and key rather than a flag, so two note-ons need two
    // note-offs before the key counts as released. An off without an on stays at 0, and an
    // all-notes-off or all-sound-off clears its whole channel.
    void noteOutput(const juce::MidiBuffer& midi)
    {
        const std::scoped_lock lock(notesLock);
        for (const auto event : midi)
        {
            const auto message = event.getMessage();
            const auto channel = static_cast<size_t>(message.getChannel() - 1);
            // Messages that belong to no channel, such as system exclusive, report channel 0. The
            // index computed just above has then wrapped round to a huge value and must not be
            // used, so this test has to come before any access to the table.
            if (message.getChannel() < 1)
                continue;
            // JUCE's defaults matter here: a note-on with velocity 0 is not a note-on to isNoteOn,
            // but it is a note-off to isNoteOff, so it lowers the count as MIDI intends.
            if (message.isNoteOn())
                ++notesSent, ++outputNotes[channel][static_cast<size_t>(message.getNoteNumber())];
            else if (message.isNoteOff())
                outputNotes[channel][static_cast<size_t>(message.getNoteNumber())] =
                    std::max(0, outputNotes[channel][static_cast<size_t>(message.getNoteNumber())] - 1);
            else if (message.isAllNotesOff() || message.isAllSoundOff())
                outputNotes[channel].fill(0);
        }
    }

    // Only a reference: the processor has to outlive the thread, which is why the monkey stops the
    // audio before its processor goes.
    Plugin::PluginAudioProcessor& processor;
    std::thread thread;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<float> lastPeak { 0.0f }, loudestPeak { 0.0f };
    std::atomic<int> notesSent { 0 }, brokenBlocks { 0 };
    mutable std::mutex notesLock;
    std::array<std::array<int, 128>, 16> outputNotes {};
};

/** Knows when a restore, which the processor posts to the message thread, has been applied. */
struct RestoreWatch final : Plugin::PluginAudioProcessor::Observer
{
    // A plain int is enough, since it is raised and read on the thread that pumps the messages.
    // saveAndRestore compares it with an earlier value to learn that its restore has arrived.
    void onStateRestored() override { ++restores; }
    int restores = 0;
};

class Monkey
{
public:
    // The order of the steps counts. The chords come before the presets, which save them; the
    // editor comes before the window that shows it; and the audio thread starts last, because from
    // that moment the processor is used by two threads.
    Monkey(std::uint64_t seedToUse, int actionsToRun) : seed(seedToUse), actions(actionsToRun), random(seedToUse)
    {
        currentStep.seed = seed;
        currentStep.index = -1;
        verbose = juce::SystemStats::getEnvironmentVariable("ORVANTA_MONKEY_VERBOSE", {}) == "1";
        // Something to play, move and undo from the start, and a preset of it to load.
        processor.addChords({ Testing::cMajor, Testing::aMinor, Testing::gMajor, Testing::cMajor });
        processor.settle();
        prepareFiles();

        // As a host does, so that the editor is the processor's active one until it is deleted.
        editor.reset(dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded()));
        // Has to come before the window opens, since the editor would otherwise ask its real
        // update service first.
        editor->setUpdateService(std::make_unique<NoUpdates>());
        window = std::make_unique<TestWindow>(*editor);
        keepBrowsersClosed();
        Testing::pumpPendingMessages();
        audio.emplace(*processor);
    }

    ~Monkey()
    {
        // Modal windows go first, while the editor they may refer to still exists, and then the
        // window, which was built around the editor. The messages pumped afterwards let anything
        // posted during the teardown run. Audio stops last, so the editor is taken down while
        // blocks are still being processed.
        closeModals();
        window.reset();
        editor.reset();
        Testing::pumpPendingMessages();
        audio.reset();
    }

    void run()
    {
        // A fatal assertion only leaves the function it stands in. If the one in
        // keepBrowsersClosed fails during construction, this condition is what stops the run,
        // before its first action.
        for (int index = 0; index < actions && !testing::Test::HasFatalFailure(); ++index)
        {
            currentStep.index = index;
            actOnce();
            answerModals();
            checkAfterAction();
            // Asked after every action, so the first failed check ends the run and the step
            // recorded at that moment is the action that led to it. Going on would blame later
            // actions for the same fault.
            if (testing::Test::HasFailure())
            {
                fail("the checks after the action failed");
                return;
            }

            // Now and then the whole run stops to listen, so that a hanging note is found near where it began.
            if ((index + 1) % silenceCheckInterval == 0 && index + 1 < actions)
            {
                // With 600 actions this happens once, after action 499. With exactly 500 it does
                // not happen here at all, since the final check follows at once anyway.
                currentStep.action = "the check for hanging notes";
                checkSilence();
                if (testing::Test::HasFailure())
                    return;
            }
        }

        currentStep.index = actions;
        currentStep.action = "the final check";
        // Taken before the silence check, which closes windows, stops the transport and moves the
        // mouse: the picture shows what the last action left.
        Testing::saveScreenshot(*editor, "monkey-seed" + juce::String(static_cast<juce::int64>(seed)) + "-end");
        checkSilence();

        std::fprintf(stderr,
                     "monkey: %d actions, %d audio blocks, %d notes sent, loudest block %.3f, %d restores, %d menus "
                     "and prompts answered, %d of %d note keys seen down, %d times a note played\n",
                     actions, audio->getBlocks(), audio->getNotesSent(), static_cast<double>(audio->getLoudestPeak()),
                     restoreWatch.restores, modalsAnswered, noteKeysSeen, noteKeysPressed, noteKeysPlaying);
    }

private:
    using Action = void (Monkey::*)();

    // One row of the table of actions. The weight is relative to the sum of all weights, not a
    // percentage, and the name must be a literal because the current step keeps its pointer.
    struct Choice
    {
        const char* name;
        int weight;
        Action action;
    };

    void prepareFiles()
    {
        // Two presets to load, saved from the state as it starts.
        auto& presets = processor->getPresetManager();
        const auto folder = Plugin::getUserPresetsFolder();
        folder.createDirectory();
        for (const auto* name : { "Monkey One", "Monkey Two" })
            presets.savePreset(folder.getChildFile(juce::String(name) + AppConstants::FileNames::presetExtension),
                               PresetManager::MakeCurrent::no);
        // loadPreset picks from what the manager lists, so the files just written have to be
        // scanned in before the first action.
        presets.rescanAndUpdate();
        Testing::pumpPendingMessages();
    }

    /** The About panel's links would start the system's browser or document viewer, windows that the test cannot
        close: they are counted instead. */
    void keepBrowsersClosed()
    {
        auto* about =
            dynamic_cast<UI::Layout::AboutPopUpComponent*>(editor->getPopUpManager().getPopUp(PopUpManager::About));
        ASSERT_NE(about, nullptr);
        about->getAboutComponent().setActions({
            .checkForUpdate =
                [this](std::function<void()> onDone)
            {
                editor->checkForUpdate(std::move(onDone));
                return true;
            },
            .openAddress = [this](const juce::URL&) { ++linksFollowed; },
            .openDocument = [this](const juce::File&) { ++linksFollowed; },
        });
    }

    void actOnce()
    {
        // Both the order and the weights decide which action a draw selects. Changing either, or
        // adding a row, makes an old seed play a different run.
        static const std::vector<Choice> choices {
            { "click", 16, &Monkey::click },
            { "double click", 5, &Monkey::doubleClick },
            { "right click", 9, &Monkey::rightClick },
            { "click a button", 10, &Monkey::clickButton },
            { "right click a pad or a lane", 5, &Monkey::rightClickPadOrLane },
            { "drag", 8, &Monkey::drag },
            { "drag a pad to a lane", 5, &Monkey::dragPadToLane },
            { "wheel", 5, &Monkey::wheel },
            { "move", 3, &Monkey::move },
            { "key", 12, &Monkey::key },
            { "play notes on the computer keyboard", 5, &Monkey::playNoteKeys },
            { "press a header button", 4, &Monkey::pressHeaderButton },
            { "switch page", 5, &Monkey::switchPage },
            { "open a pop-up", 5, &Monkey::openPopUp },
            { "undo", 4, &Monkey::undo },
            { "redo", 2, &Monkey::redo },
            { "save and restore", 3, &Monkey::saveAndRestore },
            { "transport", 6, &Monkey::transport },
            { "load a preset", 2, &Monkey::loadPreset },
        };
        static const int total = [&]
        {
            int sum = 0;
            for (const auto& choice : choices)
                sum += choice.weight;
            return sum;
        }();

        // Walks down the table, taking off each weight until the draw falls inside one. The
        // weights add up to 114; a draw of 23 passes "click" (23 - 16 = 7) and "double click" (7 -
        // 5 = 2) and lands in "right click", as 2 is below 9.
        auto pick = number(total);
        for (const auto& choice : choices)
        {
            if (pick < choice.weight)
            {
                // Recorded before the action runs, so that a crash inside it is reported under its
                // own name.
                currentStep.action = choice.name;
                if (verbose)
                    std::fprintf(stderr, "monkey %d: %s\n", currentStep.index.load(), choice.name);
                (this->*choice.action)();
                return;
            }
            pick -= choice.weight;
        }
    }

    //==================================================================================================================
    // The actions.

    int number(int below) { return below <= 1 ? 0 : std::uniform_int_distribution<int>(0, below - 1)(random); }
    // True for draws from 0 to percent - 1, so chance(15) accepts 0 to 14. Each call uses up a
    // draw whatever the outcome, so an added call shifts all later choices of a seed. The standard
    // leaves the distribution's algorithm open, so another standard library may play the same seed
    // differently.
    bool chance(int percent) { return number(100) < percent; }

    // Inside braces the two draws are made from left to right, x before y, which keeps the point
    // the same for a seed on every compiler.
    juce::Point<int> anyPoint() { return { number(editor->getWidth()), number(editor->getHeight()) }; }

    juce::ModifierKeys anyModifiers()
    {
        int flags = 0;
        if (chance(15))
            flags |= juce::ModifierKeys::shiftModifier;
        if (chance(15))
            flags |= juce::ModifierKeys::commandModifier;
        if (chance(8))
            flags |= juce::ModifierKeys::altModifier;
        return juce::ModifierKeys(flags);
    }

    void click() { Testing::Ui::click(*editor, anyPoint(), anyModifiers()); }
    void doubleClick() { Testing::Ui::doubleClick(*editor, anyPoint()); }
    void rightClick() { Testing::Ui::rightClick(*editor, anyPoint()); }
    void move() { Testing::Ui::moveTo(*editor, anyPoint()); }

    void drag()
    {
        // Builds a start point and one to three legs. A short leg moves by -80 to 80 across and
        // -30 to 30 down from the last point and is not clamped, so a drag near an edge may leave
        // the editor, as a real one can.
        std::vector<juce::Point<int>> path { anyPoint() };
        // Mostly short, as when moving a clip or a handle; sometimes across the window.
        for (int leg = 0, legs = 1 + number(3); leg < legs; ++leg)
            path.push_back(chance(60) ? (path.back() + juce::Point<int>(number(161) - 80, number(61) - 30))
                                      : anyPoint());
        const auto modifiers = chance(25) ? anyModifiers() : juce::ModifierKeys();
        displayKeys.drag(*editor, path, modifiers);
    }

    template <typename Kind>
    std::vector<juce::Component*> showing()
    {
        // Walks the tree from the editor, parents before children, and skips everything below an
        // invisible component. The pointers are good only until the interface next changes, so
        // callers choose from the list at once and do not keep it.
        std::vector<juce::Component*> found;
        std::function<void(juce::Component&)> visit = [&](juce::Component& component)
        {
            if (!component.isVisible())
                return;
            // A component scrolled out of its view still counts as visible but is clipped to
            // nothing. Leaving it out ensures that pointIn gets an area with at least one pixel to
            // choose from.
            if (dynamic_cast<Kind*>(&component) != nullptr && component.isShowing()
                && !shownPartOf(component).isEmpty())
                found.push_back(&component);
            for (auto* child : component.getChildren())
                visit(*child);
        };
        visit(*editor);
        return found;
    }

    /** What of the component shows in the editor: a lane wider than its view, say, is cut off where the view ends. */
    juce::Rectangle<int> shownPartOf(juce::Component& component) const
    {
        // Works in the editor's coordinates and narrows the area by each parent in turn. A lane
        // from x = 0 to 2000 inside a view from 100 to 900 comes out as 100 to 900. The loop stops
        // short of the editor, so the editor's own bounds are applied at the end.
        auto area = editor->getLocalArea(&component, component.getLocalBounds());
        for (auto* parent = component.getParentComponent(); parent != nullptr && parent != editor.get();
             parent = parent->getParentComponent())
            area = area.getIntersection(editor->getLocalArea(parent, parent->getLocalBounds()));
        return area.getIntersection(editor->getLocalBounds());
    }

    juce::Point<int> pointIn(juce::Component& component)
    {
        const auto area = shownPartOf(component);
        return { area.getX() + number(area.getWidth()), area.getY() + number(area.getHeight()) };
    }

    void clickButton()
    {
        const auto buttons = showing<juce::Button>();
        if (buttons.empty())
            return click();
        auto& button = *buttons[static_cast<size_t>(number(static_cast<int>(buttons.size())))];
        // The centre of the visible part, not of the button: the true centre of a half-scrolled
        // button may lie under something else.
        Testing::Ui::click(*editor, shownPartOf(button).getCentre());
    }

    void rightClickPadOrLane()
    {
        auto targets = showing<UI::Components::ChordComponent>();
        const auto lanes = showing<UI::Base::TrackComponent>();
        // Pads and lanes share one list, so each component is equally likely, not each kind: with
        // 12 pads and 3 lanes, a pad is chosen four times out of five.
        targets.insert(targets.end(), lanes.begin(), lanes.end());
        if (targets.empty())
            return rightClick();
        Testing::Ui::rightClick(*editor,
                                pointIn(*targets[static_cast<size_t>(number(static_cast<int>(targets.size())))]));
    }

    void dragPadToLane()
    {
        const auto pads = showing<UI::Components::ChordComponent>();
        const auto lanes = showing<UI::Base::TrackComponent>();
        if (pads.empty())
            return drag();

        // Both ends are fixed as plain points before the drag begins, since dragging may rebuild
        // the components they were taken from.
        const auto from = pointIn(*pads[static_cast<size_t>(number(static_cast<int>(pads.size())))]);
        const auto to =
            lanes.empty() ? anyPoint() : pointIn(*lanes[static_cast<size_t>(number(static_cast<int>(lanes.size())))]);
        displayKeys.drag(*editor, std::vector { from, (from + to) / 2, to });
    }

    void wheel()
    {
        auto* peer = editor->getPeer();
        juce::MouseWheelDetails details {};
        // Sideways movement is -0.25, 0 or 0.25 in about a fifth of the cases and otherwise none;
        // vertical movement runs from -0.4 to 0.4 in steps of 0.1, zero included.
        details.deltaX = chance(20) ? static_cast<float>(number(3) - 1) * 0.25f : 0.0f;
        details.deltaY = static_cast<float>(number(9) - 4) * 0.1f;
        details.isReversed = false;
        details.isSmooth = chance(50);
        details.isInertial = false;

        const juce::ModifierKeys modifiers = chance(30) ? anyModifiers() : juce::ModifierKeys();
        // The modifiers are global state in JUCE, read by whatever handles the event. They must be
        // cleared afterwards, or the next action would run as if the keys were still held.
        juce::ModifierKeys::currentModifiers = modifiers;
        // The peer expects a position relative to its own component, the window, whose origin need
        // not be the editor's.
        const auto at = peer->getComponent().getLocalPoint(editor.get(), anyPoint()).toFloat();
        peer->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, at, juce::Time::currentTimeMillis(),
                               details);
        juce::ModifierKeys::currentModifiers = {};
        Testing::pumpPendingMessages();
    }

    void key()
    {
        static const std::array<int, 14> specials {
            juce::KeyPress::leftKey,   juce::KeyPress::rightKey,    juce::KeyPress::upKey,
            juce::KeyPress::downKey,   juce::KeyPress::deleteKey,   juce::KeyPress::backspaceKey,
            juce::KeyPress::escapeKey, juce::KeyPress::returnKey,   juce::KeyPress::tabKey,
            juce::KeyPress::spaceKey,  juce::KeyPress::homeKey,     juce::KeyPress::endKey,
            juce::KeyPress::pageUpKey, juce::KeyPress::pageDownKey,
        };
        // The computer keyboard's note keys among the letters, and digits for the fields.
        static const juce::String letters = "awsedftgyhujkolpzxcvbnmqri0123456789";

        const auto modifiers = chance(30) ? anyModifiers() : juce::ModifierKeys();
        juce::KeyPress press;
        if (chance(50))
        {
            const auto character = letters[number(letters.length())];
            // With the command key held, a letter is sent as a shortcut: "s" becomes key code "S"
            // with no text character. Without it, code and text are both "s", so that text fields
            // receive it too.
            const auto code = modifiers.isCommandDown()
                                  ? static_cast<int>(juce::CharacterFunctions::toUpperCase(character))
                                  : static_cast<int>(character);
            press = juce::KeyPress(code, modifiers, modifiers.isCommandDown() ? 0 : character);
        }
        else
        {
            press =
                juce::KeyPress(specials[static_cast<size_t>(number(static_cast<int>(specials.size())))], modifiers, 0);
        }

        // To whatever has the focus, as the window hands a key on.
        auto* peer = editor->getPeer();
        juce::ModifierKeys::currentModifiers = modifiers;
        peer->handleKeyUpOrDown(true);
        peer->handleKeyPress(press);
        Testing::pumpPendingMessages();
        peer->handleKeyUpOrDown(false);
        juce::ModifierKeys::currentModifiers = {};
        Testing::pumpPendingMessages();
    }

    void playNoteKeys()
    {
        // Mostly where the notes play: the on-screen keyboard, as after a click on it.
        if (chance(70))
            if (const auto keyboards = showing<UI::Layout::Keyboard>(); !keyboards.empty())
                keyboards.front()->grabKeyboardFocus();

        static const juce::String noteKeys = "awsedftgyhujkolp";
        for (int key = 0, keys = 1 + number(3); key < keys; ++key)
        {
            ++noteKeysPressed;
            // A press that reports false ends the burst; it counts as pressed but not as seen,
            // which is how the closing statistics can differ.
            if (!displayKeys.press(noteKeys[number(noteKeys.length())]))
                break;
            ++noteKeysSeen;
        }

        // Held for a few blocks, so that the press reaches audio; sometimes through the next action.
        const auto until = audio->getBlocks() + 1 + number(30);
        // Waits for 1 to 30 further blocks. The result is deliberately not checked: running into
        // the ten seconds only means that the keys were held for fewer blocks.
        [[maybe_unused]] const auto reached =
            Testing::pumpUntil([&] { return audio->getBlocks() >= until; }, std::chrono::seconds(10));
        // The mask covers all 16 channels, and the loop stops at the first sounding key, so an
        // action adds at most one to the count. This feeds the statistics and fails nothing.
        for (int note = 0; note < 128; ++note)
            if (processor->getKeyboardState().isNoteOnForChannels(0xffff, note))
            {
                ++noteKeysPlaying;
                break;
            }
        if (chance(85))
            displayKeys.releaseAll();
    }

    void pressHeaderButton()
    {
        auto& layout = editor->getMainEditor();
        const std::array<juce::Component*, 7> buttons { &layout.getPresetCombo(),     &layout.getSettingsToggle(),
                                                        &layout.getMetronomeToggle(), &layout.getLogo(),
                                                        &layout.getDetectToggle(),    &layout.getUnsoloToggle(),
                                                        &layout.getRecordingWindow() };
        auto& button = *buttons[static_cast<size_t>(number(static_cast<int>(buttons.size())))];
        if (button.isShowing())
            Testing::Ui::click(button);
    }

    void switchPage()
    {
        auto& layout = editor->getMainEditor();
        for (auto* child : layout.getChildren())
            if (auto* selector = dynamic_cast<UI::Components::ThreeWayToggle*>(child);
                selector != nullptr && selector->isShowing())
            {
                const auto third = number(3);
                const auto width = selector->getWidth();
                // Clicks the middle of the chosen third. For a width of 300 the thirds 0, 1 and 2
                // give 300 * 1 / 6 = 50, 150 and 250; multiplying before dividing keeps the
                // integer rounding small.
                Testing::Ui::click(*selector, juce::Point<int>(width * (2 * third + 1) / 6, selector->getHeight() / 2));
                return;
            }
        click();
    }

    void openPopUp()
    {
        editor->getPopUpManager().showPopUp(number(PopUpManager::numPopUpTypes));
        Testing::pumpPendingMessages();
    }

    void undo() { Testing::Ui::click(editor->getMainEditor().getUndoButton()); }
    void redo() { Testing::Ui::click(editor->getMainEditor().getRedoButton()); }

    void saveAndRestore()
    {
        // Some hosts save and restore on a thread of their own, while the message thread goes on.
        const auto onHostThread = chance(30);
        // Runs the work directly or on a new thread. In the second case this thread keeps pumping
        // messages instead of joining straight away, because work that waits for the message
        // thread would otherwise never end.
        const auto onTheHostsThread = [&](const std::function<void()>& work)
        {
            if (!onHostThread)
                return work();
            std::atomic<bool> done = false;
            std::thread host(
                [&]
                {
                    work();
                    done = true;
                });
            EXPECT_TRUE(Testing::pumpUntil([&] { return done.load(); })) << "the host's thread never finished";
            // Needed even after the expectation above has failed: the thread refers to locals of
            // this function, and destroying a thread that is not joined ends the program.
            host.join();
        };

        juce::MemoryBlock state;
        onTheHostsThread([&] { processor->getStateInformation(state); });
        savedStates.push_back(state);
        // Keeps the latest four saves; a fifth pushes out the oldest. The choice below includes
        // the save just made, so with four in the list an older one is restored three times out of
        // four.
        if (savedStates.size() > 4)
            savedStates.erase(savedStates.begin());

        // Now and then a host goes back to an earlier save.
        const auto& restored = savedStates[static_cast<size_t>(number(static_cast<int>(savedStates.size())))];
        // Read before the restore is requested. Read afterwards, it could already include this
        // restore, and the wait would be for a second one that never comes.
        const auto before = restoreWatch.restores;
        onTheHostsThread([&]
                         { processor->setStateInformation(restored.getData(), static_cast<int>(restored.getSize())); });
        EXPECT_TRUE(Testing::pumpUntil([&] { return restoreWatch.restores > before; }))
            << "the restore was never applied";
        Testing::pumpPendingMessages();
    }

    void transport()
    {
        auto& transport = processor->getTransport();
        switch (number(4))
        {
            case 0:
                Testing::Ui::click(editor->getMainEditor().getPlayToggle());
                break;
            case 1:
                transport.start();
                break;
            case 2:
                transport.stop();
                break;
            default:
                transport.setTransportPosition(static_cast<double>(number(64)));
                break;
        }
        Testing::pumpPendingMessages();
    }

    void loadPreset()
    {
        auto& presets = processor->getPresetManager();
        juce::Array<PresetManager::Preset> all;
        for (const auto& category : presets.getCategories())
            all.addArray(presets.getPresets(category));
        if (all.isEmpty())
            return;

        presets.loadPreset(all[number(all.size())],
                           chance(50) ? PresetManager::Load::interactive : PresetManager::Load::direct);
        Testing::pumpPendingMessages();
    }

    //==================================================================================================================
    // Menus, prompts and checks.

    /** Chooses an item of an open menu or a button of a prompt, or dismisses it, as a user would. */
    void answerModals()
    {
        auto& modal = *juce::ModalComponentManager::getInstance();
        // Answering one modal may open another, so it goes round again, at most 12 times, to keep
        // a chain of prompts from holding the run for ever.
        for (int round = 0; round < 12 && modal.getNumModalComponents() > 0; ++round)
        {
            auto* top = modal.getModalComponent(0);
            ++modalsAnswered;
            if (auto* alert = dynamic_cast<juce::AlertWindow*>(top))
            {
                std::vector<juce::Button*> buttons;
                for (auto* child : alert->getChildren())
                    if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->isShowing())
                        buttons.push_back(button);
                // The click is posted and not carried out here; the pumping at the end of the
                // round is what delivers it.
                if (!buttons.empty())
                    buttons[static_cast<size_t>(number(static_cast<int>(buttons.size())))]->triggerClick();
                else
                    alert->exitModalState(0);
            }
            else if (chance(20))
            {
                top->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
            }
            else
            {
                // One to ten steps down and then return, so different items of a menu are reached.
                for (int step = 0, steps = 1 + number(10); step < steps; ++step)
                    top->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
                top->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
            }
            Testing::pumpPendingMessages();
        }

        // What no key closed: a user would click beside it.
        closeModals();
    }

    static void closeModals()
    {
        auto& modal = *juce::ModalComponentManager::getInstance();
        for (int round = 0; round < 8 && modal.getNumModalComponents() > 0; ++round)
        {
            // Cancelled components finish closing through messages, hence the pumping before the
            // count is looked at again. If something is still open after eight rounds,
            // checkAfterAction reports it.
            modal.cancelAllModalComponents();
            Testing::pumpPendingMessages();
        }
    }

    void checkAfterAction()
    {
        EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0)
            << "a menu or prompt could not be closed";
        EXPECT_TRUE(editor->isShowing());
        EXPECT_GT(editor->getWidth(), 0);
        // The count is never reset. Since the run ends at the first failure, a count above zero
        // here comes from a block processed since the previous check.
        EXPECT_EQ(audio->getBrokenBlocks(), 0) << "the output holds samples that are not numbers";
    }

    /** Stopped, with every key and button let go, the processor falls silent and holds no note. */
    void checkSilence()
    {
        // Everything that may rightly keep a note sounding is let go first: open menus, the
        // transport, Latch, keys, and the mouse, which moves to a corner. Only then does a note
        // that remains count as hanging.
        closeModals();
        processor->getTransport().stop();
        // A latched chord plays on by design until Latch is let go.
        if (auto* latch = processor->getParameterManager().getParameter(Ids::latch))
            latch->setValueNotifyingHost(0.0f);
        displayKeys.releaseAll();
        Testing::Ui::moveTo(*editor, { 1, 1 });
        juce::ModifierKeys::currentModifiers = {};
        editor->getPeer()->handleKeyUpOrDown(false);
        Testing::pumpPendingMessages();

        // Two seconds of audio for releases and tails, and then a block that is silent.
        const auto settled = audio->getBlocks() + 200;
        EXPECT_TRUE(Testing::pumpUntil([&] { return audio->getBlocks() >= settled; }, std::chrono::minutes(2)));
        // The limit of 1.0e-4 is 80 dB below full scale. One block beneath it is enough, and the
        // ten seconds come on top of the blocks already waited for.
        const auto silent =
            Testing::pumpUntil([&] { return audio->getLastPeak() < 1.0e-4f; }, std::chrono::seconds(10));
        EXPECT_TRUE(silent) << "the output still sounds at " << audio->getLastPeak();

        // Compared as text with an empty string, so that a failure prints the very notes, such as
        // "1:60 1:64", and not just that there were some.
        EXPECT_EQ(audio->getHeldOutputNotes().joinIntoString(" ").toStdString(), "") << "notes on at the MIDI output";

        juce::StringArray heldKeys, shownKeys;
        auto& keyboard = processor->getKeyboardStateManager();
        for (int key = 0; key < 128; ++key)
        {
            if (processor->getKeyboardState().isNoteOnForChannels(0xffff, key))
                heldKeys.add(juce::String(key));
            if (keyboard.isKeyOn(KeyLayer::held, key) || keyboard.isKeyOn(KeyLayer::livePlayback, key))
                shownKeys.add(juce::String(key));
        }
        EXPECT_EQ(heldKeys.joinIntoString(" ").toStdString(), "") << "keys still down on the on-screen keyboard";
        EXPECT_EQ(shownKeys.joinIntoString(" ").toStdString(), "") << "keys still shown as played";
        EXPECT_EQ(static_cast<int>(processor->getLivePlaybackEngine().getPlaybackState().state),
                  static_cast<int>(Playback::RequestKind::none))
            << "the live engine still plays";

        // The run only gets here without earlier failures, so any failure now comes from the
        // expectations above. They are gathered into one report with one picture.
        if (testing::Test::HasFailure())
            fail("a note hangs");
    }

    void fail(const char* what)
    {
        const auto name = "monkey-seed" + juce::String(static_cast<juce::int64>(seed)) + "-action"
                          + juce::String(currentStep.index.load());
        auto folder = Testing::screenshotFolder().value_or(juce::File::getSpecialLocation(juce::File::tempDirectory));
        folder.createDirectory();
        const auto file = folder.getChildFile(name + ".png");
        juce::FileOutputStream stream(file);
        if (stream.openedOk())
        {
            // JUCE opens an existing file for appending. Without going back to the start and
            // truncating, a replay would add its picture after the old one of the same name.
            stream.setPosition(0);
            stream.truncate();
            juce::PNGImageFormat().writeImageToStream(Testing::snapshot(*editor), stream);
        }

        // Reported even if the picture could not be written. Action indices start at 0, so a
        // failure in action 41 asks for a replay of 42 actions.
        ADD_FAILURE() << what << " at seed " << seed << ", action " << currentStep.index.load() << " ("
                      << currentStep.action.load() << "); replay with ORVANTA_MONKEY_SEED=" << seed
                      << " ORVANTA_MONKEY_ACTIONS=" << (currentStep.index.load() + 1) << "; the window is in "
                      << file.getFullPathName();
    }

    const std::uint64_t seed;
    const int actions;
    std::mt19937_64 random;
    bool verbose = false;
    int modalsAnswered = 0;
    int linksFollowed = 0;
    int noteKeysPressed = 0, noteKeysSeen = 0, noteKeysPlaying = 0;

    // A file dialog would be the system's: every one is answered as if the user cancelled it.
    const Platform::FileChooser::ScopedScript noFileDialogs { [](const auto&) { return juce::Array<juce::File> {}; } };

    // A member only for its place in the order of initialisation: it stands before the processor,
    // so the default sound is installed by the time the processor is built.
    const bool withSound = []
    {
        Testing::installDefaultSound();
        return true;
    }();
    TestProcessor processor;
    RestoreWatch restoreWatch;
    // Declared after the watch and the processor, so it is destroyed before them and the observer
    // is detached while both still exist.
    const Core::Sequencer::ScopedObserver<RestoreWatch, Plugin::PluginAudioProcessor> restoreObservation { restoreWatch,
                                                                                                           *processor };
    std::unique_ptr<Plugin::PluginEditor> editor;
    std::unique_ptr<TestWindow> window;
    std::optional<AudioThread> audio;
    Testing::DisplayKeys displayKeys;
    std::vector<juce::MemoryBlock> savedStates;
};

TEST(Monkey, LeavesNoCrashPromptOrHangingNoteBehindOnAnyPageWhileAudioRuns)
{
    // Installed before the monkey is built, so that a crash during its setup is reported too.
    reportStepOnCrash();
    const auto seed = environmentNumber("ORVANTA_MONKEY_SEED", defaultSeed);
    const auto actions = static_cast<int>(environmentNumber("ORVANTA_MONKEY_ACTIONS", defaultActions));
    // Printed before anything can go wrong, so that even a run that hangs or is killed shows how
    // to repeat it.
    std::fprintf(stderr, "monkey: seed %llu, %d actions\n", static_cast<unsigned long long>(seed), actions);

    Monkey monkey(seed, actions);
    monkey.run();
}
} // namespace
} // namespace Orvanta
