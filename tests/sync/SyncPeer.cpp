// A second process for the live sync tests: an instance that leads, with chords of its own, until it is told to quit
// or killed. It takes its orders from files in the shared ORVANTA_HOME, since nothing else passes between the two.

#include "support/TestProcessor.h"

#include "SyncPeer.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/transforms/modifiers/Semitones.h"
#include "state/browse/Browse.h"
#include "sync/SyncManager.h"

namespace Orvanta::Testing
{
namespace
{
constexpr int intervalMs = 20;

class Leader final : private juce::Timer
{
public:
    Leader()
    {
        using Core::Sequencer::Transforms::Modifiers::Semitones;

        const auto clips = processor.addChords(SyncPeer::chords);
        processor.transformOf<Semitones>(clips[0]).getProperties().set(
            Semitones::Keys::semitones, SyncPeer::firstChordShift, Core::Sequencer::ActionContext::userEdit());
        processor->getBrowse().setSelectedScale(
            Core::MusicTheory::ScalesData::getInstance()->getScale(SyncPeer::scaleName)->getId());
        processor->getSyncManager().setLeading(true);
        startTimer(intervalMs);
    }

private:
    void timerCallback() override
    {
        const auto& sync = processor->getSyncManager();

        if (sync.isLeader() && !SyncPeer::portFile().exists())
            SyncPeer::portFile().replaceWithText(juce::String(sync.getPort()));

        if (takeOrder(SyncPeer::twoQuickEdits))
        {
            processor.addChords({ SyncPeer::laterChords[0] });
            processor.addChords({ SyncPeer::laterChords[1] });
        }

        if (takeOrder(SyncPeer::oneEdit))
            processor.addChords({ SyncPeer::laterChords[2] });

        if (takeOrder(SyncPeer::quit))
            juce::MessageManager::getInstance()->stopDispatchLoop();
    }

    static bool takeOrder(const char* order)
    {
        const auto file = SyncPeer::orderFile(order);
        return file.existsAsFile() && file.deleteFile();
    }

    TestProcessor processor;
};
} // namespace
} // namespace Orvanta::Testing

int main()
{
    const juce::ScopedJuceInitialiser_GUI framework;
    {
        const Orvanta::Testing::Leader leader;
        juce::MessageManager::getInstance()->runDispatchLoop();
    }
    return 0;
}
