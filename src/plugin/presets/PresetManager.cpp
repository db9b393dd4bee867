/*
 * Loads, saves and imports presets as whole processor states, and keeps the folder's list, the
 * current preset and the note of it in the state tree in step. A load writes the note and then
 * adopts it: adoptPresetFromState reads it back, resolves it against a fresh scan and tells the
 * listeners, which is also the path for a note that a host's restore brings. A save writes the
 * note before it asks the processor for its bytes, and takes it back if the preset does not become
 * current. Scans may run on the watcher thread, so they leave just an atomic flag and an async
 * update for handleAsyncUpdate.
 */
#include "plugin/presets/PresetManager.h"

#include "core/AppConstants.h"
#include "platform/BoundedReading.h"
#include "platform/Files.h"
#include "plugin/presets/StateBlock.h"

namespace
{
using namespace Orvanta;
namespace Keys = StateIds::Presets;

constexpr int rescanIntervalMs = 1000;
constexpr auto presetExtension = AppConstants::FileNames::presetExtension;

/** The listener to leave out is the manager, which would otherwise see one half of the note without the other. */
void noteCurrentPreset(juce::ValueTree& state, const Plugin::Preset& preset, juce::ValueTree::Listener* excluded)
{
    // The exclusion covers the two properties but not the child's creation. valueTreeChildAdded
    // still runs then, and does no harm because adoptPresetFromState returns at an empty note.
    state.getOrCreateChildWithName(Keys::currentPreset, nullptr)
        .setPropertyExcludingListener(excluded, Keys::currentFile, preset.file.getFullPathName(), nullptr)
        .setPropertyExcludingListener(excluded, Keys::currentCategory, preset.category, nullptr);
}

/** Ways to number a name that is taken; "#" stands for the number. */
constexpr auto bare = " #";
constexpr auto inBrackets = " (#)";

// The unnumbered file counts as the first, so numbers start at 2: when "New Preset" is taken,
// inBrackets gives "New Preset (2)" and bare gives "New Preset 2". The extension is appended as it
// stands and must bring its own dot.
juce::File firstFreeName(const juce::File& folder, const juce::String& name, const juce::String& extension,
                         const juce::String& numbering)
{
    auto file = folder.getChildFile(name + extension);

    for (auto number = 2; file.exists(); ++number)
        file = folder.getChildFile(name + numbering.replace("#", juce::String(number)) + extension);

    return file;
}
} // namespace

PresetManager::PresetManager(juce::AudioProcessor& processorToSave, juce::ValueTree& stateTree,
                             const juce::File& presetsFolder, const juce::String& extensions,
                             juce::TimeSliceThread* watcherThread, FileFilter filter)
    : processor(processorToSave),
      state(stateTree),
      thread(watcherThread),
      folder(presetsFolder, extensions, std::move(filter))
{
    state.addListener(this);

    // The first scan comes one interval later. Without a thread, the list is refreshed only by
    // calls to rescanAndUpdate, such as those of a save or an adopted note.
    if (thread != nullptr)
        thread->addTimeSliceClient(this, rescanIntervalMs);
}

PresetManager::~PresetManager()
{
    // The watcher goes first, since its scan can trigger another async update; only after that
    // does cancelling the pending one leave nothing behind that would call a destroyed manager.
    if (thread != nullptr)
        thread->removeTimeSliceClient(this);

    state.removeListener(this);
    cancelPendingUpdate();
}

// Goes by the application's own preset extension, as importPreset does, whatever extensions the
// folder was told to list.
bool PresetManager::isPresetFile(const juce::File& file)
{
    return file.hasFileExtension(presetExtension);
}

bool PresetManager::holdsState(const juce::MemoryBlock& data)
{
    // The magic is 16 bytes long, so at least 17 are needed: the magic alone holds no tree.
    return data.getSize() > Plugin::StateBlock::magic.size()
           && Plugin::StateBlock::isReadable(data.getData(), data.getSize());
}

bool PresetManager::holdsState(const juce::File& file)
{
    const auto data = Platform::readFileWithin(file, Platform::ReadLimits::songState);
    return data.has_value() && holdsState(*data);
}

bool PresetManager::loadPreset(const Preset& preset, Load load)
{
    if (load == Load::direct || !onConfirmLoad)
        return loadNow(preset);

    // The confirmation may come after the manager is gone, hence the weak reference and the copy
    // of the preset. The result of that later load reaches nobody.
    onConfirmLoad(
        [self = juce::WeakReference<PresetManager>(this), preset]
        {
            if (self != nullptr)
                self->loadNow(preset);
        });
    return true;
}

bool PresetManager::loadNow(const Preset& preset)
{
    const auto stored = Platform::readFileWithin(preset.file, Platform::ReadLimits::songState);

    if (!stored.has_value())
        return false;

    // The state is parsed before anything is touched, so a damaged file never reaches the
    // processor and the current preset stays.
    auto newState = Plugin::StateBlock::read(stored->getData(), stored->getSize());

    if (!newState.isValid())
        return false;

    // The restore comes later and brings the name under which the file was saved, which it may no longer have.
    noteCurrentPreset(newState, preset, nullptr);
    const auto block = Plugin::StateBlock::write(newState);

    // While this is set, a note that arrives with the restored tree is not adopted, as the lines
    // below do that once. Putting the former value back, not false, keeps a nested load from
    // ending the outer one's mark.
    const auto wasLoading = loading.exchange(true);
    processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    loading = wasLoading;

    // The live tree gets the note now, without waiting for the restore.
    setCurrentPresetInState(preset);
    adoptPresetFromState();
    return true;
}

void PresetManager::loadAdjacentPreset(Direction direction)
{
    // Steps from the current preset, which an interactive load changes only once it is confirmed.
    // A second step before that starts from the same place.
    if (const auto preset = folder.findAdjacent(current, direction))
        loadPreset(*preset, Load::interactive);
}

bool PresetManager::savePreset(const juce::File& file, MakeCurrent makeCurrent)
{
    if (file == juce::File())
    {
        chooseFileAndSave();
        return false;
    }

    const auto preset = makePreset(file);
    // Must come before getStateInformation, so that the saved bytes carry the new file and
    // category and not those of the former preset.
    setCurrentPresetInState(preset);

    juce::MemoryBlock block;
    processor.getStateInformation(block);
    // An empty block is not written, as it would replace a good file with nothing.
    const auto saved =
        !block.isEmpty() && Platform::replaceFileWithData(file, block.getData(), block.getSize()).wasOk();

    // Rescans before setCurrent, so that listeners who look up the new preset find it in the list.
    rescanAndUpdate();

    if (saved && makeCurrent == MakeCurrent::yes)
        setCurrent(preset);
    else
        setCurrentPresetInState(current);

    return saved;
}

void PresetManager::chooseFileAndSave()
{
    const auto extension = folder.getExtension();
    // Only a user's preset that is still on disk is offered for overwriting. For any other, the
    // dialog proposes a free name in the user's folder.
    const auto isUsersOwn = current.category == AppConstants::userCategory && current.file.existsAsFile();

    chooser.chooseFile(
        { .title = "Choose output file location...",
          .initialLocation =
              isUsersOwn ? current.file : firstFreeName(folder.getUserFolder(), "New Preset", extension, inBrackets),
          .patterns = "*" + extension,
          .flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                   | juce::FileBrowserComponent::warnAboutOverwriting },
        [this](const juce::File& chosen) { saveUnderChosenName(chosen); });
}

void PresetManager::saveUnderChosenName(const juce::File& chosen)
{
    // The dialog adds the extension, by which the folder lists presets, to a name typed without it.
    if (!savePreset(chosen, MakeCurrent::yes) && onSaveFailed)
        onSaveFailed(chosen);
}

// Checks name, size and content before it writes. It does not rescan, so the new file is listed
// after the next rescanAndUpdate.
std::optional<juce::File> PresetManager::importPreset(juce::InputStream& source, const juce::String& sourceName,
                                                      ImportMode mode)
{
    const juce::String extension = presetExtension;

    if (mode == ImportMode::cancel || !sourceName.endsWithIgnoreCase(extension))
        return std::nullopt;

    const auto name = Platform::legalFileName(sourceName.dropLastCharacters(extension.length()), "Imported Preset");
    const auto target = mode == ImportMode::replace ? folder.getUserFolder().getChildFile(name + extension)
                                                    : firstFreeName(folder.getUserFolder(), name, extension, bare);
    // No more than a preset may hold: a larger one is refused whole, as a damaged one is.
    if (source.getTotalLength() > Platform::ReadLimits::songState)
        return std::nullopt;

    juce::MemoryBlock data;
    // A stream that does not know its length reports -1 and passes the test above. Reading one
    // byte past the limit shows whether it held too much.
    source.readIntoMemoryBlock(data, static_cast<ssize_t>(Platform::ReadLimits::songState + 1));

    // A file that is no preset must not take the place of one.
    if (std::cmp_greater(data.getSize(), Platform::ReadLimits::songState) || !holdsState(data)
        || Platform::replaceFileWithData(target, data.getData(), data.getSize()).failed())
        return std::nullopt;

    return target;
}

void PresetManager::addListener(PresetManagerListener* listener)
{
    if (listener == nullptr)
        return;

    listeners.add(listener);
    listener->currentPresetChanged(current);
}

int PresetManager::useTimeSlice()
{
    rescanAndUpdate();
    return rescanIntervalMs;
}

void PresetManager::rescanAndUpdate()
{
    // The flag stays up until handleAsyncUpdate takes it. Several scans can merge into one update,
    // and a removal is still seen when a later scan only added files. It is set before the trigger
    // so that the update cannot miss it.
    const auto changes = folder.rescan();

    if (changes.anyRemoved)
        presetsWereRemoved = true;

    if (changes.anyAdded || changes.anyRemoved)
        triggerAsyncUpdate();
}

void PresetManager::handleAsyncUpdate()
{
    listeners.call(&PresetManagerListener::presetListChanged);

    if (!presetsWereRemoved.exchange(false))
        return;

    // The current preset's file may have moved to another category.
    if (const auto resolved = folder.resolve(current); resolved.category != current.category)
    {
        setCurrentPresetInState(resolved);
        adoptPresetFromState();
    }
}

// Leaves the note in the tree alone: a caller that wants it changed writes it separately.
void PresetManager::setCurrent(const Preset& preset)
{
    current = preset;
    listeners.call([this](PresetManagerListener& listener) { listener.currentPresetChanged(current); });
}

void PresetManager::setCurrentPresetInState(const Preset& preset)
{
    noteCurrentPreset(state, preset, this);
}

void PresetManager::adoptPresetFromState()
{
    const auto note = state.getChildWithName(Keys::currentPreset);
    const auto path = note[Keys::currentFile].toString();
    const auto category = note[Keys::currentCategory].toString();

    // Without a complete note, the current preset stays as it is.
    if (path.isEmpty() || category.isEmpty())
        return;

    // The path may be of another machine: only its name is used.
    rescanAndUpdate();
    setCurrent(folder.resolve({ juce::File::createFileWithoutCheckingPath(path), category }));
}

void PresetManager::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier&)
{
    if (tree.hasType(Keys::currentPreset))
        adoptPresetFromState();
}

/** A restore puts the children of the state it restores into the tree. */
void PresetManager::valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child)
{
    // Compares identity, not content, so only a direct child of the live tree counts.
    if (parent == state && child.hasType(Keys::currentPreset) && !loading)
        adoptPresetFromState();
}

// Needed besides valueTreeChildAdded: when the tree is pointed at another one, its children arrive
// without being added one by one.
void PresetManager::valueTreeRedirected(juce::ValueTree&)
{
    if (!loading)
        adoptPresetFromState();
}
