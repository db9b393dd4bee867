/*
 * Draws a column of 97 piano keys from pitch 120 down to 24 and tints some of them. paint() walks
 * down the rows and hands each key to paintKey(), which asks isHighlighted() whether its pitch
 * class is tinted under the current parameter value. The answer comes from the scale selected in
 * Browse or from the bits filled by setNotes(). A change of parameter or scale ends in a repaint
 * here, while a caller of setNotes() has to ask for its own.
 */
#include "ui/layout/arrange/pianoroll/MIDIKeysComponent.h"

#include "core/music_theory/Scale.h"
#include "core/parameters/ParameterIds.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Fonts.h"

namespace Orvanta::UI::Layout
{
namespace
{
const juce::Colour whiteKeyColour = juce::Colours::white.withAlpha(0.5f);
const juce::Colour blackKeyColour { 0xFF2A2A2A };
const juce::Colour highlightColour { 0xFF5592E3 };
const juce::Colour labelColour { 0xFF4D4D4D };
const juce::Colour draggedPitchColour = juce::Colours::white.withAlpha(0.15f);

constexpr float keyCorner = 2.0f;
constexpr int labelInset = 3;
constexpr int numOctaves = 8;

bool isBlackKey(int pitchClass)
{
    return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
}

/** Square on the left, where the keys meet the window's edge; rounded towards the grid. */
juce::Path keyShape(juce::Rectangle<float> key)
{
    juce::Path path;
    // Before the first resized() the row height is 0 and paint() asks for a key of height -1,
    // hence the floor at zero.
    path.addRoundedRectangle(key.getX(), key.getY(), key.getWidth(), juce::jmax(0.0f, key.getHeight()), keyCorner,
                             keyCorner, false, true, false, true);
    return path;
}
} // namespace

MIDIKeysComponent::MIDIKeysComponent(Plugin::PluginAudioProcessor& owner) : processor(owner), browse(&owner.getBrowse())
{
    processor.getParameterManager().addListener(ParameterIds::foldKeys, this);
    browse->addListener(this);
}

MIDIKeysComponent::~MIDIKeysComponent()
{
    // Both sources were given this object's address, so it has to leave their lists before it is
    // gone.
    browse->removeListener(this);
    processor.getParameterManager().removeListener(ParameterIds::foldKeys, this);
}

juce::String MIDIKeysComponent::labelOf(int pitch)
{
    // Pitch 120 gives 120 / 12 - 2 = 8, so "C8", and pitch 24 gives "C0". The letter is fixed, so
    // the label fits multiples of 12.
    return "C" + juce::String(pitch / 12 - 2);
}

void MIDIKeysComponent::setNotes(const Core::Sequencer::TransformedNotes& notes)
{
    // Starting from no bits means an empty list clears the tints. Keys 60 and 72 both set bit 0.
    shownPitchClasses.reset();

    for (const auto& note : notes)
        shownPitchClasses.set(note.key % 12);
}

bool MIDIKeysComponent::isHighlighted(int pitchClass) const
{
    const auto mode =
        static_cast<HighlightMode>(static_cast<int>(processor.getParameterManager().getValue(ParameterIds::foldKeys)));

    if (mode == HighlightMode::scale)
    {
        const auto scale = browse->getSelectedScale();
        return scale != nullptr && scale->containsPitch(pitchClass);
    }

    if (mode == HighlightMode::shownNotes)
        return shownPitchClasses.test(static_cast<std::size_t>(pitchClass));

    return false;
}

void MIDIKeysComponent::paintKey(juce::Graphics& g, juce::Rectangle<float> key, int pitchClass,
                                 const juce::String& label, juce::Rectangle<float> labelArea) const
{
    auto colour = isBlackKey(pitchClass) ? blackKeyColour : whiteKeyColour;

    // Opacity is blended along with the hue, so a tinted white key is also less transparent than a
    // plain one.
    if (isHighlighted(pitchClass))
        colour = colour.interpolatedWith(highlightColour, 0.5f);

    g.setColour(colour);
    g.fillPath(keyShape(key));

    if (label.isNotEmpty())
    {
        g.setColour(labelColour);
        g.setFont(Style::getMediumTypeface().withHeight(rowHeight));
        g.drawText(label, labelArea, juce::Justification::centredRight, false);
    }
}

void MIDIKeysComponent::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto x = bounds.getX();
    auto keyY = bounds.getY() + 1.0f;
    auto remaining = juce::jmax(0.0f, bounds.getHeight() - 1.0f);

    // The top C stands alone: the other notes of its octave lie above the range, so it does not
    // fit the loop of full octaves below.
    paintKey(g, { x, keyY, static_cast<float>(keyWidth), rowHeight - 1.0f }, 0, labelOf(topPitch),
             { x, keyY, static_cast<float>(keyWidth - labelInset), rowHeight - 1.0f });
    const auto firstStep = juce::jmin(remaining, rowHeight - 0.5f);
    keyY += firstStep;
    remaining -= firstStep;

    for (int octave = numOctaves - 1; octave >= 0; --octave)
    {
        for (int pitchClass = 11; pitchClass >= 0; --pitchClass)
        {
            const auto height = juce::jmin(rowHeight, remaining);
            const auto label = pitchClass == 0 ? "C" + juce::String(octave) : juce::String();
            // With rows of 20 pixels, the first step leaves keyY at 20.5, so this key spans 21 to
            // 40 and a one-pixel gap separates it from the key above.
            paintKey(g, { x, keyY + 0.5f, static_cast<float>(keyWidth), rowHeight - 1.0f }, pitchClass, label,
                     { x, keyY, juce::jmax(0.0f, bounds.getWidth() - labelInset), height });
            keyY += height;
            remaining -= height;
        }
    }

    g.setColour(draggedPitchColour);

    for (const auto pitch : highlightedPitches)
        g.fillRect(x, static_cast<float>(static_cast<int>((topPitch - pitch) * rowHeight)), bounds.getWidth(),
                   rowHeight);
}

void MIDIKeysComponent::resized()
{
    rowHeight = static_cast<float>(getHeight()) / numRows;
}

void MIDIKeysComponent::parameterChanged(const juce::String& id, float)
{
    // The repaint waits for handleAsyncUpdate(), because JUCE components may be repainted only on
    // the message thread.
    if (id == ParameterIds::foldKeys)
        triggerAsyncUpdate();
}

void MIDIKeysComponent::selectedScaleChanged(const State::Browse::ScalePtr&)
{
    repaint();
}

void MIDIKeysComponent::handleAsyncUpdate()
{
    repaint();
}
} // namespace Orvanta::UI::Layout
