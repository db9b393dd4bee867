#include "ui/layout/main/maintrack/AddChordButton.h"
#include "ui/layout/main/maintrack/MainTrackFixture.h"
#include "ui/style/Palette.h"
#include "ui/utility/timeline/DraggedItemInfo.h"

namespace Orvanta::UI::Layout
{
namespace
{
using Components::AddChordButton;
using Testing::bar;

TEST(AddChordButton, OnlyTheOutlinedStyleDrawsItsDashedFrameInsideAOnePixelMargin)
{
    for (const auto kind : { AddChordButton::Kind::outlined, AddChordButton::Kind::iconOnly })
    {
        AddChordButton button(kind);
        button.setSize(80, 52);
        const auto image = button.createComponentSnapshot(button.getLocalBounds(), true, 1.0f);
        const auto outlined = kind == AddChordButton::Kind::outlined;

        EXPECT_EQ(image.getPixelAt(0, 26).getAlpha(), 0) << "the margin stays clear";
        EXPECT_EQ(image.getPixelAt(3, 26).getAlpha() > 0, outlined) << "the tinted fill";

        // The frame runs along x = 2, in dashes: some rows of that column are brighter than the fill.
        auto brighter = 0;
        for (int y = 6; y < 46; ++y)
            brighter += image.getPixelAt(2, y).getBrightness() > image.getPixelAt(5, 26).getBrightness() + 0.1f;

        EXPECT_EQ(brighter > 0 && brighter < 40, outlined) << brighter;
        EXPECT_GT(image.getPixelAt(40, 26).getAlpha(), 0) << "the icon is drawn in the middle";
        EXPECT_EQ(image.getPixelAt(20, 26).getAlpha() > 0, outlined);
        EXPECT_EQ(button.getTooltip(), "Add an empty chord and edit it in Suggest Variations");
        EXPECT_FALSE(button.getWantsKeyboardFocus());
    }
}

struct DragHandleTest : MainTrackFixture
{
};

TEST_F(DragHandleTest, TheHandleCarriesEveryChordOfTheShownRowAndNothingForAnEmptyOne)
{
    show();
    auto& handle = strip->getDragHandle();
    ASSERT_EQ(handle.getLane(), &lane());
    EXPECT_EQ(handle.collectClips().anchor, nullptr) << "an empty row starts no drag";

    // A drag that no window takes animates its picture back, which the test display cannot do: what it would carry is
    // checked here.
    const auto uids = processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::cMajor });
    processor.settle();
    const auto dragged = handle.collectClips();
    ASSERT_NE(dragged.anchor, nullptr);
    const Utility::DraggedItemInfo info(dragged.anchor, dragged.clips, 0.0f, true);
    EXPECT_TRUE(info.isTrackDrag);

    std::set<Uid> carried;
    for (const auto& entry : info.entries)
        carried.insert(entry.clipId);
    EXPECT_EQ(carried, std::set<Uid>(uids.begin(), uids.end()));

    handle.setLane(nullptr);
    EXPECT_EQ(handle.collectClips().anchor, nullptr);
}
} // namespace
} // namespace Orvanta::UI::Layout
