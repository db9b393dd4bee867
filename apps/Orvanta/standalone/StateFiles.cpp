#include "Orvanta/standalone/StateFiles.h"

#include "platform/FileChooser.h"

namespace Orvanta::Standalone::StateFiles
{
juce::File proposedFile(const juce::PropertySet& settings)
{
    // Only a full path names a file: a damaged setting must not lead the dialog to wherever the program was started.
    if (const auto last = settings.getValue(lastStateFileKey); juce::File::isAbsolutePath(last))
        return juce::File(last);

    return Platform::FileChooser::userFolder(juce::File::userDocumentsDirectory);
}
} // namespace Orvanta::Standalone::StateFiles
