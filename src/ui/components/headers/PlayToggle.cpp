/*
 * Turns clicks into preview requests to the live playback engine and sets the light from what the
 * engine reports back. A left-click reaches stateChanged, which asks for the track;
 * livePlaybackChanged then confirms the light and starts a timer that watches for the end. Code
 * that sets the light silently must set lastState too, or the next stateChanged would compare with
 * an old value.
 */
#include "ui/components/headers/PlayToggle.h"

#include "core/sequencer/arrangement/Project.h"
#include "plugin/PluginAudioProcessor.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
constexpr int pollHz = 10;

/** The outlined triangle of the panel headers, or the filled one. */
IconImages pictureFor(PlayToggle::Style style)
{
    using namespace Resources::Artwork;

    if (style == PlayToggle::Style::outlined)
        return makeIconImages(19, 16, sec_play_on_icon_png, sec_play_on_icon_pngSize, sec_play_off_icon_png,
                              sec_play_off_icon_pngSize);
    return makeIconImages(20, 15, main_play_on_icon_png, main_play_on_icon_pngSize, main_play_off_icon_png,
                          main_play_off_icon_pngSize);
}
} // namespace

// The initialisers build on each other: processor must stay declared before engine, and engine
// before engineRegistration.
PlayToggle::PlayToggle(Plugin::PluginAudioProcessor& processorToUse, Style style)
    : IconToggle(pictureFor(style)),
      processor(processorToUse),
      engine(processor.getLivePlaybackEngine()),
      engineRegistration(*this, engine)
{
    // A click that turns the toggle off ends the repeating, since livePlaybackChanged restarts the
    // track only while armed.
    onClick = [this]
    {
        if (!getToggleState())
            armed = false;
    };
    onStateChange = [this] { stateChanged(); };
}

PlayToggle::~PlayToggle()
{
    onStateChange = nullptr;
    trackRegistration.reset();
    stopTimer();
}

void PlayToggle::setTrack(Uid arrangement, Uid track)
{
    if (armed && isTimerRunning())
        engine.requestReschedule(true);

    arrangementUid = arrangement;
    trackUid = track;
    trackRegistration.reset();

    if (auto found = findTrack())
        trackRegistration =
            std::make_unique<Core::Sequencer::ScopedObserver<PlayToggle, Core::Sequencer::Track>>(*this, *found);
}

// Looks the track up by its uids on each call; a uid of 0 means that no track is set.
std::shared_ptr<Core::Sequencer::Track> PlayToggle::findTrack() const
{
    if (arrangementUid == 0 || trackUid == 0)
        return nullptr;

    if (auto arrangement = processor.getProject().getArrangement(arrangementUid))
        return arrangement->getTrack(trackUid);
    return nullptr;
}

bool PlayToggle::transportPlays() const
{
    return processor.getTransport().isPlaying();
}

void PlayToggle::mouseDown(const juce::MouseEvent& event)
{
    if (transportPlays())
        return;

    if (event.mods.isRightButtonDown())
    {
        // On a dark toggle a right-click only arms; it does not request playback itself.
        armed = true;
        if (lastState)
        {
            // Dropping the remembered state makes the next state change start the preview anew.
            lastState = false;
            stateChanged();
        }
        return;
    }
    juce::ToggleButton::mouseDown(event);
}

void PlayToggle::mouseUp(const juce::MouseEvent& event)
{
    if (transportPlays() || event.mods.isRightButtonDown())
        return;
    juce::ToggleButton::mouseUp(event);
}

// JUCE also reports hovering and pressing through onStateChange, so only a real change against
// lastState goes on.
void PlayToggle::stateChanged()
{
    const auto state = getToggleState();
    if (transportPlays() || state == lastState)
        return;

    lastState = state;

    if (!state)
    {
        if (isTimerRunning())
            engine.requestReschedule(true);
        else
            armed = false;
        return;
    }

    if (arrangementUid == 0 || trackUid == 0)
        return;

    const auto track = findTrack();
    if (track == nullptr || track->getClipUidsSortedByStart().empty())
    {
        setToggleState(false, juce::dontSendNotification);
        lastState = false;
        engine.requestReschedule(true);
        return;
    }

    engine.playTrack(arrangementUid, trackUid);
}

// For arrangement 2 and track 5, a notice of (2, 5, clip 0) lights the toggle, while (2, 5, clip
// 9) darkens and disarms it. Arrangement 0 restarts the track if armed, and otherwise darkens the
// toggle.
void PlayToggle::livePlaybackChanged(Uid arrangement, Uid track, Uid clip, Playback::RequestKind)
{
    if (arrangement != 0 && arrangement == arrangementUid && track == trackUid && clip == 0)
    {
        setToggleState(true, juce::dontSendNotification);
        lastState = true;
        startTimerHz(pollHz);
        return;
    }

    if (arrangement == 0 && armed)
    {
        engine.playTrack(arrangementUid, trackUid);
        return;
    }

    goDark();
    armed = false;
}

void PlayToggle::goDark()
{
    setToggleState(false, juce::dontSendNotification);
    lastState = false;
    stopTimer();
}

void PlayToggle::timerCallback()
{
    // Negative progress darkens the toggle but leaves armed as it is, so a later notice can still
    // restart the track.
    if (engine.getPlaybackProgress() < 0.0f)
        goDark();
}

void PlayToggle::onClipAttached(Core::Sequencer::Track&, Uid)
{
    // Notifying here lets stateChanged ask the engine to reschedule, unless the transport plays;
    // an armed preview is left alone.
    if ((getToggleState() || isTimerRunning()) && !armed)
        setToggleState(false, juce::sendNotificationSync);
}

} // namespace Orvanta::UI::Components
