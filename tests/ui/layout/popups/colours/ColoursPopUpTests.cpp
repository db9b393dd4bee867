/*
 * Tests the pop-up that picks a colouring by category and option, for the browse page or for one
 * row of the create page. The uid passed when it opens decides which of them receives the choice
 * and which options are offered. Tests click items in the two columns, then compare the stored
 * colour settings and the option texts with what the category and the scale call for.
 */
#include "ui/layout/popups/colours/ColoursPopUpComponent.h"

#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "state/create/Create.h"
#include "state/create/CreateArrangementManager.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Layout
{
namespace
{
using State::ColourSettings;
using Category = ColourSettings::Category;
using testing::ElementsAre;

// Copies into a standard container, which the gmock matchers below can compare and print.
std::vector<juce::String> itemsOf(const juce::StringArray& items)
{
    return { items.begin(), items.end() };
}

struct ColoursPopUpTest : testing::Test
{
    ColoursPopUpTest()
    {
        // A fixed scale makes the note names predictable: D Dorian runs D, E, F, G, A, B, C.
        processor->getBrowse().setSelectedScale(
            Core::MusicTheory::ScalesData::getInstance()->getScale("D Dorian mode")->getId());
        popUp.setBounds(0, 0, 1292, 855);
        popUp.setVisible(false);
        window.emplace(popUp);
    }

    Core::Sequencer::Uid browseRow() const { return processor->getScaleChordSetArrangement()->getUid(); }

    // The row must exist: the weak pointer from getColoursTrack is locked and used at once. The
    // tests use rows 0 to 4.
    Core::Sequencer::Uid createRow(int row) const
    {
        return processor->getCreateArrangementManager()->getColoursTrack(row).lock()->getUid();
    }

    void open(Core::Sequencer::Uid target)
    {
        // Hidden first because JUCE reports a change of visibility only when the flag really
        // changes; without this, reopening a visible pop-up would go unnoticed. The options are
        // set in between, so the target is known by the time it shows.
        popUp.setVisible(false);
        Components::PopUpComponent::Options options;
        options.targetUid = static_cast<int>(target);
        popUp.setOptions(options);
        popUp.setVisible(true);
    }

    /** Clicks an item of a column, as the user does. */
    void click(Components::PopUpMenuComponent& column, int item)
    {
        // Hits the middle of a 44-pixel item: item 3 lies at y 154, item 8 at y 374.
        Testing::Ui::click(column, juce::Point<int> { 60, item * 44 + 22 });
    }

    Testing::TestProcessor processor;
    ColoursPopUpComponent popUp { *processor };
    std::optional<Testing::TestWindow> window;
};

TEST_F(ColoursPopUpTest, OpeningForTheBrowsePageSelectsItsColouring)
{
    processor->getBrowse().setColourSettings({ Category::Inversion, ColourSettings::InversionSubcategory::second });
    open(browseRow());

    EXPECT_EQ(popUp.getCategoryColumn().getSelectedIndex(), 4);
    const auto items = itemsOf(popUp.getOptionItems());
    ASSERT_GT(items.size(), 1u);
    EXPECT_EQ(popUp.getOptionColumn().getSelectedIndex(), 1);
    // The leading space belongs to the text: options are the part of the full label after its
    // colon.
    EXPECT_EQ(items[1], " 2nd Inversion");
    Testing::saveScreenshot(popUp, "colours_popup", 1.0f);
    Testing::saveScreenshot(popUp, "colours_popup", 2.0f);
}

TEST_F(ColoursPopUpTest, SubstitutionsAreOfferedToTheCreateRowsButNotToTheBrowsePage)
{
    open(browseRow());
    click(popUp.getCategoryColumn(), 3);
    // The category can still be selected for the browse page; its list of options is simply empty.
    EXPECT_TRUE(popUp.getOptionItems().isEmpty());

    open(createRow(2));
    click(popUp.getCategoryColumn(), 3);
    const auto substitutions = ColourSettings::getSubcategories(Category::Substitution);
    ASSERT_EQ(popUp.getOptionItems().size(), static_cast<int>(substitutions.size()));
    // Cuts the full label at its first colon, so one of the form "Group: Name" would be listed as
    // " Name".
    EXPECT_EQ(popUp.getOptionItems()[0],
              juce::String(ColourSettings::getLabel(substitutions[0])).fromFirstOccurrenceOf(":", false, false));
}

TEST_F(ColoursPopUpTest, VariationsNameTheNotesOfTheBrowseScaleAfterTheirDegrees)
{
    open(browseRow());
    click(popUp.getCategoryColumn(), 2);
    // Each option pairs a degree of the scale with its note, in scale order from the tonic.
    EXPECT_THAT(itemsOf(popUp.getOptionItems()),
                ElementsAre(" Tonic: D", " Supertonic: E", " Mediant: F", " Subdominant: G", " Dominant: A",
                            " Submediant: B", " Leading Tone: C"));

    // A scale of five notes lists five.
    processor->getBrowse().setSelectedScale(
        Core::MusicTheory::ScalesData::getInstance()->getScale("C Major Pentatonic scale")->getId());
    // The scale changes while the pop-up is open with this category selected, and the list must
    // follow without a new click.
    EXPECT_EQ(popUp.getOptionItems().size(), 5);
    EXPECT_EQ(popUp.getOptionColumn().getNumItems(), 5);
}

TEST_F(ColoursPopUpTest, ChoosingAnOptionAppliesItClosesAndIsSelectedWhenReopened)
{
    open(createRow(1));
    click(popUp.getCategoryColumn(), 1);
    // Index 8 is the ninth option, so the category needs at least nine voicings for this and for
    // the lookup below.
    click(popUp.getOptionColumn(), 8);

    const auto voicings = ColourSettings::getSubcategories(Category::Voicing);
    EXPECT_FALSE(popUp.isVisible());
    EXPECT_EQ(processor->getCreate().getColourSettings(1), (ColourSettings { Category::Voicing, voicings[8] }));

    open(createRow(1));
    EXPECT_EQ(popUp.getCategoryColumn().getSelectedIndex(), 1);
    EXPECT_EQ(popUp.getOptionColumn().getSelectedIndex(), 8);
}

TEST_F(ColoursPopUpTest, WithoutATargetTheOptionsCanBeBrowsedButNothingIsApplied)
{
    // The present settings are the baseline, for the browse page and for the five create rows
    // alike, so a choice that leaked into any of them would show.
    const auto before = processor->getBrowse().getColourSettings();
    std::vector<ColourSettings> rowsBefore;
    for (int row = 0; row < 5; ++row)
        rowsBefore.push_back(processor->getCreate().getColourSettings(row));
    // A target uid of 0 belongs to no page or row. Categories still fill the option column, but
    // choosing an option must change nothing.
    open(0);
    click(popUp.getCategoryColumn(), 0);
    EXPECT_FALSE(popUp.getOptionItems().isEmpty());
    click(popUp.getOptionColumn(), 2);
    EXPECT_EQ(processor->getBrowse().getColourSettings(), before);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(processor->getCreate().getColourSettings(row), rowsBefore[static_cast<size_t>(row)]) << row;
}
} // namespace
} // namespace Orvanta::UI::Layout
