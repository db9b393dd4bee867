/*
 * Lists the instruments and loads their banks on a thread of its own. The constructor parses the
 * catalogue and builds the lists before it starts that thread. A load request passes through the
 * queue to the loader, which takes the bank from the cache or reads it from disk, then hands it to
 * the callback on the loader thread. buildSounds() fits a synthesiser with voices and with sounds
 * from such a bank. queueLock guards the queue and the stop flag, while a request's cancelLock
 * settles whether its callback may run.
 */
#include "playback/sampler/SoundLibrary.h"

#include "playback/sampler/OrvantaSamplerSound.h"
#include "playback/sampler/OrvantaSamplerVoice.h"
#include "playback/sampler/OrvantaSynthesiser.h"

#include <SoundsResources.h>

#include <algorithm>
#include <tuple>

namespace Orvanta::Core::Sampler
{
// serve() holds the same lock during the callback, so this waits for a callback in progress, and
// once it returns none will start.
void SoundLibrary::Cancellation::cancel()
{
    const std::scoped_lock guard(cancelLock);
    cancelled = true;
}

SoundLibrary::SoundLibrary(const juce::File& folder)
    : SoundLibrary(Resources::Sounds::sounds_json, Resources::Sounds::sounds_jsonSize, folder)
{
}

SoundLibrary::SoundLibrary(const void* catalogueData, int catalogueSize, const juce::File& folder)
    : soundsFolder(folder), catalogue(parseSoundCatalogue(catalogueData, catalogueSize))
{
    formatManager.registerBasicFormats();
    buildLists();
    loader = std::thread([this] { runLoader(); });
}

SoundLibrary::~SoundLibrary()
{
    {
        const std::scoped_lock guard(queueLock);
        // Set under the lock so that the loader cannot miss it between testing its condition and
        // going to sleep.
        shouldStop = true;
    }

    queueChanged.notify_all();
    // A load in progress is finished first, callback included unless cancelled; requests still
    // queued are dropped without one.
    loader.join();
}

void SoundLibrary::buildLists()
{
    std::vector<const BankDescription*> listed;

    for (const auto& bank : catalogue)
        listed.push_back(&bank);

    std::ranges::sort(listed, [](const auto* a, const auto* b)
                      { return std::tie(a->group, a->name, a->id) < std::tie(b->group, b->name, b->id); });

    for (const auto* bank : listed)
    {
        // Sorting has put each group's banks together, so a change from the last name starts a new
        // group, and both lists keep the same indices.
        if (groupNames.empty() || groupNames.back() != bank->group)
        {
            groupNames.push_back(bank->group);
            instrumentsByGroup.emplace_back();
        }

        const Instrument instrument { .name = bank->name, .id = bank->id };
        instrumentsByGroup.back().push_back(instrument);
        instruments.push_back(instrument);
        maxInstrumentId = std::max(maxInstrumentId, bank->id);

        if (soundsFolder.getChildFile(bank->folder).exists())
            availableInstruments.push_back(instrument);
    }
}

std::vector<SoundLibrary::Instrument> SoundLibrary::getGroup(int groupIndex) const
{
    if (!juce::isPositiveAndBelow(groupIndex, instrumentsByGroup.size()))
        return {};

    return instrumentsByGroup[static_cast<size_t>(groupIndex)];
}

int SoundLibrary::getGroupOfInstrument(int id) const
{
    const auto* bank = findBank(id);
    // An unknown id gives 0, the same as the first group.
    return bank != nullptr ? static_cast<int>(std::ranges::find(groupNames, bank->group) - groupNames.begin()) : 0;
}

juce::String SoundLibrary::getInstrumentName(int id) const
{
    const auto found = std::ranges::find(instruments, id, &Instrument::id);
    return found != instruments.end() ? found->name : juce::String();
}

bool SoundLibrary::hasSound(int id) const
{
    return std::ranges::find(availableInstruments, id, &Instrument::id) != availableInstruments.end();
}

int SoundLibrary::resolveBankIndex(int bankIndex) const
{
    // With ids 1, 2 and 5, both 0 and 6 become the default, while 4 is passed on and findBank()
    // then returns null.
    return bankIndex < 1 || bankIndex > maxInstrumentId ? defaultBankIndex : bankIndex;
}

const BankDescription* SoundLibrary::findBank(int bankIndex) const
{
    const auto found = std::ranges::find(catalogue, bankIndex, &BankDescription::id);
    return found != catalogue.end() ? &*found : nullptr;
}

juce::ADSR::Parameters SoundLibrary::getEnvelopeParameters(int bankIndex) const
{
    const auto* bank = findBank(bankIndex);
    return bank != nullptr ? bank->envelope : juce::ADSR::Parameters();
}

juce::Reverb::Parameters SoundLibrary::getReverbParameters(int bankIndex) const
{
    const auto* bank = findBank(bankIndex);
    return bank != nullptr ? bank->reverb : juce::Reverb::Parameters();
}

void SoundLibrary::enqueueLoad(int bankIndex, LoadCallback onLoaded, std::shared_ptr<Cancellation> cancellation)
{
    // serve() locks it without a test for null, so each request needs one.
    if (cancellation == nullptr)
        cancellation = std::make_shared<Cancellation>();

    {
        const std::scoped_lock guard(queueLock);
        queue.push_back({ bankIndex, std::move(onLoaded), std::move(cancellation) });
    }

    queueChanged.notify_one();
}

void SoundLibrary::runLoader()
{
    juce::Thread::setCurrentThreadName("Sample Loader");

    while (const auto request = waitForRequest())
        serve(*request);
}

std::optional<SoundLibrary::LoadRequest> SoundLibrary::waitForRequest()
{
    std::unique_lock guard(queueLock);
    queueChanged.wait(guard, [this] { return shouldStop || !queue.empty(); });

    if (shouldStop)
        return std::nullopt;

    auto request = std::move(queue.front());
    queue.pop_front();
    return request;
}

void SoundLibrary::serve(const LoadRequest& request)
{
    auto& cancellation = *request.cancellation;
    std::unique_lock guard(cancellation.cancelLock);

    if (cancellation.cancelled)
        return;

    // Whoever cancels must not have to wait for the files.
    guard.unlock();
    auto bank = readSoundBank(request.bankIndex);
    guard.lock();

    // Asked again, as the request may have been cancelled while the files were read. The bank is
    // null when the catalogue has no such id.
    if (!cancellation.cancelled)
        request.onLoaded(std::move(bank));
}

std::shared_ptr<SoundBankData> SoundLibrary::readSoundBank(int bankIndex)
{
    const auto* description = findBank(resolveBankIndex(bankIndex));

    if (description == nullptr)
        return nullptr;

    // The resolved id is the key, so indices that fall back to the default share one cached bank.
    if (auto cached = cache.find(description->id))
        return cached;

    auto bank =
        std::make_shared<SoundBankData>(*description, soundsFolder.getChildFile(description->folder), formatManager);
    cache.add(description->id, bank);
    return bank;
}

void SoundLibrary::trimCache()
{
    cache.trim();
}

void SoundLibrary::buildSounds(int bankIndex, const std::shared_ptr<SoundBankData>& bank, OrvantaSynthesiser& synth,
                               int voiceCount) const
{
    synth.clearVoices();
    synth.clearSounds();

    for (int voice = 0; voice < voiceCount; ++voice)
        synth.addVoice(new OrvantaSamplerVoice());

    const auto* description = findBank(bankIndex);

    if (description == nullptr || bank == nullptr)
        return;

    // A sample whose file could not be read leaves its notes without a sound, as its neighbours'
    // ranges were fixed with the catalogue. The sound gets the bank along with the sample, which
    // lives only as long as its bank.
    for (const auto& placement : description->samples)
        if (const auto* sample = bank->findSample(placement.key))
            synth.addSound(
                new OrvantaSamplerSound({ bank, sample }, placement, description->gain, description->envelope));
}
} // namespace Orvanta::Core::Sampler
