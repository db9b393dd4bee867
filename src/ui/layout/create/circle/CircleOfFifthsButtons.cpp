/*
 * Draws the wheel's round buttons and keeps the small state behind their looks. Both classes share
 * circleIn() and strokeOutline(). A key button picks its colours from its toggle state, its
 * highlight and whether it is pressed, while the centre toggle cycles a state that also selects
 * the sign it draws.
 */
#include "ui/layout/create/circle/CircleOfFifthsButtons.h"

#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Components
{
namespace
{
namespace Palette = Style::Palette;

constexpr float outlineThickness = 1.0f;
constexpr float highlightDash = 3.0f;
constexpr float majorTextHeight = 13.0f;
constexpr float minorTextHeight = 11.0f;
constexpr float signHeight = 100.0f;
constexpr int signLift = 20;
constexpr int flatSignShiftX = 2;
constexpr int flatSignLift = 12;

/** The circle that a key's button is, inside its bounds less a pixel on each side. */
juce::Path circleIn(juce::Rectangle<int> bounds)
{
    // The shorter side sets the diameter, so unequal bounds still give a circle: 40 by 40 gives
    // 38. The pixel left free holds the outer half of the one-pixel outline.
    const auto inner = bounds.reduced(1).toFloat();
    const auto diameter = std::max(0.0f, std::min(inner.getWidth(), inner.getHeight()));
    juce::Path circle;
    circle.addEllipse(juce::Rectangle<float>(diameter, diameter).withCentre(inner.getCentre()));
    return circle;
}

void strokeOutline(juce::Graphics& g, const juce::Path& circle, bool dashed)
{
    const juce::PathStrokeType stroke(outlineThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    if (!dashed)
    {
        g.strokePath(circle, stroke);
        return;
    }

    const float dashes[] { highlightDash, highlightDash };
    juce::Path dashedCircle;
    stroke.createDashedStroke(dashedCircle, circle, dashes, 2);
    g.fillPath(dashedCircle);
}
} // namespace

CO5Button::CO5Button(int index, bool isMinorKey) : keyIndex(index), minor(isMinorKey)
{
    // Clicks on a key leave the keyboard focus where it was.
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

void CO5Button::setHighlighted(bool shouldBeHighlighted)
{
    highlighted = shouldBeHighlighted;
    repaint();
}

void CO5Button::paintButton(juce::Graphics& g, bool, bool shouldDrawAsDown)
{
    const auto circle = circleIn(getLocalBounds());
    const auto on = getToggleState() || shouldDrawAsDown;
    // A chosen key hides its highlight. On a key that is highlighted but not chosen, the
    // highlight's colours win over the pressed look.
    const auto marked = highlighted && !getToggleState();

    g.setColour(marked ? Palette::navy183358 : on ? Palette::teal5EADB2 : Palette::grey38);
    g.fillPath(circle);

    g.setColour(marked ? Palette::blue377CD9 : juce::Colours::black);
    strokeOutline(g, circle, marked);

    g.setColour(marked ? Palette::blue7CB4FF : on ? juce::Colours::black : Palette::teal5EADB2);
    g.setFont(Style::getMediumTypeface().withPointHeight(minor ? minorTextHeight : majorTextHeight));
    // The text gets one line and a minimum scale of 1, so long names are not squeezed.
    g.drawFittedText(getButtonText(), getLocalBounds(), juce::Justification::centred, 1, 1.0f);
}

CO5MultiToggleButton::CO5MultiToggleButton() : juce::Button("CO5MultiToggleButton")
{
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

void CO5MultiToggleButton::clicked()
{
    // The order is natural, sharp, flat and back to natural: (2 + 1) % 3 = 0.
    state = (state + 1) % 3;
    repaint();
}

void CO5MultiToggleButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto circle = circleIn(getLocalBounds());
    g.setColour(Palette::teal5EADB2);
    g.fillPath(circle);
    g.setColour(juce::Colours::black);
    strokeOutline(g, circle, false);

    // The state is the index into this array, so the signs must stay in the order of the State
    // enum.
    static const juce::String signs[] { juce::String::charToString(0x266E), juce::String::charToString(0x266F),
                                        juce::String::charToString(0x266D) };
    // The flat sign gets its own shift, 2 pixels right and 12 up; the other two are lifted by 20.
    const auto area = state == flat ? getLocalBounds().translated(flatSignShiftX, -flatSignLift)
                                    : getLocalBounds().translated(0, -signLift);
    g.setFont(Style::getMusicTypeface().withHeight(signHeight));
    g.drawText(signs[state], area, juce::Justification::centred, false);
}
} // namespace Orvanta::UI::Components
