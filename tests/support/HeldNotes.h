#pragma once

#include "playback/keyboard/KeyboardStateManager.h"
#include "plugin/DataFolders.h"
#include "plugin/presets/PresetManager.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

#include <set>

namespace Orvanta::Testing
{
/** The keys that the engines hold, as the keyboard marks them. */
inline std::set<int> soundingKeys(const TestProcessor& processor)
{
    std::set<int> keys;

    for (int key = 0; key < 128; ++key)
        if (processor->getKeyboardStateManager().isKeyOn(KeyLayer::arrangementPlayback, key))
            keys.insert(key);

    return keys;
}

/** Whether an all-notes-off in the output counts as the end of the notes that it started before. */
enum class AllNotesOff
{
    endsThem,
    ignored
};

/** The notes that the processor's MIDI output started and has not ended. */
inline std::set<int> notesLeftOnInOutput(const TestProcessor& processor, AllNotesOff allNotesOff)
{
    std::set<int> on;

    for (const auto* event : processor.sentMidi)
    {
        const auto& message = event->message;

        if (message.isNoteOn())
            on.insert(message.getNoteNumber());
        else if (message.isNoteOff())
            on.erase(message.getNoteNumber());
        else if (allNotesOff == AllNotesOff::endsThem && message.isAllNotesOff())
            on.clear();
    }

    return on;
}

/** Saves the sound as a user preset of that name and loads it straight back, as a user does who picks it. */
inline void reloadThroughUserPreset(TestProcessor& processor, const juce::String& fileName)
{
    auto& presets = processor->getPresetManager();
    const auto file = Plugin::getUserPresetsFolder().getChildFile(fileName);
    ASSERT_TRUE(presets.savePreset(file, PresetManager::MakeCurrent::no));
    ASSERT_TRUE(presets.loadPreset(presets.makePreset(file), PresetManager::Load::direct));
    processor.settle();
}
} // namespace Orvanta::Testing
