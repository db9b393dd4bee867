/*
 * Shows a centred panel over a dimmed backdrop and hides it again on request. The size given to
 * setPanelSize is turned by resized() into panelArea and contentArea, and painting, hit testing
 * and the test for outside clicks read those rectangles, so a new size has no effect until the
 * next layout. Drawing takes two passes: paint() lays the panel down before the children, and
 * paintOverChildren() trims the content corners after them. Closing here means setVisible(false);
 * the object itself stays.
 */
#include "ui/components/popups/PopUpComponent.h"

#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{

namespace Palette = Style::Palette;

namespace
{
constexpr float headerHeight = 66.0f;
constexpr float contentInset = 16.0f;
constexpr float cornerSize = 12.0f;

// Insets a rectangle on each side without letting its size go negative. By 2, a width of 10
// becomes 6 and a width of 3 becomes 0, though the origin still moves by 2.
juce::Rectangle<float> shrunk(juce::Rectangle<float> r, float by)
{
    return { r.getX() + by, r.getY() + by, std::max(0.0f, r.getWidth() - 2.0f * by),
             std::max(0.0f, r.getHeight() - 2.0f * by) };
}
} // namespace

CloseButton::CloseButton() : juce::Button("Close")
{
    images[0] = juce::ImageCache::getFromMemory(Resources::Artwork::close_off_icon_png,
                                                Resources::Artwork::close_off_icon_pngSize);
    images[1] = juce::ImageCache::getFromMemory(Resources::Artwork::close_on_icon_png,
                                                Resources::Artwork::close_on_icon_pngSize);
}

void CloseButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto& image = images[isMouseButtonDown() ? 1 : 0];
    const auto target = getLocalBounds().toFloat().withSizeKeepingCentre(16.0f, 16.0f);
    g.drawImage(image, target, juce::RectanglePlacement::fillDestination);
}

PopUpComponent::PopUpComponent(Plugin::PluginAudioProcessor&)
{
    titleLabel.setText("NO TITLE SET", juce::dontSendNotification);
    titleLabel.setJustificationType(juce::Justification::centred);
    titleLabel.setFont(Style::getMediumTypeface().withPointHeight(20.0f).withExtraKerningFactor(-0.04f));
    titleLabel.setColour(juce::Label::textColourId, Palette::whiteAt90);
    addAndMakeVisible(titleLabel);

    closeButton.onClick = [this] { setVisible(false); };
    addAndMakeVisible(closeButton);
}

PopUpComponent::~PopUpComponent() = default;

void PopUpComponent::setTitle(const juce::String& text)
{
    titleLabel.setText(text, juce::dontSendNotification);
}

void PopUpComponent::setPanelSize(int width, int height)
{
    panelWidth = width;
    panelHeight = height;
}

void PopUpComponent::setModeless(bool shouldBeModeless)
{
    modeless = shouldBeModeless;
}

void PopUpComponent::setOptions(Options newOptions)
{
    options = std::move(newOptions);
}

void PopUpComponent::resized()
{
    const auto bounds = getLocalBounds().toFloat();
    const auto pw = static_cast<float>(panelWidth);
    const auto ph = static_cast<float>(panelHeight);
    // Centres the panel: 400 by 300 inside 800 by 600 starts at 200, 150. A panel larger than the
    // component gets a negative origin, as nothing is clamped here.
    panelArea = { bounds.getX() + bounds.getWidth() / 2.0f - pw / 2.0f,
                  bounds.getY() + bounds.getHeight() / 2.0f - ph / 2.0f, pw, ph };
    // A 400 by 300 panel has a content area 368 wide and 218 high, that is 300 less the 66 header
    // and the 16 bottom inset.
    contentArea = { panelArea.getX() + contentInset, panelArea.getY() + headerHeight,
                    std::max(0.0f, pw - 2.0f * contentInset),
                    std::max(0.0f, std::max(0.0f, ph - headerHeight) - contentInset) };

    const auto px = juce::roundToInt(panelArea.getX());
    const auto py = juce::roundToInt(panelArea.getY());
    const auto width = juce::roundToInt(pw);
    titleLabel.setBounds(px, py, width, static_cast<int>(headerHeight));
    // 19 above, 28 for the button and 19 below make up the 66 of the header, so the cross sits
    // centred in it.
    closeButton.setBounds(px + width - 62, py + 19, 28, 28);
}

void PopUpComponent::paint(juce::Graphics& g)
{
    g.fillAll(Palette::blackAt20);

    g.setColour(Palette::grey26);
    g.fillRoundedRectangle(panelArea, cornerSize);
    g.setColour(Palette::blackAt80);
    g.drawRoundedRectangle(shrunk(panelArea, 1.0f), cornerSize, 1.0f);
    g.setColour(Palette::whiteAt25);
    g.drawRoundedRectangle(shrunk(panelArea, 2.0f), cornerSize, 1.0f);

    g.setColour(Palette::grey38);
    g.fillRoundedRectangle(contentArea, cornerSize);
    g.setColour(Palette::blackAt80);
    g.drawRoundedRectangle(shrunk(contentArea, 0.5f), cornerSize, 1.0f);
}

void PopUpComponent::paintOverChildren(juce::Graphics& g)
{
    g.setColour(Palette::whiteAt5);
    g.drawRoundedRectangle(shrunk(contentArea, 1.5f), cornerSize, 1.0f);

    // A frame with a rounded hole rounds off whatever the subclass drew into the content area.
    juce::Path frame;
    frame.addRectangle(contentArea.expanded(5.0f));
    frame.addRoundedRectangle(shrunk(contentArea, 0.5f), 14.0f);
    // Even-odd filling turns the inner rounded shape into a hole; otherwise the fill could cover
    // the content.
    frame.setUsingNonZeroWinding(false);
    g.setColour(Palette::grey26);
    g.fillPath(frame);
}

bool PopUpComponent::hitTest(int x, int y)
{
    // Claiming the whole area brings outside clicks to mouseDown(), which closes the panel.
    if (!modeless)
        return true;
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    return fx >= panelArea.getX() && fy >= panelArea.getY() && fx < panelArea.getRight() && fy < panelArea.getBottom();
}

void PopUpComponent::mouseDown(const juce::MouseEvent& e)
{
    // Brings the position into this component's coordinates, the ones panelArea uses, even if the
    // event came from another component.
    const auto position = e.getEventRelativeTo(this).position;
    if (panelArea.contains(position) || modeless)
        return;
    setVisible(false);
}

PopUpOpener* PopUpOpener::of(juce::AudioProcessor& processor)
{
    // The cast yields null both when no editor is open and when the open one is no PopUpOpener, so
    // callers must test the result.
    return dynamic_cast<PopUpOpener*>(processor.getActiveEditor());
}

} // namespace Orvanta::UI::Components
