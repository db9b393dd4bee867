/*
 * Plays one request on a main player and on one player per added track, and delivers their notes.
 * start hands out the sequences, updateTiming sets tempo and loops, and render then covers the
 * block one range of samples at a time. A player's `destination` says where its notes go next, and
 * `soundingAt` where its open notes went; when they differ, the next render ends the old notes
 * first. The players share the scratch buffers `rendered` and `routedOut`, so these must be
 * emptied between uses.
 */
#include "playback/live/LivePlayers.h"

namespace Orvanta::Playback
{
namespace
{
/** The document's notes are all rendered on this one. */
constexpr int channel = 1;

constexpr double mainChaseMinimum = Core::Sequencer::ticksPerQuarterNote;
constexpr double trackChaseMinimum = Core::Sequencer::ticksPerQuarterNote / 4.0;

const Bind::ChildTrackSlice* findSlice(const PlayRequest& request, Bind::Uid trackUid)
{
    if (request.binding == nullptr)
        return nullptr;

    const auto found = request.binding->slices.find(trackUid);
    // Points into the request's binding, so it is valid only as long as that is.
    return found != request.binding->slices.end() ? &found->second : nullptr;
}
} // namespace

void LivePlayers::addTrack(Uid trackUid)
{
    if (playersByTrack.contains(trackUid))
        return;

    playersByTrack[trackUid].destination = trackUid;
    std::vector<Player*> all;

    for (auto& [uid, player] : playersByTrack)
        all.push_back(&player);

    // The list holds pointers into `playersByTrack`, so an entry must not move or be erased while
    // a published list can still name it. Starting, stopping and rendering walk this list, not the
    // map.
    trackPlayers.publish(std::move(all));
}

float LivePlayers::getTrackProgress(Uid trackUid) const
{
    const auto found = playersByTrack.find(trackUid);
    return found != playersByTrack.end() ? found->second.player.getProgress() : SequencePlayer::noProgress;
}

float LivePlayers::getProgressThrough(const PlaybackState& shown) const
{
    using Mode = Bind::ChildTrackSlices::Mode;

    if (!shown.showsAnItem())
        return SequencePlayer::noProgress;

    // The named track counts only while its progress is not negative; otherwise the main player
    // answers below.
    if (shown.mode == Mode::closed)
        if (const auto progress = getTrackProgress(shown.progressTrackUid); progress >= 0.0f)
            return progress;

    if (shown.mode != Mode::none && shown.loopLength > 0.0)
        return mainPlayer.player.getProgressOf(shown.loopLength);

    // A sustained clip that gets this far has no loop to show, so it reads as full.
    return shown.isTrackPreview || !shown.sustained ? mainPlayer.player.getProgress() : 1.0f;
}

void LivePlayers::start(const PlayRequest& request, Uid destination, bool retrigger)
{
    // `continuePhase` overrules both reasons to restart. Only a change of instrument restarts the
    // main player regardless.
    const auto restarts = [&](bool needsItsStart) { return !request.continuePhase && (retrigger || needsItsStart); };

    // No note can carry on from one instrument to another.
    const auto changesInstrument = std::exchange(mainPlayer.destination, destination) != destination;

    mainPlayer.player.setSequence(request.item.sequence, request.velocity,
                                  { .restart = changesInstrument || restarts(request.item.sustained),
                                    .chaseMinimum = mainChaseMinimum,
                                    .legato = true });

    for (auto* track : trackPlayers.read())
    {
        const auto* slice = findSlice(request, track->destination);

        // A track without a slice gets a null sequence, so it does not go on with the previous
        // request.
        track->player.setSequence(
            slice != nullptr ? slice->notes : nullptr, request.velocity,
            { .restart = restarts(slice != nullptr && slice->closed), .chaseMinimum = trackChaseMinimum });
    }
}

void LivePlayers::stop()
{
    // No note-offs are written here: `soundingKeys` and `soundingAt` stay as they are, for the
    // next render to work from.
    mainPlayer.player.setSequence(nullptr, 1.0f, {});

    for (auto* track : trackPlayers.read())
        track->player.setSequence(nullptr, 1.0f, {});
}

void LivePlayers::updateTiming(const PlayRequest& request, double sampleRate, double bpm)
{
    const auto setLoop = [=](Player& target, double length)
    { target.player.setTiming({ .sampleRate = sampleRate, .bpm = bpm, .loopLength = length }); };

    const auto& binding = request.binding;
    const auto holdsOverChildren = request.item.sustained && binding != nullptr && !binding->childTrackUids.empty();
    // A sustained item over child tracks does not loop, whatever its own length.
    setLoop(mainPlayer, holdsOverChildren ? noLoop : request.item.loopLength);

    for (auto* track : trackPlayers.read())
    {
        const auto* slice = findSlice(request, track->destination);
        // A slice is found only where there is a binding, so `binding` is not null when its mode
        // is read.
        const auto loops = slice != nullptr && slice->closed && binding->mode == Bind::ChildTrackSlices::Mode::closed;
        setLoop(*track, loops ? binding->length : noLoop);
    }
}

void LivePlayers::endUnroutedNotes(juce::MidiBuffer& out)
{
    if (mainPlayer.soundingAt == Core::Sequencer::noUid)
        endSoundingNotes(mainPlayer, 0, out);
}

void LivePlayers::render(juce::Range<int> samples, bool isMuted, juce::MidiBuffer& out)
{
    renderPlayer(mainPlayer, samples, isMuted, out);

    for (auto* track : trackPlayers.read())
        renderPlayer(*track, samples, isMuted, out);
}

void LivePlayers::renderPlayer(Player& player, juce::Range<int> samples, bool isMuted, juce::MidiBuffer& out)
{
    // Must come before `soundingAt` is updated, or the note-offs would go to the new destination
    // and the old notes would hang.
    if (isMuted || player.soundingAt != player.destination)
        endSoundingNotes(player, samples.getStart(), out);

    player.soundingAt = player.destination;
    rendered.clear();
    player.player.renderBlock(rendered, samples.getLength(), samples.getStart());

    // The player has been rendered for the range as usual, and only its events are dropped. Their
    // keys stay unmarked, so a note-off that comes after unmuting is dropped as well.
    if (isMuted)
        return;

    // Engines count a key's note-ons, so one too many would hang, and a stray note-off would end someone else's note.
    for (const auto event : rendered)
    {
        const auto key = MidiEvents::keyOf(event);
        const auto starts = MidiEvents::isNoteOn(event);

        // Two note-ons for key 60 and then a note-off go out as on, off, on, off. What is not a
        // note-on counts as a release, so `rendered` must hold nothing but notes.
        if (starts && player.soundingKeys[key])
            routedOut.addEvent(juce::MidiMessage::noteOff(channel, static_cast<int>(key)), event.samplePosition);

        if (starts || player.soundingKeys[key])
            MidiEvents::add(routedOut, event);

        player.soundingKeys[key] = starts;
    }

    deliverRouted(player.destination, out);
}

void LivePlayers::endSoundingNotes(Player& player, int sample, juce::MidiBuffer& out)
{
    for (std::size_t key = 0; key < player.soundingKeys.size(); ++key)
        if (player.soundingKeys[key])
            routedOut.addEvent(juce::MidiMessage::noteOff(channel, static_cast<int>(key)), sample);

    player.soundingKeys.reset();
    // Goes to `soundingAt`, not `destination`, because that is where the note-ons went.
    deliverRouted(player.soundingAt, out);
}

void LivePlayers::deliverRouted(Uid destination, juce::MidiBuffer& out)
{
    if (destination == Core::Sequencer::noUid)
        MidiEvents::addAll(out, routedOut);
    else if (!routedOut.isEmpty())
        sendToTrack(destination, routedOut);

    // Emptied whichever way the notes went, since the next player adds to the same buffer.
    routedOut.clear();
}
} // namespace Orvanta::Playback
