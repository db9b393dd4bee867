/*
 * Shows a parameter's value as text over a picture or an outline and lets juce::Slider handle the
 * drag. Both constructors bind through the same helper, which ties the slider's value to the
 * parameter. Painting reads the slider's current value and the parameter's record afresh, while a
 * double-click runs the owner's callback or else writes the default through the attachment.
 */
#include "ui/components/sliders/TextSlider.h"

#include "core/parameters/controls/ParameterManagerAttachment.h"
#include "ui/components/sliders/SliderValueText.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
TextSlider::TextSlider(ParameterManager& manager, const juce::String& paramId)
    : juce::Slider(RotaryVerticalDrag, NoTextBox)
{
    // The image cache shares one decoded picture between the sliders that ask for the same data.
    backgroundImage = juce::ImageCache::getFromMemory(Resources::Artwork::text_slider_bg_png,
                                                      Resources::Artwork::text_slider_bg_pngSize);
    if (paramId.isEmpty())
        return;
    bind(std::make_shared<Core::Parameters::ParameterManagerAttachment>(manager, paramId));
    getProperties().set(attachedParameterIdProperty, paramId);
}

// The source must not be null, since its record is read here for the drag distance.
TextSlider::TextSlider(std::shared_ptr<Core::Parameters::IAttachment> source) : juce::Slider(LinearVertical, NoTextBox)
{
    backgroundImage = juce::ImageCache::getFromMemory(Resources::Artwork::text_slider_bg_png,
                                                      Resources::Artwork::text_slider_bg_pngSize);
    bind(std::move(source));
    // A linear slider would otherwise jump to the pointer on a press. With snapping off, a drag
    // moves the value relative to where it began, and the sensitivity set next decides how far.
    setSliderSnapsToMousePosition(false);
    setMouseDragSensitivity(juce::roundToInt(textSliderDragDistance(attachment->getParamData())));
}

TextSlider::~TextSlider()
{
    // The binding goes first: it listens to the slider.
    sliderAttachment.reset();
}

// The attachment is stored first, because the slider attachment is made from the member after
// source has been moved from.
void TextSlider::bind(std::shared_ptr<Core::Parameters::IAttachment> source)
{
    attachment = std::move(source);
    sliderAttachment = std::make_shared<Core::Parameters::SliderAttachment>(attachment, *this);
}

void TextSlider::setDrawsBackgroundImage(bool drawsImage)
{
    drawsBackgroundImage = drawsImage;
    repaint();
}

juce::String TextSlider::getValueText() const
{
    // An unbound slider still shows its own value, as a whole number.
    if (attachment == nullptr)
        return textSliderValueText(getValue(), nullptr);
    const auto& record = attachment->getParamData();
    // Several objects that disagree have no one value to show.
    if (!record.showValueText)
        return "*";
    return textSliderValueText(getValue(), &record);
}

// The owner's callback replaces the reset and does not add to it. With neither a callback nor an
// attachment, nothing happens.
void TextSlider::mouseDoubleClick(const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick();
    else if (attachment != nullptr)
        attachment->setValue(attachment->getParamData().defaultValue,
                             Core::Parameters::IAttachment::Notify::observersAndHost);
}

void TextSlider::paint(juce::Graphics& g)
{
    using namespace Style::Palette;
    const auto bounds = getLocalBounds();
    if (drawsBackgroundImage)
    {
        g.drawImage(backgroundImage, bounds.toFloat(), juce::RectanglePlacement::fillDestination);
    }
    else
    {
        // The half-pixel shift keeps the one-pixel stroke inside the bounds: at a width of 40 the
        // outline runs from 0.5 to 39.5 and the stroke covers 0 to 40. The lower limit of 0 keeps
        // an empty component from getting a negative size.
        const auto outline =
            bounds.toFloat()
                .translated(0.5f, 0.5f)
                .withSize(std::max(0.0f, bounds.getWidth() - 1.0f), std::max(0.0f, bounds.getHeight() - 1.0f));
        g.setColour(whiteAt20);
        g.drawRoundedRectangle(outline, bounds.getHeight() / 2.0f, 1.0f);
    }
    drawSliderText(g, bounds, getValueText(), whiteAt90);
}
} // namespace Orvanta::UI::Components
