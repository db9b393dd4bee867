/*
 * Checks how the chosen keys, families and styles narrow the list of scales, and how a root
 * emerges from the keys. The fixture is itself the listener and stores the names of the latest
 * list. Parameter values such as the root can be read straight after a change, whereas a list
 * arrives through the message loop, so the tests wait for it with nextList.
 */
#include "state/browse/AllScalesFilters.h"

#include "core/music_theory/tables/ScalesData.h"
#include "support/BareProcessor.h"
#include "support/MessageLoop.h"

#include <gmock/gmock.h>

namespace Orvanta::State
{
namespace
{
using namespace Core::MusicTheory;
using Type = AllScalesFilters::ParameterType;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

constexpr auto c = 0, e = 4, g = 7;

struct ScaleFilters : testing::Test, AllScalesFilters::Listener
{
    ScaleFilters()
    {
        std::vector<Core::Parameters::ParamData> records;
        AllScalesFilters::appendParamData(records);
        parameters.init(records, processor, "State");

        // filters is built as a member, before init has given the parameters their records, so it
        // starts to listen here.
        filters.addParameterListeners();
        filters.addListener(this);
        filters.startTimer(1);
    }

    void filteredScalesChanged(const ScaleList& scales) override
    {
        ++numLists;
        names.clear();

        for (const auto& scale : scales)
            names.push_back(scale->getFlatName().toStdString());
    }

    const std::vector<std::string>& nextList()
    {
        // Counting from the moment of the call means that a list which came in earlier does not
        // satisfy the wait.
        const auto before = numLists;
        EXPECT_TRUE(Testing::pumpUntil([&] { return numLists > before; }));
        return names;
    }

    void setKey(int key, bool on) { filters.setFilterValue(Type::KeySelected, key, on ? 1.0f : 0.0f); }
    int root() const { return parameters.getInt("root_key"); }

    void select(Type type, const std::set<juce::String>& allNames, const juce::String& name)
    {
        // An option's index is its position in the sorted set of names, so the name has to be in
        // that set.
        filters.setFilterValue(type, static_cast<int>(std::distance(allNames.begin(), allNames.find(name))), 1.0f);
    }

    const ScalesData& table = *ScalesData::getInstance();
    Testing::BareProcessor processor;
    ParameterManager parameters;
    AllScalesFilters filters { parameters };
    std::vector<std::string> names;
    int numLists = 0;
};

TEST_F(ScaleFilters, AreHiddenParameters)
{
    EXPECT_TRUE(processor.getParameters().isEmpty());
    EXPECT_EQ(parameters.getParamData("root_key").name, "Root key0");
    EXPECT_EQ(parameters.getParamData("is_key_selected11").name, "Key Selected11");
    EXPECT_EQ(parameters.getParamData("is_parent_scale_selected0").name, "Parent Scale Selected0");
    EXPECT_EQ(parameters.getParamData("is_scale_style_selected1").name, "Scale Style Selected1");
}

TEST_F(ScaleFilters, ListEveryScaleWithMinorNextToMajor)
{
    ASSERT_EQ(nextList().size(), table.getAllScales().size());
    EXPECT_THAT(std::span(names).first(3), ElementsAre("C Major scale", "C Minor scale", "C Dorian mode"));
}

TEST_F(ScaleFilters, TakeTheRootFromTheKeys)
{
    setKey(e, true);
    EXPECT_EQ(root(), e);
    ASSERT_EQ(nextList().size(), table.getScaleTypes().size());
    EXPECT_EQ(names[1], "E Minor scale");

    // The first key stays the root when a second one joins. E Minor contains C and stays; E Major
    // has C sharp and drops out.
    setKey(c, true);
    EXPECT_EQ(root(), e);
    EXPECT_THAT(nextList(), testing::AllOf(Contains("E Minor scale"), Not(Contains("E Major scale")),
                                           testing::Each(testing::StartsWith("E "))));

    // Switching off the root while another key is on only takes away its role: E stays selected,
    // and scales on any root that hold both C and E return. C Minor lacks E, so C Lydian moves up
    // to second place.
    setKey(e, false);
    EXPECT_EQ(root(), AllScalesFilters::noRoot);
    EXPECT_THAT(filters.getSelectedKeys(), ElementsAre(c, e));
    EXPECT_THAT(nextList(), testing::IsSupersetOf({ "F Major scale", "A Minor scale" }));
    EXPECT_EQ(names[1], "C Lydian mode");

    // The second switch-off deselects E, and C, now alone, becomes the root. Switching off a lone
    // root deselects it at once.
    setKey(e, false);
    EXPECT_EQ(root(), c);

    setKey(c, false);
    EXPECT_EQ(root(), AllScalesFilters::noRoot);
    EXPECT_FALSE(filters.isAnySelected(Type::KeySelected));
}

TEST_F(ScaleFilters, NarrowByFamilyAndStyleUntilCleared)
{
    select(Type::ParentScaleSelected, table.getParentScales(), "major");
    // The family has seven modes on twelve roots. C Minor is not among them under that name, so C
    // Dorian comes second.
    ASSERT_EQ(nextList().size(), 7u * 12u);
    EXPECT_EQ(names[1], "C Dorian mode");

    const auto style = table.getScale("C Dorian mode")->getScaleType()->getStyles()[0];
    select(Type::ScaleStyleSelected, table.getScaleStyles(), style);
    EXPECT_THAT(nextList(), Contains("F Dorian mode"));

    for (const auto& scale : filters.getFilteredScales())
        EXPECT_TRUE(scale->getScaleType()->getStyles().contains(style)) << scale->getName();

    for (const auto key : { e, c, g })
        setKey(key, true);

    filters.clearFilters();
    EXPECT_EQ(root(), AllScalesFilters::noRoot);
    EXPECT_EQ(nextList().size(), table.getAllScales().size());
}
} // namespace
} // namespace Orvanta::State
