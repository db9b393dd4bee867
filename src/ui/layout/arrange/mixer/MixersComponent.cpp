/*
 * Keeps the row of mixer strips and adds what differs between track and bus strips.
 * rebuildChannels discards the strips and makes them again from the arrangement's tracks and the
 * manager's bus engines, and resized places them side by side. A track strip ties its menu to the
 * shared selection; a bus strip polls its engine's maximum level on a timer and shows it in a
 * label that resets it on a click.
 */
#include "ui/layout/arrange/mixer/MixersComponent.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/components/controls/VerticalSliderWithMeter.h"
#include "ui/style/Fonts.h"
#include "ui/utility/TooltipTexts.h"

namespace Orvanta::UI::Layout
{
namespace
{
constexpr int peakIntervalMs = 30;
constexpr float silenceDecibels = -96.0f;
// Lies where a track's strip has its instrument chooser, which a bus strip does not have.
const juce::Rectangle<int> peakBounds { 65, 160, 60, 12 };
} // namespace

MixersComponent::TrackChannel::TrackChannel(Plugin::PluginAudioProcessor& processor,
                                            const std::shared_ptr<Track>& track, TrackSelection* trackSelection)
    : Channel(processor, track), SyncedSelectable(trackSelection, track, {}), selection(trackSelection)
{
}

void MixersComponent::TrackChannel::prepareMenu()
{
    // A right-click on a chooser does not reach the selection, and the menu's deletion acts on the selected track:
    // it must be this strip's.
    if (selection != nullptr)
        if (const auto own = getTrack(); own != nullptr && selection->getSelectedItem() != own)
            selection->setSelectedItem(own);
}

MixersComponent::BusChannel::BusChannel(Plugin::PluginAudioProcessor& processor, Playback::PlaybackEngine& engine)
    : Channel(processor, engine)
{
    setTooltips(*this);

    peakLabel.setJustificationType(juce::Justification::centred);
    peakLabel.setFont(Style::getMediumTypeface().withPointHeight(10.0f));
    peakLabel.setTooltip(Tooltips::Arrange::peakLevel);
    peakLabel.addMouseListener(this, false);
    addAndMakeVisible(peakLabel);

    fader().peakSource = [&engine] { return engine.getMaxLevel(); };
    // The timer member is declared last, so it is destroyed before the label that the callback
    // writes to.
    timerWhileShowing.emplace(static_cast<juce::Component&>(*this), static_cast<juce::Timer&>(*this), peakIntervalMs);
}

// The logarithm is taken only above 0, and the floor is -96 dB. A level of 1.0 gives "+0.0 dB",
// 0.5 gives "-6.0 dB", and 0.00001, at -100 dB, gives "-INF".
juce::String MixersComponent::BusChannel::peakText(float level)
{
    const auto decibels = level > 0.0f ? std::max(silenceDecibels, 20.0f * std::log10(level)) : silenceDecibels;

    if (decibels <= silenceDecibels)
        return "-INF";

    return (decibels >= 0.0f ? "+" : "") + juce::String(decibels, 1) + " dB";
}

juce::Colour MixersComponent::BusChannel::peakColour(float level)
{
    return level > 1.0f ? juce::Colour(0xFFEF1F1F) : juce::Colour(0xFFFFFFFF).withAlpha(0.45f);
}

void MixersComponent::BusChannel::timerCallback()
{
    const auto level = getEngine()->getMaxLevel();

    // Skips needless label updates. lastShownPeak starts at -1, so the first tick writes the text
    // even for a level of 0.
    if (juce::approximatelyEqual(level, lastShownPeak))
        return;

    lastShownPeak = level;
    peakLabel.setText(peakText(level), juce::dontSendNotification);
    peakLabel.setColour(juce::Label::textColourId, peakColour(level));
}

void MixersComponent::BusChannel::resized()
{
    Channel::resized();
    peakLabel.setBounds(peakBounds);
}

// Any button on the peak label resets the maximum and opens no menu; the text follows at the next
// tick.
void MixersComponent::BusChannel::mouseDown(const juce::MouseEvent& event)
{
    if (event.eventComponent == &peakLabel)
    {
        getEngine()->resetMaxLevel();
        return;
    }

    Channel::mouseDown(event);
}

MixersComponent::MixersComponent(Plugin::PluginAudioProcessor& processorToUse, TrackSelection* selection)
    : processor(processorToUse), trackSelection(selection)
{
}

MixersComponent::~MixersComponent() = default;

void MixersComponent::rebuildChannels()
{
    // Destroys the old strips, so pointers to them must not be kept across a rebuild.
    channels.clear();

    if (auto* arrangement = processor.getMainArrangement())
        for (const auto& track : arrangement->getTracks())
            createChannel(track);

    if (const auto manager = processor.getPlaybackEngineManager())
        for (auto* engine : manager->getBusEngines())
        {
            auto bus = std::make_unique<BusChannel>(processor, *engine);
            addAndMakeVisible(*bus);
            channels.push_back(std::move(bus));
        }

    resized();
    repaint();
}

// Appends at the end, so the order of calls is the order on screen.
void MixersComponent::createChannel(const std::shared_ptr<Track>& track)
{
    auto channel = std::make_unique<TrackChannel>(processor, track, trackSelection);
    addAndMakeVisible(*channel);
    // The outer callback is read when the menu item is chosen, so it may be set after the strips
    // are made.
    channel->deleteTrackCallback = [this]
    {
        if (deleteTrackCallback)
            deleteTrackCallback();
    };
    channels.push_back(std::move(channel));
    resized();
    repaint();
}

void MixersComponent::resized()
{
    auto x = 0;

    for (std::size_t i = 0; i < channels.size(); ++i)
    {
        const auto isLast = i + 1 == channels.size();
        // Only the last strip is cut to the space left. With three strips in a width of 400 it
        // starts at 298 and gets 102; in a width of 200 the remainder is negative and it gets 0.
        const auto width = isLast ? std::clamp(getWidth() - x, 0, stripWidth) : stripWidth;
        channels[i]->setBounds(x, 0, width, getHeight());
        x += stripWidth;
    }
}
} // namespace Orvanta::UI::Layout
