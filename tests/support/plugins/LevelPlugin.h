#pragma once

/** What the test instrument and the test effect do, so that tests can work out what to expect.

    Each has one value, its level, which is all of its saved state. The instrument puts out a constant, the level times
    the number of notes held, exact to the sample. The effect multiplies its input by the level. */
namespace Orvanta::Testing::LevelPlugin
{
constexpr float initialLevel = 0.25f;

/** A note-on of this key makes no sound, and sets the level to a hundredth of its velocity. */
constexpr int levelKey = 0;
} // namespace Orvanta::Testing::LevelPlugin
