#include "core/sequencer/transforms/motions/ArpeggioPatterns.h"

#include <algorithm>
#include <numeric>

namespace Orvanta::Core::Sequencer::Arpeggio
{
namespace
{
using Order = std::vector<int>;

/** Both ends are included. */
Order rising(int first, int last)
{
    Order order(static_cast<std::size_t>(std::max(0, last - first + 1)));
    std::iota(order.begin(), order.end(), first);
    return order;
}

Order falling(int first, int last)
{
    auto order = rising(last, first);
    std::ranges::reverse(order);
    return order;
}

Order joined(Order first, const Order& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

/** Up and down again, playing neither end twice when it repeats. */
Order risingAndFalling(int first, int last)
{
    return joined(rising(first, last), falling(last - 1, first + 1));
}

/** Each run begins on the note that the other ends on, which is played only once. */
Order thereAndBack(Order there, Order back)
{
    there.pop_back();
    back.pop_back();
    return joined(std::move(there), back);
}

Order converging(int count)
{
    auto order = rising(0, count - 1);

    for (auto& step : order)
        step = step % 2 == 0 ? step / 2 : count - (step + 1) / 2;

    return order;
}

Order diverging(int count)
{
    auto order = rising(0, count - 1);

    for (auto& step : order)
        step = count / 2 + (step % 2 == 0 ? 1 : -1) * ((step + 1) / 2);

    return order;
}

/** In a figure, stands for the note that changes from one repetition to the next. */
constexpr int moving = -1;

/** Plays the figure once for each note of the line. */
Order figured(const Order& line, std::initializer_list<int> figure)
{
    Order order;
    order.reserve(line.size() * figure.size());

    for (const auto note : line)
        for (const auto step : figure)
            order.push_back(step == moving ? note : step);

    return order;
}
} // namespace

const juce::StringArray& getPatternNames()
{
    static const juce::StringArray names { "Up",
                                           "Down",
                                           "Up/Down",
                                           "Up/Down Repeat",
                                           "Down/Up",
                                           "Down/Up Repeat",
                                           "Doubled Up",
                                           "Doubled Down",
                                           "Converge",
                                           "Diverge",
                                           "Converge/Diverge",
                                           "Thumb Up",
                                           "Thumb Up/Down",
                                           "Pinky Up",
                                           "Pinky Up/down",
                                           "Spanish Tremolo" };
    return names;
}

std::vector<int> makeStepOrder(int count, PatternType pattern)
{
    if (count <= 0)
        return {};

    const auto top = count - 1;

    switch (pattern)
    {
        case PatternType::up:
            break;
        case PatternType::down:
            return falling(top, 0);
        case PatternType::upDown:
            return thereAndBack(rising(0, top), falling(top, 0));
        case PatternType::upDownRepeat:
            return joined(rising(0, top), falling(top, 0));
        case PatternType::downUp:
            return thereAndBack(falling(top, 0), rising(0, top));
        case PatternType::downUpRepeat:
            return joined(falling(top, 0), rising(0, top));
        case PatternType::doubledUp:
            return figured(rising(0, top), { moving, moving });
        case PatternType::doubledDown:
            return figured(falling(top, 0), { moving, moving });
        case PatternType::converge:
            return converging(count);
        case PatternType::diverge:
            return diverging(count);
        case PatternType::convergeDiverge:
            return thereAndBack(converging(count), diverging(count));
        case PatternType::thumbUp:
            return figured(rising(1, top), { 0, moving });
        case PatternType::thumbUpDown:
            return figured(risingAndFalling(1, top), { 0, moving });
        case PatternType::pinkyUp:
            return figured(rising(0, top - 1), { moving, top });
        case PatternType::pinkyUpDown:
            return figured(risingAndFalling(0, top - 1), { moving, top });
        case PatternType::spanishTremolo:
            return figured(risingAndFalling(0, top - 1), { moving, top, top });
    }

    return rising(0, top);
}
} // namespace Orvanta::Core::Sequencer::Arpeggio
