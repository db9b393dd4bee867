/*
 * The edge between the chord-set list and the scale panel is dragged, double-clicked and restored
 * from saved state, and after each the panel's position is compared with the stored parameter, the
 * list's height or a fixed limit.
 */
#include "BrowseFixture.h"

namespace
{
using namespace Orvanta;
using Testing::BrowsePage;

TEST_F(BrowsePage, ShareTheHeightWithTheScalePanelByDraggingItsTopEdge)
{
    auto* scales = page().getScaleComponent();
    ASSERT_NE(scales, nullptr);
    EXPECT_EQ(scales->getY(), BrowseComponent::defaultScalePanelY);
    // The list's height follows the edge by a fixed difference: at the default of 294 it is 294 -
    // 81 + 10 = 223, and after the drag by 60 it is 283.
    EXPECT_EQ(list().getVisibleHeight(), BrowseComponent::defaultScalePanelY - 81 + 10);

    // Driven from the page, which stays where it is while the edge moves under the pointer.
    const auto edgeCentre = [this]
    {
        // Worked out at each call, because every drag moves the edge.
        auto& edge = page().getScaleComponent()->getResizer();
        return page().getLocalPoint(&edge, edge.getLocalBounds().getCentre());
    };
    const auto centre = edgeCentre();
    Testing::Ui::drag(page(), centre, centre.translated(0, 60));

    EXPECT_EQ(scales->getY(), BrowseComponent::defaultScalePanelY + 60);
    EXPECT_EQ(processor.get(ParameterIds::browseScaleComponentY), static_cast<float>(scales->getY()));
    EXPECT_EQ(list().getVisibleHeight(), scales->getY() - 81 + 10);

    // The panel never grows past its tallest, which the open keyboard shortens.
    for (const auto& [mode, tallest] : { std::pair { 0, 605 }, std::pair { 1, 509 } })
    {
        processor.set(ParameterIds::keyFretMode, mode);
        const auto from = edgeCentre();
        // Aims far above what the panel may reach, so the limit and not the pointer decides the
        // height.
        Testing::Ui::drag(page(), from, from.withY(5));
        EXPECT_EQ(page().getScaleComponent()->getHeight(), tallest) << mode;
    }

    Testing::Ui::doubleClick(page().getScaleComponent()->getResizer());
    EXPECT_EQ(page().getScaleComponent()->getY(), BrowseComponent::defaultScalePanelY);
    EXPECT_EQ(processor.get(ParameterIds::browseScaleComponentY), 294.0f);
}

TEST_F(BrowsePage, PutTheSplitWhereTheStateLeftIt)
{
    const struct
    {
        // A stored 0 stands for no position and gives the default, while 350 is taken as it is.
        float stored;
        int y;
    } cases[] { { 0.0f, 294 }, { 350.0f, 350 } };

    for (const auto& [stored, y] : cases)
    {
        processor.set(ParameterIds::browseScaleComponentY, stored);
        // Saving and restoring sends the value through the state, as when a session is opened
        // again.
        processor.restore(processor.save());
        EXPECT_EQ(page().getScaleComponent()->getY(), y) << stored;
    }
}
} // namespace
