#pragma once

#include "playback/sampler/SoundBankCache.h"
#include "playback/sampler/SoundCatalogue.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Orvanta::Core::Sampler
{
class OrvantaSynthesiser;

/** The list of the built-in instruments, and the thread that reads their samples from the "Sounds" folder.
    One per processor; it outlives the SoundManagers that load from it.
    The lists never change, so any thread may read them. Nothing else here is for the audio thread. */
class SoundLibrary final
{
public:
    /** "Felt Piano": what a new track plays, and what an index outside the catalogue stands for. */
    static constexpr int defaultBankIndex = 41;

    struct Instrument
    {
        juce::String name;
        int id = 0;

        bool operator==(const Instrument&) const = default;
    };

    /** Shared by whoever asks for a load and the loader, so that the former may go away first. */
    class Cancellation final
    {
    public:
        /** Waits for a callback in progress; none is called afterwards. */
        void cancel();

    private:
        friend class SoundLibrary;

        std::mutex cancelLock;
        bool cancelled = false;
    };

    using LoadCallback = std::function<void(std::shared_ptr<SoundBankData>)>;

    /** A library on the compiled-in catalogue. */
    explicit SoundLibrary(const juce::File& soundsFolder);

    SoundLibrary(const void* catalogueData, int catalogueSize, const juce::File& soundsFolder);

    /** Drops the requests that are still queued. */
    ~SoundLibrary();

    /** In alphabetical order. */
    std::vector<juce::String> getGroupNames() const { return groupNames; }

    /** The group's instruments by name; none for an unknown group. */
    std::vector<Instrument> getGroup(int groupIndex) const;

    /** 0 for an unknown instrument. */
    int getGroupOfInstrument(int id) const;

    /** Group by group, and within a group by name. */
    const std::vector<Instrument>& getInstruments() const { return instruments; }

    /** The instruments whose folder existed when the library was built. */
    const std::vector<Instrument>& getAvailableInstruments() const { return availableInstruments; }

    /** Empty for an unknown instrument. */
    juce::String getInstrumentName(int id) const;

    bool hasSound(int id) const;

    /** The index itself from 1 up to the largest id, even where no bank has it; otherwise the default bank's. */
    int resolveBankIndex(int bankIndex) const;

    /** Null when the catalogue has no such bank. */
    const BankDescription* findBank(int bankIndex) const;

    juce::ADSR::Parameters getEnvelopeParameters(int bankIndex) const;
    juce::Reverb::Parameters getReverbParameters(int bankIndex) const;

    /** Has the loader thread read a bank and hand it to `onLoaded`, a null bank too. Requests are served in order. */
    void enqueueLoad(int bankIndex, LoadCallback onLoaded, std::shared_ptr<Cancellation> cancellation = nullptr);

    /** The bank from the cache, or else from its files; null when the catalogue has none with that index. */
    std::shared_ptr<SoundBankData> readSoundBank(int bankIndex);

    /** To be called after letting go of a bank, which may then leave a full cache. */
    void trimCache();

    /** How many notes an instrument sounds at once, releases included, before it takes a voice from one. */
    static constexpr int defaultVoiceCount = 72;

    /** Replaces the synthesiser's voices and sounds with those of a bank, which the sounds keep alive. */
    void buildSounds(int bankIndex, const std::shared_ptr<SoundBankData>& bank, OrvantaSynthesiser& synth,
                     int voiceCount = defaultVoiceCount) const;

private:
    struct LoadRequest
    {
        int bankIndex;
        LoadCallback onLoaded;
        std::shared_ptr<Cancellation> cancellation;
    };

    void buildLists();
    void runLoader();
    std::optional<LoadRequest> waitForRequest();
    void serve(const LoadRequest& request);

    const juce::File soundsFolder;
    const std::vector<BankDescription> catalogue;

    std::vector<juce::String> groupNames;
    std::vector<std::vector<Instrument>> instrumentsByGroup;
    std::vector<Instrument> instruments;
    std::vector<Instrument> availableInstruments;
    int maxInstrumentId = 0;

    juce::AudioFormatManager formatManager;
    SoundBankCache cache;

    std::mutex queueLock;
    std::condition_variable queueChanged;
    std::deque<LoadRequest> queue;
    bool shouldStop = false;
    std::thread loader;

    JUCE_DECLARE_NON_COPYABLE(SoundLibrary)
};
} // namespace Orvanta::Core::Sampler
