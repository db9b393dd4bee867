#pragma once

#include "core/sequencer/base/UidOwner.h"
#include "ui/components/headers/PlayToggle.h"
#include "ui/components/lists/List.h"
#include "ui/layout/browse/scales/ScaleListEntry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Layout
{
/** Carries a tooltip over an area of its parent; it takes no clicks and draws nothing. */
class DummyTooltipComponent final : public juce::Component, public juce::SettableTooltipClient
{
public:
    DummyTooltipComponent() { setInterceptsMouseClicks(false, false); }
};

/** One scale of a ScaleList: its five columns, and a play toggle that plays the scale's notes one beat each, from a
    track that the row makes on the first press and deletes when it shows another scale or goes. Message thread only. */
class ScaleListRow final : public Components::ListRow<ScaleListEntry>, public juce::SettableTooltipClient
{
public:
    using Uid = Core::Sequencer::Uid;

    /** Where the five columns begin, from the row's left. */
    static constexpr std::array<float, 5> columnStarts { 76.0f, 343.0f, 505.0f, 666.0f, 942.0f };

    /** What the previews are made in: an arrangement that is never saved, shared by every list. */
    static constexpr auto previewIdentifier = "scale_preview";

    explicit ScaleListRow(Plugin::PluginAudioProcessor& processor);
    ~ScaleListRow() override;

    /** Run by the play toggle's click, before the toggle starts or stops playing. */
    std::function<void()> onPlay;

    /** Copies the entry; a row that showed another scale gives up its preview first. */
    void setEntry(const ScaleListEntry& newEntry) override;

    /** Makes the preview track, unless the row has one: one clip a note, a beat each, climbing from C3. */
    void prepareScalePreview();

    /** The five texts, each from its column start to the right edge, in the current colour and font. */
    static void drawColumns(juce::Graphics& g, juce::Rectangle<float> bounds, const std::array<juce::String, 5>& texts);

    Components::PlayToggle& getPlayToggle() { return playToggle; }
    Uid getPreviewArrangementUid() const { return previewArrangementUid; }
    Uid getPreviewTrackUid() const { return previewTrackUid; }

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;

    /** The row hears its play toggle's wheels and pinches as their listener, and passes on only its own. */
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseMagnify(const juce::MouseEvent&, float scale) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    std::shared_ptr<Core::Sequencer::Arrangement> findPreviewArrangement() const;
    void deletePreviewTrack();
    void setTooltips();

    Plugin::PluginAudioProcessor& processor;
    DummyTooltipComponent tooltipArea;
    Components::PlayToggle playToggle;
    Uid previewArrangementUid = 0;
    Uid previewTrackUid = 0;
};
} // namespace Orvanta::UI::Layout
