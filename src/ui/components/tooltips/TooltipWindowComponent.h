#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{

/** A component deriving from this shows its tooltip even while tooltips are switched off. */
class AlwaysOnTooltipClient
{
public:
    virtual ~AlwaysOnTooltipClient() = default;
};

/** The editor's one tooltip window. A tip's part before its first colon is drawn as a title, the rest as its body. */
class TooltipWindowComponent final : public juce::TooltipWindow
{
public:
    TooltipWindowComponent();
    ~TooltipWindowComponent() override;

    void setShowTooltips(bool show) { showTooltips = show; }

    juce::String getTipFor(juce::Component& component) override;

    /** The title (before the first colon) and the body (after it), both trimmed. */
    static std::pair<juce::String, juce::String> splitTip(const juce::String& tip);

    class TooltipWindowLnf final : public juce::LookAndFeel_V4
    {
    public:
        juce::Rectangle<int> getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPosition,
                                              juce::Rectangle<int> parentArea) override;
        void drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height) override;
    };

private:
    TooltipWindowLnf lookAndFeel;
    bool showTooltips = true;
};

} // namespace Orvanta::UI::Components
