#include "core/parameters/StateIds.h"
#include "plugin/host/HostValuePlaces.h"
#include "plugin/presets/StateBlock.h"

#include <gtest/gtest.h>

namespace Orvanta::Plugin
{
namespace
{
namespace Keys = StateIds::HostParameter;

juce::ValueTree hostChild(const juce::String& id, const juce::var& value)
{
    return { Keys::root, { { Keys::name, id }, { Keys::value, value } } };
}

/** A state as the processor saves it: properties, a song's text, hidden values, and the host's children, with a
    duplicate of one and a child beneath another. */
juce::ValueTree savedState()
{
    juce::ValueTree tree(StateIds::root, { { "flag", true }, { "name", "a state" } });
    tree.appendChild({ "Sequencer", { { "Project", juce::String::repeatedString("0123456789", 100000) } } }, nullptr);
    tree.appendChild({ "HIDDEN", { { "id", "gain" }, { "value", 0.5 } } }, nullptr);
    tree.appendChild(hostChild("second", 0.25f), nullptr);
    auto first = hostChild("first", 1.0f);
    first.appendChild({ "below", { { "value", 2.0 } }, { juce::ValueTree("deeper") } }, nullptr);
    tree.appendChild(first, nullptr);
    tree.appendChild(hostChild("second", 0.5f), nullptr);
    return tree;
}

/** As the parameters store their values: into the first child of each id. */
juce::MemoryBlock storedAndWritten(juce::ValueTree tree, const std::vector<juce::String>& ids,
                                   const std::vector<float>& values)
{
    for (std::size_t index = 0; index < ids.size(); ++index)
        for (auto child : tree)
            if (child.hasType(Keys::root) && child[Keys::name] == ids[index])
            {
                child.setProperty(Keys::value, values[index], nullptr);
                break;
            }

    return StateBlock::write(tree);
}

// The values written into a copy of the block as it came give the block that storing them and writing the tree gives,
// whatever else the tree holds and wherever the children lie.
TEST(HostValuePlaces, GiveTheBlockThatStoringTheValuesAndWritingTheTreeGives)
{
    const std::vector<juce::String> ids { "first", "second" };
    const auto tree = savedState();
    const auto block = StateBlock::write(tree);
    const auto places = HostValuePlaces::find(block, ids);
    ASSERT_TRUE(places.has_value());

    for (const auto& values :
         { std::vector { 0.75f, 0.125f }, std::vector { 1.0f, 0.25f }, std::vector { 0.0f, 0.0f } })
        EXPECT_EQ(places->writeInto(block, values), storedAndWritten(tree, ids, values))
            << values.front() << ", " << values.back();
}

// Where a value cannot be written in its place, the tree is read and written again instead.
TEST(HostValuePlaces, AreNotFoundUnlessEveryValueIsANumberInItsPlace)
{
    const std::vector<juce::String> ids { "first", "second" };

    const struct
    {
        const char* state;
        std::function<juce::MemoryBlock()> make;
    } states[] {
        { "without a child of one id",
          []
          {
              auto tree = savedState();
              tree.removeChild(tree.getChildWithProperty(Keys::name, "first"), nullptr);
              return StateBlock::write(tree);
          } },
        { "with a value that is a whole number",
          []
          {
              auto tree = savedState();
              tree.getChildWithProperty(Keys::name, "second").setProperty(Keys::value, 1, nullptr);
              return StateBlock::write(tree);
          } },
        { "with a value that is a text",
          []
          {
              auto tree = savedState();
              tree.getChildWithProperty(Keys::name, "first").setProperty(Keys::value, "1.0", nullptr);
              return StateBlock::write(tree);
          } },
        { "cut short",
          []
          {
              auto block = StateBlock::write(savedState());
              block.setSize(block.getSize() - 3);
              return block;
          } },
        { "of another type of tree", [] { return StateBlock::write(juce::ValueTree("other")); } },
        { "without the magic", [] { return juce::MemoryBlock("0123456789", 10); } },
    };

    for (const auto& [state, make] : states)
        EXPECT_FALSE(HostValuePlaces::find(make(), ids).has_value()) << state;
}
} // namespace
} // namespace Orvanta::Plugin
