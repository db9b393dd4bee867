/*
 * Turns a pattern and a number of notes into the indexes that one cycle plays. Plain patterns
 * write rising and falling runs straight into order; the figured ones first put the changing notes
 * into line, and addFigured then plays a small figure for each of them. Converge and diverge
 * compute each step from its position instead. Nothing but the name table is kept between calls,
 * so a caller that wants to reuse room passes its own buffers.
 */
#include "core/sequencer/transforms/motions/ArpeggioPatterns.h"

#include <algorithm>

namespace Orvanta::Core::Sequencer::Arpeggio
{
namespace
{
using Order = std::vector<int>;

/** Both ends are included. */
void addRising(Order& order, int first, int last)
{
    for (auto step = first; step <= last; ++step)
        order.push_back(step);
}

void addFalling(Order& order, int first, int last)
{
    for (auto step = first; step >= last; --step)
        order.push_back(step);
}

/** Up and down again, playing neither end twice when it repeats. */
void addRisingAndFalling(Order& order, int first, int last)
{
    // The range 0 to 3 gives 0, 1, 2, 3, 2, 1, so the next cycle can begin with 0 again; a range
    // of one step gives just that step.
    addRising(order, first, last);
    addFalling(order, last - 1, first + 1);
}

int convergingStep(int count, int index)
{
    // Even positions climb from the bottom and odd ones come down from the top: five notes give 0,
    // 4, 1, 3, 2.
    return index % 2 == 0 ? index / 2 : count - (index + 1) / 2;
}

int divergingStep(int count, int index)
{
    // Starts in the middle, then swings below and above it in turn, wider after each pair: five
    // notes give 2, 1, 3, 0, 4, and four give 2, 1, 3, 0.
    return count / 2 + (index % 2 == 0 ? 1 : -1) * ((index + 1) / 2);
}

/** The first `length` steps of the converging or diverging run. */
void addRun(Order& order, int count, int length, int (*step)(int, int))
{
    for (auto index = 0; index < length; ++index)
        order.push_back(step(count, index));
}

/** In a figure, stands for the note that changes from one repetition to the next. */
constexpr int moving = -1;

/** Plays the figure once for each note of the line. */
void addFigured(Order& order, const Order& line, std::initializer_list<int> figure)
{
    // Steps are never negative, so the mark cannot be mistaken for one.
    for (const auto note : line)
        for (const auto step : figure)
            order.push_back(step == moving ? note : step);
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
    Order order, line;
    makeStepOrder(count, pattern, order, line);
    return order;
}

void makeStepOrder(int count, PatternType pattern, std::vector<int>& order, std::vector<int>& line)
{
    order.clear();
    line.clear();

    if (count <= 0)
        return;

    const auto top = count - 1;

    // A run that turns round, or comes back, leaves out the last step of each way.
    switch (pattern)
    {
        // Leaves the switch for the rise after it, which a number outside the enum reaches too.
        case PatternType::up:
            break;
        case PatternType::down:
            return addFalling(order, top, 0);
        case PatternType::upDown:
            // Four notes give 0, 1, 2 and then 3, 2, 1, so the repeat starts at 0 without doubling
            // an end.
            addRising(order, 0, top - 1);
            return addFalling(order, top, 1);
        case PatternType::upDownRepeat:
            addRising(order, 0, top);
            return addFalling(order, top, 0);
        case PatternType::downUp:
            addFalling(order, top, 1);
            return addRising(order, 0, top - 1);
        case PatternType::downUpRepeat:
            addFalling(order, top, 0);
            return addRising(order, 0, top);
        case PatternType::doubledUp:
            addRising(line, 0, top);
            return addFigured(order, line, { moving, moving });
        case PatternType::doubledDown:
            addFalling(line, top, 0);
            return addFigured(order, line, { moving, moving });
        case PatternType::converge:
            return addRun(order, count, count, convergingStep);
        case PatternType::diverge:
            return addRun(order, count, count, divergingStep);
        case PatternType::convergeDiverge:
            // Four notes give 0, 3, 1 and then 2, 1, 3: the step left out of the first run is the
            // 2 that opens the second.
            addRun(order, count, count - 1, convergingStep);
            return addRun(order, count, count - 1, divergingStep);
        case PatternType::thumbUp:
            // The line starts at 1, as the figure already plays 0: four notes give 0, 1, 0, 2, 0,
            // 3.
            addRising(line, 1, top);
            return addFigured(order, line, { 0, moving });
        case PatternType::thumbUpDown:
            addRisingAndFalling(line, 1, top);
            return addFigured(order, line, { 0, moving });
        case PatternType::pinkyUp:
            addRising(line, 0, top - 1);
            return addFigured(order, line, { moving, top });
        case PatternType::pinkyUpDown:
            addRisingAndFalling(line, 0, top - 1);
            return addFigured(order, line, { moving, top });
        case PatternType::spanishTremolo:
            addRisingAndFalling(line, 0, top - 1);
            return addFigured(order, line, { moving, top, top });
    }

    addRising(order, 0, top);
}
} // namespace Orvanta::Core::Sequencer::Arpeggio
