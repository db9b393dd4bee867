#include "SidebarFixture.h"

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/transforms/modifiers/Octaves.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "core/sequencer/transforms/motions/Divisi.h"
#include "core/sequencer/transforms/motions/StrummingTransform.h"
#include "support/Screenshot.h"
#include "ui/components/sliders/TextSlider.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
using Testing::bar;

std::string describe(const std::vector<juce::String>& names)
{
    juce::StringArray all;
    for (const auto& name : names)
        all.add(name);
    return all.joinIntoString(" | ").toStdString();
}

/** The labels that the rows of a transform's settings should carry: all but its switches and its pattern. */
std::vector<juce::String> expectedLabels(const Transform& transform)
{
    std::vector<juce::String> labels;
    for (const auto& attachment : transform.getAttachments())
    {
        const auto& data = attachment->getParamData();
        if (data.id != Transform::Keys::bypass && data.id != Transform::Keys::detachedClip
            && !ArrangeSidebar::isPatternParameter(data))
            labels.push_back(data.name);
    }
    return labels;
}

using ArrangeSidebarTests = SidebarFixture;

TEST_F(ArrangeSidebarTests, ShowsNothingWithoutSelectionAndAFollowSelectorForAPlainClip)
{
    select({});
    EXPECT_TRUE(sidebar.getItems().empty());
    EXPECT_EQ(sidebar.getPreferredHeight(), 0);

    auto& track = processor.addTrack();
    const auto follower = processor.addFollower(track, 0.0, bar);
    select({ follower });
    // Its semitones modifier is not the last of its chain, so a separator follows it, although the modifiers after it
    // are neutral and show no rows.
    EXPECT_THAT(rowNames(), testing::ElementsAre("Chord Follow", "-", "Transpose", "Range", "-"))
        << describe(rowNames());
    EXPECT_EQ(sidebar.getPreferredHeight(), 18 + 40 + 21 + 40 + 40 + 21 + 18);
    Testing::saveScreenshot(backdrop, "arrange-sidebar-follower", 1.0f);
    Testing::saveScreenshot(backdrop, "arrange-sidebar-follower", 2.0f);

    // A chord clip has no follow mode; a missing uid shows nothing.
    select({ processor.addChord(Testing::cMajor, 0.0, bar) });
    EXPECT_EQ(findRow("Chord Follow"), nullptr) << describe(rowNames());
    select({ 9999 });
    EXPECT_TRUE(sidebar.getItems().empty());
}

TEST_F(ArrangeSidebarTests, ShowsEveryTransformsControlsForOneClipAndForSeveral)
{
    auto& track = processor.addTrack();
    const auto a = processor.addFollower(track, 0.0, bar);
    const auto b = processor.addFollower(track, bar, bar);
    auto& arpeggioA = processor.attach<Arpeggio::Transform>(a, Arpeggio::PatternType::up);
    processor.attach<Arpeggio::Transform>(b, Arpeggio::PatternType::up);
    // A modifier at its neutral setting plays no part and shows no row; followers have one of each already.
    std::vector<Transforms::Modifiers::Octaves*> octaves;
    for (const auto clip : { a, b })
    {
        octaves.push_back(&processor.attach<Transforms::Modifiers::Octaves>(clip));
        octaves.back()->getProperties().set(Transforms::Modifiers::Octaves::Keys::octave, 1, ActionContext::userEdit());
    }

    for (const auto& selection : { std::set<std::uint32_t> { a }, std::set<std::uint32_t> { a, b } })
    {
        select(selection);
        const auto names = rowNames();
        SCOPED_TRACE(describe(names));

        // The pattern selector comes first, with its arrows and tooltip and without a label.
        const auto& first = sidebar.getItems().front();
        auto* pattern = dynamic_cast<Components::SidebarCombo*>(first.component.get());
        ASSERT_NE(pattern, nullptr);
        EXPECT_FALSE(first.label.has_value());
        EXPECT_EQ(pattern->getTooltip(), "Select a Motion pattern for selected clip(s)");

        // The motion's timing rows wait for the voicing rows' place, which an inactive voicing gives only while one
        // clip is shown: with several clips only transforms that act are gathered.
        for (const auto& label : expectedLabels(arpeggioA))
        {
            const auto isTiming = label == "Density" || label == "Length" || label.startsWith("Rotate");
            EXPECT_EQ(findRow(label) != nullptr, !isTiming || selection.size() == 1) << label;
        }
        ASSERT_NE(findRow("Octaves"), nullptr);

        // Never two separators in a row, and none at the end.
        for (std::size_t i = 1; i < names.size(); ++i)
            EXPECT_FALSE(names[i] == "-" && names[i - 1] == "-");
        EXPECT_NE(names.back(), "-");

        auto rows = 0;
        auto separators = 0;
        for (const auto& item : sidebar.getItems())
            (item.isSeparator ? separators : rows)++;
        EXPECT_EQ(sidebar.getPreferredHeight(), 18 + 40 * rows + 21 * separators + 18);
    }

    // A double-click on the shared control resets both clips, as one undo step.
    const auto* octavesRow = findRow("Octaves");
    auto* slider = dynamic_cast<Components::TextSlider*>(octavesRow->component.get());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getTooltip(), "Move the selected clip(s) up or down keyboard in octaves");
    Testing::Ui::doubleClick(*slider);

    const auto octavesOf = [&](std::size_t clip)
    { return octaves[clip]->getProperties().get(Transforms::Modifiers::Octaves::Keys::octave, 0); };
    EXPECT_EQ(octavesOf(0), 0);
    EXPECT_EQ(octavesOf(1), 0);
    processor->getUndoManager().undo();
    EXPECT_EQ(octavesOf(0), 1);
    EXPECT_EQ(octavesOf(1), 1);

    select({ a, b });
    Testing::saveScreenshot(backdrop, "arrange-sidebar", 1.0f);
    Testing::saveScreenshot(backdrop, "arrange-sidebar", 2.0f);
    select({ processor.addPhrase(track, 4 * bar, bar, { { 0.0, 60, 480.0 } }) });
    Testing::saveScreenshot(backdrop, "arrange-sidebar-detached", 1.0f);
    Testing::saveScreenshot(backdrop, "arrange-sidebar-detached", 2.0f);
}

TEST_F(ArrangeSidebarTests, GivesStrumProfilesAPatternSelectorAndDivisiTheRangeOfItsChords)
{
    auto& track = processor.addTrack();
    const auto strummed = processor.addFollower(track, 0.0, bar);
    processor.attach<Strumming::Transform>(strummed, Strumming::ProfileType::medium);
    select({ strummed });

    const ArrangeSidebar::ComponentAndLabel* profile = nullptr;
    for (const auto& item : sidebar.getItems())
        if (auto* combo = dynamic_cast<Components::SidebarCombo*>(item.component.get()))
            if (combo->getTooltip() == " Select a Strum Sequence profile for the selected clip(s)")
                profile = &item;
    ASSERT_NE(profile, nullptr) << describe(rowNames());
    EXPECT_FALSE(profile->label.has_value());
    EXPECT_NE(dynamic_cast<Components::SidebarCombo&>(*profile->component).getPreviousButton(), nullptr);

    processor.addChords({ { 60, 64, 67, 71 } });
    const auto divided = processor.addFollower(processor.addTrack(), 0.0, bar);
    auto& divisi = processor.attach<Divisi>(divided);
    divisi.getProperties().set("divisi", 3, ActionContext::userEdit());
    select({ divided });

    // The follow-mode selector comes first and is titled "Divisi" too; the setting is the labelled row.
    EXPECT_EQ(rowNames().front(), "Divisi");
    const ArrangeSidebar::ComponentAndLabel* row = nullptr;
    for (const auto& item : sidebar.getItems())
        if (item.label && dynamic_cast<juce::Label&>(**item.label).getText() == "Divisi")
            row = &item;
    ASSERT_NE(row, nullptr) << describe(rowNames());
    auto& slider = dynamic_cast<juce::Slider&>(*row->component);
    EXPECT_EQ(slider.getMinimum(), 1.0);
    // Four voices met, three chosen: up to four, 50 px a step.
    EXPECT_EQ(slider.getMaximum(), 4.0);
    EXPECT_EQ(slider.getMouseDragSensitivity(), 200);
}

// A slider's two ends must differ: over no chords, or chords of one note, the largest voice met is the first.
TEST_F(ArrangeSidebarTests, GivesDivisiOverNoChordsOrChordsOfOneNoteASliderWithTwoEnds)
{
    for (const auto withChords : { false, true })
    {
        if (withChords)
            processor.addChords({ { 60 }, { 67 } });
        const auto divided = processor.addFollower(processor.addTrack(), 0.0, bar);
        processor.attach<Divisi>(divided);
        select({ divided });

        const juce::Slider* slider = nullptr;
        for (const auto& item : sidebar.getItems())
            if (item.label && dynamic_cast<juce::Label&>(**item.label).getText() == "Divisi")
                slider = dynamic_cast<const juce::Slider*>(item.component.get());
        ASSERT_NE(slider, nullptr) << describe(rowNames());
        EXPECT_EQ(slider->getMinimum(), 1.0) << withChords;
        EXPECT_EQ(slider->getMaximum(), 2.0) << withChords;
        EXPECT_EQ(slider->getValue(), 1.0) << withChords;
    }
}

TEST_F(ArrangeSidebarTests, InAShortViewAWheelStepOverARowScrollsOneStepAndOverASliderOnlyMovesTheSlider)
{
    auto& track = processor.addTrack();
    const auto clip = processor.addFollower(track, 0.0, bar);
    processor.attach<Arpeggio::Transform>(clip, Arpeggio::PatternType::up);
    select({ clip });

    // The Arrange page shows the inspector in a view shorter than its rows.
    window.reset();
    backdrop.removeChildComponent(&sidebar);
    juce::Viewport view;
    view.setViewedComponent(&sidebar, false);
    view.setScrollBarsShown(false, false, true, false);
    view.setSize(sidebar.getWidth(), sidebar.getHeight() / 2);
    window.emplace(view);

    const ArrangeSidebar::ComponentAndLabel* row = nullptr;
    for (const auto& item : sidebar.getItems())
        if (item.label && dynamic_cast<juce::Slider*>(item.component.get()) != nullptr && row == nullptr
            && item.component->getY() > sidebar.getHeight() / 3)
            row = &item;
    ASSERT_NE(row, nullptr) << describe(rowNames());
    auto& slider = dynamic_cast<juce::Slider&>(*row->component);
    auto& label = **row->label;

    const auto middle = view.getViewedComponent()->getHeight() / 4;
    ASSERT_TRUE(juce::Rectangle(0, middle, view.getWidth(), view.getHeight()).contains(slider.getBounds()));

    const auto scrolledBy = [&](juce::Component& over, juce::Point<int> at)
    {
        view.setViewPosition(0, middle);
        Testing::Ui::wheel(over, at, -Testing::Ui::wheelNotch);
        return view.getViewPositionY() - middle;
    };

    // The inspector's own space between rows, and a row's label, which passes the wheel on.
    view.setViewPosition(0, middle);
    std::optional<juce::Point<int>> between;
    for (auto y = middle; y < middle + view.getHeight() && !between; ++y)
        if (sidebar.getComponentAt(juce::Point { 2, y }) == &sidebar)
            between = juce::Point { 2, y };
    ASSERT_TRUE(between.has_value());
    const auto overGap = scrolledBy(sidebar, *between);
    EXPECT_EQ(overGap, 44);
    EXPECT_EQ(scrolledBy(label, label.getLocalBounds().getCentre()), overGap);

    // A slider takes the step for its value, and the inspector stays where it was.
    const auto value = slider.getValue();
    EXPECT_EQ(scrolledBy(slider, slider.getLocalBounds().getCentre()), 0);
    EXPECT_NE(slider.getValue(), value);

    // The pattern selector's arrows, shown while the pointer is on it, pass the step on as its text does.
    Components::SidebarCombo* pattern = nullptr;
    for (const auto& item : sidebar.getItems())
        if (auto* combo = dynamic_cast<Components::SidebarCombo*>(item.component.get()))
            if (combo->getNextButton() != nullptr)
                pattern = combo;
    ASSERT_NE(pattern, nullptr) << describe(rowNames());
    const auto patternScrolledBy = [&](juce::Component& over, juce::Point<int> at)
    {
        view.setViewPosition(0, 0);
        Testing::Ui::moveTo(*pattern, pattern->getLocalBounds().getCentre());
        EXPECT_TRUE(Testing::pumpUntil([&] { return pattern->getNextButton()->isShowing(); }));
        EXPECT_EQ(sidebar.getComponentAt(sidebar.getLocalPoint(&over, at)), &over);
        Testing::Ui::wheel(over, at, -Testing::Ui::wheelNotch);
        return view.getViewPositionY();
    };
    EXPECT_EQ(patternScrolledBy(*pattern, juce::Point { 4, pattern->getHeight() / 2 }), overGap);
    auto& next = *pattern->getNextButton();
    EXPECT_EQ(patternScrolledBy(next, next.getLocalBounds().getCentre()), overGap);
}

TEST_F(ArrangeSidebarTests, TheGlobalArpeggiosTimingIsTheProcessorsSetting)
{
    processor.set(ParameterIds::globalMotionPower, 1);
    processor->getProject().createGlobalTransform<Arpeggio::Transform>({}, Arpeggio::PatternType::up);
    processor.settle();
    // The global motion plays the main track's chords.
    select({ processor.addChord(Testing::cMajor, 0.0, bar) });

    const auto* timing = findRow("Timing");
    ASSERT_NE(timing, nullptr) << describe(rowNames());
    auto& combo = dynamic_cast<Components::SidebarCombo&>(*timing->component);
    EXPECT_TRUE(combo.getTooltip().isEmpty());

    const auto chosen = processor.get(ParameterIds::globalMotionArpTiming) == 2.0f ? 4 : 3;
    combo.applyMenuResult(chosen);
    processor.settle();
    EXPECT_EQ(processor.get(ParameterIds::globalMotionArpTiming), static_cast<float>(chosen - 1));
}

TEST_F(ArrangeSidebarTests, OffersReattachForADetachedClipAndReattachesIt)
{
    auto& track = processor.addTrack();
    const auto phrase = processor.addPhrase(track, 0.0, bar, { { 0.0, 60, 480.0 } });
    select({ phrase });

    const auto names = rowNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "Re-attach") << describe(names);

    Testing::Ui::click(*sidebar.getItems().back().component);
    EXPECT_FALSE(processor.arrangement().getClip(phrase)->isDetached());
}
} // namespace
} // namespace Orvanta::UI::Layout
