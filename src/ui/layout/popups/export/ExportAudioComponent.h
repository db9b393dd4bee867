#pragma once

#include "core/sequencer/base/ScopedObserver.h"
#include "platform/FileChooser.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/components/buttons/IconButtons.h"

namespace Orvanta::UI::Layout
{
/** The export pop-up's tab that renders the main arrangement, or its loop, into a WAV file in the background. The
    export button gives way to a progress bar while a render runs, also one that began before this tab was made.
    Message thread only. */
class ExportAudioComponent final : public juce::Component, public Plugin::PluginAudioProcessor::Observer
{
public:
    /** Draws the progress as a black bar over a teal pill, with the percentage on it. */
    class ProgressLookAndFeel final : public juce::LookAndFeel_V4
    {
    public:
        void drawProgressBar(juce::Graphics& g, juce::ProgressBar& bar, int width, int height, double progress,
                             const juce::String& text) override;
    };

    explicit ExportAudioComponent(Plugin::PluginAudioProcessor& processor);
    ~ExportAudioComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::ComboBox& getBitDepthCombo() { return bitDepthCombo; }
    juce::ComboBox& getSampleRateCombo() { return sampleRateCombo; }
    juce::ComboBox& getAntiClipCombo() { return antiClipCombo; }
    juce::ComboBox& getExportRangeCombo() { return exportRangeCombo; }
    juce::Button& getExportButton() { return exportButton; }
    juce::ProgressBar& getProgressBar() { return progressBar; }

    /** Of the export that runs, or ran last, whoever started it: 0 once it has started, 1 once it has ended, however
        that was. */
    double getProgress() const { return progress; }

    void onStateRestored() override {}
    void onAudioExportProgress(float fraction) override { showProgress(fraction); }

private:
    void setupCombos();
    void chooseFileAndExport();
    /** True when the export started. */
    bool startExport(const juce::File& file);
    void showProgress(double fraction);

    Plugin::PluginAudioProcessor& processor;
    ProgressLookAndFeel progressLookAndFeel;
    juce::Image background;

    int bitDepth = 2;
    int sampleRate = 1;
    int antiClip = 1;
    int exportRange = 1;

    Components::HelpButton exportButton { "Export Audio" };
    juce::Label bitDepthLabel { "BitDepthLabel", "Bit Depth" };
    juce::ComboBox bitDepthCombo { "BitDepthCombo" };
    juce::Label sampleRateLabel { "SampleRateLabel", "Sample Rate" };
    juce::ComboBox sampleRateCombo { "SampleRateCombo" };
    juce::Label antiClipLabel { "AntiClipLabel", "Anti-Clip" };
    juce::ComboBox antiClipCombo { "AntiClipCombo" };
    juce::Label exportRangeLabel { "ExportRangeLabel", "Export Range" };
    juce::ComboBox exportRangeCombo { "ExportRangeCombo" };

    double progress = 0.0;
    juce::ProgressBar progressBar { progress };
    Platform::FileChooser chooser;
    const Core::Sequencer::ScopedObserver<ExportAudioComponent, Plugin::PluginAudioProcessor> exportObserver {
        *this, processor
    };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ExportAudioComponent)
};
} // namespace Orvanta::UI::Layout
