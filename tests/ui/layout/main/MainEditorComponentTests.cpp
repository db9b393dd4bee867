/*
 * Tests the plug-in's main editor: which pages it makes, shows, lays out and lets go of, and how
 * its header, menus, keys and prompts act on the processor. The MainEditors fixture swaps the
 * pages for counting fakes, so page handling can be checked apart from page contents; the
 * ArrangePageMadeAhead tests open a full PluginEditor to look at the timers and pads inside the
 * Arrange page. Most tests run the same path: set a parameter or act on a control, let audio
 * blocks or messages run, then read the layout, the processor or the open alert. That middle step
 * matters, because transport commands wait for a block and prompt answers arrive as messages.
 * Editors come from createEditorIfNeeded and are owned by the test, so one has to be destroyed
 * before the next is asked for.
 */
#include "core/AppConstants.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/base/UndoManager.h"
#include "playback/engines/EngineKeys.h"
#include "playback/engines/PlaybackEngine.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "plugin/preferences/Preferences.h"
#include "plugin/presets/PresetManager.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/components/cells/ChordComponent.h"
#include "ui/components/controls/VerticalSliderWithMeter.h"
#include "ui/layout/arrange/mixer/MixersComponent.h"
#include "ui/layout/arrange/page/ArrangeComponent.h"
#include "ui/layout/arrange/pianoroll/MIDIEditorComponent.h"
#include "ui/layout/arrange/timeline/ArrangerTrackViewComponent.h"
#include "ui/layout/arrange/timeline/TrackContent.h"
#include "ui/layout/arrange/timeline/TrackHeader.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/PluginEditor.h"
#include "ui/layout/main/PopUpManager.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Layout::MainEditorComponent;
using UI::Layout::PopUpManager;
using Page = MainEditorComponent::Page;

/** A page that says how often it was readied, and where it was each time it showed. */
struct FakePage final : juce::Component
{
    // Counts into the fixture's array, not into the page, so the number of pages made survives the
    // pages themselves.
    explicit FakePage(int& madeCount) { ++madeCount; }

    // JUCE calls this on hiding as well as on showing; only a showing is recorded, with the bounds
    // the page has at that moment.
    void visibilityChanged() override
    {
        if (isVisible())
            boundsWhenShown.push_back(getBounds());
    }

    int loads = 0;
    int unloads = 0;
    // One entry per showing, oldest first: front() tells whether the page was already laid out
    // when it first appeared.
    std::vector<juce::Rectangle<int>> boundsWhenShown;
};

// Gives null for a null page and for a component that is not a FakePage, so tests can assert on
// the result before using it.
FakePage* fake(juce::Component* page)
{
    return dynamic_cast<FakePage*>(page);
}

class MainEditors : public testing::Test
{
protected:
    // Builds one entry per page, in the order of the Page enum. The make functions keep `this` and
    // write to `made`, so the table must not be used after the fixture is gone. The load and
    // unload functions use the cast unchecked, which holds because the make function beside them
    // yields a FakePage.
    MainEditorComponent::PageTable pageTable()
    {
        MainEditorComponent::PageTable table;

        for (size_t index = 0; index < table.size(); ++index)
        {
            table[index].make = [this, index](const auto&) { return std::make_unique<FakePage>(made[index]); };
            table[index].load = [](auto& page) { ++fake(&page)->loads; };
            table[index].unload = [](auto& page) { ++fake(&page)->unloads; };
        }

        return table;
    }

    // The layout has no window here, only a size. The coordinates expected in the layout tests are
    // worked out from 1292 by 855.
    MainEditors() { layout.setSize(1292, 855); }

    // Collects pages in enum order, so expected lists must be written in that order too. It reads
    // each page's own visible flag, which works without a window, where isShowing() would be
    // false. Pages not made yet come back null and are left out.
    std::vector<Page> visiblePages() const
    {
        std::vector<Page> visible;

        for (int index = 0; index < MainEditorComponent::numPages; ++index)
            if (auto* page = layout.getPage(static_cast<Page>(index)); page != nullptr && page->isVisible())
                visible.push_back(static_cast<Page>(index));

        return visible;
    }

    // Finds an open alert through JUCE's list of modal components, since the prompts are opened
    // inside the editor and hand no pointer to the test. The result is not owned and is gone once
    // the alert closes; null means that no alert is open.
    static juce::AlertWindow* openAlert()
    {
        auto* modal = juce::ModalComponentManager::getInstance();

        for (int index = 0; index < modal->getNumModalComponents(); ++index)
            if (auto* alert = dynamic_cast<juce::AlertWindow*>(modal->getModalComponent(index)))
                return alert;

        return nullptr;
    }

    /** Runs the action of the item with this text, as a click on it would. */
    static bool choose(const juce::PopupMenu& menu, const juce::String& text)
    {
        // The iterator stays on the top level of the menu, so an item in a submenu would not be
        // found. An item without an action is passed over too, and the caller then gets false.
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        {
            if (it.getItem().text == text && it.getItem().action)
            {
                it.getItem().action();
                return true;
            }
        }

        return false;
    }

    // Flattens a menu to pairs of text and tick, so that a whole menu can be compared in one
    // expectation. A separator becomes "-" and an item with its own component "custom", whatever
    // their text.
    static std::vector<std::pair<juce::String, bool>> itemsOf(const juce::PopupMenu& menu)
    {
        std::vector<std::pair<juce::String, bool>> items;

        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            items.emplace_back(it.getItem().isSeparator                  ? "-"
                               : it.getItem().customComponent != nullptr ? "custom"
                                                                         : it.getItem().text,
                               it.getItem().isTicked);

        return items;
    }

    // The order of these members matters. The layout is built last, from the processor, the pop-up
    // manager and a table that counts into `made`, and is destroyed first, while those still
    // exist.
    Testing::TestProcessor processor;
    std::array<int, MainEditorComponent::numPages> made {};
    PopUpManager popUps { *processor, {} };
    MainEditorComponent layout { *processor, popUps, pageTable() };
};

// Each case sets both parameters, so its result does not lean on the case before. The last two
// differ only in suggestOpen: on tab 2 the main track shows only along with the suggestions.
// Comparing whole lists also proves that the pages of the previous case were hidden again.
TEST_F(MainEditors, ShowThePagesThatTheParametersChoose)
{
    const struct
    {
        int tab;
        int suggestOpen;
        std::vector<Page> visible;
    } cases[] {
        { 0, 0, { Page::browse, Page::mainTrack, Page::keyboard } },
        { 1, 1, { Page::create, Page::suggest, Page::mainTrack, Page::keyboard } },
        { 2, 0, { Page::arrange, Page::keyboard } },
        { 2, 1, { Page::arrange, Page::suggest, Page::mainTrack, Page::keyboard } },
    };

    for (const auto& [tab, suggestOpen, visible] : cases)
    {
        processor.set(ParameterIds::mainTabs, tab);
        processor.set(ParameterIds::suggestOpen, suggestOpen);
        EXPECT_EQ(visiblePages(), visible) << tab << " " << suggestOpen;
    }
}

TEST_F(MainEditors, MakeEachPageWhenItFirstShows)
{
    processor.set(ParameterIds::mainTabs, 0);
    EXPECT_EQ(made[static_cast<size_t>(Page::browse)], 1);
    EXPECT_EQ(made[static_cast<size_t>(Page::arrange)], 0);

    // Turns to Arrange twice with Browse between. A page rebuilt or reloaded on each turn would
    // give counts of 2 here; 1 shows that hidden pages are kept and reused.
    processor.set(ParameterIds::mainTabs, 2);
    processor.set(ParameterIds::mainTabs, 0);
    processor.set(ParameterIds::mainTabs, 2);
    EXPECT_EQ(made[static_cast<size_t>(Page::arrange)], 1);
    EXPECT_EQ(made[static_cast<size_t>(Page::browse)], 1);
    EXPECT_EQ(fake(layout.getPage(Page::arrange))->loads, 1);
}

TEST_F(MainEditors, LayOutEachPageBeforeItShows)
{
    // Laid out while it shows, each of a page's components would have JUCE ask the display about it.
    processor.set(ParameterIds::mainTabs, 0);
    // Neither count can be negative, so a sum of 0 means that neither page exists yet. The first
    // bounds recorded below then belong to the very first showing.
    ASSERT_EQ(made[static_cast<size_t>(Page::arrange)] + made[static_cast<size_t>(Page::create)], 0);
    processor.set(ParameterIds::mainTabs, 2);
    processor.set(ParameterIds::mainTabs, 1);

    for (const auto page : { Page::arrange, Page::create })
    {
        const auto* shown = fake(layout.getPage(page));
        ASSERT_NE(shown, nullptr);
        ASSERT_FALSE(shown->boundsWhenShown.empty());
        EXPECT_FALSE(shown->boundsWhenShown.front().isEmpty()) << static_cast<int>(page);
        // Equal bounds at the first showing and now mean that the page already had its final
        // place, not merely some size, before it became visible.
        EXPECT_EQ(shown->boundsWhenShown.front(), shown->getBounds()) << static_cast<int>(page);
    }
}

// Follows the Arrange page from the first paint to the first turn: made by a later message, given
// bounds while hidden, then shown without being made a second time.
TEST_F(MainEditors, MakeTheArrangePageHiddenSoonAfterTheFirstPicture)
{
    processor.set(ParameterIds::mainTabs, 0);
    ASSERT_EQ(made[static_cast<size_t>(Page::arrange)], 0);

    // Painting into an image serves as the first picture, as the fixture's layout has no window
    // that would paint it.
    juce::Image picture(juce::Image::ARGB, layout.getWidth(), layout.getHeight(), true);
    {
        juce::Graphics g(picture);
        layout.paintEntireComponent(g, true);
    }

    ASSERT_TRUE(Testing::pumpUntil([this] { return layout.getPage(Page::arrange) != nullptr; }));
    const auto* arrange = fake(layout.getPage(Page::arrange));
    EXPECT_FALSE(arrange->isVisible());
    EXPECT_FALSE(arrange->getBounds().isEmpty());

    processor.set(ParameterIds::mainTabs, 2);
    EXPECT_EQ(made[static_cast<size_t>(Page::arrange)], 1);
    // One showing in total: making the page ahead must not flash it on screen, which would have
    // left an earlier entry here.
    ASSERT_EQ(arrange->boundsWhenShown.size(), 1u);
    EXPECT_EQ(arrange->boundsWhenShown.front(), arrange->getBounds());
}

/** The timeline of the Arrange page of this editor, once it is made. */
UI::Layout::ArrangerTrackViewComponent* arrangerOf(Plugin::PluginEditor& editor)
{
    // The static_cast relies on the Arrange slot holding an ArrangeComponent, so this must not be
    // used on the fixture's layout, whose pages are fakes. Null doubles as "not made yet", which
    // is what the tests wait on.
    auto* page = editor.getMainEditor().getPage(Page::arrange);
    return page != nullptr ? static_cast<UI::Layout::ArrangeComponent*>(page)->getArranger() : nullptr;
}

// Paints the component and its children once at its current size, without a window, to set off the
// work that waits for a first paint. The picture is thrown away.
void paintOnce(juce::Component& component)
{
    juce::Image picture(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g(picture);
    component.paintEntireComponent(g, true);
}

/** An editor open in a window on the page that the parameters choose, once it has made the Arrange page ahead. */
struct ShownWithArrangeAhead
{
    // Choose a page other than Arrange before building this; otherwise Arrange is made because it
    // shows, not ahead of time.
    explicit ShownWithArrangeAhead(Testing::TestProcessor& processor)
        : editor(dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded())), window(*editor)
    {
        paintOnce(*editor);
        madeAhead = Testing::pumpUntil([&] { return arrangerOf(*editor) != nullptr; });
    }

    // The editor is declared before the window that holds it, so it is built first and outlives
    // the window on destruction.
    const std::unique_ptr<Plugin::PluginEditor> editor;
    const Testing::TestWindow window;
    // Kept as a flag because googletest's ASSERT macros cannot be used in a constructor; the test
    // asserts on it straight after.
    bool madeAhead = false;
};

TEST(ArrangePageMadeAhead, FollowsTheSongChangedBeforeTheTurn)
{
    Testing::TestProcessor processor;
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    processor.set(ParameterIds::mainTabs, 0);
    std::unique_ptr<Plugin::PluginEditor> editor(
        dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded()));
    paintOnce(*editor);
    ASSERT_TRUE(Testing::pumpUntil([&] { return arrangerOf(*editor) != nullptr; }));

    // The page exists but is hidden at this point, so the 200 chords added next change the song
    // behind its back. The width is read again only after the turn to the page.
    const auto widthBefore = arrangerOf(*editor)->getContentWidth();
    processor.addChords(std::vector(200, Testing::cMajor));
    processor.set(ParameterIds::mainTabs, 2);
    const auto widthAfterTurn = arrangerOf(*editor)->getContentWidth();
    // The first editor must go before the next call: createEditorIfNeeded returns the active
    // editor while there is one, and two owners would then hold the same object.
    editor.reset();

    // An editor opened on the page as the song is now shows what the page made ahead must show.
    const std::unique_ptr<Plugin::PluginEditor> opened(
        dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded()));
    // No messages are pumped here: tab 2 is already chosen, so the page has to exist as soon as
    // the editor does.
    ASSERT_NE(arrangerOf(*opened), nullptr);
    // Shows that the added chords do widen the timeline. Without it, the equality below would also
    // hold if neither editor had taken them in.
    EXPECT_GT(arrangerOf(*opened)->getContentWidth(), widthBefore);
    EXPECT_EQ(widthAfterTurn, arrangerOf(*opened)->getContentWidth());
}

/** A kind of component on the Arrange page that runs a timer of its own. */
struct TimedKind
{
    const char* name;
    // Three answers in one: no value for a component that is not of this kind or keeps no timer,
    // otherwise whether its timer runs. Hiding the type behind a function lets different component
    // classes share one array.
    std::function<std::optional<bool>(juce::Component&)> running;
};

/** Of a kind, those that keep a timer at all: a track header polls the recorder only for a track one records on. */
template <typename Kind>
TimedKind timedKind(
    const char* name, bool (*keepsATimer)(const Kind&) = [](const Kind&) { return true; },
    bool (*running)(const Kind&) = [](const Kind& kind) { return kind.isTimerRunning(); })
{
    return { name,
             [keepsATimer, running](juce::Component& component) -> std::optional<bool>
             {
                 // Tests the kind first and the filter second, so keepsATimer and running only
                 // ever receive a component of the right class.
                 if (const auto* kind = dynamic_cast<Kind*>(&component); kind != nullptr && keepsATimer(*kind))
                     return running(*kind);

                 return std::nullopt;
             } };
}

struct TimerCounts
{
    int found = 0;
    // Counts components that are really on screen: isShowing() needs the component and its parents
    // visible inside a window. Without a window this stays 0.
    int showing = 0;
    int running = 0;
};

// Walks the tree depth first, root included, and tallies the components of one kind. Found is the
// base figure: showing and running each count a part of it.
TimerCounts countTimers(juce::Component& root, const TimedKind& kind)
{
    TimerCounts counts;
    // A std::function rather than a plain lambda, because the visitor has to call itself by name
    // for the children.
    std::function<void(juce::Component&)> visit = [&](juce::Component& component)
    {
        // Tests whether there is an answer, not what it is. A component with a stopped timer
        // answers false, which still enters this branch and adds 1 to found and 0 to running.
        if (const auto running = kind.running(component))
        {
            ++counts.found;
            counts.showing += component.isShowing() ? 1 : 0;
            counts.running += *running ? 1 : 0;
        }

        for (auto* child : component.getChildren())
            visit(*child);
    };
    visit(root);
    return counts;
}

// Checks one rule, that as many timers run as components show, in four states: page made but
// hidden, piano roll chosen, mixer chosen, and page left again.
TEST(ArrangePageMadeAhead, RunsTimersOnlyInTheViewsThatShow)
{
    Testing::TestProcessor processor;
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    // The detached track is needed for the track header kind below, whose filter accepts only
    // headers of detached tracks; with none, the check that something was found would fail.
    processor.addTrack({ .isMaster = false, .name = "Bass", .detached = true });
    processor.settle();
    processor.set(ParameterIds::mainTabs, 0);
    const ShownWithArrangeAhead opened(processor);
    ASSERT_TRUE(opened.madeAhead);
    // The reference stays good throughout the test, since turning to another tab hides the page
    // without destroying it.
    auto& page = *opened.editor->getMainEditor().getPage(Page::arrange);

    const std::array kinds {
        timedKind<UI::Layout::ArrangerTrackViewComponent>("timeline"),
        timedKind<UI::Layout::MixersComponent::BusChannel>("bus channel"),
        timedKind<UI::Components::VerticalSliderWithMeter>(
            "fader's meter", [](const UI::Components::VerticalSliderWithMeter&) { return true; },
            [](const UI::Components::VerticalSliderWithMeter& fader) { return fader.isMeterRunning(); }),
        timedKind<UI::Layout::TrackContent>("track content"),
        timedKind<UI::Layout::TrackHeader>("track header", [](const UI::Layout::TrackHeader& header)
                                           { return header.getTrack()->isDetached(); }),
        timedKind<UI::Layout::MIDIEditorComponent>("piano roll")
    };

    for (const auto& kind : kinds)
    {
        const auto counts = countTimers(page, kind);
        // Guards against an empty result: with no component of the kind on the page, zero running
        // timers would prove nothing.
        ASSERT_GT(counts.found, 0) << kind.name;
        EXPECT_EQ(counts.running, 0) << kind.name << " while the page is hidden";
    }

    // The piano roll shares its place with the mixer: each shows, and ticks, only when it is chosen.
    processor.set(ParameterIds::mainTabs, 2);

    for (const auto mixerChosen : { false, true })
    {
        processor.set(ParameterIds::arrangeEditMode, mixerChosen ? 1 : 0);
        Testing::pumpPendingMessages();

        for (const auto& kind : kinds)
        {
            const auto counts = countTimers(page, kind);
            // Compares counts, so it holds for kinds that are out of view as well: with the mixer
            // chosen, a hidden piano roll has to give 0 running and 0 showing.
            EXPECT_EQ(counts.running, counts.showing)
                << kind.name << " of " << counts.found << (mixerChosen ? " by the mixer" : " by the piano roll");
        }
    }

    // The equalities above would also pass as 0 and 0, so the timeline and the meters must have
    // some timers running. The loop ends with the mixer chosen, which is why the meters can be
    // asked for here. Both lookups depend on the order of the array: the timeline first, the
    // faders at index 2.
    EXPECT_GT(countTimers(page, kinds.front()).running, 0);
    EXPECT_GT(countTimers(page, kinds[2]).running, 0) << "the faders' meters of the mixer chosen";
    processor.set(ParameterIds::mainTabs, 0);

    // No messages are pumped after the turn, so the timers have to stop as part of the tab change
    // itself.
    for (const auto& kind : kinds)
        EXPECT_EQ(countTimers(page, kind).running, 0) << kind.name << " after a turn away";
}

/** Of the chord pads below a page, those found, those that show and those that the pads' shared timer steps. */
TimerCounts countPads(juce::Component& root)
{
    // The filter is written out, though it accepts every pad, because the third argument cannot be
    // given without the second. A pad has isTicking() asked in place of isTimerRunning().
    return countTimers(root, timedKind<UI::Components::ChordComponent>(
                                 "chord pad", [](const UI::Components::ChordComponent&) { return true; },
                                 [](const UI::Components::ChordComponent& pad) { return pad.isTicking(); }));
}

TEST(ArrangePageMadeAhead, StepsOnlyTheChordPadsThatShowWhileTheSongPlays)
{
    Testing::TestProcessor processor;
    processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::aMinor });
    processor.set(ParameterIds::mainTabs, 0);
    const ShownWithArrangeAhead opened(processor);
    ASSERT_TRUE(opened.madeAhead);
    auto& layout = opened.editor->getMainEditor();

    processor->getTransport().start();
    // The start takes effect only when a block is processed, so each round of the wait runs an
    // eighth of a beat of audio before asking again.
    ASSERT_TRUE(Testing::pumpUntil(
        [&]
        {
            processor.run(Testing::beat / 8);
            return processor->getTransport().isPlaying();
        }));

    // Every pad follows the playhead while the song plays; the timer steps those of the pages in view alone.
    for (const auto tab : { 0, 2, 0 })
    {
        processor.set(ParameterIds::mainTabs, tab);
        Testing::pumpPendingMessages();
        int steppedInView = 0;

        for (const auto page : { Page::browse, Page::create, Page::arrange, Page::suggest, Page::mainTrack })
        {
            auto* shown = layout.getPage(page);

            // A page that was not needed so far does not exist and has no pads to count.
            if (shown == nullptr)
                continue;

            const auto counts = countPads(*shown);
            EXPECT_EQ(counts.running, counts.showing)
                << counts.found << " pads of page " << static_cast<int>(page) << " on tab " << tab;
            steppedInView += counts.running;
        }

        // At least one pad must be stepped on each tab, or a timer that had stopped altogether
        // would satisfy the comparisons above.
        EXPECT_GT(steppedInView, 0) << "tab " << tab;
    }

    // The loop ended on tab 0, so the Arrange page is hidden while the song still plays. Its pads
    // must exist, for the zero below to mean something.
    const auto hidden = countPads(*layout.getPage(Page::arrange));
    EXPECT_GT(hidden.found, 0) << "the Arrange page's pads, made ahead";
    EXPECT_EQ(hidden.running, 0);
    processor->getTransport().stop();
}

// Covers two ways in which the delayed making must be called off after a first paint has set it
// going: the editor is destroyed, or its pages are unloaded for a state change.
TEST(ArrangePageMadeAhead, IsNotMadeForAnEditorClosedOrBeingRestored)
{
    Testing::TestProcessor processor;
    processor.set(ParameterIds::mainTabs, 0);
    std::unique_ptr<Plugin::PluginEditor> closed(
        dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded()));
    paintOnce(*closed);
    // Closes the editor before messages run, so a making still pending would come due with no
    // editor left.
    closed.reset();

    const std::unique_ptr<Plugin::PluginEditor> restoring(
        dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded()));
    paintOnce(*restoring);
    restoring->unloadBeforeStateChange();

    // Waits four times the delay while messages keep being dispatched, so a making that was not
    // called off would have had time to happen.
    const auto waited = juce::Time::getMillisecondCounter() + 4 * MainEditorComponent::arrangeAheadDelayMs;
    ASSERT_TRUE(Testing::pumpUntil([&] { return juce::Time::getMillisecondCounter() > waited; }));
    EXPECT_EQ(arrangerOf(*restoring), nullptr);
    // Completes the pair begun by unloadBeforeStateChange, so the editor is not destroyed halfway
    // through a restore.
    restoring->reloadAfterStateChange();
}

TEST_F(MainEditors, LetGoOfEveryPageForARestoreAndMakeThemAfresh)
{
    processor.set(ParameterIds::mainTabs, 0);
    auto* browse = fake(layout.getPage(Page::browse));
    ASSERT_NE(browse, nullptr);

    // A copy of the counts, to compare with after the parameter change made while unloaded. The
    // `browse` pointer must not be used past the unload, which destroys the page.
    const auto before = made;
    layout.unload();

    for (int index = 0; index < MainEditorComponent::numPages; ++index)
        EXPECT_EQ(layout.getPage(static_cast<Page>(index)), nullptr);

    // Nothing is made while the model is being replaced, whatever changes meanwhile.
    processor.set(ParameterIds::mainTabs, 1);
    EXPECT_EQ(made, before);

    layout.load();
    // The tab changed while nothing was loaded, and load() picks it up: Create shows, not Browse.
    // The main track was made once for tab 0 and once now, hence the count of 2.
    EXPECT_EQ(visiblePages(), (std::vector { Page::create, Page::mainTrack, Page::keyboard }));
    EXPECT_EQ(made[static_cast<size_t>(Page::mainTrack)], 2);
}

// The panels stack up from y 854, with a border of 1 at each side. For a keyboard height of 144,
// the keyboard starts at 710 and the main track, 76 high, at 634. Browse starts at 49 and is 853 -
// 144 - 48 - 76 = 585 high, so it ends at 634, exactly where the main track begins.
TEST_F(MainEditors, GiveTheKeyboardPanelItsHeightAndThePagesTheRest)
{
    processor.set(ParameterIds::mainTabs, 0);

    for (const auto& [mode, height] : { std::pair { 1, 144 }, std::pair { 0, 48 }, std::pair { 2, 144 } })
    {
        processor.set(ParameterIds::keyFretMode, mode);
        const auto keyboard = layout.getPage(Page::keyboard)->getBounds();
        const auto mainTrack = layout.getPage(Page::mainTrack)->getBounds();
        const auto browse = layout.getPage(Page::browse)->getBounds();

        EXPECT_EQ(keyboard, juce::Rectangle<int>(1, 854 - height, 1290, height)) << mode;
        EXPECT_EQ(mainTrack, juce::Rectangle<int>(1, 854 - height - 76, 1290, 76)) << mode;
        EXPECT_EQ(browse, juce::Rectangle<int>(1, 49, 1290, 853 - height - 48 - 76)) << mode;
    }
}

// The distance from the right edge stays fixed: 1292 - 1254 = 38, and 2000 - 1962 = 38. At a width
// of 2000 the undo button lies 249 from that edge.
TEST_F(MainEditors, PlaceTheRightHandControlsFromTheRightEdge)
{
    EXPECT_EQ(layout.getSettingsToggle().getX(), 1254);

    layout.setSize(2000, 855);
    EXPECT_EQ(layout.getSettingsToggle().getX(), 1962);
    EXPECT_EQ(layout.getUndoButton().getX(), 1751);
}

TEST_F(MainEditors, PlayAndSwitchTheMetronomeFromTheHeader)
{
    Testing::TestWindow window(layout);

    // The transport takes commands at the next block.
    Testing::Ui::click(layout.getPlayToggle());
    processor.settle();
    EXPECT_TRUE(processor->getTransport().isPlaying());
    EXPECT_TRUE(layout.getPlayToggle().getToggleState());

    Testing::Ui::click(layout.getPlayToggle());
    processor.settle();
    EXPECT_FALSE(processor->getTransport().isPlaying());
    EXPECT_FALSE(layout.getPlayToggle().getToggleState());

    // The starting state is read, not assumed, so the test checks that a click flips it. The
    // parameter is a float, and 0.5 splits off from on.
    const auto wasOn = processor.get(ParameterIds::metronomeEnabled) > 0.5f;
    Testing::Ui::click(layout.getMetronomeToggle());
    EXPECT_EQ(processor.get(ParameterIds::metronomeEnabled) > 0.5f, !wasOn);
    EXPECT_EQ(layout.getMetronomeToggle().getToggleState(), !wasOn);
}

TEST_F(MainEditors, OfferToUnsoloWhileATrackIsSoloed)
{
    Testing::TestWindow window(layout);
    const auto soloId = Playback::EngineKeys::getParamId(Playback::EngineKeys::ParamType::solo);
    const auto engines = processor->getPlaybackEngineManager();
    ASSERT_NE(engines, nullptr);
    auto* engine = engines->findEngineForTrack(processor->getMainArrangement()->getMasterTrack()->getUid());
    ASSERT_NE(engine, nullptr);

    // Solo is set on the engine itself, not through a control, so the header has to notice the
    // change on its own. That may take some messages, hence the waits on the button's visibility.
    engine->getParameter(soloId)->setValue(1.0f);
    processor.settle();
    ASSERT_TRUE(Testing::pumpUntil([&] { return layout.getUnsoloToggle().isVisible(); }));

    Testing::Ui::click(layout.getUnsoloToggle());
    processor.settle();
    EXPECT_FALSE(engine->isSoloed());
    EXPECT_TRUE(Testing::pumpUntil([&] { return !layout.getUnsoloToggle().isVisible(); }));
}

TEST_F(MainEditors, KeepATooltipWindowOnlyWhileThePointerIsOverTheEditor)
{
    Testing::TestWindow window(layout);
    auto* peer = layout.getPeer();
    ASSERT_NE(peer, nullptr);

    // The pointer moves as the window's own events bring it.
    const auto moveTo = [peer](juce::Point<int> point)
    {
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, point.toFloat(), {},
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               juce::Time::currentTimeMillis());
    };

    // Starts outside the editor, so that the tooltip window seen later can only come from moving
    // in.
    moveTo({ -20, -20 });
    ASSERT_TRUE(Testing::pumpUntil([&] { return !layout.hasTooltipWindow(); }));

    // The peer expects points relative to its own component, so the layout's centre is converted
    // first.
    const auto inside = peer->getComponent().getLocalPoint(&layout, layout.getLocalBounds().getCentre());
    moveTo(inside);
    ASSERT_TRUE(Testing::pumpUntil([&] { return layout.hasTooltipWindow(); }));

    // From child to child the window stays.
    moveTo(peer->getComponent().getLocalPoint(&layout, juce::Point(20, 20)));
    Testing::pumpPendingMessages();
    EXPECT_TRUE(layout.hasTooltipWindow());

    moveTo({ -20, -20 });
    EXPECT_TRUE(Testing::pumpUntil([&] { return !layout.hasTooltipWindow(); }));
}

// The parameter's value is the position of the mode in the menu, counted from 0: value 1 ticks the
// second item, and choosing the third sets 2. The last row holds the volume control and so appears
// as "custom".
TEST_F(MainEditors, OfferEachMetronomeModeWithOneTicked)
{
    processor.set(ParameterIds::metronomeMode, 1);
    const auto menu = layout.createMetronomeMenu();

    EXPECT_EQ(itemsOf(menu), (std::vector<std::pair<juce::String, bool>> {
                                 { "Always", false },
                                 { "Recording Only", true },
                                 { "Count-in Only", false },
                                 { "-", false },
                                 { "custom", false },
                             }));

    ASSERT_TRUE(choose(menu, "Count-in Only"));
    EXPECT_EQ(processor.get(ParameterIds::metronomeMode), 2.0f);
}

// In a row 180 wide the label takes 0 to 60 and the slider 70 to 170, which leaves 10 on either
// side of the slider. The drag goes 40 to the left of its centre and must bring the volume below
// 0.
TEST_F(MainEditors, ChangeTheMetronomeVolumeFromItsMenuRow)
{
    auto& item = layout.getMetronomeVolumeItem();
    item.setSize(180, 32);
    EXPECT_EQ(item.getLabel().getText(), "Volume");
    EXPECT_EQ(item.getLabel().getBounds(), juce::Rectangle<int>(0, 0, 60, 32));
    EXPECT_EQ(item.getSlider().getBounds(), juce::Rectangle<int>(70, 0, 100, 32));

    Testing::TestWindow window(item);
    auto& slider = item.getSlider();
    const auto centre = slider.getLocalBounds().getCentre();
    Testing::Ui::drag(slider, centre, centre.translated(-40, 0));
    EXPECT_LT(processor.get(ParameterIds::metronomeVolume), 0.0f);
}

TEST_F(MainEditors, OfferDawSyncOnlyInAPlugIn)
{
    ASSERT_TRUE(processor->isStandalone());
    EXPECT_EQ(layout.createDawSyncMenu().getNumItems(), 0);

    // A second processor, run by a host, gets its own pop-up manager and layout. They are declared
    // in order of dependence, so the layout is destroyed first.
    Testing::TestProcessor plugIn(Testing::RunBy::host);
    PopUpManager manager { *plugIn, {} };
    MainEditorComponent hosted { *plugIn, manager, {} };
    const auto wasOn = plugIn->isSyncToDawEnabled();

    const auto menu = hosted.createDawSyncMenu();
    EXPECT_EQ(itemsOf(menu), (std::vector<std::pair<juce::String, bool>> { { "DAW Sync", wasOn } }));
    ASSERT_TRUE(choose(menu, "DAW Sync"));
    EXPECT_EQ(plugIn->isSyncToDawEnabled(), !wasOn);
}

TEST_F(MainEditors, ListTheSettingsMenuWithTheDeviceSettingsInTheStandaloneProgramOnly)
{
    const std::vector<std::pair<juce::String, bool>> common {
        { "New Session", false }, { "Reset to Default Size", false }, { "Help Menu", false }, { "Settings Menu", false }
    };
    // The standalone menu is the common list plus one entry at the end, so comparing with both
    // lists checks the order and that the plug-in lacks the device settings.
    auto standalone = common;
    standalone.emplace_back("Audio/MIDI Settings", false);

    EXPECT_EQ(itemsOf(layout.createSettingsMenu()), standalone);

    Testing::TestProcessor plugIn(Testing::RunBy::host);
    PopUpManager manager { *plugIn, {} };
    MainEditorComponent hosted { *plugIn, manager, {} };
    EXPECT_EQ(itemsOf(hosted.createSettingsMenu()), common);
}

// A true result from keyPressed means that the key was used up. The plug-in must return false for
// the space bar, so that the key is left for others to handle, and a letter is passed on even in
// the standalone program.
TEST_F(MainEditors, StartStopAndRewindFromTheKeysInTheStandaloneProgramOnly)
{
    EXPECT_TRUE(layout.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    processor.settle();
    EXPECT_TRUE(processor->getTransport().isPlaying());

    EXPECT_TRUE(layout.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    processor.settle();
    EXPECT_FALSE(processor->getTransport().isPlaying());
    EXPECT_FALSE(layout.keyPressed(juce::KeyPress('a')));

    Testing::TestProcessor plugIn(Testing::RunBy::host);
    PopUpManager manager { *plugIn, {} };
    MainEditorComponent hosted { *plugIn, manager, {} };
    EXPECT_FALSE(hosted.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
}

TEST_F(MainEditors, ResetTheEditorToItsDefaultSize)
{
    const std::unique_ptr<Plugin::PluginEditor> editor(
        dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded()));
    // Wider by half and higher by a fifth than the default, so both sides have to change, and by
    // different factors.
    editor->setSize(1938, 1026);

    // Uses the menu of the editor's own layout; the fixture's layout sits in no editor that it
    // could resize.
    ASSERT_TRUE(choose(editor->getMainEditor().createSettingsMenu(), "Reset to Default Size"));
    EXPECT_EQ(editor->getBounds().getWidth(), 1292);
    EXPECT_EQ(editor->getBounds().getHeight(), 855);
}

TEST_F(MainEditors, StartANewSessionAtOnceWhenNothingWouldBeLost)
{
    processor.set(ParameterIds::bpm, 90);
    // Clearing the history is what makes the session count as having nothing to lose, even though
    // the tempo still differs from the 120 expected afterwards.
    processor->getUndoManager().clearUndoHistory();

    layout.startNewSession();
    processor.settle();
    EXPECT_EQ(openAlert(), nullptr);
    EXPECT_EQ(processor.get(ParameterIds::bpm), 120.0f);
}

TEST_F(MainEditors, AskBeforeANewSessionDiscardsAnEdit)
{
    const std::unique_ptr<Plugin::PluginEditor> editor(
        dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded()));
    Testing::TestWindow window(*editor);
    // Hides the fixture's `layout` on purpose of this test: the prompt has to open in the editor
    // that is on screen.
    auto& layout = editor->getMainEditor();
    processor.addChords({ Testing::cMajor });

    // Answer 0 comes first because it keeps the chord, which the second round needs in order to be
    // asked again. Answer 1 then empties the track.
    for (const auto& [answer, chordsLeft] : { std::pair { 0, size_t(1) }, std::pair { 1, size_t(0) } })
    {
        layout.startNewSession();
        ASSERT_TRUE(Testing::pumpUntil([] { return openAlert() != nullptr; }));
        EXPECT_EQ(openAlert()->getName(), "New Session");
        EXPECT_TRUE(layout.isParentOf(openAlert()));

        ASSERT_TRUE(Testing::Ui::chooseAnswer(*openAlert(), answer));
        processor.settle();
        EXPECT_EQ(processor->getMainArrangement()->getMasterTrack()->getClipUidsSortedByStart().size(), chordsLeft)
            << answer;
    }
}

TEST_F(MainEditors, ConfirmAPresetLoadOnlyAfterAnEdit)
{
    const std::unique_ptr<Plugin::PluginEditor> editor(
        dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded()));
    Testing::TestWindow window(*editor);
    auto loads = 0;

    // Without an edit the callback must have run by the time the call returns, since no messages
    // are pumped before the count is checked.
    processor->getPresetManager().onConfirmLoad([&] { ++loads; });
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(openAlert(), nullptr);

    processor.addChords({ Testing::cMajor });
    processor->getPresetManager().onConfirmLoad([&] { ++loads; });
    ASSERT_TRUE(Testing::pumpUntil([] { return openAlert() != nullptr; }));
    EXPECT_EQ(openAlert()->getName(), "Load Preset?");
    EXPECT_TRUE(editor->getMainEditor().isParentOf(openAlert()));
    ASSERT_TRUE(Testing::Ui::chooseAnswer(*openAlert(), 0));
    // The answer reaches its callback by message, so messages must run before the count can show
    // that declining left it at 1.
    Testing::pumpPendingMessages();
    EXPECT_EQ(loads, 1);

    // Declining does not use up the edit, so the next load asks again; this time answer 1 lets it
    // through.
    processor->getPresetManager().onConfirmLoad([&] { ++loads; });
    ASSERT_TRUE(Testing::pumpUntil([] { return openAlert() != nullptr; }));
    ASSERT_TRUE(Testing::Ui::chooseAnswer(*openAlert(), 1));
    Testing::pumpPendingMessages();
    EXPECT_EQ(loads, 2);
}

TEST_F(MainEditors, LoadNoPresetWhenTheEditorClosedDuringThePrompt)
{
    // The counter lives outside the block with the editor, so it would still be there for a
    // callback that arrived after the editor closed.
    auto loads = 0;
    processor.addChords({ Testing::cMajor });

    {
        const std::unique_ptr<Plugin::PluginEditor> editor(
            dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded()));
        Testing::TestWindow window(*editor);
        processor->getPresetManager().onConfirmLoad([&] { ++loads; });
        ASSERT_TRUE(Testing::pumpUntil([] { return openAlert() != nullptr; }));
        // Gives the answer that would load, but leaves the block without pumping messages. The
        // editor is therefore gone by the time the answer can be delivered, and the load must not
        // happen.
        openAlert()->exitModalState(1);
    }

    Testing::pumpPendingMessages();
    EXPECT_EQ(loads, 0);
}

TEST_F(MainEditors, CloseCleanlyWithAMenuOrAPromptOpen)
{
    // The chord makes startNewSession ask first, and lets the end of each round show that closing
    // the prompt did not count as a yes.
    processor.addChords({ Testing::cMajor });

    for (const auto open : { &MainEditorComponent::showMetronomeMenu, &MainEditorComponent::startNewSession,
                             &MainEditorComponent::askTutorialOnStartup })
    {
        auto editor = std::unique_ptr<Plugin::PluginEditor>(
            dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded()));
        auto window = std::make_unique<Testing::TestWindow>(*editor);
        (editor->getMainEditor().*open)();
        Testing::pumpPendingMessages();

        // The window goes before the editor that it shows. Messages are pumped afterwards, so that
        // callbacks still queued from the menu or prompt run with the editor already gone.
        window.reset();
        editor.reset();
        Testing::pumpPendingMessages();
        EXPECT_EQ(openAlert(), nullptr);
        // JUCE returns true here if there was a menu to dismiss, so false means that none outlived
        // the editor.
        EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());
        EXPECT_EQ(processor->getMainArrangement()->getMasterTrack()->getClipUidsSortedByStart().size(), 1u);
    }
}

TEST_F(MainEditors, RememberTheAnswerToTheTutorialPrompt)
{
    const auto editor =
        std::unique_ptr<Plugin::PluginEditor>(dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded()));
    Testing::TestWindow window(*editor);

    for (const auto answer : { 0, 1 })
    {
        editor->getMainEditor().askTutorialOnStartup();
        // Asserted without pumping, so this prompt must be open when the call returns.
        ASSERT_NE(openAlert(), nullptr);
        EXPECT_EQ(openAlert()->getParentComponent(), &editor->getMainEditor());
        Testing::saveScreenshot(*editor, "editor_tutorial_prompt");
        // Closes the alert with the answer as its result. The preference can be read only after
        // the pump, because the result is delivered by message; it must be true for 1 and false
        // for 0.
        openAlert()->exitModalState(answer);
        Testing::pumpPendingMessages();
        EXPECT_EQ(static_cast<bool>(processor->getPreferences().get(AppConstants::PreferenceKeys::onboardingShown)),
                  answer == 1);
    }
}

// The metronome toggle speaks for the transport controls here: it hides while the chord label
// shows and returns when a null chord clears the label.
TEST_F(MainEditors, ShowAChordPlayedInPlaceOfTheTransport)
{
    const auto chord = processor->getMainArrangement();
    juce::ignoreUnused(chord);
    const auto uid = processor.addChords({ Testing::cMajor }).front();
    const auto clip = processor->getMainArrangement()->getClip(uid);

    layout.showChordInLabel(clip->getNoteSequence()->getChord()->getChord(true));
    EXPECT_TRUE(layout.getChordLabel().isVisible());
    EXPECT_FALSE(layout.getMetronomeToggle().isVisible());
    // Checks only how the text begins, so the way the label writes the rest of the chord's name is
    // left open.
    EXPECT_TRUE(layout.getChordLabel().getText().startsWith("C"));

    layout.showChordInLabel(nullptr);
    EXPECT_FALSE(layout.getChordLabel().isVisible());
    EXPECT_TRUE(layout.getMetronomeToggle().isVisible());
}

TEST_F(MainEditors, ShowTheHeaderInEachState)
{
    const std::unique_ptr<Plugin::PluginEditor> editor(
        dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded()));
    editor->setSize(1292, 855);
    Testing::TestWindow window(*editor);

    Testing::saveScreenshot(*editor, "editor", 1.0f);
    Testing::saveScreenshot(*editor, "editor", 2.0f);

    // At half the scale the layout keeps its logical size.
    editor->setSize(646, 427);
    // The width is 1294, not 1292, because 427 is not exactly half of 855: 646 * 855 / 427 is
    // about 1293.5, which rounds up to 1294.
    EXPECT_EQ(editor->getMainEditor().getBounds(), juce::Rectangle<int>(0, 0, 1294, 855));
    Testing::saveScreenshot(*editor, "editor_half_scale", 1.0f);
    editor->setSize(1292, 855);

    editor->getMainEditor().fileDragEnter({ "/tmp/take.mid" }, 10, 10);
    Testing::saveScreenshot(*editor, "editor_file_drop", 1.0f);
    EXPECT_TRUE(editor->getMainEditor().isShowingFileDropOverlay());
    // Ends the drag before the loop below, so the controls are measured in the header's ordinary
    // state. The overlay has to be checked before this call.
    editor->getMainEditor().fileDragExit({});

    // The default size leaves every control of the header inside the window.
    for (auto* child : editor->getMainEditor().getChildren())
        if (child->isVisible() && dynamic_cast<juce::TooltipWindow*>(child) == nullptr)
            EXPECT_TRUE(editor->getMainEditor().getLocalBounds().contains(child->getBounds()))
                << child->getName() << " " << child->getBounds().toString();
}
} // namespace
