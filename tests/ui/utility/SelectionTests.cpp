/*
 * Tests selection and hovering from the plain holders up to clips and scenes in an arrangement.
 * Clicks are simulated by passing mouse events straight to a component's selection manager, which
 * updates the holder that its views share. After each click on a group of views, every view is
 * compared with the holder. The last tests cover the anchor, the item from which a shift-click
 * extends its range.
 */
#include "support/TestDocument.h"
#include "ui/utility/ClipSelection.h"
#include "ui/utility/selectable/SyncedHoverable.h"
#include "ui/utility/selectable/SyncedMultiSelectable.h"
#include "ui/utility/selectable/SyncedSelectable.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Utility
{
namespace
{
using namespace Core::Sequencer;
using juce::ModifierKeys;
using Testing::bar;
using testing::ElementsAre;

constexpr int left = ModifierKeys::leftButtonModifier;
constexpr int right = ModifierKeys::rightButtonModifier;
constexpr int shiftLeft = left | ModifierKeys::shiftModifier;
constexpr int commandLeft = left | ModifierKeys::commandModifier;

enum class Mouse
{
    still,
    dragged
};

template <typename Base>
struct Clickable final : Base
{
    using Base::Base;

    void click(int modifiers, Mouse mouse = Mouse::still)
    {
        // Sets the global modifiers for the length of the click, so code that reads them agrees
        // with the event. The old value returns when the function ends.
        const juce::ScopedValueSetter held(ModifierKeys::currentModifiers, ModifierKeys(modifiers));
        const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {}, modifiers, 0.0f, 0.0f, 0.0f,
                                     0.0f, 0.0f, this, this, {}, {}, {}, 1, mouse == Mouse::dragged);
        // The explicit this is required, because names from a base that is a template parameter
        // are not found otherwise.
        this->selectionManager.mouseDown(event);
        this->selectionManager.mouseUp(event);
    }
};

TEST(MultiSelectedItem, AnnouncesChangesAndGestures)
{
    struct Recorder final : MultiSelectedItem<int>::Observer
    {
        void onSelectedItemsChanged(const int& item, bool selected) override
        {
            // Writes the sign, the item and the size of the selection at the moment of the call,
            // so "+8/2" means that 8 was added and two items are now selected.
            heard += (selected ? "+" : "-") + std::to_string(item) + "/" + std::to_string(selection.size()) + " ";
        }

        void selectionGestureFinished() override { heard += "done "; }

        MultiSelectedItem<int> selection;
        // Declared after the selection, which has to exist before the observer is attached and
        // outlive it.
        ScopedObserver<Recorder, MultiSelectedItem<int>> observer { *this, selection };
        std::string heard;
    } recorder;

    auto& selection = recorder.selection;

    for (const auto item : { 7, 8, 9 })
        selection.addItem(item, SelectionGesture::continues);

    selection.setAnchor(8);
    // Item 8 is already selected, so only the end of the gesture is announced. Removing the absent
    // 5 with the gesture still going on announces nothing at all.
    selection.addItem(8, SelectionGesture::finished);
    selection.removeItem(5, SelectionGesture::continues);
    selection.removeItem(*selection.begin(), SelectionGesture::finished);
    selection.clearSelection(SelectionGesture::continues);

    // Clearing empties the selection before it notifies, so both removals report a size of 0.
    EXPECT_EQ(recorder.heard, "+7/1 +8/2 +9/3 done -7/2 done -8/0 -9/0 ");
    EXPECT_FALSE(selection.getAnchor().has_value());
}

TEST(Selectable, TogglesOnASecondClickThatIsNoDragAndNoRightClick)
{
    Clickable<Selectable> component({ .toggleOnClick = true });

    component.click(left);
    // Neither a drag nor a right click may undo the selection made by the first click. A right
    // click can still select, as the last step shows.
    component.click(left, Mouse::dragged);
    component.click(right);
    EXPECT_TRUE(component.isSelected());

    component.click(left);
    EXPECT_FALSE(component.isSelected());

    component.click(right);
    EXPECT_TRUE(component.isSelected());
}

TEST(SyncedSelectable, FollowsItsHolderAndOutlivesIt)
{
    using View = Clickable<SyncedSelectable<int>>;
    auto holder = std::make_unique<SelectedItem<int>>();
    holder->setSelectedItem(1);
    View one(holder.get(), 1, {}), two(holder.get(), 2, { .leftButtonOnly = true });

    two.click(right);
    // With leftButtonOnly set, holding the right button together with the left is refused as well.
    two.click(left | right);
    EXPECT_TRUE(one.isSelected());

    two.click(left);
    // Without toggleOnClick a second click leaves the item selected.
    two.click(left);
    EXPECT_EQ(holder->getSelectedItem(), 2);
    EXPECT_FALSE(one.isSelected());

    // The view must notice that its holder is gone and keep its selected state by itself.
    holder.reset();
    one.click(left);
    EXPECT_TRUE(one.isSelected());
}

TEST(SyncedHoverable, LightsEveryViewOfAnItem)
{
    HoveredItem<int> holder;
    SyncedHoverable<int> one(&holder, 1), two(&holder, 2);

    one.setHovered(true);
    // Created while the item is already hovered, so it has to take its state from the holder and
    // not wait for the next change.
    const SyncedHoverable<int> oneAgain(&holder, 1);
    EXPECT_TRUE(one.isHovered() && oneAgain.isHovered());
    EXPECT_FALSE(two.isHovered());

    one.setHovered(false);
    EXPECT_FALSE(oneAgain.isHovered());
}

/** A view for each item, which must agree with the holder whenever it is asked. */
template <typename Item>
struct Views
{
    using View = Clickable<SyncedMultiSelectable<std::shared_ptr<Item>>>;

    void add(const std::shared_ptr<Item>& item)
    {
        items.push_back(item);
        // The view keeps the address of this object's holder, so a Views object must stay where it
        // is once items have been added.
        views.push_back(std::make_unique<View>(&holder, item, typename View::Options {}));
    }

    /** The positions of the selected items afterwards. */
    std::vector<std::size_t> click(std::size_t position, int modifiers)
    {
        views.at(position)->click(modifiers);
        std::vector<std::size_t> selected;

        for (std::size_t i = 0; i < items.size(); ++i)
        {
            // Covers every view and not only the clicked one, since a click may also deselect
            // others.
            EXPECT_EQ(views[i]->isSelected(), holder.contains(items[i])) << i;

            if (holder.contains(items[i]))
                selected.push_back(i);
        }

        return selected;
    }

    MultiSelectedItem<std::shared_ptr<Item>> holder;
    std::vector<std::shared_ptr<Item>> items;
    std::vector<std::unique_ptr<View>> views;
};

/** Four tracks of three clips, one to a bar, numbered row by row. */
struct ClipGrid : testing::Test
{
    ClipGrid()
    {
        for (auto row = 0; row < 4; ++row)
        {
            auto& track = document.addTrack();

            for (const auto start : { 0.0, bar, 2 * bar })
                clips.add(document.arrangement().getClip(document.addFollower(track, start, bar)));
        }
    }

    Testing::TestDocument document;
    Views<Clip> clips;
};

TEST_F(ClipGrid, AClickSelectsAloneUnlessTheClipIsSelectedAlready)
{
    clips.click(0, left);
    EXPECT_THAT(clips.click(1, left), ElementsAre(1));
    EXPECT_THAT(clips.click(5, commandLeft), ElementsAre(1, 5));
    // A plain click on a clip that is already selected keeps the whole selection, unlike the click
    // on clip 1 above, which dropped clip 0.
    EXPECT_THAT(clips.click(1, left), ElementsAre(1, 5));
    EXPECT_THAT(clips.click(5, commandLeft), ElementsAre(1));
    // Taking clip 5 out of the selection leaves the anchor on clip 1.
    EXPECT_EQ(clips.holder.getAnchor(), clips.items[1]);
}

TEST_F(ClipGrid, AShiftClickAddsTheBlockFromTheAnchor)
{
    EXPECT_THAT(clips.click(2, shiftLeft), ElementsAre(2));
    // Clip 2 is in row 0, column 2, and clip 7 in row 2, column 1. The block spans rows 0 to 2 and
    // columns 1 to 2, and the anchor then moves to the clicked clip.
    EXPECT_THAT(clips.click(7, shiftLeft), ElementsAre(1, 2, 4, 5, 7, 8));
    EXPECT_EQ(clips.holder.getAnchor(), clips.items[7]);
}

TEST_F(ClipGrid, NoRangeBeginsAtADeletedClipOrInAnotherArrangement)
{
    clips.click(0, left);
    document.arrangement().deleteClip(clips.items[0]->getUid(), {});
    // The deleted clip is still held by the views and stays selected, but no block starts from it:
    // only clip 8 is added, not all nine.
    EXPECT_THAT(clips.click(8, shiftLeft), ElementsAre(0, 8));

    Testing::TestDocument other;
    clips.holder.setAnchor(other.arrangement().getClip(other.addChord(Testing::cMajor, 0.0, bar)));
    EXPECT_THAT(clips.click(8, shiftLeft), ElementsAre(0, 8));
    EXPECT_EQ(clips.holder.getAnchor(), clips.items[8]);
}

TEST(SceneSelection, AShiftClickAddsTheScenesBetween)
{
    Testing::TestDocument document;
    auto& arrangement = document.arrangement();
    Views<Scene> scenes;

    for (auto index = 0; index < 5; ++index)
        scenes.add(arrangement.getScene(arrangement.createScene(index * bar, bar, "Scene", {})));

    scenes.click(3, left);
    // The range also works backwards, from the anchor at scene 3 to the earlier scene 1.
    EXPECT_THAT(scenes.click(1, shiftLeft), ElementsAre(1, 2, 3));
}
} // namespace
} // namespace Orvanta::UI::Utility
