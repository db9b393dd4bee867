#pragma once

#include "pluginmanager/scanner_app/Panel.h"

namespace Dialogs
{
/** The panel that shows how far the scan has come. Its owner sets the three values and repaints. */
class ScanningDialog final : public Panel
{
public:
    explicit ScanningDialog(const juce::Font& panelFont);

    void paint(juce::Graphics& g) override;
    void resized() override;

    /** What the panel says above its bar: that it waits for the scan to start, until the scan first reports. */
    juce::String getHeadline() const;

    /** Empty until the scan first reports. */
    juce::String formatName;
    float progress = 0.0f;
    juce::String fileName;

    std::function<void()> onSkip;

private:
    const std::function<void()>& getLeaveAction() const override { return onSkip; }

    void paintBar(juce::Graphics& g, juce::Rectangle<float> bar) const;
};
} // namespace Dialogs
