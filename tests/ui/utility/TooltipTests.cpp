/*
 * Compares tooltip texts with their full expected wording, so that a change to a shared part shows
 * up in each text composed from it.
 */
#include "ui/utility/TooltipTexts.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta::UI;

TEST(Tooltips, UndoAndRedoNameTheirKeysWithTheCommandAndShiftSigns)
{
    const juce::juce_wchar command = 0x2318;
    const juce::juce_wchar shift = 0x21e7;

    EXPECT_EQ(Tooltips::Header::undo, juce::String("Undo last action : ") + juce::String::charToString(command) + "Z");
    EXPECT_EQ(Tooltips::Header::redo, juce::String("Redo last action : ") + juce::String::charToString(command)
                                          + juce::String::charToString(shift) + "Z");
    // Counts characters, not bytes: 19 up to the last space, the command sign and Z. The sign read
    // as three separate UTF-8 bytes would give 23.
    EXPECT_EQ(Tooltips::Header::undo.length(), 21);
}

TEST(Tooltips, ComposedTextsReadAsTheCellTextAfterTheirTitle)
{
    EXPECT_EQ(Tooltips::Create::darkSide, "Dark Side: Left click to preview chord, right click for more options");
    EXPECT_EQ(Tooltips::Create::lightSide, "Light Side: Left click to preview chord, right click for more options");
}
} // namespace
