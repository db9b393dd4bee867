/*
 * Checks how ParamData turns numbers, switches, choices and options into text and back, and what
 * comes out for input that matches nothing. Each test builds its own record, calls the conversions
 * directly and compares the results, so the tests share no state.
 */
#include "core/parameters/PropertyParameters.h"

#include <gtest/gtest.h>

namespace Orvanta::Core::Parameters
{
namespace
{

TEST(ParamData, NumbersAndSwitchesReadAsText)
{
    const ParamData gain { .label = "dB" };

    EXPECT_EQ(gain.valueToText(0.5f, 0, gain), "0.5dB");
    EXPECT_EQ(gain.valueToText(-6.0f, 0, gain), "-6.0dB");
    EXPECT_EQ(gain.textToValue("-3.5dB"), -3.5f);
    EXPECT_EQ(gain.textToInt("12", gain), 12);
    EXPECT_EQ(gain.boolToText(true, 0), "On");
    EXPECT_TRUE(gain.textToBool("oN") && gain.textToBool("y"));
    EXPECT_FALSE(gain.textToBool("yes") || gain.textToBool("1"));
}

TEST(ParamData, AChoiceOutsideTheListFallsBackToItsNumber)
{
    const ParamData panel { .kind = ParamData::Kind::Choice, .choices = { "Midi Editor", "Mixer" } };

    EXPECT_EQ(panel.intToText(1, 0, panel), "Mixer");
    // Past the end of the list the number itself is shown, below zero nothing is.
    EXPECT_EQ(panel.intToText(5, 0, panel), "5");
    EXPECT_EQ(panel.intToText(-1, 0, panel), "");
    EXPECT_EQ(panel.textToInt("Mixer", panel), 1);
    EXPECT_EQ(panel.textToInt("7", panel), 7);
}

TEST(ParamData, OptionsKeepTheirMenuOrderAndTheirNumberInTheFirstFourBytes)
{
    const IdValue id258 { 2, 1 }, id1 { 1 };
    const auto record =
        makeOptionParameter("mode", "Mode", IdChoices({ { id258, "Late" }, { id1, "Early" }, { id258, "Again" } }), 1);

    // The second entry with id258 is dropped, label included, so "Again" finds no option below.
    EXPECT_EQ(record.idChoices.getAll().size(), 2u);
    EXPECT_EQ(record.idChoices.indexOf(record.defaultId), 1);
    EXPECT_EQ(record.idToText(id258), "Late");
    EXPECT_EQ(record.idToText({ 9 }), "");
    EXPECT_EQ(record.textToId("Early"), id1);
    EXPECT_EQ(record.textToId("Again"), IdValue {});
    // The bytes 2 and 1 count from the lowest up: 2 + 1 * 256 = 258.
    EXPECT_EQ(record.anyToId(258), id258);
    EXPECT_EQ(record.anyToId(std::string("damaged")), IdValue {});
    EXPECT_EQ(std::any_cast<int>(record.idToAny(id258)), 258);
}

TEST(ParamData, AFrequencyRangeGivesEachDecadeTheSameRoom)
{
    const auto range = ParamData::generateFrequencyRange(20.0f, 20000.0f, 0.0f, 1.0f);

    // From 20 to 20000 there are three decades, so a third of the way is one decade up: 20 * 10 =
    // 200.
    EXPECT_NEAR(range.convertFrom0to1(1.0f / 3.0f), 200.0f, 0.01f);
    EXPECT_NEAR(range.convertTo0to1(2000.0f), 2.0f / 3.0f, 1e-5f);
    EXPECT_EQ(range.snapToLegalValue(440.0f), 440.0f);
    EXPECT_EQ(range.snapToLegalValue(30000.0f), 20000.0f);
    EXPECT_EQ(range.snapToLegalValue(-1.0f), 20.0f);
}

} // namespace
} // namespace Orvanta::Core::Parameters
