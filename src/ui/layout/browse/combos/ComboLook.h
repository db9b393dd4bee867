#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the Browse page's combos share. Message thread only. */
namespace Orvanta::UI::Components::ComboLook
{
/** Adds the combo's background picture, stretched and taking no clicks, and its styled caption above it. */
void addBackgroundAndCaption(juce::Component& combo, juce::ImageComponent& background, juce::Label& caption);

/** The caption: medium face at 12, white at 90 %, cut rather than squeezed, taking no clicks. */
void styleCaption(juce::Label& label);

/** The caption's resting place: a 12 px line centred in the height, inset by the margins. */
juce::Rectangle<int> captionBounds(juce::Rectangle<int> area, int leftInset, int widthReduction);

/** The room the caption gives up to the arrows while the pointer is over the combo. */
inline constexpr int arrowsRoom = 34;

/** Shows or hides both arrows, and narrows the caption beside them. */
void showArrows(juce::Label& label, juce::Rectangle<int> restingBounds, juce::Button& previous, juce::Button& next,
                bool shown);
} // namespace Orvanta::UI::Components::ComboLook
