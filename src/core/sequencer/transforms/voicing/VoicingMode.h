#pragma once

#include "core/parameters/IdChoices.h"

namespace Orvanta::Core::Sequencer::Voicing
{

/** Stored by number, which is why the third open voicing comes last. */
enum class Mode
{
    none,
    dynamic,
    dynamicUpOneOctave,
    dynamicUpTwoOctaves,
    groupingC1,
    groupingC2,
    groupingC3,
    open1,
    open2,
    guitar,
    drop2,
    drop3,
    drop4,
    drop2And3,
    extracted,
    open3
};

/** In the order of Mode. */
const juce::StringArray& getModeNames();

/** The modes by number, in the order in which menus list them. */
const Parameters::IdChoices& getModeChoices();

} // namespace Orvanta::Core::Sequencer::Voicing
