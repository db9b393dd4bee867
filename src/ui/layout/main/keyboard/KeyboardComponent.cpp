/*
 * Lays out the control strip over the piano keyboard and the fretboard, and shows one of these
 * views or neither, as the keyFretMode parameter says. A click on a view toggle writes only that
 * parameter, and the parameter's listener then switches the views, so changes from elsewhere take
 * the same path. The project and the shown motion are observed to keep the motion's name and its
 * speed control current, and the chord editor is observed to disable keys lock and voice grouping
 * while a chord is edited. The power buttons' click handlers also serve to set the first colours
 * and enabled states, so the constructor runs them once. Hovering over the motion area reveals two
 * arrows, which changes the layout and therefore goes through resized().
 */
#include "ui/layout/main/keyboard/KeyboardComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/transforms/modifiers/Semitones.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "core/sequencer/transforms/motions/library/ExpressionTransform.h"
#include "core/sequencer/transforms/motions/library/PassagesTransform.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/main/PopUpManager.h"
#include "ui/layout/popups/motions/MotionPopUpComponent.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/utility/TooltipTexts.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Layout
{
namespace
{
namespace Ids = ParameterIds;
namespace Palette = Style::Palette;
namespace Tips = Tooltips::Keyboard;
namespace Artwork = Resources::Artwork;
using namespace Core::Sequencer;

constexpr int keyboardHeaderStyle = 3;
constexpr int rowHeight = 48;
// The header reaches 11 pixels below viewTop. It is added before the views, so they lie over its
// lower edge.
constexpr int headerHeight = 61;
constexpr int viewTop = 50;
constexpr int toggleMargin = 10;
// The name starts at x = 200, so at full width it ends at 312; while hovered it ends at 264, which
// leaves room for the arrows that start at 262.
constexpr int motionLabelWidth = 112;
constexpr int motionLabelHoverWidth = 64;
// Humanize types up to this index have neither a division nor an amount; those above it have both.
constexpr int lastSmoothHumanizeType = 3;
constexpr int guitarStripWidth = 58;
// The strip is 58 wide but its buttons take 50, which is also where the fretboard starts. The last
// 8 pixels of the strip's background therefore run under the fretboard.
constexpr int guitarStripInset = 8;

/** A combo's font narrows no further than this for its longest choice; what is longer still ends in an ellipsis. */
constexpr float narrowestChoices = 0.75f;
// In the panel's own coordinates, from x = 120 to 350 over the whole row: it takes in the motion's
// power button, caption, name, arrows and speed control.
const juce::Rectangle<float> motionArea { 120.0f, 0.0f, 230.0f, 48.0f };

/** Mode 15 follows mode 8, so that the open voicings stand together. */
const std::vector voiceGroupingOrder { 0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 9, 10, 11, 12, 13, 14 };

// Takes the height before the width, so icon(16, 14, ...) is 16 high and 14 wide.
Components::IconImages icon(int height, int width, const void* on, int onSize, const void* off, int offSize)
{
    return Components::makeIconImages(height, width, on, onSize, off, offSize);
}

// Shows a caption as on or off by brightness alone; whether the controls beside it are enabled is
// left to the caller.
void setActiveColour(juce::Label& label, bool isActive)
{
    label.setColour(juce::Label::textColourId, isActive ? Palette::whiteAt45 : Palette::whiteAt20);
}
} // namespace

KeyboardComponent::GuitarSettingsComponent::GuitarSettingsComponent()
    : chordChartsToggle(icon(16, 14, Artwork::guittabs_on_icon_png, Artwork::guittabs_on_icon_pngSize,
                             Artwork::guittabs_off_icon_png, Artwork::guittabs_off_icon_pngSize)),
      fretboardToolsToggle(icon(16, 16, Artwork::guitsett_on_icon_png, Artwork::guitsett_on_icon_pngSize,
                                Artwork::guitsett_off_icon_png, Artwork::guitsett_off_icon_pngSize)),
      background(juce::ImageCache::getFromMemory(Artwork::instrument_sett_bg_png, Artwork::instrument_sett_bg_pngSize))
{
    // The strip itself lets clicks through to what lies behind it, while its two buttons still
    // receive theirs.
    setInterceptsMouseClicks(false, true);
    chordChartsToggle.setTooltip(Tips::chordCharts);
    fretboardToolsToggle.setTooltip(Tips::fretboardTools);

    chordChartsToggle.onClick = [this] { showChordCharts(); };
    fretboardToolsToggle.onClick = [this] { showFretboardTools(); };
    addAndMakeVisible(chordChartsToggle);
    addAndMakeVisible(fretboardToolsToggle);
}

// Each opens a pop-up, and so lights only while it is pressed.
void KeyboardComponent::GuitarSettingsComponent::showChordCharts()
{
    // The owner may leave the callback unset; the button then just goes dark again.
    if (onShowChordCharts)
        onShowChordCharts();

    chordChartsToggle.setToggleState(false, juce::dontSendNotification);
}

void KeyboardComponent::GuitarSettingsComponent::showFretboardTools()
{
    if (onShowFretboardTools)
        onShowFretboardTools();

    fretboardToolsToggle.setToggleState(false, juce::dontSendNotification);
}

void KeyboardComponent::GuitarSettingsComponent::paint(juce::Graphics& g)
{
    g.drawImage(background, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
}

void KeyboardComponent::GuitarSettingsComponent::resized()
{
    // At the usual width of 58 this gives 50. A strip narrower than the inset gives 0 rather than
    // a negative width.
    const auto width = std::max(getWidth() - guitarStripInset, 0);
    // With an odd height the lower button takes the spare pixel: 101 splits into 50 and 51.
    const auto half = getHeight() / 2;
    chordChartsToggle.setBounds(0, 0, width, half);
    fretboardToolsToggle.setBounds(0, half, width, getHeight() - half);
}

KeyboardComponent::KeyboardComponent(Plugin::PluginAudioProcessor& owner)
    : processor(owner),
      keyboard(owner, owner.getKeyboardState(), juce::KeyboardComponentBase::horizontalKeyboard),
      fretboard(owner, owner.getKeyboardState()),
      keyboardToggle(icon(16, 18, Artwork::keyboard_on_icon_png, Artwork::keyboard_on_icon_pngSize,
                          Artwork::keyboard_off_icon_png, Artwork::keyboard_off_icon_pngSize)),
      fretboardToggle(icon(16, 16, Artwork::guitar_on_icon_png, Artwork::guitar_on_icon_pngSize,
                           Artwork::guitar_off_icon_png, Artwork::guitar_off_icon_pngSize)),
      motionPower(owner.getParameterManager(), Ids::globalMotionPower),
      motionTiming(owner, owner.getParameterManager(), Ids::globalMotionArpTiming),
      motionResolution(owner, owner.getParameterManager(), Ids::globalMotionExpressionTiming),
      previousMotion(std::make_unique<Components::IconButton>(Components::leftArrowIcon())),
      nextMotion(std::make_unique<Components::IconButton>(Components::rightArrowIcon())),
      humanizePower(owner.getParameterManager(), Ids::globalHumanizePower),
      humanizeType(owner, owner.getParameterManager(), Ids::globalHumanizeType),
      humanizeTiming(owner, owner.getParameterManager(), Ids::globalHumanizeTiming),
      humanizeAmount(owner, owner.getParameterManager(), Ids::globalHumanizeAmount),
      keysLockPower(owner.getParameterManager(), Ids::globalKeysLockPower),
      keysLockType(owner, owner.getParameterManager(), Ids::globalKeysLockType),
      voiceGroupingPower(owner.getParameterManager(), Ids::globalVoiceGroupingPower),
      voiceGroupingType(owner, owner.getParameterManager(), Ids::globalVoiceGroupingType),
      transposeDown(icon(24, 24, Artwork::minus_on_icon_png, Artwork::minus_on_icon_pngSize,
                         Artwork::minus_off_icon_png, Artwork::minus_off_icon_pngSize)),
      transposeUp(icon(24, 24, Artwork::plus_on_icon_png, Artwork::plus_on_icon_pngSize, Artwork::plus_off_icon_png,
                       Artwork::plus_off_icon_pngSize))
{
    // The keyboard has to start from the octave kept here, because keyPressed() passes it on only
    // after a change.
    keyboard.setComputerKeyOctave(keyPressOctave);

    header.setStyle(keyboardHeaderStyle);
    header.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(header);
    addAndMakeVisible(keyboard);
    addAndMakeVisible(guitarSettings);
    // Hidden until handleAsyncUpdate(), near the end of the constructor, has read which view to
    // show.
    addChildComponent(fretboard);

    for (juce::Component* control : std::initializer_list<juce::Component*> {
             &keyboardToggle, &fretboardToggle, &motionPower, &motionTiming, &motionResolution, &humanizePower,
             &humanizeType, &humanizeTiming, &humanizeAmount, &keysLockPower, &keysLockType, &voiceGroupingPower,
             &voiceGroupingType, &transposeDown, &transposeUp })
        addAndMakeVisible(control);

    // Hidden until the pointer enters the motion area; setMotionHover() shows and hides them.
    addChildComponent(*previousMotion);
    addChildComponent(*nextMotion);

    setUpCaption(motionCaption, "Motion");
    setUpCaption(motionNameLabel, "None");
    setUpCaption(humanizeCaption, "Humanize");
    setUpCaption(keysLockCaption, "Keys Lock");
    setUpCaption(voiceGroupingCaption, "Voice Grouping");
    setUpCaption(transposeCaption, "Semi");
    // setUpCaption() turns the mouse off for its label, so the labels that need it can turn it on
    // again only after that call. The name needs it to open the motion pop-up.
    motionCaption.setInterceptsMouseClicks(true, false);
    // The motion's kind can be longer than its slot ("Performance"): narrow it a little rather than cut it.
    motionCaption.setMinimumHorizontalScale(0.75f);
    motionCaption.setBorderSize({ 1, 2, 1, 2 });
    motionNameLabel.setInterceptsMouseClicks(true, false);
    motionNameLabel.setJustificationType(juce::Justification::centredLeft);

    keyboardToggle.setTooltip(Tips::showKeyboard);
    fretboardToggle.setTooltip(Tips::showFretboard);
    motionNameLabel.setTooltip(Tips::chooseMotion);
    motionPower.setTooltip(Tips::motion);
    motionTiming.setTooltip(Tips::motionSpeed);
    motionResolution.setTooltip(Tips::motionSpeed);
    humanizePower.setTooltip(Tips::humanise);
    humanizeType.setTooltip(Tips::humaniseProfile);
    humanizeTiming.setTooltip(Tips::humaniseDivision);
    humanizeAmount.setTooltip(Tips::humaniseAmount);
    keysLockPower.setTooltip(Tips::keysLock);
    keysLockType.setTooltip(Tips::keysLockProfile);
    voiceGroupingPower.setTooltip(Tips::voiceGrouping);
    voiceGroupingType.setTooltip(Tips::voiceGroupingProfile);
    transposeDown.setTooltip(Tips::transpose);
    transposeUp.setTooltip(Tips::transpose);

    motionTiming.setShowsMenu(true);
    motionResolution.setShowsMenu(true);
    humanizeType.skipFirstItem = true;
    humanizeType.onItemChosen = [this](int index) { humanizeTypeChosen(index); };
    voiceGroupingType.setItemOrder(voiceGroupingOrder);

    motionPower.onClick = [this] { motionPowerClicked(); };
    humanizePower.onClick = [this] { humanizePowerClicked(); };
    keysLockPower.onClick = [this] { showKeysLockState(); };
    voiceGroupingPower.onClick = [this] { voiceGroupingClicked(); };
    previousMotion->onClick = [this] { stepMotion(-1); };
    nextMotion->onClick = [this] { stepMotion(1); };
    transposeDown.onClick = [this] { transposeMainTrack(-1); };
    transposeUp.onClick = [this] { transposeMainTrack(1); };

    auto& editing = processor.getEditChordManager();
    // The registrations come before the states are read below, so no change can fall between the
    // two on this thread.
    editRegistration.emplace(*this, editing);
    projectRegistration.emplace(*this, processor.getProject());

    // onGlobalTransformCreated() tells only of transforms made from now on, so those that already
    // exist are taken up here. If several are motions, the last one is shown.
    for (const auto uid : processor.getProject().getGlobalTransformUids())
        followGlobalTransform(uid);

    // Nobody has clicked yet: these calls bring the captions and the enabled states in line with
    // the power buttons as they stand now.
    motionPowerClicked();
    humanizePowerClicked();
    refreshKeysLockState();
    // The enabled state must be set before voiceGroupingClicked(), which reads it to decide
    // whether the group is active.
    voiceGroupingPower.setEnabled(!editing.isEditing());
    voiceGroupingClicked();

    processor.getParameterManager().addListener(Ids::keyFretMode, this);
    // JUCE offers a key to the focused component first and then to its parents, so this sees the
    // keys that the panel's children leave unused.
    addKeyListener(this);

    // The arrows too: the pointer can leave the motion area from them, or from the name, straight onto another control.
    for (juce::Component* source : std::initializer_list<juce::Component*> {
             &keyboardToggle, &fretboardToggle, &motionNameLabel, previousMotion.get(), nextMotion.get() })
        source->addMouseListener(this, false);

    // Called directly rather than triggered, so that the right view is showing before the panel is
    // first painted.
    handleAsyncUpdate();
    // showKeysLockState() returns early when the state equals the stored one, so at the start it
    // may have set nothing. These two lines cover that case.
    setActiveColour(keysLockCaption, keysLockActive);
    keysLockType.setEnabled(keysLockActive);
}

KeyboardComponent::~KeyboardComponent()
{
    // The listener goes first, because a parameter change on another thread could otherwise queue
    // a new update after the cancel below.
    processor.getParameterManager().removeListener(Ids::keyFretMode, this);

    for (juce::Component* source :
         std::initializer_list<juce::Component*> { &keyboardToggle, &fretboardToggle, &motionNameLabel })
        source->removeMouseListener(this);

    removeKeyListener(this);
    // An update still queued would reach a destroyed panel.
    cancelPendingUpdate();
}

// Gives a label the common look and adds it to the panel. It also turns off the mouse and the
// squeezing of text, so exceptions for a single label must be set after this call.
void KeyboardComponent::setUpCaption(juce::Label& label, const juce::String& text)
{
    label.setText(text, juce::dontSendNotification);
    label.setJustificationType(juce::Justification::centred);
    label.setFont(Style::getMediumTypeface().withPointHeight(12.0f));
    label.setColour(juce::Label::textColourId, Palette::whiteAt45);
    // At a scale of 1 JUCE does not squeeze the text; what does not fit is cut with an ellipsis.
    label.setMinimumHorizontalScale(1.0f);
    label.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(label);
}

// Some keys-lock and voice-grouping names ("Scale Notes Mapped") are longer than their combo: it narrows all of its
// choices alike, so that each reads whole at the row's size and none looks squeezed beside the others.
void KeyboardComponent::narrowToFitChoices(Components::PopUpComboBox& combo, const juce::String& paramId) const
{
    // Drops the narrowing of an earlier layout, so that the measurement starts from the combo's
    // normal font. Otherwise each call to resized() would work from a font already narrowed.
    combo.font.reset();
    const auto font = combo.getFont();
    auto longest = 0.0f;

    for (const auto& choice : processor.getParameterManager().getParamData(paramId).choices)
        longest = std::max(longest, font.getStringWidthFloat(choice));

    // A pixel to spare, so that the glyphs' rounding cannot cut the longest after all.
    const auto room = static_cast<float>(combo.getTextArea().getWidth()) - 1.0f;

    // With room for 90 pixels, a longest choice of 100 gives a scale of 0.9, while one of 150
    // would give 0.6 and is held at 0.75. Without any room, as before the first real layout, the
    // font stays as it is.
    if (longest > room && room > 0.0f)
        combo.font = font.withHorizontalScale(std::max(room / longest, narrowestChoices));
}

void KeyboardComponent::paint(juce::Graphics& g)
{
    g.fillAll(Palette::grey1F);
}

// Runs on a change of size and also when the motion hover starts or ends, since the name's width
// depends on it. The controls keep fixed places from the left edge, except for the transpose
// group, which follows the right edge.
void KeyboardComponent::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    header.setBounds(0, 0, width, headerHeight);
    keyboardToggle.setBounds(0, 0, 50, rowHeight);
    fretboardToggle.setBounds(51, 0, 50, rowHeight);

    motionPower.setBoundsAround({ 121, 19, 10, 10 }, toggleMargin);
    motionCaption.setBounds(134, 15, 68, 17);
    motionNameLabel.setBounds(200, 15, motionHover ? motionLabelHoverWidth : motionLabelWidth, 17);
    // Both speed controls share one slot, because followGlobalTransform() shows the one that suits
    // the kind of motion, or neither.
    motionTiming.setBounds(310, 7, 39, 32);
    motionResolution.setBounds(310, 7, 39, 32);
    // The arrows fill 262 to 286 and 286 to 310, right up to the speed control.
    previousMotion->setBounds(262, 11, 24, 24);
    nextMotion->setBounds(286, 11, 24, 24);
    motionHoverArea = motionArea;

    humanizePower.setBoundsAround({ 383, 19, 10, 10 }, toggleMargin);
    humanizeCaption.setBounds(400, 15, 78, 17);
    humanizeType.setBounds(466, 15, 112, 17);
    humanizeTiming.setBounds(545, 7, 39, 32);
    humanizeAmount.setBounds(593, 7, 39, 32);

    keysLockPower.setBoundsAround({ 669, 19, 10, 10 }, toggleMargin);
    keysLockCaption.setBounds(684, 15, 79, 17);
    keysLockType.setBounds(751, 15, 112, 17);
    // Must follow setBounds(), as it measures the combo's text area.
    narrowToFitChoices(keysLockType, Ids::globalKeysLockType);

    voiceGroupingPower.setBoundsAround({ 891, 19, 10, 10 }, toggleMargin);
    voiceGroupingCaption.setBounds(908, 15, 108, 17);
    voiceGroupingType.setBounds(1025, 15, 112, 17);
    narrowToFitChoices(voiceGroupingType, Ids::globalVoiceGroupingType);

    // Measured from the right edge: in a panel 1200 wide the caption starts at 1076, the minus at
    // 1123 and the plus at 1147.
    transposeCaption.setBounds(width - 124, 9, 49, 29);
    transposeDown.setBounds(width - 77, 12, 24, 24);
    transposeUp.setBounds(width - 53, 12, 24, 24);

    // Starting at 50 and 51 shorter than the panel, the keyboard stops one pixel above the bottom
    // edge. A panel lower than that gives a height of 0, not a negative one.
    keyboard.setBounds(0, viewTop, width, std::max(height - 51, 0));
    guitarSettings.setBounds(0, viewTop, guitarStripWidth, std::max(height - viewTop, 0));
    // In a panel narrower than 50 the fretboard starts at the right edge with a width of 0.
    const auto fretboardLeft = std::min(width, 50);
    fretboard.setBounds(fretboardLeft, viewTop, width - fretboardLeft, std::max(height - viewTop, 0));
}

// The id is ignored, since the panel listens to keyFretMode alone. Components may be touched only
// on the message thread, so a change from any other thread is deferred to it.
void KeyboardComponent::parameterChanged(const juce::String&, float)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

// Reads the parameter afresh, so several changes that were deferred together end in the latest
// mode. A mode that is neither keyboard nor fretboard hides both views and darkens both toggles.
void KeyboardComponent::handleAsyncUpdate()
{
    const auto mode = static_cast<ViewMode>(processor.getParameterManager().getInt(Ids::keyFretMode));
    // No notification is sent, because the toggles here follow the parameter and must not act as
    // if clicked.
    keyboardToggle.setToggleState(mode == ViewMode::keyboard, juce::dontSendNotification);
    fretboardToggle.setToggleState(mode == ViewMode::fretboard, juce::dontSendNotification);
    keyboard.setVisible(mode == ViewMode::keyboard);
    fretboard.setVisible(mode == ViewMode::fretboard);
    guitarSettings.setVisible(mode == ViewMode::fretboard);
}

// Changes no component itself: the views follow when the parameter's listener is told.
void KeyboardComponent::setViewMode(ViewMode mode)
{
    processor.getParameterManager().setValue(Ids::keyFretMode, static_cast<float>(mode));
}

// Hears the panel's own releases and those of the children it listens to; any source but the two
// toggles falls through. JUCE lets a button handle its release before its listeners, so the toggle
// state read here is the one after the click.
void KeyboardComponent::mouseUp(const juce::MouseEvent& event)
{
    if (event.eventComponent == &keyboardToggle && keyboardToggle.getToggleState())
    {
        fretboardToggle.setToggleState(false, juce::dontSendNotification);
        setViewMode(ViewMode::keyboard);
    }
    else if (event.eventComponent == &fretboardToggle && fretboardToggle.getToggleState())
    {
        keyboardToggle.setToggleState(false, juce::dontSendNotification);
        setViewMode(ViewMode::fretboard);
    }
    else if (event.eventComponent == &keyboardToggle || event.eventComponent == &fretboardToggle)
    {
        // The clicked toggle is now off, so it was the lit one: clicking the view that is showing
        // folds it away.
        setViewMode(ViewMode::collapsed);
    }
}

void KeyboardComponent::mouseDown(const juce::MouseEvent& event)
{
    // What the panel names is the global motion: no arrangement, no track.
    if (event.eventComponent == &motionNameLabel)
        if (auto* popUps = PopUpManager::of(processor))
            popUps->showPopUp(PopUpManager::Motion, PopUpManager::Options {});
}

// Steps through the motion pop-up's own selection, so that the arrows and the browser share one
// order. Without a pop-up manager or a motion pop-up it does nothing.
void KeyboardComponent::stepMotion(int direction)
{
    auto* popUps = PopUpManager::of(processor);
    auto* motions =
        popUps != nullptr ? dynamic_cast<MotionPopUpComponent*>(popUps->getPopUp(PopUpManager::Motion)) : nullptr;

    if (motions == nullptr)
        return;

    // The browser may have been opened for the clips of a track since; the arrows step the global motion.
    motions->setOptions({});

    if (direction > 0)
        motions->selectNext(true, false, false);
    else
        motions->selectPrevious(true, false, false);
}

// A hover can start only while the motion is on. The event may come from a child in that child's
// coordinates, so it is converted to the panel's before the test.
void KeyboardComponent::mouseMove(const juce::MouseEvent& event)
{
    if (motionPower.getToggleState())
        updateMotionHover(event.getEventRelativeTo(this).getPosition());
}

void KeyboardComponent::mouseExit(const juce::MouseEvent& event)
{
    if (!motionHover)
        return;

    // Leaving the panel ends the hover; leaving one of its listened children ends it unless the pointer is still over
    // the motion area, as it is when it moves from the name onto an arrow.
    if (event.eventComponent == this)
        setMotionHover(false);
    else
        updateMotionHover(event.getEventRelativeTo(this).getPosition());
}

void KeyboardComponent::updateMotionHover(juce::Point<int> position)
{
    setMotionHover(motionHoverArea.contains(position.toFloat()));
}

// The flag must change before resized() runs, which reads it for the width of the name.
void KeyboardComponent::setMotionHover(bool isHovered)
{
    // Mouse moves arrive in quick succession; this keeps each from laying out the whole panel
    // again.
    if (motionHover == isHovered)
        return;

    motionHover = isHovered;
    previousMotion->setVisible(motionHover);
    nextMotion->setVisible(motionHover);
    resized();
}

void KeyboardComponent::onGlobalTransformCreated(Project&, Uid transformUid)
{
    followGlobalTransform(transformUid);
}

void KeyboardComponent::followGlobalTransform(Uid transformUid)
{
    // The lookup yields nothing for a transform that is not a motion, and the panel then keeps the
    // motion it already shows.
    const auto motion = processor.getProject().getTransform<MotionTransform>(transformUid).lock();

    if (motion == nullptr)
        return;

    // Held weakly: the panel shows the motion but does not keep it alive, so each use has to lock
    // it first.
    currentMotion = motion;
    // Ends the observation of the previous motion, so that only the one on show can change the
    // labels.
    motionRegistration.reset();
    motionRegistration.emplace(*this, static_cast<Transform&>(*motion));
    updateMotionLabels();

    const auto* raw = motion.get();
    // Arpeggios get the timing control, expressions and passages the resolution control; for other
    // kinds of motion the slot stays empty.
    motionTiming.setVisible(dynamic_cast<const Arpeggio::Transform*>(raw) != nullptr);
    motionResolution.setVisible(dynamic_cast<const Expression::ExpressionTransform*>(raw) != nullptr
                                || dynamic_cast<const Passages::Transform*>(raw) != nullptr);
}

void KeyboardComponent::onTransformNeedsReapply(Transform&)
{
    updateMotionLabels();
}

// If the motion is gone, the labels keep their last text until another one is followed.
void KeyboardComponent::updateMotionLabels()
{
    if (const auto motion = currentMotion.lock())
    {
        motionCaption.setText(motion->getDisplayName(), juce::dontSendNotification);
        motionNameLabel.setText(motion->getPatternName(), juce::dontSendNotification);
    }
}

// Off dims the texts and disables the speed controls but leaves the name clickable, so a motion
// can still be chosen. The name stays brighter than the caption in both states.
void KeyboardComponent::motionPowerClicked()
{
    const auto isOn = motionPower.getToggleState();
    motionCaption.setColour(juce::Label::textColourId, isOn ? Palette::whiteAt45 : Palette::whiteAt20);
    motionNameLabel.setColour(juce::Label::textColourId, isOn ? Palette::whiteAt90 : Palette::whiteAt45);
    motionTiming.setEnabled(isOn);
    motionResolution.setEnabled(isOn);
}

void KeyboardComponent::humanizePowerClicked()
{
    const auto isOn = humanizePower.getToggleState();
    setActiveColour(humanizeCaption, isOn);
    humanizeType.setEnabled(isOn);
    humanizeTiming.setEnabled(isOn);
    humanizeAmount.setEnabled(isOn);
    humanizeType.repaint();

    // Runs last, because the lines above enable the division and the amount for every type, and
    // this disables them again where the type has none.
    if (isOn)
        humanizeTypeChosen(humanizeType.getCurrentIndex());
}

void KeyboardComponent::humanizeTypeChosen(int index)
{
    // Only swing and quantize have a division and an amount.
    const auto usesTiming = index > lastSmoothHumanizeType;
    humanizeTiming.setEnabled(usesTiming);
    humanizeAmount.setEnabled(usesTiming);
}

// The button's enabled state has to be set first, as showKeysLockState() counts a disabled button
// as inactive.
void KeyboardComponent::refreshKeysLockState()
{
    keysLockPower.setEnabled(!processor.getEditChordManager().isEditing());
    showKeysLockState();
}

void KeyboardComponent::showKeysLockState()
{
    // While a chord is edited the button is only disabled and keeps its toggle state, so the lock
    // shows as active again once editing ends.
    const auto isActive = keysLockPower.getToggleState() && keysLockPower.isEnabled();

    if (isActive == keysLockActive)
        return;

    keysLockActive = isActive;
    setActiveColour(keysLockCaption, keysLockActive);
    keysLockType.setEnabled(keysLockActive);
    keysLockType.repaint();
}

void KeyboardComponent::voiceGroupingClicked()
{
    // As with keys lock, a button that is on but disabled counts as inactive. There is no early
    // return here, so the constructor can rely on this call to set everything.
    const auto isActive = voiceGroupingPower.getToggleState() && voiceGroupingPower.isEnabled();
    setActiveColour(voiceGroupingCaption, isActive);
    voiceGroupingType.setEnabled(isActive);
    voiceGroupingType.repaint();
}

void KeyboardComponent::editStarted(Clip&)
{
    followChordEditing();
}

// Ends the same way whatever the flag says. The state is asked of the chord manager, which
// therefore must have updated isEditing() before it tells its observers.
void KeyboardComponent::editStopped(bool)
{
    followChordEditing();
}

/** Chord editing switches voice grouping off, and keys lock would move the keys that the chord is played with. */
void KeyboardComponent::followChordEditing()
{
    refreshKeysLockState();
    voiceGroupingPower.setEnabled(!processor.getEditChordManager().isEditing());
    voiceGroupingClicked();
}

// Adds the step to the semitones transform of every note clip on the master track of the
// arrangement fetched below. It first gathers the transforms and then changes them, so that an
// undo step is opened only when there is something to move.
void KeyboardComponent::transposeMainTrack(int step)
{
    const auto arrangement = processor.getSectionCArrangement();
    const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    if (track == nullptr)
        return;

    // Shared pointers, so that the transforms stay alive until the second loop has changed them.
    std::vector<std::shared_ptr<Transform>> shifts;

    for (const auto uid : track->getClipUidsSortedByStart())
    {
        const auto clip = arrangement->getClip(uid);

        // Clips that cannot be found or hold no note sequence are passed over without stopping the
        // rest.
        if (clip == nullptr || clip->getContentType() != Clip::ContentType::noteSequence)
            continue;

        // Only a clip's own transform counts, not a global one. A clip that has none is left
        // alone; none is created for it.
        if (auto semitones =
                clip->getNoteSequence()->getTransformOfType(TransformType::semitones, TransformScope::nonGlobal).lock())
            shifts.push_back(std::move(semitones));
    }

    // Leaves before the transaction starts, so a click without effect adds no empty undo step.
    if (shifts.empty())
        return;

    // One click is one undo step, however many chords it moves.
    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(),
                                                     "KeyboardComponent::transposeMainTrack");
    using Key = Transforms::Modifiers::Semitones::Keys;

    for (const auto& semitones : shifts)
    {
        auto& properties = semitones->getProperties();
        // An unset value counts as 0, so the first click down stores -1 and a click up after that
        // returns to 0.
        properties.setAny(Key::semitones, properties.get(Key::semitones, 0) + step, ActionContext::partOfEdit());
    }
}

bool KeyboardComponent::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    // Shortcuts such as undo go on to the editor, whatever is held.
    if (key.getModifiers().isCtrlDown() || key.getModifiers().isCommandDown())
        return false;

    // Z lowers and X raises the octave of the computer's letters; if both are held, Z wins.
    const auto lowers = isKeyDown('Z');

    if (!lowers && !isKeyDown('X'))
        return false;

    // The octave stays between 0 and maxKeyPressOctave. At either end the key changes nothing but
    // still counts as used, so it is not passed on.
    keyPressOctave = lowers ? std::max(keyPressOctave - 1, 0) : std::min(keyPressOctave + 1, maxKeyPressOctave);
    keyboard.setComputerKeyOctave(keyPressOctave);
    return true;
}
} // namespace Orvanta::UI::Layout
