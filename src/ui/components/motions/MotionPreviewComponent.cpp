/*
 * Draws the notes of one preview clip as bars and animates how much of it has been played. The
 * constructor renders the clip into a MIDI sequence, resized() turns that into rectangles and a
 * matching path, and paint() fills them. A press only asks the live playback engine to play the
 * clip; the animation starts when the engine reports back through livePlaybackChanged(), and from
 * then on a timer reads the progress until the engine shows nothing or something else plays. The
 * arrangement and the clip are looked up again by uid at each step, since either may have gone in
 * between.
 */
#include "ui/components/motions/MotionPreviewComponent.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/clips/Clip.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Palette.h"

#include <cmath>
#include <limits>

namespace Orvanta::UI::Components
{
namespace
{
using namespace Core::Sequencer;
namespace Palette = Style::Palette;

/** The notes of a clip without a motion last to the end of its first beat, which is all that the drawing shows. */
constexpr double plainClipLimit = 960.0;
constexpr float verticalMargin = 7.0f;

// The tolerance shrinks with the value, so an ordinary number never passes: 0.5 is compared with
// about 1.1e-16. Only zero and values no larger than the smallest normal double count as zero.
bool isApproximatelyZero(double value)
{
    return std::abs(value)
           <= std::max(std::numeric_limits<double>::min(), std::numeric_limits<double>::epsilon() * std::abs(value));
}
} // namespace

MotionPreviewComponent::MotionPreviewComponent(Plugin::PluginAudioProcessor& owner, Uid clipUid)
    : processor(owner), previewClipUid(clipUid), engineObserver(*this, owner.getLivePlaybackEngine())
{
    const auto arrangement = processor.getPreviewArrangement();
    const auto clip = arrangement != nullptr ? arrangement->getClip(previewClipUid) : nullptr;

    if (const auto* sequence = clip != nullptr ? clip->getNoteSequence() : nullptr)
    {
        MidiRenderOptions options;
        options.skipRepeats = true;

        if (sequence->hasNoActiveTransforms())
            options.endLimit = plainClipLimit;

        sequence->appendNotesToMidiSequence(notes, options);
        // Links each note-on to its note-off. updateNoteRectangles() takes a bar's length from
        // that link and skips a note without one.
        notes.updateMatchedPairs();
    }
}

MotionPreviewComponent::~MotionPreviewComponent()
{
    stopTimer();

    // A list that refreshes under a held press takes the drawing away before the release: a chord without a motion
    // would sound on.
    if (pressed)
        if (const auto arrangement = processor.getPreviewArrangement())
            processor.getLivePlaybackEngine().stopPreview(arrangement->getUid(), previewClipUid);
}

bool MotionPreviewComponent::clipExists() const
{
    const auto arrangement = processor.getPreviewArrangement();
    return arrangement != nullptr && arrangement->getClip(previewClipUid) != nullptr;
}

void MotionPreviewComponent::resized()
{
    // The rectangles come first, since the path is built from them. paint() clips the played part
    // to this path.
    updateNoteRectangles();
    notePath.clear();

    for (const auto& rectangle : noteRectangles)
        notePath.addRectangle(rectangle);
}

void MotionPreviewComponent::updateNoteRectangles()
{
    const auto bounds = getLocalBounds().toFloat();
    const auto x = bounds.getX();
    const auto top = bounds.getY() + verticalMargin;
    const auto width = bounds.getWidth();
    const auto height = std::max(bounds.getHeight() - 2.0f * verticalMargin, 0.0f);

    if (!clipExists())
        return;

    // Each starts at the opposite end of the MIDI range, so that the first note sets both.
    auto lowest = 127;
    auto highest = 0;

    for (const auto* event : notes)
    {
        if (event->message.isNoteOnOrOff())
        {
            lowest = std::min(lowest, event->message.getNoteNumber());
            highest = std::max(highest, event->message.getNoteNumber());
        }
    }

    // At least 1, so that a motion on a single pitch does not divide by zero; its bars then take
    // the full height.
    const auto span = static_cast<float>(std::max(highest - lowest, 1));
    const auto barHeight = height / span;
    noteRectangles.clear();

    const auto end = notes.getEndTime();

    // An empty sequence ends at 0, and the times below are divided by the end.
    if (end <= 0.0)
        return;

    for (int i = 0; i < notes.getNumEvents(); ++i)
    {
        const auto* event = notes.getEventPointer(i);

        if (!event->message.isNoteOn(true) || event->noteOffObject == nullptr)
            continue;

        const auto start = event->message.getTimeStamp();
        const auto stop = event->noteOffObject->message.getTimeStamp();
        // Rows count up from the bottom edge and start at 1, since a bar in row 0 would lie below
        // the drawing. With notes from 60 to 72 and a height of 30, each bar is 2.5 high: note 72
        // is in row 12 at the top, and note 61 is in row 1, 27.5 further down.
        const auto row = static_cast<float>(std::max(event->message.getNoteNumber() - lowest, 1));
        const juce::Rectangle<float> bar { x + static_cast<float>(start / end) * width,
                                           top + height - row * height / span,
                                           static_cast<float>((stop - start) / end) * width, barHeight };

        if (bar.getWidth() > 0.0f && bar.getHeight() > 0.0f)
            noteRectangles.add(bar);
    }
}

void MotionPreviewComponent::paint(juce::Graphics& g)
{
    const auto highlighted = isHighlighted && isHighlighted();
    g.setColour(highlighted ? Palette::blackAt90 : Palette::whiteAt25);
    g.fillRectList(noteRectangles);

    if (playing)
    {
        const juce::Graphics::ScopedSaveState saved(g);
        const auto width = static_cast<float>(getWidth());
        // Clipping to the bars lets one plain rectangle colour the played part. At width 200 and
        // progress 0.25 it is 200 - 0.75 * 200 = 50 wide, so a bar that crosses x = 50 is lit up
        // to there.
        g.reduceClipRegion(notePath);
        g.setColour(Palette::whiteAt90);
        g.fillRect(0.0f, 0.0f, std::max(width - (1.0f - progress) * width, 0.0f), static_cast<float>(getHeight()));
    }
}

void MotionPreviewComponent::mouseDown(const juce::MouseEvent& event)
{
    // The second press of a double click selects the row instead, so it must not start the clip
    // again.
    if (event.getNumberOfClicks() >= 2 || !clipExists())
        return;

    if (const auto arrangement = processor.getPreviewArrangement())
    {
        processor.getLivePlaybackEngine().playClip(arrangement->getUid(), previewClipUid, false);
        pressed = true;
    }
}

void MotionPreviewComponent::mouseUp(const juce::MouseEvent& event)
{
    if (event.getNumberOfClicks() >= 2)
        return;

    // Cleared so that the destructor does not stop a preview that the release has already ended.
    pressed = false;

    if (const auto arrangement = processor.getPreviewArrangement())
        processor.getLivePlaybackEngine().stopPreview(arrangement->getUid(), previewClipUid);
}

// The event goes two levels up, to the parent of the row, with its position converted to that
// component.
void MotionPreviewComponent::mouseDoubleClick(const juce::MouseEvent& event)
{
    // A double click selects the row, as a click beside the drawing does.
    if (auto* row = getParentComponent())
        if (auto* holder = row->getParentComponent())
            holder->mouseDown(event.getEventRelativeTo(holder));
}

void MotionPreviewComponent::stop()
{
    setPlaying(false);
}

void MotionPreviewComponent::setPlaying(bool shouldPlay)
{
    // Only a change from stopped to playing starts the timer; a repeated call while playing would
    // otherwise restart its interval.
    if (shouldPlay && !playing)
        startTimer(progressIntervalMs);

    if (!shouldPlay)
    {
        progress = 0.0f;
        stopTimer();
    }

    playing = shouldPlay;
}

// The kind of request is not looked at: a message about this clip, or one that names no clip,
// starts the animation, and the next timer tick ends it if the engine shows nothing.
void MotionPreviewComponent::livePlaybackChanged(Uid arrangementUid, Uid, Uid clipUid, Playback::RequestKind)
{
    const auto arrangement = processor.getPreviewArrangement();

    if (arrangement == nullptr || arrangementUid != arrangement->getUid())
    {
        stop();
        repaint();
        return;
    }

    if (arrangement->getClip(previewClipUid) == nullptr)
    {
        stop();
        return;
    }

    if (clipUid != noUid && clipUid != previewClipUid)
    {
        stop();
        repaint();
        return;
    }

    setPlaying(true);
}

void MotionPreviewComponent::timerCallback()
{
    const auto arrangement = processor.getPreviewArrangement();

    if (arrangement == nullptr || arrangement->getClip(previewClipUid) == nullptr)
        return;

    const auto state = processor.getLivePlaybackEngine().getPlaybackState();

    if (!state.showsAnItem())
    {
        stop();
        repaint();
        return;
    }

    if (!state.isTrackPreview)
    {
        if (state.clipUid == previewClipUid && state.arrangementUid == arrangement->getUid())
            progress = processor.getLivePlaybackEngine().getPlaybackProgress();
    }
    else
    {
        // A whole track is being previewed, so the engine's progress runs over the track and has
        // to be converted to this clip's part of it.
        if (state.arrangementUid != arrangement->getUid())
        {
            stop();
            repaint();
            return;
        }

        const auto track = arrangement->getTrack(state.trackUid);

        if (track == nullptr)
            return;

        const auto total = track->getEndTime();

        if (isApproximatelyZero(total))
            return;

        // Both are fractions of the track. In a track of 3840, a clip of length 1920 at 960 has
        // share 0.5 and start 0.25, so a track progress of 0.5 gives (0.5 - 0.25) / 0.5 = 0.5 for
        // the clip. Before the clip the limit holds it at 0.
        const auto share = track->getClipLength(previewClipUid) / total;
        const auto start = track->getClipStart(previewClipUid) / total;
        const auto played = static_cast<double>(processor.getLivePlaybackEngine().getPlaybackProgress());
        progress = share > 0.0 ? static_cast<float>(juce::jlimit(0.0, share, played - start) / share) : 0.0f;
        // Stays on while the track has yet to reach the clip, so that the timer keeps waiting for
        // it. Past the clip's end this clears the progress and stops the timer.
        setPlaying(played <= start + share);
    }

    // Only the engine's own clip progress can be negative here, as the track's share is limited to
    // 0 and above.
    if (progress < 0.0f)
        stop();

    repaint();
}
} // namespace Orvanta::UI::Components
