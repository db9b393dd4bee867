/*
 * Each call builds a new options object, so a caller can chain further settings without touching
 * other menus.
 */
#include "ui/style/PopupMenuOptions.h"

namespace Orvanta::UI::Style
{
namespace
{
constexpr int itemHeight = 44;
constexpr int minimumWidth = 254;
} // namespace

juce::PopupMenu::Options defaultPopupMenuOptions(juce::Component*)
{
    return juce::PopupMenu::Options().withStandardItemHeight(itemHeight).withMinimumWidth(minimumWidth);
}
} // namespace Orvanta::UI::Style
