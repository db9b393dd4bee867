/*
 * Connects the header's controls to the arrangement that holds the scale's chords. The current
 * octave and colouring are read from the Browse state, but changes are not written there: they go
 * to the create arrangement manager, addressed by the uid from getScaleArrangementUid(). The
 * constructor sets up the controls and their callbacks, and registers with Browse until the
 * destructor.
 */
#include "ui/layout/browse/scales/CurrentScaleComponent.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/create/CreateArrangementManager.h"
#include "ui/layout/main/PopUpManager.h"
#include "ui/utility/TooltipTexts.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Layout
{
namespace
{
constexpr int headerStyle = 1;
constexpr double highestOctave = 6.0;
// The drag distance for the slider's full range, so about 250 / 6 = 42 pixels an octave.
constexpr int octaveDragPixels = 250;
} // namespace

CurrentScaleComponent::CurrentScaleComponent(Plugin::PluginAudioProcessor& processorToUse, bool showArrow)
    : HeaderComponent(processorToUse, Bind::Zone::scaleSet),
      processor(processorToUse),
      scaleCombo(processorToUse),
      colorsCombo(processorToUse),
      octaveSlider(processorToUse, processorToUse.getParameterManager(), {})
{
    using namespace Resources::Artwork;

    processor.getBrowse().addListener(this);
    setHeaderStyle(headerStyle);
    setImage(juce::ImageCache::getFromMemory(scale_icon_png, scale_icon_pngSize));
    setTitle("Current Scale");

    caption.setText("Oct", juce::dontSendNotification);
    caption.setTooltip(Tooltips::Browse::scaleOctave);
    // The label itself has to receive the mouse for its tooltip to appear.
    caption.setInterceptsMouseClicks(true, false);

    scaleCombo.setTooltip(Tooltips::Browse::scaleName);
    scaleCombo.setShowArrow(showArrow);
    addAndMakeVisible(scaleCombo);

    colorsCombo.onNext = [this] { stepColours(true); };
    colorsCombo.onPrevious = [this] { stepColours(false); };
    colorsCombo.onOpen = [this] { openColours(); };
    colorsCombo.setTooltip(Tooltips::Browse::voicingName);
    addAndMakeVisible(colorsCombo);

    octaveSlider.setTooltip(Tooltips::Browse::scaleOctave);
    octaveSlider.setValue(processor.getBrowse().getOctave(), juce::dontSendNotification);
    octaveSlider.onValueChange = [this] { octaveChanged(); };
    // The value is set silently and then applied by hand, so a reset reaches the arrangement once,
    // within the double-click.
    octaveSlider.onDoubleClick = [this]
    {
        octaveSlider.setValue(defaultOctave, juce::dontSendNotification);
        octaveChanged();
    };
    octaveSlider.setMouseDragSensitivity(octaveDragPixels);
    // An interval of 0 means no snapping, so the slider can rest between octaves; octaveChanged()
    // cuts the fraction off.
    octaveSlider.setRange(0.0, highestOctave, 0.0);
    octaveSlider.setValue(processor.getBrowse().getOctave(), juce::sendNotificationAsync);
    addAndMakeVisible(octaveSlider);

    // Without an arrangement or a master track the play toggle gets no track, and neither toggle
    // gets its tooltip here.
    if (auto* arrangement = processor.getScaleChordSetArrangement())
        if (const auto track = arrangement->getMasterTrack())
        {
            playToggle.setTrack(arrangement->getUid(), track->getUid());
            playToggle.setTooltip(Tooltips::Browse::playScale);
            linkToggle.setTooltip(Tooltips::Browse::bindScale);
        }
}

CurrentScaleComponent::~CurrentScaleComponent()
{
    // Browse must not be left with a pointer to a destroyed listener.
    processor.getBrowse().removeListener(this);
}

Core::Sequencer::Uid CurrentScaleComponent::getScaleArrangementUid() const
{
    const auto* arrangement = processor.getScaleChordSetArrangement();
    // 0 stands for no arrangement. The callers pass it on without testing for it.
    return arrangement != nullptr ? arrangement->getUid() : 0;
}

void CurrentScaleComponent::stepColours(bool forward)
{
    // Steps from what Browse holds now, not from a copy kept here, so a change made elsewhere is
    // the starting point of the next step. Without a manager the step is dropped.
    const auto current = processor.getBrowse().getColourSettings();
    const auto settings = forward ? current.next() : current.previous();
    if (const auto rows = processor.getCreateArrangementManager())
        rows->applyColourSettings(getScaleArrangementUid(), settings);
}

void CurrentScaleComponent::openColours()
{
    auto* popUps = PopUpManager::of(processor);
    if (popUps == nullptr)
        return;

    PopUpManager::Options options;
    options.forInstrument = 1;
    options.trackUid = 0;
    // The same arrangement that stepColours() changes.
    options.targetUid = static_cast<int>(getScaleArrangementUid());
    options.engineUid = 0;
    options.insertSlot = -1;
    options.firstFlag = true;
    options.offersNewTracks = false;
    popUps->showPopUp(PopUpManager::Colours, std::move(options));
}

void CurrentScaleComponent::octaveChanged()
{
    // The cast drops the fraction: 2.9 is sent as octave 2, and 6 is reached only at the very end
    // of the range.
    if (const auto rows = processor.getCreateArrangementManager())
        rows->setTrackOctave(getScaleArrangementUid(), static_cast<int>(octaveSlider.getValue()));
}

void CurrentScaleComponent::resized()
{
    // The base class goes first, so that the bounds set below are the ones that last.
    HeaderComponent::resized();
    const auto width = getWidth();
    caption.setBounds(width - 130, 28, 31, 19);
    // Placed from the left, while the others follow the right edge. The combo ends at 364 and the
    // colours start at width - 282, so the two stay apart from a width of 646 up.
    scaleCombo.setBounds(184, 22, 180, 34);
    colorsCombo.setBounds(width - 282, 22, 140, 34);
    octaveSlider.setBounds(width - 99, 26, 26, 23);
}
} // namespace Orvanta::UI::Layout
