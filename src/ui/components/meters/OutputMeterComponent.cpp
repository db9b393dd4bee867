/*
 * Reads the processor's output levels on a timer and shows them as two horizontal bars on a
 * decibel scale. timerCallback stores the linear levels, paint turns them into proportions, and
 * resized prepares the rectangles that paint fills.
 */
#include "ui/components/meters/OutputMeterComponent.h"

#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Components
{

namespace Palette = Style::Palette;

namespace
{
constexpr int soundingHz = 60;

/** While the bars are empty only the start of a sound is awaited, which needs no 60 looks a second. */
constexpr int silentHz = 15;
} // namespace

OutputMeterComponent::OutputMeterComponent(Plugin::PluginAudioProcessor& processorToShow) : processor(processorToShow)
{
    // Tells JUCE that paint stays within the bounds, so it need not clip; anything added to paint
    // must keep to that.
    setPaintingIsUnclipped(true);
    startTimerHz(soundingHz);
}

OutputMeterComponent::~OutputMeterComponent()
{
    stopTimer();
}

float OutputMeterComponent::proportionOf(float level)
{
    // The logarithm of 0 is minus infinity, so silence is given -100 dB, which the clamp raises to
    // -60. A level of 1.0 is 0 dB and fills 60 / 66, about 0.91 of the bar.
    const auto decibels = level > 0.0f ? std::max(-100.0f, 20.0f * std::log10(level)) : -100.0f;
    const auto clamped = std::clamp(decibels, range.start, range.end);
    return (clamped - range.start) / (range.end - range.start);
}

void OutputMeterComponent::timerCallback()
{
    float left = 0.0f, right = 0.0f;
    processor.getOutputLevels(left, right);

    const auto rate = proportionOf(left) > 0.0f || proportionOf(right) > 0.0f ? soundingHz : silentHz;
    // The interval is in whole milliseconds, 16 for 60 Hz and 66 for 15 Hz. This step precedes the
    // early return below, or a meter that starts in silence would never slow down.
    if (getTimerInterval() != 1000 / rate)
        startTimerHz(rate);

    if (juce::approximatelyEqual(left, leftLevel) && juce::approximatelyEqual(right, rightLevel))
        return;
    leftLevel = left;
    rightLevel = right;
    repaint();
}

void OutputMeterComponent::resized()
{
    const auto bounds = getLocalBounds().toFloat();
    // Three pixels stay free above and below. At a height of 20, b is 14 and the bars cover y 3 to
    // 6 and 14 to 17.
    const auto b = std::max(0.0f, bounds.getHeight() - 6.0f);
    const auto top = std::min(b, 3.0f);
    const auto bottom = std::min(b - top, 3.0f);
    topBar = { bounds.getX(), bounds.getY() + 3.0f, bounds.getWidth(), top };
    bottomBar = { bounds.getX(), bounds.getY() + 3.0f + b - bottom, bounds.getWidth(), bottom };
}

void OutputMeterComponent::paint(juce::Graphics& g)
{
    const auto enabled = isEnabled();
    const std::array<std::pair<juce::Rectangle<float>, float>, 2> bars { {
        { topBar, enabled ? proportionOf(leftLevel) : 0.0f },
        { bottomBar, enabled ? proportionOf(rightLevel) : 0.0f },
    } };

    g.setColour(Palette::whiteAt25);
    for (const auto& [bar, proportion] : bars)
        if (!bar.isEmpty())
            g.fillRoundedRectangle(bar, 1.0f);

    g.setColour(Palette::whiteAt80);
    for (const auto& [bar, proportion] : bars)
    {
        if (bar.isEmpty())
            continue;
        // The full rounded bar is drawn through a clip, so a partial fill ends straight. The saved
        // state restores the clip before the next bar.
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(juce::roundToInt(bar.getX()), juce::roundToInt(bar.getY()),
                           juce::roundToInt(std::max(0.0f, bar.getWidth() * proportion)),
                           juce::roundToInt(bar.getHeight()));
        g.fillRoundedRectangle(bar, 1.0f);
    }
}

} // namespace Orvanta::UI::Components
