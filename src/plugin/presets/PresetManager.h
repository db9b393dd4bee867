#pragma once

#include "platform/FileChooser.h"
#include "plugin/presets/PresetFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Saves, loads, imports and steps through presets, each of which is the processor's whole state in a file. Knows the
    current one, and notes it in the state tree so that it travels with the host's project.

    Message thread only, though the folder is rescanned on the watcher thread. */
class PresetManager final : public juce::TimeSliceClient, private juce::ValueTree::Listener, private juce::AsyncUpdater
{
public:
    using Preset = Orvanta::Plugin::Preset;
    using Direction = Orvanta::Plugin::PresetFolder::Direction;
    using FileFilter = Orvanta::Plugin::PresetFolder::FileFilter;

    class PresetManagerListener
    {
    public:
        virtual ~PresetManagerListener() = default;
        virtual void currentPresetChanged(const Preset&) {}
        virtual void presetListChanged() {}
    };

    enum class Load
    {
        direct,

        /** Goes through onConfirmLoad. */
        interactive
    };

    enum class MakeCurrent
    {
        no,
        yes
    };

    /** What an import does when the name is taken. */
    enum class ImportMode
    {
        keepBoth,
        replace,
        cancel
    };

    /** `stateTree` is the registry's own (ParameterManager::getState), not a copy. It, the processor and the thread, if
        any, must outlive the manager. */
    PresetManager(juce::AudioProcessor& processorToSave, juce::ValueTree& stateTree, const juce::File& presetsFolder,
                  const juce::String& extensions, juce::TimeSliceThread* watcherThread, FileFilter filter = {});
    ~PresetManager() override;

    juce::StringArray getCategories() const { return folder.getCategories(); }

    /** In order of name; those of all categories when the category is empty. */
    juce::Array<Preset> getPresets(const juce::String& category) const { return folder.getPresets(category); }

    const Preset& getCurrentPreset() const { return current; }
    Preset makePreset(const juce::File& file) const { return folder.makePreset(file); }
    static bool isPresetFile(const juce::File& file);

    /** Whether the bytes, or the file's, are the magic and a whole state: what a preset must hold to be loaded. */
    static bool holdsState(const juce::MemoryBlock& data);
    static bool holdsState(const juce::File& file);

    /** False, and nothing changes, when the file holds no state. A load left to onConfirmLoad counts as a success. */
    bool loadPreset(const Preset& preset, Load load);

    /** Interactive. */
    void loadAdjacentPreset(Direction direction);

    /** True while a preset is being handed to the processor's setStateInformation. Any thread. */
    bool isLoading() const { return loading; }

    /** A failure leaves the file and the current preset as they were. Without a file, it asks the user for one and
        returns false at once. */
    bool savePreset(const juce::File& file, MakeCurrent makeCurrent);

    /** Copies a preset into the user's folder. Returns the new file, or nothing if the folder is left as it was, as for
        data that holds no state. */
    std::optional<juce::File> importPreset(juce::InputStream& source, const juce::String& sourceName, ImportMode mode);

    void resetCurrentPreset() { setCurrent({}); }

    /** Any thread; listeners hear of changes later, on the message thread. */
    void rescanAndUpdate();

    /** Tells the new listener the current preset at once. */
    void addListener(PresetManagerListener* listener);
    void removeListener(PresetManagerListener* listener) { listeners.remove(listener); }

    int useTimeSlice() override;

    /** If set, decides whether and when an interactive load proceeds. */
    std::function<void(std::function<void()> proceed)> onConfirmLoad;

    /** Reports that the file which the user chose could not be written; the processor tells the user. */
    std::function<void(const juce::File&)> onSaveFailed;

private:
    bool loadNow(const Preset& preset);
    void chooseFileAndSave();
    void saveUnderChosenName(const juce::File& chosen);

    void setCurrent(const Preset& preset);
    void setCurrentPresetInState(const Preset& preset);
    void adoptPresetFromState();

    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier&) override;
    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeRedirected(juce::ValueTree&) override;
    void handleAsyncUpdate() override;

    juce::AudioProcessor& processor;
    juce::ValueTree& state;
    juce::TimeSliceThread* const thread;

    Orvanta::Plugin::PresetFolder folder;
    Preset current;
    std::atomic<bool> loading { false };
    std::atomic<bool> presetsWereRemoved { false };

    juce::ListenerList<PresetManagerListener> listeners;
    Orvanta::Platform::FileChooser chooser;

    JUCE_DECLARE_WEAK_REFERENCEABLE(PresetManager)
    JUCE_DECLARE_NON_COPYABLE(PresetManager)
};
