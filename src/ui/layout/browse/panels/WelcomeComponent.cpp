/*
 * Paints a welcome panel with a title and three lines of icon and text, above a tutorial button.
 * The title and line rectangles come from layoutFor, which works them out from the bounds alone,
 * and drawInfoLine draws each line. The button is a child that resized places from fixed numbers,
 * so the two placements must be kept in step by hand. A click on it hides the panel and asks the
 * processor for the onboarding.
 */
#include "ui/layout/browse/panels/WelcomeComponent.h"

#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
namespace Palette = Style::Palette;

constexpr float cornerSize = 8.0f;
constexpr float bottomMargin = 3.0f;
constexpr float titleGap = 22.0f;
constexpr float titleHeight = 30.0f;
constexpr float titleFontHeight = 28.0f;
constexpr float linesGap = 22.0f;
constexpr float linesBudget = 70.0f;
constexpr float lineHeight = 20.0f;
constexpr float lineGap = 5.0f;
constexpr float iconSize = 15.0f;
constexpr float textIndent = 35.0f;
constexpr float textFontHeight = 15.0f;
constexpr float widestText = 600.0f;
constexpr float imageGap = 6.0f;
constexpr int buttonWidth = 150;
constexpr int buttonHeight = 30;
constexpr int buttonTop = 166;

const juce::Colour background { 0xFF1C1C1C };

juce::Image picture(const void* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}
} // namespace

WelcomeComponent::WelcomeComponent(Plugin::PluginAudioProcessor& owner) : processor(owner)
{
    using namespace Resources::Artwork;

    chordSetsIcon = picture(welcome_chord_sets_icon_png, welcome_chord_sets_icon_pngSize);
    createIcon = picture(welcome_create_icon_png, welcome_create_icon_pngSize);
    arrangeIcon = picture(welcome_arrange_icon_png, welcome_arrange_icon_pngSize);
    suggestionImage = picture(suggestion_icon_png, suggestion_icon_pngSize);

    tutorialButton.onClick = [this]
    {
        setVisible(false);
        processor.showOnboarding(true);
    };
    addAndMakeVisible(tutorialButton);
}

// Deals the height out from top to bottom, each piece taking what it wants or what is left, so no
// height goes negative. A height of 200 is 197 after the margin: the title runs from 22 to 52 and
// the lines start at 74, 99 and 124. A height of 100 leaves 23 for the lines: the first gets 20,
// the gap 3, and the others start at 97 with no height.
WelcomeComponent::Layout WelcomeComponent::layoutFor(juce::Rectangle<float> bounds)
{
    const auto height = std::max(bounds.getHeight() - bottomMargin, 0.0f);
    Layout layout;

    const auto gap = std::min(height, titleGap);
    const auto title = std::min(height - gap, titleHeight);
    layout.title = { bounds.getX(), bounds.getY() + gap, bounds.getWidth(), title };

    auto remaining = height - gap - title;
    auto y = layout.title.getBottom();
    // Returns the start from before y moves on; a gap is made by calling it and dropping the
    // result.
    const auto take = [&remaining, &y](float wanted)
    {
        const auto taken = std::max(std::min(remaining, wanted), 0.0f);
        remaining -= taken;
        const auto start = y;
        y += taken;
        return std::pair { start, taken };
    };

    take(linesGap);
    // 70 is exactly three lines of 20 and two gaps of 5; larger lines or gaps need a larger
    // budget, or the last line shrinks.
    auto budget = std::min(remaining, linesBudget);
    remaining = budget;
    for (size_t index = 0; index < layout.lines.size(); ++index)
    {
        if (index > 0)
            take(lineGap);
        const auto [top, taken] = take(lineHeight);
        layout.lines[index] = { bounds.getX(), top, bounds.getWidth(), taken };
    }
    return layout;
}

void WelcomeComponent::drawInfoLine(juce::Graphics& g, const juce::Image& icon, const juce::String& text,
                                    juce::Rectangle<float> line, const juce::Image* inlineImage,
                                    const juce::String& secondText)
{
    // Centres a block of set width rather than the actual text, so that the icons of the lines
    // stand in one column.
    const auto left = (line.getWidth() - lineBlockWidth) * 0.5f + line.getX();

    // Pictures are drawn at the opacity of the current colour: the icons carry their own.
    g.setOpacity(1.0f);
    g.drawImage(icon, { left, line.getY() + (line.getHeight() - iconSize) * 0.5f, iconSize, iconSize },
                juce::RectanglePlacement::centred);

    const auto font = Style::getRegularTypeface().withHeight(textFontHeight);
    g.setFont(font);
    g.setColour(Palette::whiteAt45);
    const auto textWidth = std::min(font.getStringWidthFloat(text), widestText);
    g.drawText(text, juce::Rectangle<float>(left + textIndent, line.getY(), textWidth, line.getHeight()).toNearestInt(),
               juce::Justification::centredLeft, true);

    if (inlineImage == nullptr)
        return;

    // What the first text leaves of the 600 is shared by gap, picture, gap and second text. With
    // text 380 wide and a picture of 30 pixels, drawn 15 wide, 220 remain: the picture starts 6
    // after the text, and 220 - 6 - 15 - 6 = 193 is left for the second text.
    const auto budget = widestText - textWidth;
    const auto firstGap = std::min(budget, imageGap);
    const auto imageWidth = static_cast<float>(inlineImage->getWidth()) * 0.5f;
    const auto imageHeight = static_cast<float>(inlineImage->getHeight()) * 0.5f;
    const auto room = std::min(budget - firstGap, imageWidth);
    const auto imageLeft = left + textIndent + textWidth + firstGap;
    // The text colour set above would otherwise dim the picture.
    g.setOpacity(1.0f);
    // In a room narrower than itself the picture keeps its size and is centred on that room.
    g.drawImage(*inlineImage,
                { imageLeft + (room - imageWidth) * 0.5f, line.getY() + (line.getHeight() - imageHeight) * 0.5f,
                  imageWidth, imageHeight },
                juce::RectanglePlacement::stretchToFit);

    const auto secondGap = std::min(budget - firstGap - room, imageGap);
    const auto secondWidth = budget - firstGap - room - secondGap;
    g.setColour(Palette::whiteAt45);
    if (secondWidth > 0.0f)
        g.drawText(secondText,
                   juce::Rectangle<float>(imageLeft + room + secondGap, line.getY(), secondWidth, line.getHeight()),
                   juce::Justification::centredLeft, true);
}

void WelcomeComponent::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.fillAll(background);
    g.setColour(background);
    g.fillRoundedRectangle(bounds.withHeight(std::max(bounds.getHeight() - bottomMargin, 0.0f)), cornerSize);

    const auto layout = layoutFor(bounds);
    g.setColour(Palette::whiteAt45);
    g.setFont(Style::getSemiBoldTypeface().withHeight(titleFontHeight));
    g.drawText("Welcome to Orvanta 3", layout.title, juce::Justification::centred, true);

    drawInfoLine(g, chordSetsIcon, "Choose a chord set or scale, detect audio/MIDI, or click", layout.lines[0],
                 &suggestionImage, "to discover chords");
    drawInfoLine(g, createIcon, "Use the Create Page to explore voicings and modulations", layout.lines[1]);
    drawInfoLine(g, arrangeIcon, "Drag chords to the Main Track and develop in the Arrange Page", layout.lines[2]);
}

void WelcomeComponent::resized()
{
    // The lines end at 144 when the panel is high enough, so the button starts 22 below them. Its
    // top does not follow the gaps above; changing one of those means checking buttonTop too.
    tutorialButton.setBounds(getWidth() / 2 - buttonWidth / 2, buttonTop, buttonWidth, buttonHeight);
}

void WelcomeComponent::WelcomeTextButton::paint(juce::Graphics& g)
{
    // This replaces the button's whole painting, so the text's colour alone tells of the hover.
    g.setColour(isMouseOver() ? Palette::white : Palette::whiteAt90);
    g.setFont(Style::getRegularTypeface().withHeight(textFontHeight));
    g.drawText(getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}
} // namespace Orvanta::UI::Components
