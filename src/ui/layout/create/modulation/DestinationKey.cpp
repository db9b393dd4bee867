/*
 * Turns a key pressed on the circle of fifths into the destination scale, and builds, wires and
 * places the controls around a tool's rows. After construction, addTo() has to run to make the
 * controls children of the tool and connect the circle and the sound switch; setBounds() then
 * places them. A press travels from the circle to chooseDestinationKey(), which looks the scale up
 * by name, selects the key on that same circle and writes the scale's id to the Create state.
 */
#include "ui/layout/create/modulation/DestinationKey.h"

#include "core/music_theory/Note.h"
#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/parameters/ParameterIds.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/create/Create.h"
#include "ui/layout/create/rows/ToolStyle.h"
#include "ui/utility/TooltipTexts.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Layout::Modulation
{
namespace
{
constexpr int soundIconSize = 32;

const juce::Rectangle<int> circleBounds { 60, 73, 306, 306 };
const juce::Rectangle<int> soundToggleBounds { 80, 402, 32, 32 };
// Level with the top of the sound switch and 12 pixels past its right edge, which is at 80 + 32 =
// 112.
constexpr juce::Point<int> soundDivider { 124, 402 };
} // namespace

void chooseDestinationKey(Plugin::PluginAudioProcessor& processor, Components::CircleOfFifths& circle,
                          const Core::MusicTheory::NotePtr& key, bool minor, bool flat)
{
    if (key == nullptr)
        return;

    // The lookup goes by this text, so the endings must match the spelling in the scale tables. A
    // key whose name is "C", with minor set, asks for "C Minor scale".
    const auto name = (flat ? key->getFlatName() : key->getName()) + (minor ? " Minor scale" : " Major scale");
    const auto scale = Core::MusicTheory::ScalesData::getInstance()->getScale(name);

    // Checked before the circle is touched, so a failed lookup changes neither the circle nor the
    // state.
    if (scale == nullptr || scale->getId().isNull())
        return;

    // The highlights are refreshed last, when the state already holds the new scale.
    circle.selectKey(key, minor);
    processor.getCreate().setSelectedCO5DestinationScale(scale->getId());
    circle.updateHighlights();
}

Components::IconImages soundIcon()
{
    using namespace Resources::Artwork;
    return Components::makeIconImages(soundIconSize, soundIconSize, sound_on_icon_png, sound_on_icon_pngSize,
                                      sound_off_icon_png, sound_off_icon_pngSize);
}

juce::Image arrowDownThenRight()
{
    using namespace Resources::Artwork;
    // The image cache shares the decoded picture, so asking again while it is held does not decode
    // it a second time.
    return juce::ImageCache::getFromMemory(prog_arrow_dest_png, prog_arrow_dest_pngSize);
}

juce::Image arrowDownThenLeft()
{
    using namespace Resources::Artwork;
    return juce::ImageCache::getFromMemory(prog_arrow_mod_png, prog_arrow_mod_pngSize);
}

// The circle, the slider and the combo are built from the processor member, which therefore has to
// stay declared ahead of them.
DestinationControls::DestinationControls(Plugin::PluginAudioProcessor& processorToUse)
    : processor(processorToUse),
      circle(processor, true),
      pathwaySlider(processor),
      destinationCombo(processor),
      soundToggle(soundIcon())
{
}

void DestinationControls::addTo(juce::Component& tool, const juce::Image& pathwayArrowImage,
                                const juce::Image& destinationArrowImage)
{
    pathwayArrow.setImage(pathwayArrowImage);
    destinationArrow.setImage(destinationArrowImage);
    for (auto* arrow : { &pathwayArrow, &destinationArrow })
    {
        // The arrows are only drawn, so clicks on them go through to whatever lies behind.
        arrow->setInterceptsMouseClicks(false, false);
        tool.addAndMakeVisible(*arrow);
    }

    tool.addAndMakeVisible(circle);
    circle.onKeyPressed = [this](const auto& key, bool minor, bool flat)
    { chooseDestinationKey(processor, circle, key, minor, flat); };

    tool.addAndMakeVisible(pathwaySlider);
    pathwaySlider.setTooltip(Tooltips::Create::pathway);
    CreateRows::addRowLabel(tool, pathwayLabel, "Modulation Pathway");

    tool.addAndMakeVisible(destinationCombo);
    destinationCombo.setTooltip(Tooltips::Create::destinationScale);
    CreateRows::addRowLabel(tool, destinationLabel, "Destination Scale", CreateRows::destinationColour);

    tool.addAndMakeVisible(soundToggle);
    soundToggle.setTooltip(Tooltips::Create::preview);
    // The attachment refers to the switch, so it is declared after it: members are destroyed in
    // reverse order, and the attachment goes first.
    soundAttachment = std::make_unique<Core::Parameters::ButtonAttachment>(
        processor.getParameterManager(), ParameterIds::circleOfFifthsSound, soundToggle);
}

void DestinationControls::setBounds(const Layout& layout, juce::Point<int> offset)
{
    // Adding a point moves a rectangle and keeps its size: an offset of (0, 40) puts the circle at
    // (60, 113), still 306 pixels square.
    pathwayArrow.setBounds(layout.pathwayArrow + offset);
    destinationArrow.setBounds(layout.destinationArrow + offset);
    circle.setBounds(circleBounds + offset);
    pathwayLabel.setBounds(layout.pathwayLabel + offset);
    destinationLabel.setBounds(layout.destinationLabel + offset);
    pathwaySlider.setBounds(layout.slider + offset);
    destinationCombo.setBounds(layout.combo + offset);
    soundToggle.setBounds(soundToggleBounds + offset);
}

void DestinationControls::paintBackground(juce::Graphics& g, const juce::Component& tool, int contentOffset)
{
    CreateRows::paintToolBackground(g, tool);
    // Only a vertical offset is applied, so the divider lines up with the switch when setBounds()
    // was given the same y and an x of 0.
    CreateRows::paintSoundDivider(g, soundDivider.translated(0, contentOffset));
}
} // namespace Orvanta::UI::Layout::Modulation
