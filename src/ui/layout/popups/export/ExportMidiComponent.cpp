/*
 * Offers two choices, range and track format, and writes a MIDI file from them. Each combo copies
 * its selected id into an int member, and the export reads those members only when the file is
 * about to be written. Dialog, replace prompt and remembered folder are left to
 * `chooseTargetAndWrite`.
 */
#include "ui/layout/popups/export/ExportMidiComponent.h"

#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/popups/export/ExportFiles.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Layout
{
namespace
{
// These are combo item ids, which `fill` numbers from 1 in the order of the texts, so they must
// change if the texts are reordered.
constexpr int arrangementRange = 2;
constexpr int singleTrackFormat = 1;

// Fills a combo and ties it to `choice`. The handler keeps references to both, so they must live
// as long as the combo can notify; here they are members of one panel.
void fill(juce::ComboBox& combo, const juce::StringArray& texts, int initialId, int& choice)
{
    combo.addItemList(texts, 1);
    combo.onChange = [&combo, &choice] { choice = combo.getSelectedId(); };
    combo.setSelectedId(initialId, juce::sendNotificationAsync);
}
} // namespace

ExportMidiComponent::ExportMidiComponent(Plugin::PluginAudioProcessor& owner)
    : processor(owner),
      background(juce::ImageCache::getFromMemory(Resources::Artwork::export_midi_bg_png,
                                                 Resources::Artwork::export_midi_bg_pngSize))
{
    addAndMakeVisible(exportButton);

    addAndMakeVisible(exportRangeLabel);
    addAndMakeVisible(exportRangeCombo);
    addAndMakeVisible(trackFormatLabel);
    addAndMakeVisible(trackFormatCombo);

    setupCombos();
    exportButton.onClick = [this] { chooseFileAndExport(); };
}

void ExportMidiComponent::setupCombos()
{
    ExportFiles::styleOption(exportRangeLabel, exportRangeCombo);
    ExportFiles::styleOption(trackFormatLabel, trackFormatCombo);

    // The member is passed twice: by value as the id to select first, and by reference as the
    // place for later choices.
    fill(exportRangeCombo, { "Loop", "Arrangement" }, exportRange, exportRange);
    fill(trackFormatCombo, { "Single Track", "Multi Track" }, trackFormat, trackFormat);
}

void ExportMidiComponent::chooseFileAndExport()
{
    // The processor writes beside the file and tells the user when that fails.
    ExportFiles::chooseTargetAndWrite(processor, chooser, *this, "Save MIDI location:", "*.mid",
                                      [this](const juce::File& file)
                                      {
                                          // Ids 1 and 1 give the loop in a single track;
                                          // Arrangement and Multi Track, 2 and 2, make both flags
                                          // false. The raw `this` holds because `write` is called
                                          // only while the asker, this panel, exists.
                                          return processor.exportMidiFile({
                                              .file = file,
                                              .useLoopRange = exportRange != arrangementRange,
                                              .singleTrack = trackFormat == singleTrackFormat,
                                          });
                                      });
}

void ExportMidiComponent::paint(juce::Graphics& g)
{
    // The image keeps its proportions, so a panel of another shape leaves bare strips at two
    // sides.
    g.drawImageWithin(background, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::centred);
}

void ExportMidiComponent::resized()
{
    exportButton.setBounds(ExportFiles::layOutPanel(
        getLocalBounds(), { { &exportRangeLabel, &exportRangeCombo }, { &trackFormatLabel, &trackFormatCombo } }));
}
} // namespace Orvanta::UI::Layout
