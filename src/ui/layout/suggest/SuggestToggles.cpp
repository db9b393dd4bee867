/*
 * Draws two kinds of switch: a toggle with an icon and text, and a column of pills for the choices
 * of one parameter. The filter hands its base a factory that makes each pill in its own colour,
 * and places the pills through getButtonBounds. It also listens to Browse, so that one pill's text
 * follows whether a scale is selected.
 */
#include "ui/layout/suggest/SuggestToggles.h"

#include "core/parameters/ParameterSet.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

#include <array>
#include <cmath>

namespace Orvanta::UI::Components
{
namespace
{
namespace Palette = Style::Palette;

constexpr float textPointHeight = 12.0f;

/** The pill colours by choice; the last one serves every choice after it. */
const std::array pillColours { Palette::teal5EADB2, Palette::blue3F81DA, Palette::slate6C83A2, Palette::grey6F };

// The position of the pill that updateScaleLabel renames, so it depends on the order of the
// parameter's choices.
constexpr int diatonicPill = 1;

// JUCE's cache finds the picture by the address of its data, so toggles that are alive together
// share one decoded image.
juce::Image picture(const char* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}

// The filter is found by its position in the parameter set: moving that entry would bind the pills
// to another parameter.
juce::String filterParameterId(const Plugin::PluginAudioProcessor& processor)
{
    static constexpr int discoverFilterEntry = 0;
    return processor.getSuggestParamSet().getParamData(discoverFilterEntry).id;
}
} // namespace

//======================================================================================================================
SuggestRadioToggle::SuggestRadioToggle()
    : offIcon(picture(Resources::Artwork::radio_off_icon_png, Resources::Artwork::radio_off_icon_pngSize)),
      onIcon(picture(Resources::Artwork::radio_on_icon_png, Resources::Artwork::radio_on_icon_pngSize))
{
    setWantsKeyboardFocus(false);
}

// The text width is rounded up so that the last letter is not cut: text 61.2 wide gives 24 + 4 +
// 62 = 90.
int SuggestRadioToggle::getIdealWidth() const
{
    const auto font = Style::getMediumTypeface().withPointHeight(textPointHeight);
    return iconSize + textGap + juce::roundToInt(std::ceil(font.getStringWidthFloat(getButtonText())));
}

void SuggestRadioToggle::paintButton(juce::Graphics& g, bool, bool)
{
    auto bounds = getLocalBounds();
    const auto square = bounds.removeFromLeft(std::min(iconSize, bounds.getWidth()));

    {
        // The icon keeps its full size and is cropped, not squeezed, when space is short: at a
        // width of 16 it loses 4 pixels on either side. The saved state lifts the clip again
        // before the text is drawn.
        const juce::Graphics::ScopedSaveState saved(g);
        g.reduceClipRegion(square);
        const auto icon = juce::Rectangle<int>(iconSize, iconSize).withCentre(square.getCentre());
        g.drawImage(getToggleState() ? onIcon : offIcon, icon.toFloat(), juce::RectanglePlacement::stretchToFit);
    }

    bounds.removeFromLeft(std::min(textGap, bounds.getWidth()));

    if (bounds.isEmpty())
        return;

    g.setColour(getToggleState() ? Palette::whiteAt90 : Palette::whiteAt40);
    g.setFont(Style::getMediumTypeface().withPointHeight(textPointHeight));
    g.drawText(getButtonText(), bounds, juce::Justification::centredLeft, true);
}

//======================================================================================================================
SuggestFilterToggle::PillButton::PillButton(const juce::String& text, juce::Colour pillColour)
    : juce::Button(text), colour(pillColour)
{
    setWantsKeyboardFocus(false);
}

void SuggestFilterToggle::PillButton::paintButton(juce::Graphics& g, bool isHighlighted, bool)
{
    const auto local = getLocalBounds().toFloat();
    // The half-pixel inset keeps the one-pixel outline inside the bounds and on whole pixels. A
    // 100 by 32 button gives a 99 by 31 pill with a corner of 15.5.
    const juce::Rectangle<float> pill { local.getX() + 0.5f, local.getY() + 0.5f,
                                        std::max(0.0f, local.getWidth() - 1.0f),
                                        std::max(0.0f, local.getHeight() - 1.0f) };
    const auto corner = pill.getHeight() / 2.0f;

    if (getToggleState())
    {
        g.setColour(colour);
        g.fillRoundedRectangle(pill, corner);
    }
    else if (isHighlighted)
    {
        g.setColour(colour.withAlpha(0.15f));
        g.fillRoundedRectangle(pill, corner);
    }

    g.setColour(colour);
    g.drawRoundedRectangle(pill, corner, 1.0f);

    g.setColour(getToggleState() ? Palette::whiteAt90 : colour);
    g.setFont(Style::getMediumTypeface().withPointHeight(textPointHeight));
    g.drawText(getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}

//======================================================================================================================
SuggestFilterToggle::SuggestFilterToggle(Plugin::PluginAudioProcessor& processor)
    : ChoiceToggle(
        processor, filterParameterId(processor),
        [](int index, const juce::String& text) -> std::unique_ptr<juce::Button>
        {
            // The clamp comes before the cast, since a negative index would turn into a huge
            // unsigned one.
            const auto colour =
                pillColours[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(pillColours.size()) - 1))];
            return std::make_unique<PillButton>(text, colour);
        },
        Mode::radio),
      browse(processor.getBrowse())
{
    // The text is also set here at once, so that it is right before the first scale change
    // arrives.
    browse.addListener(this);
    updateScaleLabel();
}

SuggestFilterToggle::~SuggestFilterToggle()
{
    // Browse is only referenced here, so it must not be left with a pointer to a deleted listener.
    browse.removeListener(this);
}

void SuggestFilterToggle::updateScaleLabel()
{
    if (auto* pill = getButton(diatonicPill))
        pill->setButtonText(browse.getSelectedScale() != nullptr ? "Diatonic" : "Common");
}

juce::Rectangle<int> SuggestFilterToggle::getButtonBounds(int index)
{
    // A pitch of 40 with a height of 32 leaves 8 pixels between pills: the third one spans 80 to
    // 112.
    return { 0, index * pillPitch, getWidth(), pillHeight };
}
} // namespace Orvanta::UI::Components
