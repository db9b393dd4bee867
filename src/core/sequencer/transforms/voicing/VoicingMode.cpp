/*
 * Keeps the modes' names in one table, in menu order, and derives two lists from it: plain names
 * sorted by mode number, and menu choices that carry the number as their id. Each list is built on
 * the first call of its getter and shared from then on.
 */
#include "core/sequencer/transforms/voicing/VoicingMode.h"

#include "core/parameters/ParamData.h"

namespace Orvanta::Core::Sequencer::Voicing
{

namespace
{

struct NamedMode
{
    Mode mode;
    const char* name;
};

constexpr std::array modesInMenuOrder {
    NamedMode { Mode::none, "None" },
    NamedMode { Mode::dynamic, "Dynamic" },
    NamedMode { Mode::dynamicUpOneOctave, "Dynamic +1 Oct" },
    NamedMode { Mode::dynamicUpTwoOctaves, "Dynamic +2 Oct" },
    NamedMode { Mode::groupingC1, "Grouping C1-B2" },
    NamedMode { Mode::groupingC2, "Grouping C2-B3" },
    NamedMode { Mode::groupingC3, "Grouping C3-B4" },
    NamedMode { Mode::open1, "Open 1 Voicing" },
    NamedMode { Mode::open2, "Open 2 Voicing" },
    NamedMode { Mode::open3, "Open 3 Voicing" },
    NamedMode { Mode::guitar, "Guitar Voicing" },
    NamedMode { Mode::drop2, "Drop 2 Voicing" },
    NamedMode { Mode::drop3, "Drop 3 Voicing" },
    NamedMode { Mode::drop4, "Drop 4 Voicing" },
    NamedMode { Mode::drop2And3, "Drop 2 & 3 Voicing" },
    NamedMode { Mode::extracted, "Extracted" },
};

juce::StringArray makeModeNames()
{
    // Sorted in a copy, so that a name's index is its mode's number: open3 stands tenth in the
    // table but has number 15, and its name lands at index 15. This holds only while the table has
    // each mode exactly once.
    auto byNumber = modesInMenuOrder;
    std::ranges::sort(byNumber, {}, &NamedMode::mode);

    juce::StringArray names;

    for (const auto& [mode, name] : byNumber)
        names.add(name);

    return names;
}

Parameters::IdChoices makeModeChoices()
{
    std::vector<Parameters::IdChoice> choices;

    // The id comes from the mode's number, not from its place here, so moving a table entry
    // changes no id.
    for (const auto& [mode, name] : modesInMenuOrder)
        choices.push_back({ Parameters::ParamData::intToId(static_cast<int>(mode)), name });

    return Parameters::IdChoices(std::move(choices));
}

} // namespace

const juce::StringArray& getModeNames()
{
    static const auto names = makeModeNames();
    return names;
}

const Parameters::IdChoices& getModeChoices()
{
    static const auto choices = makeModeChoices();
    return choices;
}

} // namespace Orvanta::Core::Sequencer::Voicing
