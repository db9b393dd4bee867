#pragma once

#include "playback/engines/midi/MidiEvents.h"
#include "playback/handover/Published.h"
#include "playback/live/PlayRequest.h"
#include "playback/transport/SequencePlayer.h"

namespace Orvanta::Playback
{
/** The players behind live playing: the main one for a request's own notes, and one for each child track. Every note
    is ended where it was started, however the routing has changed since. */
class LivePlayers final
{
public:
    using Uid = Core::Sequencer::Uid;

    /** Has a track's engine play the MIDI in the coming block. */
    using SendToTrack = std::function<void(Uid trackUid, const juce::MidiBuffer&)>;

    explicit LivePlayers(SendToTrack send) : sendToTrack(std::move(send)) {}

    // The message thread.

    /** A player is never removed, so that the audio thread can rely on it. */
    void addTrack(Uid trackUid);

    /** From 0 to 1 through the item that the state shows, or SequencePlayer::noProgress. */
    float getProgressThrough(const PlaybackState& shown) const;

    /** For its progress getters, which any thread may call. */
    const SequencePlayer& getMainPlayer() const { return mainPlayer.player; }

    // The audio thread.

    /** The main player plays on that track; with noUid, into the buffer given to render(). */
    void start(const PlayRequest& request, Uid destination, bool retrigger);
    void stop();
    void updateTiming(const PlayRequest& request, double sampleRate, double bpm);

    /** Adds note-offs for the notes that render() has started in its caller's buffer. */
    void endUnroutedNotes(juce::MidiBuffer& out);

    /** While muted the players run on unheard. */
    void render(juce::Range<int> samples, bool isMuted, juce::MidiBuffer& out);

private:
    struct Player
    {
        SequencePlayer player;
        Uid destination = Core::Sequencer::noUid;

        /** The notes that have been delivered and not ended, and where to. */
        MidiEvents::KeySet soundingKeys;
        Uid soundingAt = Core::Sequencer::noUid;
    };

    float getTrackProgress(Uid trackUid) const;
    void renderPlayer(Player& player, juce::Range<int> samples, bool isMuted, juce::MidiBuffer& out);
    void endSoundingNotes(Player& player, int sample, juce::MidiBuffer& out);
    void deliverRouted(Uid destination, juce::MidiBuffer& out);

    const SendToTrack sendToTrack;
    Player mainPlayer;

    /** Only the message thread uses the map; the audio thread reaches its players through the list. */
    std::map<Uid, Player> playersByTrack;
    Published<std::vector<Player*>> trackPlayers;

    juce::MidiBuffer rendered = MidiEvents::makeReservedBuffer();
    juce::MidiBuffer routedOut = MidiEvents::makeReservedBuffer();
};
} // namespace Orvanta::Playback
