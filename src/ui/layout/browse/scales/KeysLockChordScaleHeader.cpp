/*
 * Shows the scale that the keys lock is aiming at as one row, with the counts of matching notes
 * and chords. The lock's callbacks drive it: a new target is stored, its counts are looked up in
 * the Browse page's scale analysis, and the row is shown or hidden. paint() works only from these
 * stored values, so they have to be refreshed before a repaint. A click hands the target to
 * onScaleClicked.
 */
#include "ui/layout/browse/scales/KeysLockChordScaleHeader.h"

#include "core/music_theory/Scale.h"
#include "core/music_theory/ScaleType.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/browse/scales/ScaleListEntry.h"
#include "ui/layout/browse/scales/ScaleListRow.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Components
{
namespace
{
namespace Palette = Style::Palette;

constexpr float fontHeight = 12.0f;
const juce::Colour tint { Palette::violet906DF5.withAlpha(0.2f) };

juce::String countsText(int matched, int analysed)
{
    return juce::String(matched) + "/" + juce::String(analysed);
}
} // namespace

KeysLockChordScaleHeader::KeysLockChordScaleHeader(Plugin::PluginAudioProcessor& processorToUse)
    : processor(processorToUse), keysLock(processorToUse.getKeysLock()), registration(*this, *keysLock)
{
    updateVisibility();
}

KeysLockChordScaleHeader::~KeysLockChordScaleHeader()
{
    targetScale.reset();
}

void KeysLockChordScaleHeader::keysLockTargetChanged(Playback::KeysLock&, const ScalePtr& scale)
{
    // The lock repeats its target; only a new one is worth a repaint.
    const auto changed = scale != targetScale;
    // Has to come after the comparison above and before the two updates below, which both read
    // targetScale.
    targetScale = scale;
    updateMatchCounts();
    updateVisibility();
    if (changed)
        repaint();
}

void KeysLockChordScaleHeader::keysLockStateChanged()
{
    updateVisibility();
}

void KeysLockChordScaleHeader::updateVisibility()
{
    // Both are needed: the lock's chord scales being active, and a target to show.
    const auto shown = keysLock->isChordScalesActive() && targetScale != nullptr;
    // Without this return each repeated callback would make the parent lay itself out again.
    if (shown == isVisible())
        return;

    setVisible(shown);
    // The parent lays out again after the visibility has changed, so it can give or take back the
    // row's space.
    if (auto* parent = getParentComponent())
        parent->resized();
}

void KeysLockChordScaleHeader::updateMatchCounts()
{
    // Cleared first, so a missing target, a missing analysis or a scale that is not in it leaves
    // "0/0" and not the last scale's counts.
    matchedNotes = analysedNotes = matchedChords = analysedChords = 0;
    if (targetScale == nullptr)
        return;

    const auto analysis = processor.getBrowse().getScaleAnalysis();
    if (analysis == nullptr)
        return;

    for (const auto& result : *analysis)
        if (result.scale != nullptr && result.scale->getId() == targetScale->getId())
        {
            matchedNotes = static_cast<int>(result.matchedNotes.size());
            // Without recorded data the total is 0 while the matches are still shown. With 5 of 7
            // notes matching, the column reads "5/7".
            analysedNotes = result.recordedData != nullptr ? static_cast<int>(result.recordedData->notes.size()) : 0;
            matchedChords = static_cast<int>(result.chordsInScale.size());
            analysedChords = result.consideredChordCount;
            return;
        }
}

void KeysLockChordScaleHeader::mouseDown(const juce::MouseEvent&)
{
    if (targetScale != nullptr && onScaleClicked)
        onScaleClicked(targetScale);
}

void KeysLockChordScaleHeader::mouseEnter(const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void KeysLockChordScaleHeader::mouseExit(const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void KeysLockChordScaleHeader::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto body = bounds.withHeight(std::max(bounds.getHeight() - 1.0f, 0.0f));
    if (hovered)
    {
        g.setColour(Palette::navy2D3C52At40);
        g.fillRect(body);
    }
    // The tint is translucent and goes over the hover colour, so both show together.
    g.setColour(tint);
    g.fillRect(body);

    g.setColour(Palette::blackAt40);
    g.fillRect(bounds.getX(), bounds.getBottom() - 1.0f, bounds.getWidth(), 1.0f);

    if (targetScale == nullptr)
        return;

    // The type can be null; the mode and mood columns then stay empty while the name and counts
    // are still drawn.
    const auto& type = targetScale->getScaleType();
    g.setColour(hovered ? Palette::whiteAt90 : Palette::whiteAt45);
    g.setFont(Style::getRegularTypeface().withHeight(fontHeight));
    Layout::ScaleListRow::drawColumns(g, bounds,
                                      { targetScale->getName(), countsText(matchedNotes, analysedNotes),
                                        countsText(matchedChords, analysedChords),
                                        type != nullptr ? type->getModeLabel().toUpperCase() : juce::String(),
                                        type != nullptr ? Layout::joinMoods(type->getStyles()) : juce::String() });
}
} // namespace Orvanta::UI::Components
