#include "Orvanta/standalone/SessionKeeper.h"

#include "platform/BoundedReading.h"
#include "platform/Files.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/presets/StateBlock.h"

#include <optional>

namespace Orvanta::Standalone
{
namespace
{
/** The session in the file, or nothing when it cannot be read. */
std::optional<juce::MemoryBlock> readSession(const juce::File& file)
{
    if (auto bytes = Platform::readFileWithin(file, Platform::ReadLimits::songState);
        bytes && Plugin::StateBlock::read(bytes->getData(), bytes->getSize()).isValid())
        return std::move(*bytes);

    return {};
}
} // namespace

SessionKeeper::SessionKeeper(juce::AudioProcessor& processorToKeep, const juce::File& sessionFile,
                             std::chrono::milliseconds intervalToUse, Write writeToUse)
    : Thread("Session Keeper"),
      processor(processorToKeep),
      file(sessionFile),
      interval(intervalToUse),
      write(std::move(writeToUse))
{
}

juce::Result SessionKeeper::writeDurably(const juce::File& file, const juce::MemoryBlock& state)
{
    return Platform::replaceFileWithDataDurably(file, state.getData(), state.getSize());
}

SessionKeeper::~SessionKeeper()
{
    signalThreadShouldExit();
    notify();

    // A write under way is let finish: cut off, it would leave the session as it was, but the thread with it.
    stopThread(-1);

    // On the message thread the save publishes first, so the last write holds everything up to now.
    if (isKeeping)
        keep();
}

juce::String SessionKeeper::restoreAndStart()
{
    const auto messageForUser = restore();

    // Either there is no file now, or the one restored, or one that could not be read and stays in the way.
    if (!file.exists() || !written.isEmpty())
        keepFromNowOn();

    return messageForUser;
}

void SessionKeeper::start()
{
    if (file.exists() && !readSession(file))
        return;

    keepFromNowOn();
}

void SessionKeeper::keepFromNowOn()
{
    isKeeping = true;
    startThread(Priority::low);
}

juce::String SessionKeeper::restore()
{
    if (!file.exists())
        return {};

    if (auto session = readSession(file))
    {
        processor.setStateInformation(session->getData(), static_cast<int>(session->getSize()));
        written = std::move(*session);
        return {};
    }

    if (const auto aside = Platform::keepUnreadableAside(file))
        return "The last session could not be read. It was kept as \"" + aside->getFileName()
               + "\", and the program starts with a new one.";

    return "The last session could not be read, nor moved aside from \"" + file.getFullPathName()
           + "\". It stays as it is, and this session will not be kept.";
}

void SessionKeeper::run()
{
    while (!threadShouldExit())
    {
        wait(static_cast<int>(interval.count()));

        if (!threadShouldExit())
            keep();
    }
}

void SessionKeeper::keep()
{
    // The program's own processor writes its state over the one taken last, in its memory; another is handed an empty
    // block, as a host hands it.
    if (auto* own = dynamic_cast<Plugin::PluginAudioProcessor*>(&processor))
    {
        own->writeStateOver(taken);
    }
    else
    {
        taken.reset();
        processor.getStateInformation(taken);
    }

    // Empty before the processor has published a state, which is no session to write over the last one. A write that
    // failed, on a full disk say, is tried again with the next state.
    if (!taken.isEmpty() && taken != written && write(file, taken).wasOk())
        written.swapWith(taken);
}
} // namespace Orvanta::Standalone
