#pragma once

#include "ui/style/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <span>

/** What the Create page's tools draw alike. Message thread only. */
namespace Orvanta::UI::Layout::CreateRows
{
constexpr float labelFontHeight = 12.0f;

/** The page moves its tools' content down by this much while the keyboard panel is collapsed. */
constexpr int collapsedKeyboardOffset = 52;

/** Every tool fills its background with this. */
inline const juce::Colour& toolBackground = Style::Palette::grey1F;

/** The captions of rows and controls. */
inline const juce::Colour& captionColour = Style::Palette::whiteAt45;

/** What the modulation tools lead to. */
inline const juce::Colour& destinationColour = Style::Palette::teal5EADB2;

/** The caption of a row: centred text in the medium face at the caption size, taking no clicks. */
void addRowLabel(juce::Component& tool, juce::Label& label, const juce::String& text,
                 juce::Colour colour = captionColour);

/** The caption of an option, bright while the option is on. */
juce::Colour optionCaptionColour(bool isOn);

void paintToolBackground(juce::Graphics& g, const juce::Component& tool);

/** Lines across the tool's width between rows: a dark one at each y of the first list, over which a faint light one
    at each y of the second gives an edge, all moved down by the offset the tool's content is scrolled to. */
void paintRowDividers(juce::Graphics& g, int width, std::span<const int> darkYs, std::span<const int> lightYs,
                      int yOffset = 0);

/** The short upright divider beside a tool's sound switch. */
void paintSoundDivider(juce::Graphics& g, juce::Point<int> topLeft);
} // namespace Orvanta::UI::Layout::CreateRows
