// Files dropped on the editor from outside, and the files that drags carry out of it.

#include "core/AppConstants.h"
#include "core/parameters/ParameterIds.h"
#include "platform/Folders.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/MidiDragExport.h"
#include "ui/utility/timeline/DraggedItemInfo.h"

namespace Orvanta::UI::Layout
{
namespace
{
// Carries files across the editor's border in both directions. Inbound, fileDragEnter and
// analyseDroppedFile filter through isDroppableFile; an accepted drop goes to the processor's
// detection, and on success three parameters follow. Outbound, dragOperationStarted writes the
// dragged clips to a MIDI file, shouldDropFilesWhenDraggedExternally hands over its path, and
// dragOperationEnded forgets it. The directions share no state: fileDragHover serves the first,
// exportDragFile the second.
constexpr auto midiExtension = ".mid";
constexpr std::array audioExtensions { ".wav", ".mp3", ".aiff", ".flac" };
constexpr auto chordSetExtension = ".xml";
constexpr auto exportFolderName = "Orvanta3Export";

// selectAnalysisMode writes these numbers to the recordingModes parameter, so they must keep
// matching its values.
enum class AnalysisMode
{
    midi = 0,
    audio = 1
};

// Goes by the name alone, ignoring case, so "Take.WAV" counts; the contents are not read here.
bool isAudioFile(const juce::File& file)
{
    return std::any_of(audioExtensions.begin(), audioExtensions.end(),
                       [&file](const char* extension) { return file.hasFileExtension(extension); });
}
} // namespace

bool MainEditorComponent::isDroppableFile(const juce::StringArray& files)
{
    // Two MIDI files dragged together are refused, and so is an empty list, which keeps files[0]
    // valid below.
    if (files.size() != 1)
        return false;

    const juce::File file(files[0]);

    if (file.hasFileExtension(chordSetExtension))
        return false;

    return file.hasFileExtension(midiExtension) || isAudioFile(file);
}

bool MainEditorComponent::isInterestedInFileDrag(const juce::StringArray& files)
{
    return isDroppableFile(files);
}

void MainEditorComponent::fileDragEnter(const juce::StringArray& files, int, int)
{
    if (!isDroppableFile(files))
        return;

    fileDragHover = true;
    repaint();
}

void MainEditorComponent::fileDragExit(const juce::StringArray&)
{
    hideFileDropOverlay();
}

void MainEditorComponent::filesDropped(const juce::StringArray& files, int, int)
{
    analyseDroppedFile(files);
}

void MainEditorComponent::hideFileDropOverlay()
{
    // The overlay covers the whole editor, whose repaint costs as much as a step of a file's detection: only a shown
    // one is worth it.
    if (std::exchange(fileDragHover, false))
        repaint();
}

void MainEditorComponent::analyseDroppedFile(const juce::StringArray& files)
{
    // Comes before the checks, so that the overlay also goes when the file is refused.
    hideFileDropOverlay();

    if (!isDroppableFile(files))
        return;

    const juce::File file(files[0]);
    const auto mode = file.hasFileExtension(midiExtension) ? AnalysisMode::midi : AnalysisMode::audio;

    // The parameters change only once detection has accepted the file: "take.mid" passes true and
    // then selects mode 0, "take.wav" passes false and selects mode 1.
    if (processor.detectFile(file, mode == AnalysisMode::midi))
        selectAnalysisMode(static_cast<int>(mode));
}

void MainEditorComponent::selectAnalysisMode(int mode)
{
    auto& parameters = processor.getParameterManager();
    parameters.setValue(ParameterIds::recordingModes, Core::Parameters::ParamValue(mode));
    parameters.setValue(ParameterIds::detectRecording, Core::Parameters::ParamValue(0));
    parameters.setValue(ParameterIds::sectionATrackType, Core::Parameters::ParamValue(1));
}

juce::File MainEditorComponent::tempExportFolder()
{
    return Platform::temporaryFolder().getChildFile(exportFolderName);
}

juce::File MainEditorComponent::makeTempExportFile(const juce::String& name, const juce::String& extension)
{
    const auto folder = tempExportFolder();

    if (folder.createDirectory())
    {
        const auto target = folder.getChildFile(name + extension);

        // A file left by an earlier drag is deleted first, so the caller gets a path where nothing
        // exists yet.
        if (!target.exists() || target.deleteFile())
            return target;
    }

    // The usual file is locked, perhaps by the program that took the last drag: use a folder of its own.
    const auto fresh = folder.getParentDirectory().getNonexistentChildFile(exportFolderName, {}, false);
    // With "Orvanta3Export" taken, the new folder becomes "Orvanta3Export2", beside the usual one.
    return fresh.createDirectory() ? fresh.getChildFile(name + extension) : juce::File();
}

bool MainEditorComponent::prepareDragOutFile(const std::vector<MidiDragExport::Entry>& entries)
{
    // ready stays set until dragOperationEnded, so a second call during one drag keeps the first
    // file.
    if (entries.empty() || exportDragFile.ready)
        return false;

    const auto file = makeTempExportFile(AppConstants::FileNames::draggedMidi, midiExtension);

    if (!MidiDragExport::write(MidiDragExport::render(processor.getProject(), entries), file))
        return false;

    // Set only after the write succeeded, so no drag can offer the path of a file that failed.
    exportDragFile = { file.getFullPathName(), true };
    return true;
}

bool MainEditorComponent::shouldDropFilesWhenDraggedExternally(const juce::DragAndDropTarget::SourceDetails&,
                                                               juce::StringArray& files, bool& canMoveFiles)
{
    if (!exportDragFile.ready)
        return false;

    files.add(exportDragFile.path);
    // The receiving program has to copy the file and may not move it away.
    canMoveFiles = false;
    return true;
}

void MainEditorComponent::dragOperationStarted(const juce::DragAndDropTarget::SourceDetails& details)
{
    if (details.sourceComponent == nullptr)
        return;

    std::vector<MidiDragExport::Entry> entries;

    // All dragged clips go into one file; without entries nothing is written and the drag offers
    // no file outside.
    for (const auto& ref : Utility::DraggedItemInfo::fromVar(details.description).entries)
        entries.push_back({ ref.arrangementId, ref.trackId, ref.clipId });

    prepareDragOutFile(entries);
}

void MainEditorComponent::dragOperationEnded(const juce::DragAndDropTarget::SourceDetails&)
{
    // Forgets only the path. The file stays on disk, where the receiver may still be reading it,
    // until a later export replaces it.
    if (exportDragFile.ready)
        exportDragFile = {};
}
} // namespace Orvanta::UI::Layout
