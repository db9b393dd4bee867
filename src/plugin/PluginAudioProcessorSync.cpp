/*
 * Creates the sync manager and carries the leader or follower role of this instance through a save
 * and a restore. The role is written to the state as two flags, a follower is disconnected before
 * the restore, and the flags are then read at once but acted on in a later message.
 */
#include "plugin/PluginAudioProcessor.h"
#include "plugin/Prompts.h"

#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/StateIds.h"
#include "sync/SyncManager.h"

namespace Orvanta::Plugin
{
namespace Keys = StateIds::Host;

void PluginAudioProcessor::createSyncManager()
{
    // The main arrangement is handed over as a function, so each call finds whatever the slot
    // holds at that moment, even after a restore has filled it anew.
    syncManager = std::make_unique<Sync::SyncManager>(Sync::SyncInstance {
        .project = *project,
        .mainArrangement = [this] { return arrangements.main.get(); },
        .browse = *browse,
        .parameters = *parameters,
        .showPrompt =
            [this](juce::MessageBoxOptions options, std::function<void(int)> onResult) {
                Plugin::showPrompt(getActiveEditor(), std::move(options), std::move(onResult),
                                   Sync::SyncInstance::noAnswer);
            },
        .showNotice = [this](const auto& title, const auto& message) { showWarning(title, message); },
    });
}

void PluginAudioProcessor::writeLiveSyncRole(juce::ValueTree& tree) const
{
    // Without a manager neither flag is written, and a restore of that state reads both as false.
    if (syncManager == nullptr)
        return;

    tree.setProperty(Keys::wasFollower, syncManager->isFollowing(), nullptr);
    tree.setProperty(Keys::wasLeader, syncManager->isLeader(), nullptr);
}

void PluginAudioProcessor::leaveLiveSyncBeforeRestore()
{
    if (syncManager != nullptr && syncManager->isFollowing())
        syncManager->disconnect();
}

/** Only once the restore is over, since following replaces the main track that it brought. */
void PluginAudioProcessor::restoreLiveSyncRoleLater(const juce::ValueTree& tree)
{
    const bool wasLeader = tree.getProperty(Keys::wasLeader, false);
    const bool wasFollower = tree.getProperty(Keys::wasFollower, false);

    // The processor may be deleted before the message is handled, hence the weak reference. The
    // flags are copied, so the tree need not outlive this call.
    juce::MessageManager::callAsync(
        [processor = juce::WeakReference<PluginAudioProcessor>(this), wasLeader, wasFollower]
        {
            if (processor == nullptr || processor->syncManager == nullptr)
                return;

            auto& sync = *processor->syncManager;

            // Leading takes precedence should a state carry both flags.
            if (wasLeader)
            {
                sync.setLeading(true);
            }
            else if (wasFollower)
            {
                processor->parameters->setValue(ParameterIds::autoSync, 1.0f);
                sync.setAutoSync(true);
                sync.follow();
            }
        });
}
} // namespace Orvanta::Plugin
