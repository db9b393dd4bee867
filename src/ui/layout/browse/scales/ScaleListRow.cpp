/*
 * Draws one scale as a row and builds a short track in the project that plays its notes. A click
 * on the play toggle runs the toggle's own handler, then onPlay, which the list points at
 * prepareScalePreview; that makes the track and gives its uids to the toggle. The arrangement is
 * shared and stays in the project, while the track belongs to this row, which deletes it when its
 * scale changes or the row is destroyed. A previewTrackUid of 0 means that there is no track.
 */
#include "ui/layout/browse/scales/ScaleListRow.h"

#include "core/music_theory/Note.h"
#include "core/music_theory/Scale.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/base/Ticks.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/base/OwnGestures.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
namespace Palette = Style::Palette;

constexpr int lowestPreviewKey = 48;
constexpr std::uint8_t previewVelocity = 100;
constexpr float fontHeight = 12.0f;
constexpr int playToggleX = 3;

/** The preview is no part of the user's work: nothing of it is recorded for undo. */
constexpr auto previewEdit = ActionContext::unrecorded();
} // namespace

ScaleListRow::ScaleListRow(Plugin::PluginAudioProcessor& processorToUse)
    : processor(processorToUse), playToggle(processorToUse, Components::PlayToggle::Style::filled)
{
    setInterceptsMouseClicks(false, true);
    addAndMakeVisible(tooltipArea);
    addAndMakeVisible(playToggle);
    // The toggle's mouse events reach the row's handlers as well, so hover and wheel are dealt
    // with there too.
    playToggle.addMouseListener(this, true);

    // The toggle starts playing after its click, so the track is ready by then.
    playToggle.onClick = [this, toggleClick = playToggle.onClick]
    {
        // A copy of the handler that the toggle came with, taken before the assignment replaces
        // it; without the copy that handler would be lost.
        if (toggleClick)
            toggleClick();
        if (onPlay)
            onPlay();
    };
}

ScaleListRow::~ScaleListRow()
{
    deletePreviewTrack();
}

void ScaleListRow::setEntry(const ScaleListEntry& newEntry)
{
    // Tested while the old entry is still in place. A refill with the same scale object keeps the
    // track, so its preview can go on.
    if (newEntry.scale != entry.scale)
        deletePreviewTrack();

    ListRow::setEntry(newEntry);
    setTooltips();
    repaint();
}

void ScaleListRow::setTooltips()
{
    const auto text = entry.getNotesText();
    tooltipArea.setTooltip(text);
    playToggle.setTooltip(text);
    setTooltip(text);
}

std::shared_ptr<Arrangement> ScaleListRow::findPreviewArrangement() const
{
    // Checked by role too: after a restore another arrangement may have the uid.
    auto arrangement = processor.getProject().getArrangement(previewArrangementUid);
    if (arrangement != nullptr && arrangement->getIdentifier() == previewIdentifier)
        return arrangement;
    return nullptr;
}

void ScaleListRow::deletePreviewTrack()
{
    if (previewTrackUid == 0)
        return;

    // The arrangement or the track may be gone already, after a restore for instance; the toggle
    // and the track uid are cleared either way.
    if (auto arrangement = findPreviewArrangement(); arrangement != nullptr && arrangement->getTrack(previewTrackUid))
        arrangement->deleteTrack(previewTrackUid, previewEdit);

    playToggle.setTrack(0, 0);
    previewTrackUid = 0;
}

void ScaleListRow::prepareScalePreview()
{
    if (previewArrangementUid != 0 && previewTrackUid != 0)
        return;

    auto& project = processor.getProject();
    auto arrangement = findPreviewArrangement();
    // Another row may have made the shared arrangement already; the first one with the identifier
    // is taken, and one is created when none has it.
    for (const auto& [uid, candidate] : project.getArrangements())
        if (arrangement == nullptr && candidate->getIdentifier() == previewIdentifier)
            arrangement = candidate;

    if (arrangement == nullptr)
        arrangement = project.createArrangement({ .name = "Scale Preview",
                                                  .identifier = previewIdentifier,
                                                  .serialize = false,
                                                  .applyMotionGlobalTransform = false,
                                                  .applyVoiceGroupingGlobalTransform = false },
                                                previewEdit);
    if (arrangement == nullptr)
        return;

    previewArrangementUid = arrangement->getUid();
    previewTrackUid = arrangement->createTrackAtBegin({ .name = entry.name.toStdString() }, previewEdit);
    auto track = arrangement->getTrack(previewTrackUid);

    if (track != nullptr && entry.scale != nullptr)
    {
        setTooltips();
        auto previousKey = 0;
        auto step = 0;
        for (const auto& note : entry.scale->getNotes())
        {
            const auto clipUid = arrangement->createClip(
                { .contentType = Clip::ContentType::noteSequence, .name = "Chord As Midi" }, {}, previewEdit);
            auto clip = arrangement->getClip(clipUid);
            auto* sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;
            if (sequence == nullptr)
                continue;

            // Keeps the keys rising when the pitch wraps at the octave: pitches 9, 11, 0 and 2
            // give keys 57, 59, 60 and 62, as 48 lies below 59 and 50 below 60.
            auto key = note->getPitch() + lowestPreviewKey;
            if (key < previousKey)
                key += 12;
            previousKey = key;

            // A beat long: a note that is no chord's cannot be left open-ended, and would not be made.
            sequence->createNote({ .key = static_cast<std::uint8_t>(key),
                                   .velocity = previewVelocity,
                                   .start = 0.0,
                                   .length = ticksPerQuarterNote },
                                 previewEdit);
            track->attachClip(clipUid, step * ticksPerQuarterNote, ticksPerQuarterNote, previewEdit);
            // Counts the clips that were filled, so a skipped note leaves no gap in time.
            ++step;
        }
    }

    playToggle.setTrack(previewArrangementUid, previewTrackUid);
}

void ScaleListRow::mouseEnter(const juce::MouseEvent&)
{
    setHovered(true);
}

void ScaleListRow::mouseExit(const juce::MouseEvent&)
{
    // Exits of the play toggle arrive here as well, so the row asks whether the pointer is still
    // over it or a child before it drops the hovered state.
    setHovered(juce::Component::isMouseOver(true));
}

void ScaleListRow::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    Utility::passOnOwnWheel(*this, event, wheel);
}

void ScaleListRow::mouseMagnify(const juce::MouseEvent& event, float scale)
{
    Utility::passOnOwnPinch(*this, event, scale);
}

void ScaleListRow::drawColumns(juce::Graphics& g, juce::Rectangle<float> bounds,
                               const std::array<juce::String, 5>& texts)
{
    for (size_t column = 0; column < texts.size(); ++column)
    {
        // Each text may run on to the right edge, past the next column's start. In a row 800 wide
        // the first gets 724, the fourth 134, and the fifth, which starts at 942, gets 0 rather
        // than a negative width.
        const auto left = bounds.getX() + columnStarts[column];
        const juce::Rectangle<float> area { left, bounds.getY(), std::max(bounds.getRight() - left, 0.0f),
                                            bounds.getHeight() };
        g.drawText(texts[column], area, juce::Justification::centredLeft, true);
    }
}

void ScaleListRow::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto selected = getState();
    const auto hovered = isMouseOver();

    // The list's own ground under every row.
    g.fillAll(Palette::grey1F);
    if (selected || hovered)
    {
        g.setColour(selected ? Palette::navy2D3C52 : Palette::navy2D3C52At40);
        // One pixel short, so the dividing line below is drawn on the plain ground: at a height of
        // 44 the highlight covers 43.
        g.fillRect(bounds.withHeight(std::max(bounds.getHeight() - 1.0f, 0.0f)));
    }

    g.setColour(Palette::blackAt40);
    g.fillRect(bounds.getX(), bounds.getBottom() - 1.0f, bounds.getWidth(), 1.0f);

    g.setColour(selected || hovered ? Palette::whiteAt90 : Palette::whiteAt45);
    g.setFont(Style::getRegularTypeface().withHeight(fontHeight));
    drawColumns(g, bounds, { entry.name, entry.noteMatch, entry.chordMatch, entry.mode, entry.moods });
}

void ScaleListRow::resized()
{
    const auto height = getHeight();
    tooltipArea.setBounds(0, 0, std::max(getWidth() - height, 0), height);
    // A square of the row's height; added after the tooltip area, it lies over that area's left
    // end and carries the same tooltip itself.
    playToggle.setBounds(playToggleX, 0, height, height);
}
} // namespace Orvanta::UI::Layout
