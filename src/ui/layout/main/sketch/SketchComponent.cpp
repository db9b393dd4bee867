/*
 * Builds seven rows of controls over the sketch arrangements and carries out the commands of each
 * row's menu. Rows are made once, in the constructor, and a control whose backing object is
 * missing at that time stays null, which layout and the accessors allow for. Later actions keep
 * only the row index and look the track up again through trackOfRow(). A menu choice goes from
 * buildLaneMenu() through an asynchronous popup to handleLaneMenu(), which gathers the row's clips
 * and applies the command. The selection is shared by the lanes and may be null.
 */
#include "ui/layout/main/sketch/SketchComponent.h"

#include "ui/components/fields/CaretWhileFocused.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/base/UndoManager.h"
#include "platform/FileChooser.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/create/Create.h"
#include "state/create/CreateArrangementManager.h"
#include "ui/base/PopupMenus.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/style/PopupMenuOptions.h"
#include "ui/utility/TooltipTexts.h"
#include "ui/utility/clips/ClipActions.h"
#include "ui/utility/files/ChordSetFileChooser.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Layout
{
namespace
{
using Core::Sequencer::ActionContext;
using Core::Sequencer::UndoManager;
namespace ClipActions = Utility::ClipActions;
namespace Palette = Style::Palette;

constexpr int firstRowY = 48;
// Lanes are 60 high and start 11 above the row's line, so a pitch of 64 leaves 4 pixels between
// neighbours: at offset 0, row 0's lane covers 37 to 97 and row 1's starts at 101.
constexpr int rowPitch = 64;
constexpr float labelFontHeight = 12.0f;
constexpr int menuButtonSize = 30;
constexpr int menuButtonRightInset = 41;
// The row index is added to this value to get the row's zone, so the sketch zones have to stay
// consecutive and in row order.
constexpr int firstSketchZone = static_cast<int>(Bind::Zone::createSketchTrack1);

/** Where each control of a row sits, relative to the row's line y. The menu button is placed from the right edge. */
struct RowLayout
{
    juce::Rectangle<int> label { 40, 0, 98, 29 };
    juce::Rectangle<int> octave { 205, 1, 127, 32 };
    juce::Rectangle<int> play { 344, -4, 38, 38 };
    juce::Rectangle<int> lane { 394, -11, 647, 60 };
    juce::Rectangle<int> bind { 1048, -7, 44, 44 };
};

const RowLayout rowLayout;

// Gives a row's name field its look and first text. JUCE applies a font and a text colour only to
// text added later, so both are set before setText().
void styleLabel(juce::TextEditor& label, const juce::String& text)
{
    label.setJustification(juce::Justification::centred);
    label.setFont(Style::getMediumTypeface().withPointHeight(labelFontHeight));
    label.setColour(juce::TextEditor::textColourId, Palette::whiteAt45);
    label.setColour(juce::TextEditor::highlightedTextColourId, Palette::whiteAt45);
    label.setColour(juce::CaretComponent::caretColourId, Palette::whiteAt45);
    label.setColour(juce::TextEditor::highlightColourId, Palette::whiteAt30);
    label.setColour(juce::TextEditor::backgroundColourId, Palette::blackAt0);
    label.setColour(juce::TextEditor::outlineColourId, Palette::blackAt0);
    label.setColour(juce::TextEditor::focusedOutlineColourId, Palette::blackAt0);
    label.setColour(juce::TextEditor::shadowColourId, Palette::blackAt0);
    label.setTextToShowWhenEmpty(text, Palette::whiteAt45);
    label.setText(text, juce::dontSendNotification);
}

std::unique_ptr<juce::Button> makeMenuButton()
{
    using namespace Resources::Artwork;
    auto button = std::make_unique<Components::IconButton>(
        Components::makeIconImages(menuButtonSize, menuButtonSize, menu_on_icon_png, menu_on_icon_pngSize,
                                   menu_off_icon_png, menu_off_icon_pngSize));
    button->setTooltip(Tooltips::MainTrack::rowMenu);
    return button;
}

/** Some chord starts after the end of the chord before it. */
bool hasGaps(const Core::Sequencer::Track& track)
{
    // Empty until the first chord is passed, so space ahead of that chord is not a gap.
    auto end = std::optional<double> {};

    for (const auto uid : track.getClipUidsSortedByStart())
    {
        const auto placement = track.getClipPlacement(uid);

        // Strictly greater: chords at 0 to 4 and 4 to 8 touch and give no gap, while a start of 6
        // after an end of 4 gives one.
        if (end && placement.start > *end)
            return true;

        end = placement.start + placement.length;
    }

    return false;
}

// Collects the clips behind the track's placements, skipping a uid for which the arrangement has
// no clip.
ClipActions::Clips clipsOf(const Core::Sequencer::Track& track)
{
    ClipActions::Clips clips;

    for (const auto uid : track.getClipUidsSortedByStart())
        if (auto clip = track.getArrangement().getClip(uid))
            clips.insert(std::move(clip));

    return clips;
}
} // namespace

SketchComponent::SketchComponent(Plugin::PluginAudioProcessor& processorToUse, Utility::ClipSelection* selectionToUse)
    : processor(&processorToUse), selection(selectionToUse)
{
    // Lets textEditorReturnKeyPressed() move the focus here and out of a name field.
    setWantsKeyboardFocus(true);

    for (int index = 0; index < numRows; ++index)
        buildRow(index);
}

// Defined here because the header only forward declares Platform::FileChooser, and destroying the
// unique_ptr needs the complete type.
SketchComponent::~SketchComponent()
{
    for (auto& row : rows)
        if (row.label != nullptr)
            row.label->removeListener(this);

    fileChooser.reset();
}

// Creates the controls of one row according to what the processor has for it. Without an
// arrangement manager the row is only a name; without an arrangement it has no octave control and
// no lane; with an arrangement but no master track it ends after the octave control.
void SketchComponent::buildRow(int index)
{
    auto& row = rows[(size_t)index];
    const auto& labels = processor->getCreate().getSketchLabels();
    // A row with no stored name gets a number counted from one: index 3 becomes "Sketch 4".
    const auto text = index < labels.size() ? labels[index] : "Sketch " + juce::String(index + 1);

    row.label = std::make_unique<Components::CaretWhileFocused<juce::TextEditor>>();
    styleLabel(*row.label, text);
    row.label->addListener(this);
    addAndMakeVisible(*row.label);

    const auto manager = processor->getCreateArrangementManager();

    if (manager == nullptr)
        return;

    const auto arrangement = manager->getSketchTrack(index).lock();
    const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    if (arrangement != nullptr)
    {
        row.octaveModifier = std::make_unique<Components::PlusMinusModifier>("Oct");
        // Looks the track up on each step instead of capturing it, so the control does not keep a
        // replaced track alive.
        row.octaveModifier->onStep = [this, index](int delta)
        {
            if (const auto shown = trackOfRow(index))
                shown->shiftOctaves(delta);
        };
        addAndMakeVisible(*row.octaveModifier);

        if (track == nullptr)
            return;
    }

    row.playToggle = std::make_unique<Components::PlayToggle>(*processor, Components::PlayToggle::Style::filled);
    row.playToggle->setTrack(arrangement != nullptr ? arrangement->getUid() : Core::Sequencer::noUid,
                             track != nullptr ? track->getUid() : Core::Sequencer::noUid);
    row.playToggle->setTooltip(Tooltips::MainTrack::playSketchRow);
    addAndMakeVisible(*row.playToggle);

    if (track != nullptr)
    {
        row.lane = std::make_unique<Components::SketchTrackViewComponent>(*processor, track, selection);
        row.lane->setAcceptsAnyArrangement(true);
        row.lane->setLengthLimited(true);
        row.lane->updateClipComponents();
        addAndMakeVisible(*row.lane);
    }

    row.bindToggle = std::make_unique<Components::LinkToggle>(*processor, Bind::Zone(firstSketchZone + index));
    row.bindToggle->setTooltip(Tooltips::MainTrack::bindRow);
    addAndMakeVisible(*row.bindToggle);

    row.menuButton = makeMenuButton();
    row.menuButton->onClick = [this, index] { createLaneMenu(index); };
    addAndMakeVisible(*row.menuButton);
}

// Resolves a row to its track at the moment of the call. getSketchTrack() yields a weak pointer to
// an arrangement, whose master track is the row's; null comes back when the manager, the
// arrangement or the track is missing.
std::shared_ptr<Core::Sequencer::Track> SketchComponent::trackOfRow(int row) const
{
    const auto manager = processor->getCreateArrangementManager();
    const auto arrangement = manager != nullptr ? manager->getSketchTrack(row).lock() : nullptr;
    return arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
}

//======================================================================================================================
juce::TextEditor* SketchComponent::getLabel(int row) const
{
    // Like the accessors below, gives null both for a row outside 0 to 6 and for a control that
    // buildRow() did not create.
    return row >= 0 && row < numRows ? rows[(size_t)row].label.get() : nullptr;
}

Components::PlusMinusModifier* SketchComponent::getOctaveModifier(int row) const
{
    return row >= 0 && row < numRows ? rows[(size_t)row].octaveModifier.get() : nullptr;
}

Components::PlayToggle* SketchComponent::getPlayToggle(int row) const
{
    return row >= 0 && row < numRows ? rows[(size_t)row].playToggle.get() : nullptr;
}

Components::SketchTrackViewComponent* SketchComponent::getLane(int row) const
{
    return row >= 0 && row < numRows ? rows[(size_t)row].lane.get() : nullptr;
}

Components::LinkToggle* SketchComponent::getBindToggle(int row) const
{
    return row >= 0 && row < numRows ? rows[(size_t)row].bindToggle.get() : nullptr;
}

juce::Button* SketchComponent::getMenuButton(int row) const
{
    return row >= 0 && row < numRows ? rows[(size_t)row].menuButton.get() : nullptr;
}

//======================================================================================================================
void SketchComponent::setTopOffset(int offset)
{
    topOffset = offset;
    // The component's own size has not changed, so JUCE would not call this by itself.
    resized();
}

void SketchComponent::paint(juce::Graphics& g)
{
    g.fillAll(Palette::grey1F);
}

void SketchComponent::resized()
{
    for (int index = 0; index < numRows; ++index)
    {
        const auto y = topOffset + firstRowY + rowPitch * index;
        const auto& row = rows[(size_t)index];
        const auto place = [y](juce::Component* child, juce::Rectangle<int> bounds)
        {
            if (child != nullptr)
                child->setBounds(bounds.translated(0, y));
        };

        place(row.label.get(), rowLayout.label);
        place(row.octaveModifier.get(), rowLayout.octave);
        place(row.playToggle.get(), rowLayout.play);
        place(row.lane.get(), rowLayout.lane);
        place(row.bindToggle.get(), rowLayout.bind);
        // Follows the right edge: 41 from it with a width of 30 leaves a margin of 11.
        place(row.menuButton.get(), { getWidth() - menuButtonRightInset, 0, menuButtonSize, menuButtonSize });
    }
}

//======================================================================================================================
void SketchComponent::textEditorTextChanged(juce::TextEditor& editor)
{
    for (int index = 0; index < numRows; ++index)
        if (rows[(size_t)index].label.get() == &editor)
            processor->getCreate().setSketchLabel(index, editor.getText());
}

void SketchComponent::textEditorReturnKeyPressed(juce::TextEditor&)
{
    grabKeyboardFocus();
}

//======================================================================================================================
std::optional<juce::PopupMenu> SketchComponent::buildLaneMenu(int row) const
{
    const auto track = trackOfRow(row);

    if (track == nullptr)
        return {};

    // Commands that need chords stay in the menu but are disabled on an empty row, while "Unselect
    // All Chords" and "Remove Empty Spaces" are left out when they do not apply.
    const auto hasChords = !track->getPlacedClips().empty();
    juce::PopupMenu menu;
    menu.addItem(selectAll, "Select All", hasChords);
    menu.addItem(detect, "Detect", hasChords);

    if (selection != nullptr && !selection->empty())
        menu.addItem(unselectAll, "Unselect All Chords");

    menu.addItem(deleteAll, "Delete All", hasChords);

    if (hasGaps(*track))
        menu.addItem(removeEmptySpaces, "Remove Empty Spaces");

    juce::PopupMenu mainTrack;
    mainTrack.addItem(appendToMain, "Append");
    mainTrack.addItem(insertAtPlayhead, "Insert at Playhead Position");
    mainTrack.addItem(replaceAtPlayhead, "Replace at Playhead Position");
    menu.addSubMenu("Add to Main Track ...", mainTrack, hasChords);

    // Target rows use the ids from firstSketch on, 9 to 15 for seven rows, and 16 is already the
    // next command. An eighth row would mean moving the ids after them.
    ClipActions::addSketchSubMenu(menu, *processor, firstSketch, row, hasChords);
    menu.addItem(applyExtractedVoicing, "Apply Extracted Voicing",
                 hasChords && ClipActions::hasExtractedVoicing(*processor));
    menu.addItem(saveAsUserChordSet, "Save As User Chord Set", hasChords);
    return menu;
}

void SketchComponent::createLaneMenu(int row)
{
    auto menu = buildLaneMenu(row);

    if (!menu)
        return;

    // The result arrives after this function has returned, when the component may be gone, hence
    // the SafePointer. A result of 0 means the menu was closed without a choice.
    Utility::showPopupMenuInEditor(*menu, processor->getActiveEditor(), Style::defaultPopupMenuOptions(this),
                                   [safe = juce::Component::SafePointer<SketchComponent>(this), row](int result)
                                   {
                                       if (safe != nullptr && result != 0)
                                           safe->handleLaneMenu(row, result);
                                   });
}

// Carries out one menu command on the row's chords. The track is looked up again, as it may have
// gone since the menu was built, and the clips are gathered before a command changes the track.
void SketchComponent::handleLaneMenu(int row, int itemId)
{
    const auto track = trackOfRow(row);

    if (track == nullptr)
        return;

    auto& arrangement = track->getArrangement();
    auto& undo = processor->getUndoManager();
    const auto clips = clipsOf(*track);

    switch (itemId)
    {
        case selectAll:
            if (selection != nullptr)
            {
                // Clearing and adding both pass continues, so the whole exchange is one gesture,
                // which finishSelectionGesture() ends after the last clip.
                selection->clearSelection(Utility::SelectionGesture::continues);

                for (const auto& clip : clips)
                    selection->addItem(clip, Utility::SelectionGesture::continues);

                selection->finishSelectionGesture();
            }
            break;

        case detect:
            ClipActions::detectScaleOfClips(*processor, clips);
            break;

        case unselectAll:
            if (selection != nullptr)
                selection->clearSelection(Utility::SelectionGesture::finished);
            break;

        case deleteAll:
        {
            // Lives until the closing brace, so the deletions fall into one transaction. The
            // braces are also needed because a later case label may not jump past its
            // initialisation.
            const UndoManager::ScopedTransaction transaction(undo, "SketchComponent::DeleteAll");

            ClipActions::deleteAllClips(*track, selection);
            break;
        }

        case removeEmptySpaces:
        {
            const UndoManager::ScopedTransaction transaction(undo, "SketchComponent::RemoveSpaces");
            ClipActions::removeEmptySpaces(track->getClipUidsSortedByStart(), *track);
            break;
        }

        case appendToMain:
            ClipActions::appendToMainTrack(*processor, clips, arrangement);
            break;

        case insertAtPlayhead:
        case replaceAtPlayhead:
            ClipActions::insertAtPlayhead(*processor, clips, arrangement,
                                          itemId == insertAtPlayhead ? ClipActions::PasteMode::insert
                                                                     : ClipActions::PasteMode::replace);
            break;

        case applyExtractedVoicing:
        {
            const UndoManager::ScopedTransaction transaction(undo, "SketchComponent::ApplyExtractedVoicing");
            ClipActions::applyExtractedVoicing(clips);
            break;
        }

        case saveAsUserChordSet:
            saveRowAsChordSet(row);
            break;

        default:
            // The id carries the target row: in row 2, id 13 gives 13 - 9 = row 4, while id 11 is
            // row 2 itself and is ignored.
            if (itemId >= firstSketch && itemId < firstSketch + numRows && itemId - firstSketch != row)
            {
                const UndoManager::ScopedTransaction transaction(undo, "SketchComponent::AddToSketch");
                ClipActions::addToSketch(*processor, itemId - firstSketch, clips);
            }
            break;
    }
}

// Asks for a file and saves the row's chords to it. The chooser is made on first use and kept as a
// member, because the dialog's callback can come after this function has returned.
void SketchComponent::saveRowAsChordSet(int row)
{
    if (fileChooser == nullptr)
        fileChooser = std::make_unique<Platform::FileChooser>();

    Utility::ChordSetFileChooser::launchSaveDialog(
        *processor, *fileChooser,
        [safe = juce::Component::SafePointer<SketchComponent>(this), row](const juce::File& file)
        {
            if (safe == nullptr)
                return;

            // Resolved once the file is known, so the chords saved are those in the row at that
            // time, not at the menu click.
            if (const auto track = safe->trackOfRow(row))
                safe->processor->saveChordSetFile(file, track->getArrangement().getUid(),
                                                  track->getClipUidsSortedByStart());
        });
}
} // namespace Orvanta::UI::Layout
