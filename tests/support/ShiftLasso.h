#pragma once

#include "support/FinishedGestures.h"
#include "support/UiDriver.h"
#include "ui/base/tracks/TrackComponent.h"
#include "ui/components/cells/ClipComponent.h"

#include <gtest/gtest.h>

#include <set>

namespace Orvanta::Testing
{
/** Where a lasso over a row of chord cells is pressed: in the lane below the first cell it takes, or just above it. */
enum class LassoFrom
{
    below,
    above
};

/** What a lasso over a row of chord cells combines with is the selection as it begins, however that was chosen: after
    a lasso over the first two cells and a click on the fifth, a Shift lasso over the third adds it to the fifth alone,
    and its steps are one selection gesture, which what follows the selection hears of once. The page takes the
    gestures; the row needs five cells. */
inline void expectAShiftLassoToKeepAChordClickedBeforeIt(juce::Component& page, UI::Base::TrackComponent& lane,
                                                         UI::Utility::ClipSelection& selection, LassoFrom from)
{
    ASSERT_GE(lane.getNumClipComponents(), 5);
    const auto clipOf = [&](int index) { return lane.getClipComponent(index)->getClip(); };
    const auto area = [&](int index)
    { return page.getLocalArea(lane.getClipComponent(index), lane.getClipComponent(index)->getLocalBounds()); };
    const auto lasso = [&](int first, int last, juce::ModifierKeys keys)
    {
        const auto start = area(first).getX() + 10;
        const auto y = from == LassoFrom::below ? area(first).getBottom() + 4 : area(first).getY() - 4;
        Ui::drag(page, { start, y }, area(last).getCentre(), keys);
    };

    lasso(0, 1, {});
    ASSERT_EQ(selection.getItems(), (std::set { clipOf(0), clipOf(1) }));
    Ui::click(*lane.getClipComponent(4));
    ASSERT_EQ(selection.getItems(), std::set { clipOf(4) });

    const FinishedGestures finished(selection);
    lasso(2, 2, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(selection.getItems(), (std::set { clipOf(2), clipOf(4) }));
    EXPECT_EQ(finished.count(), 1) << "one gesture for all the lasso's steps";
}
} // namespace Orvanta::Testing
