#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class ParameterManager;

namespace Orvanta::Core::Sequencer
{
class Arrangement;
class Project;
} // namespace Orvanta::Core::Sequencer

namespace Orvanta::State
{
class Browse;
}

namespace Orvanta::Sync
{
/** What live sync uses of the instance it belongs to. The processor fills it in, and everything in it outlives the
    sync manager. */
struct SyncInstance
{
    Core::Sequencer::Project& project;

    /** The arrangement whose master track is shared. A restore replaces it, and gives null meanwhile. */
    std::function<Core::Sequencer::Arrangement*()> mainArrangement;

    State::Browse& browse;
    ParameterManager& parameters;

    /** What showPrompt answers when nobody could: no window was on screen, or it closed or was hidden before the
        question was answered. */
    static constexpr int noAnswer = -1;

    /** Shows a question in this instance's window and passes on the number of the button chosen (0 for the last,
        which Escape chooses too), or noAnswer. */
    std::function<void(juce::MessageBoxOptions, std::function<void(int)>)> showPrompt;

    /** Tells the user in this instance's window, now or when one next opens. */
    std::function<void(const juce::String& title, const juce::String& message)> showNotice;
};
} // namespace Orvanta::Sync
