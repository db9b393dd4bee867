/*
 * Renders components into images and, when an environment variable names a folder, leaves them
 * there as PNG files. The component overload only takes the snapshot and builds the name; the
 * image overload does all the writing.
 */
#include "support/Screenshot.h"

#include <gtest/gtest.h>

namespace Orvanta::Testing
{
juce::Image snapshot(juce::Component& component, float scale)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, scale);
}

std::optional<juce::File> screenshotFolder()
{
    const auto path = juce::SystemStats::getEnvironmentVariable("ORVANTA_SCREENSHOTS", {});
    // A relative path counts as unset, so pictures never depend on the working directory.
    if (path.isEmpty() || !juce::File::isAbsolutePath(path))
        return std::nullopt;
    return juce::File(path);
}

void saveScreenshot(const juce::Image& image, const juce::String& name)
{
    const auto folder = screenshotFolder();
    // Without a folder, or when it cannot be created, nothing is written and the test still
    // passes; only a failed write below fails it.
    if (!folder || !folder->createDirectory())
        return;

    const auto file = folder->getChildFile(juce::File::createLegalFileName(name + ".png"));
    // A FileOutputStream opens an existing file at its end, so without this a second run would
    // append its picture to the old one.
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat png;
    if (!stream.openedOk() || !png.writeImageToStream(image, stream))
        ADD_FAILURE() << "could not write " << file.getFullPathName();
}

void saveScreenshot(juce::Component& component, const juce::String& name, float scale)
{
    saveScreenshot(snapshot(component, scale), name + "@" + juce::String(scale, 0) + "x");
}
} // namespace Orvanta::Testing
