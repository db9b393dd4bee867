#pragma once

#include "plugin/presets/Preset.h"

#include <map>
#include <optional>
#include <set>

namespace Orvanta::Plugin
{
/** The list of the preset files under one folder, with the first level of sub-folders as categories. A category has
    one preset of each name, and "User" is there even when it is empty. Any thread but the audio thread. */
class PresetFolder final
{
public:
    using FileFilter = std::function<bool(const juce::File&)>;

    struct Changes
    {
        bool anyAdded = false;
        bool anyRemoved = false;
    };

    enum class Direction
    {
        previous,
        next
    };

    /** Several extensions are separated by ";". Files that the filter, if any, rejects are not listed. */
    PresetFolder(const juce::File& rootFolder, const juce::String& fileExtensions, FileFilter fileFilter);

    Changes rescan();

    juce::StringArray getCategories() const;

    /** In order of name; those of all categories when the category is empty. */
    juce::Array<Preset> getPresets(const juce::String& category) const;

    /** A file outside the folder counts as the user's. */
    Preset makePreset(const juce::File& file) const;

    /** The listed preset of that name: of the same category if possible, else of any, else the default preset. */
    Preset resolve(const Preset& wanted) const;

    /** The neighbour in a ring of all presets, by category and then name. A preset that is not listed leads to the
        first of its category, or else to the first of all. */
    std::optional<Preset> findAdjacent(const Preset& from, Direction direction) const;

    juce::File getUserFolder() const;

    /** The extension that new files get. */
    juce::String getExtension() const { return extensions.upToFirstOccurrenceOf(";", false, false).trim(); }

    bool hasPresetExtension(const juce::File& file) const { return file.hasFileExtension(extensions); }

private:
    juce::Array<Preset> listByCategory() const;
    std::set<juce::File> findFiles() const;
    bool removeStale(const std::set<juce::File>& files);
    bool addNew(const std::set<juce::File>& files);

    const juce::File root;
    const juce::String extensions;
    const FileFilter filter;

    /** Keeps a slow scan from undoing a later one. Readers only wait for the list's own lock. */
    juce::CriticalSection scanLock;

    juce::CriticalSection listLock;
    std::map<juce::String, std::map<juce::String, Preset>> categories;
};
} // namespace Orvanta::Plugin
