#include "BrowseFixture.h"

namespace
{
using namespace Orvanta;
using Testing::BrowsePage;

TEST_F(BrowsePage, WelcomeTheFirstPageOnlyUntilSomethingIsChosen)
{
    // The first Browse page of a new processor's first editor is told to welcome; the test's processor is one.
    ASSERT_TRUE(list().getWelcomePanel().isVisible());
    EXPECT_EQ(list().getWelcomePanel().getX(), 523);

    clickCategory(Category::genres);
    EXPECT_FALSE(list().getWelcomePanel().isVisible());

    // A page made again after a restore does not welcome.
    processor.restore(processor.save());
    EXPECT_FALSE(list().getWelcomePanel().isVisible());
}
} // namespace
