/*
 * Starts the transport and takes a recording from arming to the notes on a track. Arming gives the
 * recorder a callback, stopping it or the transport ends the take, and the callback places the
 * segments and resets the recorder. Each of these steps ends in updateLiveInputRouting, which
 * reads the recorder's state afresh to decide which track the live input plays.
 */
#include "plugin/PluginAudioProcessor.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "playback/live/LivePlaybackEngine.h"
#include "playback/recording/MidiSequenceRecorder.h"
#include "plugin/document/MusicalLengths.h"
#include "plugin/document/RecordedTake.h"

namespace Orvanta::Plugin
{
using Core::Sequencer::noUid;
using RecorderState = MidiSequenceRecorder::State;

void PluginAudioProcessor::startPlayback()
{
    // In quarter notes. With a grid of 1.0, a start at 5.3 moves back to 5.0, while 5.0005 counts
    // as on the grid and is left alone.
    constexpr double onTheGridTolerance = 0.001;

    if (recorder->getState() != RecorderState::armed)
    {
        transport->start();
        return;
    }

    const auto position = transport->getPositionInQuarterNotes();
    const auto snapped = floorToGrid(position, getGridLengthInQuarters());

    if (position - snapped > onTheGridTolerance)
        transport->setTransportPosition(snapped);

    transport->startWithCountIn();
}

void PluginAudioProcessor::armRecorder(Uid trackUid)
{
    recorder->arm(trackUid, [this](auto segments) { applyRecording(std::move(segments)); });
    updateLiveInputRouting();
}

void PluginAudioProcessor::stopRecording()
{
    recorder->stop();
    updateLiveInputRouting();
}

/** The live playback stops what it plays by itself when the transport starts: this notice comes a block or more late,
    and would cut off a chord struck on the song's first beat. */
void PluginAudioProcessor::playingStateChanged(bool isPlaying)
{
    if (!isPlaying)
        stopRecording();
}

void PluginAudioProcessor::applyRecording(std::vector<RecordingSegment> segments)
{
    // Otherwise the take belongs to a project that a restore has replaced.
    if (recorder->getState() != RecorderState::stopping)
        return;

    // The recorder's mode holds the uid of the armed track. If that track is gone, the take is
    // dropped, but the recorder is still reset below.
    if (const auto track = arrangements.main->getTrack(recorder->getMode()))
    {
        const auto [start, end] = recorder->getRecordedRange();
        RecordedTake { std::move(segments), start, end }.placeOn(*track, getGridLengthInQuarters());
    }

    // Only now, as the track and the recorded range were read from the recorder.
    recorder->reset();
    updateLiveInputRouting();
}

std::shared_ptr<juce::MidiMessageSequence> PluginAudioProcessor::getRecording() const
{
    return midiCapture->getCapturedSequence();
}

void PluginAudioProcessor::setLiveInputTrack(Uid trackUid)
{
    const auto track = arrangements.main->getTrack(trackUid);
    // The master track takes no live input, so choosing it clears the choice.
    liveInputTrack = track != nullptr && track->isMaster() ? noUid : trackUid;
    updateLiveInputRouting();
}

void PluginAudioProcessor::updateLiveInputRouting()
{
    const auto state = recorder->getState();
    // A stopping recorder no longer listens: the input returns to the user's track before the take
    // is placed.
    const auto recorderListens = state != RecorderState::idle && state != RecorderState::stopping;
    const auto trackUid = recorderListens ? recorder->getMode() : liveInputTrack;
    const auto source = recorderListens ? LiveInputSource::recorder : LiveInputSource::userChoice;

    withEngines([trackUid](auto& manager) { manager.setMidiInputTrack(trackUid); });
    liveInputRouting = trackUid != noUid ? LiveInputRouting { trackUid, source } : LiveInputRouting {};
}
} // namespace Orvanta::Plugin
