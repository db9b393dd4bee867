/*
 * Keeps a list of the preset files below a root folder, grouped by category and then by name.
 * rescan walks the disk and merges what it finds into that list, and the lookups work on copies of
 * it. Two locks divide the work: one puts rescans in sequence, the other guards the list and is
 * not held during the walk, so readers need not wait for the disk.
 */
#include "plugin/presets/PresetFolder.h"

#include "core/AppConstants.h"
#include "platform/FolderWalk.h"

namespace Orvanta::Plugin
{
PresetFolder::PresetFolder(const juce::File& rootFolder, const juce::String& fileExtensions, FileFilter fileFilter)
    : root(rootFolder), extensions(fileExtensions), filter(std::move(fileFilter))
{
    getUserFolder().createDirectory();
    // Added even without presets, and spared by removeStale, so that getCategories lists it while
    // it is empty.
    categories.try_emplace(AppConstants::userCategory);
    rescan();
}

juce::File PresetFolder::getUserFolder() const
{
    return root.getChildFile(AppConstants::FileNames::userPresetsFolder);
}

PresetFolder::Changes PresetFolder::rescan()
{
    // Held to the end, so that an older walk cannot be merged after a newer one.
    const juce::ScopedLock scanning(scanLock);
    const auto files = findFiles();

    const juce::ScopedLock changing(listLock);
    // Stale entries have to go first. If a preset's file was replaced by another with the same
    // category and name, addNew would find the old entry and leave the new file out.
    const auto anyRemoved = removeStale(files);
    return { .anyAdded = addNew(files), .anyRemoved = anyRemoved };
}

std::set<juce::File> PresetFolder::findFiles() const
{
    std::set<juce::File> files;

    Platform::walkFolder(root, { .visit = [&](const juce::File& entry, bool isFolder)
                                 {
                                     // The extension is tested first, so the filter runs just on
                                     // files that have a preset's extension.
                                     if (!isFolder && hasPresetExtension(entry) && (!filter || filter(entry)))
                                         files.insert(entry);

                                     return Platform::FolderStep::enter;
                                 } });

    return files;
}

bool PresetFolder::removeStale(const std::set<juce::File>& files)
{
    std::size_t numRemoved = 0;

    for (auto& [category, presets] : categories)
        numRemoved += std::erase_if(presets, [&](const auto& entry) { return !files.contains(entry.second.file); });

    std::erase_if(categories,
                  [](const auto& entry) { return entry.second.empty() && entry.first != AppConstants::userCategory; });
    return numRemoved > 0;
}

bool PresetFolder::addNew(const std::set<juce::File>& files)
{
    auto anyAdded = false;

    for (const auto& file : files)
    {
        const auto preset = makePreset(file);
        // An entry already there is kept, so of two files with the same name in different
        // subfolders of one category, one is listed.
        anyAdded |= categories[preset.category].try_emplace(preset.name, preset).second;
    }

    return anyAdded;
}

Preset PresetFolder::makePreset(const juce::File& file) const
{
    if (!file.isAChildOf(root))
        return { file, AppConstants::userCategory };

    // The category is the first folder below the root: a file in Bass/Deep belongs to Bass.
    return { file,
             file.getRelativePathFrom(root).upToFirstOccurrenceOf(juce::File::getSeparatorString(), false, false) };
}

juce::StringArray PresetFolder::getCategories() const
{
    const juce::ScopedLock reading(listLock);
    juce::StringArray names;

    for (const auto& [category, presets] : categories)
        names.add(category);

    return names;
}

juce::Array<Preset> PresetFolder::getPresets(const juce::String& category) const
{
    auto presets = listByCategory();

    // An empty category asks for all presets by name. The sort is stable, so presets that share a
    // name stay in the order of their categories.
    if (category.isEmpty())
        std::ranges::stable_sort(presets, std::less<>(), &Preset::name);
    else
        presets.removeIf([&](const Preset& preset) { return preset.category != category; });

    return presets;
}

juce::Array<Preset> PresetFolder::listByCategory() const
{
    const juce::ScopedLock reading(listLock);
    juce::Array<Preset> all;

    for (const auto& [category, presets] : categories)
        for (const auto& [name, preset] : presets)
            all.add(preset);

    return all;
}

Preset PresetFolder::resolve(const Preset& wanted) const
{
    Preset found;

    // The first preset with the name is taken, and a later one replaces it if its category fits as
    // well. A preset that moved to another category is thus still found; without a match, the
    // result has no file.
    for (const auto& preset : listByCategory())
        if (preset.name == wanted.name && (!found.hasFile() || preset.category == wanted.category))
            found = preset;

    return found;
}

std::optional<Preset> PresetFolder::findAdjacent(const Preset& from, Direction direction) const
{
    const auto ring = listByCategory();

    if (ring.isEmpty())
        return std::nullopt;

    // Going back is a step of size - 1 around the ring, which avoids a negative index: with 5
    // presets, index 0 leads to (0 + 4) % 5 = 4, the last.
    const auto step = direction == Direction::next ? 1 : ring.size() - 1;

    for (auto index = 0; index < ring.size(); ++index)
        if (ring.getReference(index).category == from.category && ring.getReference(index).name == from.name)
            return ring[(index + step) % ring.size()];

    // Reached when the starting preset is not in the list. Whatever the direction, the first of
    // its category is chosen, or the first of all if that category has none.
    const auto* firstOfCategory = std::ranges::find(ring, from.category, &Preset::category);
    return firstOfCategory != ring.end() ? *firstOfCategory : ring.getFirst();
}
} // namespace Orvanta::Plugin
