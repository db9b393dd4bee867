#include "ui/layout/main/maintrack/MainTrackFixture.h"
#include "ui/style/Palette.h"
#include "ui/utility/timeline/DraggedItemInfo.h"

namespace Orvanta::UI::Layout
{
namespace
{
using Testing::bar;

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
