/*
 * Collects four export choices, starts a render through the processor and shows how far it has
 * come. Each combo box writes its selected id into an int member, and startExport() turns those
 * ids into AudioExportOptions once a file is chosen. The processor reports back through
 * onAudioExportProgress(), which leads to showProgress(), where the button and the progress bar
 * trade places. The constructor asks for a running export as well, so a newly made tab starts in
 * the right state.
 */
#include "ui/layout/popups/export/ExportAudioComponent.h"

#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/popups/export/ExportFiles.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Layout
{
namespace Palette = Style::Palette;
}

namespace Orvanta::UI::Layout
{
namespace
{
constexpr float progressPointHeight = 24.0f;

// One entry of a combo box. Ids start at 1 because juce::ComboBox uses 0 for "nothing selected".
struct Choice
{
    int id;
    const char* text;
};

constexpr std::array bitDepths { Choice { 1, "16-bit" }, Choice { 2, "24-bit" }, Choice { 3, "32-bit float" } };
constexpr std::array sampleRates { Choice { 1, "44.1 kHz" }, Choice { 2, "48 kHz" }, Choice { 3, "88.2 kHz" },
                                   Choice { 4, "96 kHz" } };
constexpr std::array antiClipChoices { Choice { 1, "Off" }, Choice { 2, "On" } };
// startExport() compares the chosen id with Plugin::ExportRange::arrangement cast to int, so these
// ids have to agree with that enum's values.
constexpr std::array ranges { Choice { 1, "Loop" }, Choice { 2, "Arrangement" } };

constexpr int antiClipOn = 2;

// Choice 2 and any unknown id, such as 0 for no selection, give 24 bits.
int bitsPerSampleOf(int choice)
{
    switch (choice)
    {
        case 1:
            return 16;
        case 3:
            return 32;
        default:
            return 24;
    }
}

// Ids count from 1 and the array from 0, so 3 reads index 2 and gives 88200. Ids out of range are
// limited to the nearest end: 0 gives 44100 and 9 gives 96000.
double sampleRateOf(int choice)
{
    constexpr std::array rates { 44100.0, 48000.0, 88200.0, 96000.0 };
    return rates[static_cast<size_t>(juce::jlimit(1, static_cast<int>(rates.size()), choice) - 1)];
}

template <size_t n>
void fill(juce::ComboBox& combo, const std::array<Choice, n>& choices, int initialId, int& choice)
{
    for (const auto& [id, text] : choices)
        combo.addItem(text, id);

    // The handler holds references to both the box and the int, so both must outlive its use; here
    // they are members of the same component. The selection below is announced asynchronously, and
    // the int already has that value until then.
    combo.onChange = [&combo, &choice] { choice = combo.getSelectedId(); };
    combo.setSelectedId(initialId, juce::sendNotificationAsync);
}
} // namespace

void ExportAudioComponent::ProgressLookAndFeel::drawProgressBar(juce::Graphics& g, juce::ProgressBar& bar, int width,
                                                                int height, double fraction, const juce::String& text)
{
    const auto bounds = bar.getLocalBounds().toFloat();
    const auto corner = static_cast<float>(height) * 0.5f;
    g.setColour(Palette::teal5EADB2);
    g.fillRoundedRectangle(bounds, corner);

    // JUCE passes a fraction outside 0 to 1 when the progress is indeterminate; only the teal pill
    // and the text are drawn then.
    if (fraction >= 0.0 && fraction <= 1.0)
    {
        juce::Path outline;
        outline.addRoundedRectangle(bounds, corner);
        // The black part is clipped to the pill, so a narrow bar cannot stick out of its round
        // end: at a width of 200, a fraction of 0.25 fills 50 pixels. The saved state lifts the
        // clip again before the text is drawn.
        juce::Graphics::ScopedSaveState saved(g);
        g.reduceClipRegion(outline);
        g.setColour(Palette::black);
        g.fillRoundedRectangle(bounds.withWidth(static_cast<float>(width * fraction)), corner);
    }

    if (text.isNotEmpty())
    {
        g.setColour(Palette::white);
        g.setFont(Style::getSemiBoldTypeface().withPointHeight(progressPointHeight));
        g.drawText(text, juce::Rectangle<int>(0, 0, width, height), juce::Justification::centred, false);
    }
}

ExportAudioComponent::ExportAudioComponent(Plugin::PluginAudioProcessor& owner)
    : processor(owner),
      background(juce::ImageCache::getFromMemory(Resources::Artwork::export_audio_bg_png,
                                                 Resources::Artwork::export_audio_bg_pngSize))
{
    addAndMakeVisible(exportButton);

    for (auto* label : { &bitDepthLabel, &sampleRateLabel, &antiClipLabel, &exportRangeLabel })
        addAndMakeVisible(*label);

    for (auto* combo : { &bitDepthCombo, &sampleRateCombo, &antiClipCombo, &exportRangeCombo })
        addAndMakeVisible(*combo);

    progressBar.setLookAndFeel(&progressLookAndFeel);
    // Added hidden; showProgress() reveals it once an export is under way.
    addChildComponent(progressBar);

    setupCombos();
    exportButton.onClick = [this] { chooseFileAndExport(); };

    // The editor, and this tab with it, may be made again while an export runs.
    if (const auto running = processor.getAudioExportProgress())
        showProgress(*running);
}

ExportAudioComponent::~ExportAudioComponent()
{
    // The bar does not own its look and feel, so the pointer is cleared before the members are
    // destroyed.
    progressBar.setLookAndFeel(nullptr);
}

void ExportAudioComponent::setupCombos()
{
    ExportFiles::styleOption(bitDepthLabel, bitDepthCombo);
    ExportFiles::styleOption(sampleRateLabel, sampleRateCombo);
    ExportFiles::styleOption(antiClipLabel, antiClipCombo);
    ExportFiles::styleOption(exportRangeLabel, exportRangeCombo);

    fill(bitDepthCombo, bitDepths, bitDepth, bitDepth);
    fill(sampleRateCombo, sampleRates, sampleRate, sampleRate);
    fill(antiClipCombo, antiClipChoices, antiClip, antiClip);
    fill(exportRangeCombo, ranges, exportRange, exportRange);
}

void ExportAudioComponent::chooseFileAndExport()
{
    // The choices are read when the callback receives the file, not when the button is clicked.
    ExportFiles::chooseTargetAndWrite(processor, chooser, *this, "Set Save Location", "*.wav",
                                      [this](const juce::File& file) { return startExport(file); });
}

bool ExportAudioComponent::startExport(const juce::File& file)
{
    const Plugin::AudioExportOptions options {
        .file = file,
        .bitsPerSample = bitsPerSampleOf(bitDepth),
        .sampleRate = sampleRateOf(sampleRate),
        .antiClip = antiClip == antiClipOn,
        .range = exportRange == static_cast<int>(Plugin::ExportRange::arrangement) ? Plugin::ExportRange::arrangement
                                                                                   : Plugin::ExportRange::loop,
    };

    // The processor tells the user why an export failed, and tells this tab how far it has come.
    return processor.startAudioExport(options, {});
}

void ExportAudioComponent::showProgress(double fraction)
{
    // The progress bar was built with a reference to this member and reads its value from there.
    // The two conditions below are opposites: 0.4 shows only the bar, 1.0 only the button.
    progress = fraction;
    progressBar.setVisible(fraction < 1.0);
    exportButton.setVisible(fraction >= 1.0);
}

void ExportAudioComponent::paint(juce::Graphics& g)
{
    // Keeps the picture's proportions, so a tab of another shape has uncovered strips at two
    // sides.
    g.drawImageWithin(background, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::centred);
}

void ExportAudioComponent::resized()
{
    const auto button = ExportFiles::layOutPanel(getLocalBounds(), { { &bitDepthLabel, &bitDepthCombo },
                                                                     { &sampleRateLabel, &sampleRateCombo },
                                                                     { &antiClipLabel, &antiClipCombo },
                                                                     { &exportRangeLabel, &exportRangeCombo } });
    exportButton.setBounds(button);

    // The bar takes the button's row but spans the tab less 30 on either side: a width of 500
    // leaves 440.
    const auto work = getLocalBounds().reduced(30);
    progressBar.setBounds(work.getX(), button.getY(), std::max(work.getWidth(), 0), button.getHeight());
}
} // namespace Orvanta::UI::Layout
