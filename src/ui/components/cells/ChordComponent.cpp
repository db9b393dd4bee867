/*
 * Shows one chord clip as a pad with its name, scale degree and a colour for how well it fits the
 * scale, and sweeps a highlight across it while it sounds. Changes of the chord or of the bass
 * inversion setting lead to `updateChordDisplay`, which refreshes the cached texts and the fit
 * that painting uses. Starts of the transport, of live playback or a click put the pad on the
 * shared ticker, whose steps call `tick`. That reads the progress from the playhead first and from
 * the live engine otherwise, and takes the pad off the ticker again once nothing plays.
 */
#include "ui/components/cells/ChordComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/clips/Chord.h"
#include "platform/FileChooser.h"
#include "playback/keyboard/KeyboardStateManager.h"
#include "playback/transport/SequencePlayer.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/utility/TooltipTexts.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Orvanta::UI::Components
{
namespace
{
using namespace Core::Sequencer;
namespace Palette = Style::Palette;

// About 30 steps a second.
constexpr int highlightIntervalMs = 33;
constexpr float labelFontHeight = 12.0f;
constexpr float smallFontHeight = 7.0f;

struct SizeClassStyle
{
    float fontHeight;
    float kerning;
    int labelHeight;
};

/** By size class: 0 and 1 are small, 2-4 the circles of growing size, 5-7 the large rounded rectangles. */
constexpr std::array sizeClassStyles {
    SizeClassStyle { .fontHeight = 12.0f, .kerning = 0.0f, .labelHeight = 14 },
    SizeClassStyle { .fontHeight = 12.0f, .kerning = 0.0f, .labelHeight = 14 },
    SizeClassStyle { .fontHeight = 12.0f, .kerning = 0.0f, .labelHeight = 14 },
    SizeClassStyle { .fontHeight = 15.0f, .kerning = 0.0f, .labelHeight = 18 },
    SizeClassStyle { .fontHeight = 20.0f, .kerning = -0.04f, .labelHeight = 24 },
    SizeClassStyle { .fontHeight = 12.0f, .kerning = 0.0f, .labelHeight = 14 },
    SizeClassStyle { .fontHeight = 15.0f, .kerning = 0.0f, .labelHeight = 18 },
    SizeClassStyle { .fontHeight = 20.0f, .kerning = -0.04f, .labelHeight = 24 },
};

// A class outside the table gets the first style instead of reading past the end.
const SizeClassStyle& styleOf(int sizeClass)
{
    return sizeClass >= 0 && sizeClass < static_cast<int>(sizeClassStyles.size()) ? sizeClassStyles[(size_t)sizeClass]
                                                                                  : sizeClassStyles[0];
}

struct FitColours
{
    juce::Colour onMainTrack, elsewhere;
};

// The worst fit the pads tell apart, and the last index into `fitColours`.
constexpr int worstScaleFit = 2;

// Indexed by the number of chord notes outside the scale: 0, 1, and 2 for two or more.
const std::array<FitColours, 3>& fitColours()
{
    static const std::array<FitColours, 3> colours { {
        { Palette::blue2569C3, Palette::blue3F81DA },
        { Palette::slate607694, Palette::slate6C83A2 },
        { Palette::grey605F5F, Palette::grey6F },
    } };
    return colours;
}

/** Whether a pad is in a window and it and every parent up to the window are visible. Unlike `isShowing()` this asks
    the display nothing, which would cost a round trip for each pad of a long song that comes into view while it
    plays; a pad in a minimised window counts as showing. */
bool isInShownWindow(const juce::Component& pad)
{
    for (const auto* each = &pad; each != nullptr; each = each->getParentComponent())
    {
        if (!each->isVisible())
            return false;

        // The topmost component decides: a tree that is not on the desktop does not show, even if
        // all of it is set visible.
        if (each->getParentComponent() == nullptr)
            return each->isOnDesktop();
    }

    return false;
}
} // namespace

/** The one timer of all pads. It steps the pads that play or follow the playhead while they show, and runs only
    while one of them shows: the pads of a hidden page, or of a view made ahead, cost nothing until they show. */
class ChordComponent::Ticker final : private juce::Timer
{
public:
    // Adding a pad twice is harmless. The watcher reports from its own constructor, so a pad that
    // shows is in `shown`, with the timer running, before it gets its entry in `pads`.
    void add(ChordComponent& pad)
    {
        if (pads.contains(&pad))
            return;

        pads.emplace(&pad, std::make_unique<Watcher>(*this, pad));
    }

    // Erasing the entry destroys the watcher and with it the listeners on the pad and its parents.
    // Only then is the pad taken from `shown`, which stops the timer if it was the last. A pad has
    // to leave before it dies, as both containers hold bare pointers.
    void remove(ChordComponent& pad)
    {
        if (pads.erase(&pad) > 0)
            showingChanged(pad, false);
    }

    bool steps(const ChordComponent& pad) const
    {
        // The cast serves the lookup alone, since the set holds non-const pointers; the pad is not
        // changed.
        return shown.contains(const_cast<ChordComponent*>(&pad)) && isTimerRunning();
    }

private:
    /** Follows whether one pad shows, from the pad and every parent between it and the window. */
    struct Watcher final : private juce::ComponentListener
    {
        Watcher(Ticker& ownerToTell, ChordComponent& padToWatch) : owner(ownerToTell), pad(padToWatch)
        {
            pad.addComponentListener(this);
            listenToParents();
            follow();
        }

        ~Watcher() override
        {
            pad.removeComponentListener(this);
            stopListeningToParents();
        }

        void componentVisibilityChanged(juce::Component&) override { follow(); }

        void componentParentHierarchyChanged(juce::Component& changed) override
        {
            // The pad hears of every change above it, after the parent that changed.
            if (&changed != &pad)
                return;

            // After a move the old parents may no longer lie above the pad, so the list is built
            // anew and the pad's visibility judged again.
            stopListeningToParents();
            listenToParents();
            follow();
        }

        // A dying parent leaves the list, or `stopListeningToParents` would later call into a
        // deleted component.
        void componentBeingDeleted(juce::Component& parent) override { std::erase(parents, &parent); }

        void listenToParents()
        {
            for (auto* parent = pad.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
            {
                parent->addComponentListener(this);
                parents.push_back(parent);
            }
        }

        void stopListeningToParents()
        {
            for (auto* parent : parents)
                parent->removeComponentListener(this);

            parents.clear();
        }

        /** Only tells the ticker: a pad that comes to show catches up at the next step. */
        void follow() { owner.showingChanged(pad, isInShownWindow(pad)); }

        Ticker& owner;
        ChordComponent& pad;
        std::vector<juce::Component*> parents;
    };

    void showingChanged(ChordComponent& pad, bool showing)
    {
        if (showing)
            shown.insert(&pad);
        else
            shown.erase(&pad);

        // A running timer is left alone: starting it again for each pad that scrolls into view
        // would put off the next step of the others.
        if (!shown.empty() && !isTimerRunning())
            startTimer(highlightIntervalMs);
        else if (shown.empty())
            stopTimer();
    }

    void timerCallback() override
    {
        // A pad may leave from its own step, and take others with it.
        const std::vector<ChordComponent*> stepped(shown.begin(), shown.end());

        // The copy may name pads that have left since it was made. Asking `steps` again before
        // each call skips them, and skips the rest once the timer has stopped.
        for (auto* pad : stepped)
            if (steps(*pad))
                pad->tick();
    }

    // Owns the watchers, not the pads.
    std::map<ChordComponent*, std::unique_ptr<Watcher>> pads;

    /** The pads of `pads` that show, which alone the timer walks. */
    std::set<ChordComponent*> shown;
};

ChordComponent::ChordComponent(Plugin::PluginAudioProcessor& processorToUse, const ClipPtr& clipToShow,
                               Selection* selectionToUse, Hover* hover, bool keepVisible)
    : ClipComponent(processorToUse, clipToShow, selectionToUse, hover, false),
      hoveredChord(processorToUse.getKeyboardStateManager()),
      liveObserver(*this, processorToUse.getLivePlaybackEngine()),
      transportObserver(*this, processorToUse.getTransport())
{
    keepVisibleWhileDragging = keepVisible;
    setTooltip(Tooltips::Chords::cell);
    getCloseButton().setTooltip(Tooltips::Chords::deleteSelected);
    setRepaintsOnMouseActivity(true);
    styleLabel(nameLabel, Palette::whiteAt90);
    styleLabel(degreeLabel, Palette::whiteAt45);
    degreeLabel.setUsesAttributedText(true);
    addAndMakeVisible(nameLabel);
    addAndMakeVisible(degreeLabel);
    getLeftResizer()->setVisible(false);
    getRightResizer()->setVisible(false);
    setCellSizeClass(0);

    // Paired with the removal in the destructor.
    processor.getParameterManager().addListener(ParameterIds::showBassInversion, this);
    readBassInversion();

    // A lane makes the pads of a long song as they come into view, also while the song, or a preview of the lane's
    // track, plays: the transport and the live engine told of their start before this pad was there.
    if (processor.getTransport().isPlaying())
        playingStateChanged(true);

    // A track preview is passed on without a clip, which `livePlaybackChanged` takes to mean every
    // clip of the arrangement. While the transport stands still, the first step then drops the
    // pads of other tracks.
    if (const auto live = processor.getLivePlaybackEngine().getPlaybackState(); live.arrangementUid != noUid)
        livePlaybackChanged(live.arrangementUid, live.trackUid, live.isTrackPreview ? noUid : live.clipUid, live.state);
}

ChordComponent::~ChordComponent()
{
    // The ticker keeps a bare pointer to the pad, so the pad has to leave it before it goes.
    stopTicking();
    cancelPendingUpdate();
    processor.getParameterManager().removeListener(ParameterIds::showBassInversion, this);
}

void ChordComponent::styleLabel(ScrollableLabel& label, juce::Colour colour)
{
    label.setJustificationType(juce::Justification::centredLeft);
    // The pad's layout already keeps the labels clear of its edges: a border of their own would cut a short name.
    label.setBorderSize({});
    label.setFont(Style::getMediumTypeface().withPointHeight(labelFontHeight));
    label.setColour(juce::Label::textColourId, colour);
    // Clicks on the text fall through to the pad, which ignores mouse presses that arrive for
    // another component.
    label.setInterceptsMouseClicks(false, false);
}

// The fit is 0 to 2; a value outside that range gives plain red instead of an index out of bounds.
juce::Colour ChordComponent::padColour(int fit, bool mainTrack)
{
    if (fit < 0 || fit > worstScaleFit)
        return juce::Colour(0xFFFF0000);

    const auto& colours = fitColours()[(size_t)fit];
    return mainTrack ? colours.onMainTrack : colours.elsewhere;
}

// Picks one spelling out of a double name: "C#/Db maj7" becomes "C# maj7", or "Db maj7" if the
// second is preferred. A slash that does not follow a sharp, as in "C/G", leaves the name whole.
juce::String ChordComponent::shortenName(const juce::String& name, bool preferSecond)
{
    if (!name.contains("#/"))
        return name;

    if (preferSecond)
        return name.fromFirstOccurrenceOf("/", false, false);

    // The part from the first space on, space included, is joined back to the first spelling; a
    // name without a space adds nothing, so "C#/Db" gives "C#".
    return name.upToFirstOccurrenceOf("/", false, false) + name.fromFirstOccurrenceOf(" ", true, false);
}

//======================================================================================================================
void ChordComponent::updateChordDisplay()
{
    const auto shown = getClip();
    const auto* sequence = shown != nullptr ? shown->getNoteSequence() : nullptr;
    const auto chord = sequence != nullptr ? sequence->getTransformedChord() : nullptr;

    // Without a chord the pad keeps the name, colour and degree it showed last.
    if (chord == nullptr)
        return;

    chordName = sequence->getChordName(showBassInversion);
    setChordNameText(chordName);
    // Capped to stay within the colour table: a chord with four notes outside the scale counts as
    // 2.
    scaleFit = std::min(chord->countNotesOutsideScale(), worstScaleFit);

    if (hasGradient())
        nameLabel.setColour(juce::Label::textColourId, padColour(scaleFit, onMainTrack));

    // A chord that is not diatonic still gets a degree when its root lies in the scale. The others
    // have the old degree cleared, or it would stay beside the new name.
    if (chord->isRootInScale() || chord->isDiatonic())
    {
        const auto font = Style::getMediumTypeface();
        const auto degree =
            chord->getRomanNumeralLabel(font.withPointHeight(labelFontHeight), font.withPointHeight(smallFontHeight));
        degreeText = degree.getText();
        degreeLabel.setAttributedText(degree);
    }
    else
    {
        degreeText.clear();
        degreeLabel.setAttributedText({});
    }

    repaint();
}

void ChordComponent::setChordNameText(const juce::String& name)
{
    // Only the label gets the short form. `chordName` keeps the full name, from which the other
    // spelling can be made later.
    nameLabel.setText(shortenName(name, preferSecondEnharmonic), juce::sendNotification);
}

void ChordComponent::setCellSizeClass(int sizeClass)
{
    // The same class is skipped only once a style has been applied, so that a first call goes
    // through even if the class equals the field's starting value.
    if (sizeClass == cellSizeClass && styled)
        return;

    styled = true;
    cellSizeClass = sizeClass;
    const auto& style = styleOf(sizeClass);
    nameLabel.setFont(
        Style::getMediumTypeface().withPointHeight(style.fontHeight).withExtraKerningFactor(style.kerning));
    nameLabel.setColour(juce::Label::textColourId,
                        hasGradient() ? padColour(scaleFit, onMainTrack) : Palette::whiteAt90);
    // The layout depends on the class as well as on the size, and a change of class alone would
    // not trigger it.
    resized();
    repaint();
}

void ChordComponent::setOnMainTrack(bool mainTrack)
{
    if (mainTrack == onMainTrack && styled)
        return;

    onMainTrack = mainTrack;
    getLeftResizer()->setVisible(mainTrack);
    getRightResizer()->setVisible(mainTrack);
    repaint();
}

// Takes effect when the mouse next enters the pad, as that is when the close button is shown.
void ChordComponent::setInEditableLane(bool editable)
{
    inEditableLane = editable;
}

//======================================================================================================================
void ChordComponent::resized()
{
    ClipComponent::resized();
    const auto fb = getFloatBounds();

    // Classes 1 to 7 show the name alone, centred, with 8 pixels free on either side: 44 for a pad
    // 60 wide. Class 0 falls through to the two lines at the left.
    if (cellSizeClass >= 1 && cellSizeClass <= 7)
    {
        const auto height = styleOf(cellSizeClass).labelHeight;
        const auto width = juce::roundToInt(fb.getWidth() - 16.0f);
        nameLabel.setBounds(juce::Rectangle<int>(width, height).withCentre(getLocalBounds().getCentre()));
        nameLabel.setJustificationType(juce::Justification::centred);
        degreeLabel.setVisible(false);
        return;
    }

    const auto x = juce::roundToInt(fb.getX() + 8.0f);
    // Eight pixels go at the left and four at the right, so a width of 100 leaves 88; below 12 the
    // result stays at 0 rather than turning negative.
    const auto width = juce::roundToInt(std::max(std::max(fb.getWidth() - 8.0f, 0.0f) - 4.0f, 0.0f));
    nameLabel.setBounds(x, 6, width, 14);
    nameLabel.setJustificationType(juce::Justification::centredLeft);
    degreeLabel.setBounds(x, 32, width, 14);
    degreeLabel.setVisible(true);
}

bool ChordComponent::hitTest(int x, int y)
{
    if (!isRound())
        return ClipComponent::hitTest(x, y);

    const auto centre = getLocalBounds().toFloat().getCentre();
    // Measured from the middle of the pixel, so that clicks in the corners around the circle miss
    // it. On a 40 x 40 pad, (0, 20) is about 19.5 from the centre and hits, while (0, 0) is about
    // 27.6 away, beyond the radius of 20.
    return centre.getDistanceFrom({ (float)x + 0.5f, (float)y + 0.5f }) <= (float)getWidth() * 0.5f;
}

juce::Path ChordComponent::getShape(juce::Rectangle<float> area) const
{
    juce::Path shape;

    // Painting and the overlays share this outline, so highlights do not spill past the pad's
    // shape. Classes 5 to 7 get the wider corner.
    if (isRound())
        shape.addEllipse(area);
    else
        shape.addRoundedRectangle(area, cellSizeClass >= 5 && cellSizeClass <= 7 ? 8.0f : 4.0f);

    return shape;
}

void ChordComponent::paint(juce::Graphics& g)
{
    const auto fb = getFloatBounds();
    const auto colour = padColour(scaleFit, onMainTrack);

    if (!hasGradient())
    {
        g.setColour(colour);
        g.fillPath(getShape(fb));
        return;
    }

    // The radial gradient fades from 20 percent alpha in the centre to 4 percent at the right
    // edge. So faint a fill needs an outline, which also carries the selection.
    g.setGradientFill(juce::ColourGradient(colour.withAlpha(0.2f), fb.getCentre(), colour.withAlpha(0.04f),
                                           { fb.getRight(), fb.getCentreY() }, true));
    g.fillPath(getShape(fb));
    g.setColour(isSelected() ? Palette::whiteAt90 : colour);

    if (isRound())
        g.drawEllipse(fb.reduced(0.5f), 1.0f);
    else
        g.drawRoundedRectangle(fb.reduced(0.5f), 7.5f, 1.0f);
}

void ChordComponent::paintOverChildren(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto overlay = isRound() ? bounds : bounds.reduced(1.0f);
    const auto shape = getShape(overlay);

    if (isPreviewHighlight || isPlayheadHighlight)
    {
        const juce::Graphics::ScopedSaveState saved(g);
        // The sweep is the whole shape clipped to the share already played, so its left end keeps
        // the pad's rounding: 80 wide at progress 0.25 shows 20 pixels. The saved state lifts the
        // clip again before the overlays below.
        g.reduceClipRegion(bounds.withWidth(std::max(bounds.getWidth() * playProgress, 0.0f)).toNearestInt());
        // Pads that fit the scale fully are swept lighter, the others darker.
        g.setColour(scaleFit == 0 ? Palette::whiteAt20 : Palette::blackAt10);
        g.fillPath(shape);
    }

    const auto* shown = getClip().get();

    if (shown != nullptr && shown->isMuted())
    {
        // Muting takes the place of the hover highlight; hovering then halves the darkening, so
        // the pad still reacts to the mouse.
        g.setColour(Palette::blackAt50.withMultipliedAlpha(isPadHovered ? 0.5f : 1.0f));
        g.fillPath(shape);
    }
    else if (isPadHovered)
    {
        g.setColour(Palette::whiteAt10);
        g.fillPath(shape);
    }

    // Pads with a gradient show their selection through the outline drawn in `paint`.
    if (!hasGradient() && isSelected())
    {
        g.setColour(Palette::whiteAt90);
        g.drawRoundedRectangle(bounds.getX() + 1.5f, bounds.getY() + 1.5f, std::max(bounds.getWidth() - 3.0f, 0.0f),
                               std::max(bounds.getHeight() - 3.0f, 0.0f), 4.0f, 1.0f);
    }
}

//======================================================================================================================
void ChordComponent::mouseDown(const juce::MouseEvent& event)
{
    if (event.eventComponent != this)
        return;

    if (event.mods.isPopupMenu())
    {
        // A pad outside the selection is selected first, so that the menu opens on it; one already
        // in it leaves the selection as it is.
        if (!isSelected())
            selectionChangedByUser(true);

        createPopUpMenu();
        return;
    }

    ClipComponent::mouseDown(event);

    // The highlight comes on at the click, without waiting for the engine's report. If nothing
    // turns out to play, the next step clears it through `resetProgress`.
    if (!isPreviewHighlight)
        startTicking();

    isPreviewHighlight = true;
}

void ChordComponent::mouseEnter(const juce::MouseEvent&)
{
    isPadHovered = true;
    // Elsewhere the pad offers no deletion, so the button stays hidden.
    getCloseButton().setVisible(onMainTrack || inEditableLane);
    nameLabel.scrollLabelStart();
    degreeLabel.scrollLabelStart();

    if (const auto shown = getClip();
        shown != nullptr && shown->getNoteSequence() != nullptr && shown->getNoteSequence()->isChord())
        hoveredChord.show(shown->getNoteSequence()->getTransformedChord());

    repaint();
}

void ChordComponent::mouseExit(const juce::MouseEvent&)
{
    isPadHovered = false;
    getCloseButton().setVisible(false);
    nameLabel.scrollLabelStop();
    degreeLabel.scrollLabelStop();
    hoveredChord.hide();
    repaint();
}

//======================================================================================================================
void ChordComponent::startTicking()
{
    ticker->add(*this);
}

void ChordComponent::stopTicking()
{
    ticker->remove(*this);
}

bool ChordComponent::isTicking() const
{
    return ticker->steps(*this);
}

// While the transport plays, the pad stays on the ticker, as the playhead may still reach it; only
// the progress is cleared.
void ChordComponent::resetProgress()
{
    playProgress = 0.0f;

    if (!isTransportPlaying)
    {
        stopTicking();
        isPreviewHighlight = false;
    }
}

void ChordComponent::livePlaybackChanged(Uid arrangementUid, Uid, Uid clipUid, Playback::RequestKind)
{
    const auto shown = getClip();

    // A report without a clip concerns the whole arrangement.
    if (shown != nullptr && arrangementUid == shown->getArrangement().getUid()
        && (clipUid == shown->getUid() || clipUid == Core::Sequencer::noUid))
    {
        if (!isPreviewHighlight)
            startTicking();

        isPreviewHighlight = true;
        return;
    }

    // Reached also when another clip starts, which ends the highlight here. A playing transport
    // still needs the steps.
    playProgress = 0.0f;

    if (!isTransportPlaying)
        stopTicking();

    isPreviewHighlight = false;
    repaint();
}

void ChordComponent::playingStateChanged(bool isPlaying)
{
    isTransportPlaying = isPlaying;

    // Any pad may come under the playhead, so each one told of the start joins the ticker. On a
    // stop it does not leave here: the next step does that if nothing plays live, and repaints the
    // pad without its highlight.
    if (isPlaying)
        startTicking();
    else
        isPlayheadHighlight = false;
}

// One step of the highlight. The pad may take itself off the ticker here, through `resetProgress`.
void ChordComponent::tick()
{
    const auto shown = getClip();

    if (shown == nullptr)
        return;

    auto& arrangement = shown->getArrangement();
    auto& transport = processor.getTransport();

    if (transport.isPlaying())
    {
        // Clip times count 960 to the quarter note: 2.5 quarters are 2400. In a clip that starts
        // at 1920 and is 3840 long, the progress is then 480 / 3840 = 0.125.
        const auto position = transport.getPositionInQuarterNotes() * 960.0;
        const auto master = arrangement.getMasterTrack();

        // The playhead lights only the clip it is over on the main arrangement's master track.
        // Other pads go on to the live engine, which may be previewing them meanwhile.
        if (&arrangement == processor.getMainArrangement() && master != nullptr
            && master->getClipUidAt(position) == shown->getUid())
        {
            isPlayheadHighlight = true;
            const auto placement = master->getClipPlacement(shown->getUid());
            playProgress =
                placement.length > 0.0 ? static_cast<float>((position - placement.start) / placement.length) : 0.0f;
            repaint();
            return;
        }
    }

    isPlayheadHighlight = false;
    auto& live = processor.getLivePlaybackEngine();
    const auto state = live.getPlaybackState();
    const auto trackUid = arrangement.getTrackUidOfClip(shown->getUid());

    if (state.isTrackPreview)
    {
        const auto track = arrangement.getTrack(trackUid);

        if (state.arrangementUid == arrangement.getUid() && state.trackUid == trackUid && track != nullptr)
        {
            // An end of 0 would be divided by below; the pad then keeps its last progress.
            if (const auto trackEnd = track->getEndTime(); trackEnd != 0.0)
            {
                const auto placement = track->getClipPlacement(shown->getUid());
                const auto share = placement.length / trackEnd;
                const auto progress = static_cast<double>(live.getPlaybackProgress());
                playProgress =
                    share > 0.0
                        ? static_cast<float>(std::clamp(progress - placement.start / trackEnd, 0.0, share) / share)
                        : 0.0f;
            }
        }
        else
        {
            resetProgress();
        }
    }
    else
    {
        // A missing uid means that no clip is playing live. This is where a pad leaves the ticker
        // after a stop or a click without sound.
        if (state.arrangementUid == noUid || state.trackUid == noUid || state.clipUid == noUid)
            resetProgress();

        if (state.arrangementUid == arrangement.getUid() && state.clipUid == shown->getUid())
            playProgress = live.getPlaybackProgress();
    }

    // A negative progress counts as nothing playing.
    if (playProgress < 0.0f)
        resetProgress();

    repaint();
}

//======================================================================================================================
void ChordComponent::parameterChanged(const juce::String&, float)
{
    // The call may come from another thread, where components must not be touched. Both ways read
    // the parameter afresh instead of using the value passed, so several changes merged into one
    // update still end on the latest.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void ChordComponent::handleAsyncUpdate()
{
    readBassInversion();
}

void ChordComponent::readBassInversion()
{
    showBassInversion = processor.getParameterManager().getValue(ParameterIds::showBassInversion) != 0.0f;
    // The chord's name depends on the setting, so it is fetched again.
    updateChordDisplay();
}

void ChordComponent::onSlaveChordChanged(NoteSequence& sequence)
{
    if (sequence.getSlaveChord() != nullptr)
        updateChordDisplay();
}

void ChordComponent::onTransformedChordChanged(NoteSequence& sequence)
{
    if (sequence.getTransformedChord() != nullptr)
        updateChordDisplay();
}

void ChordComponent::onClipContentChanged(Clip& changed)
{
    ClipComponent::onClipContentChanged(changed);
    // Shortened again from the full name, so that a changed choice of spelling shows.
    setChordNameText(chordName);
}

void ChordComponent::deleteButtonPressed()
{
    const auto shown = getClip();

    if (shown == nullptr)
        return;

    // One undo step for the shift and the deletion; the transaction lives on the stack, as the cell will not.
    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "ClipComponent::deleteButtonPressed");

    // Only in the analysed arrangement is the gap closed. Clips at 0, 960 and 1920, each 960 long:
    // deleting the second moves the third to 960. The placement is read first, as it is gone with
    // the clip.
    if (&shown->getArrangement() == processor.getAnalyseArrangement().get())
        if (const auto master = shown->getArrangement().getMasterTrack())
        {
            const auto placement = master->getClipPlacement(shown->getUid());

            // Going from the earliest clip on, each one moves into room that the one before it has
            // already left.
            for (const auto uid : master->getClipUidsSortedByStart())
                if (uid != shown->getUid() && master->getClipStart(uid) > placement.start)
                    master->setClipStart(uid, master->getClipStart(uid) - placement.length, ActionContext::userEdit());
        }

    deleteSelectedClips();
}
} // namespace Orvanta::UI::Components
