#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace Orvanta::Plugin
{
/** Shows a message box inside the given editor's window. Every prompt of an instance goes through here: the box is
    drawn by the look-and-feel of the component it is associated with, and the editor's own look places it in the
    editor, whereas a box without one would take the desktop's default look, which belongs to whichever editor opened
    last and so to another instance's window. Without an editor nothing is shown and the answer is 0, as if the box
    had been dismissed. Message thread only. */
void showPrompt(const juce::AudioProcessorEditor* editor, juce::MessageBoxOptions options,
                std::function<void(int)> onResult = {});

/** A box with one "Ok" button. */
void showNotice(const juce::AudioProcessorEditor* editor, juce::MessageBoxIconType icon, const juce::String& title,
                const juce::String& message);
} // namespace Orvanta::Plugin
