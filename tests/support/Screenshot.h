#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace Orvanta::Testing
{
/** The component and its children as a display of this scale shows them. */
juce::Image snapshot(juce::Component& component, float scale = 1.0f);

/** The folder that ORVANTA_SCREENSHOTS names, where tests leave pictures for people to look at; none when unset. */
std::optional<juce::File> screenshotFolder();

/** Writes a snapshot as "<name>@<scale>x.png" into the screenshot folder, when there is one. */
void saveScreenshot(juce::Component& component, const juce::String& name, float scale = 1.0f);

/** Writes an image as "<name>.png" into the screenshot folder, when there is one. */
void saveScreenshot(const juce::Image& image, const juce::String& name);
} // namespace Orvanta::Testing
