// The track menu of an arranger track header.

#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/base/PopupMenus.h"
#include "ui/layout/arrange/timeline/TrackHeader.h"
#include "ui/style/PopupMenuOptions.h"
#include "ui/utility/clips/ClipActions.h"
#include "ui/utility/clips/RenameTrackDialog.h"
#include "ui/utility/clips/TrackMenus.h"

namespace Orvanta::UI::Layout
{
namespace
{
using Core::Sequencer::ActionContext;
using Core::Sequencer::UndoManager;

// The height is the standard item height for the whole menu, while the width is only a floor, so a
// longer item text can still widen it.
constexpr int menuItemHeight = 44;
constexpr int menuMinimumWidth = 254;
// The same id set goes to addSyncMenu() when the menu is built and to chooseSyncItem() when a
// choice comes back. Both must get this one object, or a sync entry would be read as a different
// one.
const Utility::TrackMenus::SyncItems syncItems { .lead = TrackHeader::lead,
                                                 .follow = TrackHeader::follow,
                                                 .autoSync = TrackHeader::autoSync };
} // namespace

// Chooses the items by the kind of track: the master track can be cleared but not renamed or
// deleted, and it alone gets the sync entries. The ids are those that handleMenu() switches on, so
// a new item needs a case there too, as an unknown id does nothing.
juce::PopupMenu TrackHeader::buildPopUpMenu(bool isMaster)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&getLookAndFeel());

    if (!isMaster)
    {
        menu.addItem(renameTrack, "Rename Track");
        menu.addItem(deleteTrack, "Delete Track");
    }
    else
    {
        menu.addItem(clearTrack, "Clear Track");
    }

    // The item is offered only while there are gaps to close. removeEmptySpacesOfTrack() asks
    // again, because the track can change while the menu is open.
    if (hasEmptySpaces())
        menu.addItem(removeEmptySpaces, "Remove Empty Spaces");

    menu.addItem(selectAll, "Select All");
    addOutputMenus(menu);

    if (isMaster)
        Utility::TrackMenus::addSyncMenu(menu, processor, syncItems);

    return menu;
}

// Output choices act through these two callbacks and have no case in handleMenu(). Each holds its
// own copy of the guarded handle and tests it, since the header may be gone when a choice arrives.
void TrackHeader::addOutputMenus(juce::PopupMenu& menu)
{
    Utility::TrackMenus::addOutputMenus(
        menu, processor, findEngine(),
        [safe = self](int channel)
        {
            if (safe != nullptr)
                safe->setMidiOutputChannel(channel);
        },
        [safe = self](const juce::String& identifier)
        {
            if (safe != nullptr)
                safe->setMidiOutputDevice(identifier);
        });
}

void TrackHeader::createPopUpMenu(bool isMaster)
{
    if (getTrack() == nullptr)
        return;

    auto menu = buildPopUpMenu(isMaster);
    const auto options =
        Style::defaultPopupMenuOptions(this).withStandardItemHeight(menuItemHeight).withMinimumWidth(menuMinimumWidth);

    Utility::showPopupMenuInEditor(menu, processor.getActiveEditor(), options,
                                   [safe = self](int result)
                                   {
                                       if (safe != nullptr)
                                           safe->handleMenu(result);
                                   });
}

//======================================================================================================================
void TrackHeader::handleMenu(int itemId)
{
    const auto shown = getTrack();

    // JUCE reports 0 when a menu is dismissed without a choice, so that ends here, as does a
    // header whose track has gone meanwhile.
    if (itemId <= 0 || shown == nullptr)
        return;

    // Deleting the track deletes this header too, through the list that holds it: touch nothing after.
    if (itemId == deleteTrack)
    {
        shown->getArrangement().deleteTrack(shown->getUid(), ActionContext::userEdit());
        return;
    }

    switch (itemId)
    {
        case clearTrack:
            clearMainTrack(processor);
            break;
        case removeEmptySpaces:
            removeEmptySpacesOfTrack();
            break;
        case selectAll:
            selectAllClips();
            break;
        case renameTrack:
            Utility::showRenameTrackDialog(processor, shown);
            break;
        case lead:
        case follow:
        case autoSync:
            Utility::TrackMenus::chooseSyncItem(itemId, syncItems, processor, *this);
            break;
        default:
            return;
    }

    if (self != nullptr)
        repaint();
}

void TrackHeader::removeEmptySpacesOfTrack()
{
    const auto shown = getTrack();

    if (shown == nullptr || !hasEmptySpaces())
        return;

    // Opened after the checks, so a call with nothing to remove starts no transaction.
    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "ArrangeHeader::handleMenu");
    Utility::ClipActions::removeEmptySpaces(shown->getClipUidsSortedByStart(), *shown);
}

void TrackHeader::selectAllClips()
{
    const auto shown = getTrack();

    if (shown == nullptr || clipSelection == nullptr)
        return;

    // One gesture: the views that follow the selection rebuild once for it, not once for each clip.
    clipSelection->clearSelection(Utility::SelectionGesture::continues);

    // A uid that no longer leads to a clip is skipped.
    for (const auto uid : shown->getClipUidsSortedByStart())
        if (auto clip = shown->getArrangement().getClip(uid))
            clipSelection->addItem(std::move(clip), Utility::SelectionGesture::continues);

    // Closes the gesture that the calls above left open. It is reached for a track without clips
    // as well, so that the clearing is completed too.
    clipSelection->finishSelectionGesture();
}
} // namespace Orvanta::UI::Layout
