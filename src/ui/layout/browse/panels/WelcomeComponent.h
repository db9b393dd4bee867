#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** What the Browse page shows the first time: a title, three lines on where to start, and "Launch Tutorial", which
    hides the panel and opens the tutorial. Message thread only. */
class WelcomeComponent final : public juce::Component
{
public:
    /** Its text alone, brighter under the pointer. */
    class WelcomeTextButton final : public juce::TextButton
    {
    public:
        using juce::TextButton::TextButton;
        void paint(juce::Graphics& g) override;
    };

    /** The processor opens the tutorial in its editor. */
    explicit WelcomeComponent(Plugin::PluginAudioProcessor& processor);

    juce::Button& getTutorialButton() { return tutorialButton; }

    /** The width of a line's block, centred in its row. */
    static constexpr float lineBlockWidth = 635.0f;

    /** The text of a line, with its icon in front, and optionally an inline picture and more text after it. */
    static void drawInfoLine(juce::Graphics& g, const juce::Image& icon, const juce::String& text,
                             juce::Rectangle<float> line, const juce::Image* inlineImage = nullptr,
                             const juce::String& secondText = {});

    /** Where the title and the three lines go in a panel of this height; the lines squeeze in a low panel. */
    struct Layout
    {
        juce::Rectangle<float> title;
        std::array<juce::Rectangle<float>, 3> lines;
    };
    static Layout layoutFor(juce::Rectangle<float> bounds);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    Plugin::PluginAudioProcessor& processor;
    WelcomeTextButton tutorialButton { "Launch Tutorial" };
    juce::Image chordSetsIcon;
    juce::Image createIcon;
    juce::Image arrangeIcon;
    juce::Image suggestionImage;
};
} // namespace Orvanta::UI::Components
