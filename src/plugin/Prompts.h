#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <deque>
#include <functional>

namespace Orvanta::Plugin
{
/** Shows a message box inside the given editor's window. Every prompt of an instance goes through here: the box is
    drawn by the look-and-feel of the component it is associated with, and the editor's own look places it in the
    editor, whereas a box without one would take the desktop's default look, which belongs to whichever editor opened
    last and so to another instance's window.

    `onResult` receives the number of the button chosen (0 for the last, as JUCE numbers them), or `unanswered` when
    nobody could answer: no editor was on screen (none was open, or the host had not put it in a window yet or had
    hidden it), or it closed or was hidden before one of the box's buttons was chosen. Message thread only. */
void showPrompt(const juce::AudioProcessorEditor* editor, juce::MessageBoxOptions options,
                std::function<void(int)> onResult = {}, int unanswered = 0);

/** The notices of one processor: boxes with one "Ok" button that tell of something and need no answer.

    One raised while the processor has no editor, as when a host restores a song with the window closed, is kept and
    shown when an editor next opens, oldest first, each once. The same notice raised again meanwhile is kept once,
    and of many only the newest `maxKept` are. Message thread only. */
class Prompts final
{
public:
    static constexpr size_t maxKept = 8;

    explicit Prompts(juce::AudioProcessor& owner) : processor(owner) {}

    /** Shows the notice in the processor's editor once those before it have been closed, or keeps it until one
        opens. */
    void showNotice(juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message);

    /** The editor has opened: shows the notices kept, one after the other. Those still waiting when it closes or is
        hidden wait for the next editor on screen, and so does the one it showed when that went unanswered. */
    void showKept(juce::AudioProcessorEditor& editor);

private:
    struct Notice
    {
        juce::MessageBoxIconType icon;
        juce::String title;
        juce::String message;

        bool operator==(const Notice&) const = default;
    };

    void keep(Notice notice);
    void keepAgain(Notice notice);
    void showNextKept(juce::AudioProcessorEditor& editor);

    juce::AudioProcessor& processor;
    std::deque<Notice> kept;

    /** The editor that is showing the kept notices, while it does. */
    juce::Component::SafePointer<juce::AudioProcessorEditor> showingKeptIn;

    JUCE_DECLARE_WEAK_REFERENCEABLE(Prompts)
    JUCE_DECLARE_NON_COPYABLE(Prompts)
};
} // namespace Orvanta::Plugin
