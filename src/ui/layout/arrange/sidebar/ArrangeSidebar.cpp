/*
 * Builds a column of controls for the transforms attached to the selected clips, lays it out and
 * reports its height. setSelectedClips stores the clips, works out whether they are all chords and
 * share one track, and calls rebuild, which replaces the rows. One clip gets rows bound to its own
 * transforms; several get rows whose attachments are grouped over all clips, if their transform
 * chains match. Observer callbacks for a single clip lead back to rebuild when the chain or a
 * deciding property changes. Two fields, deferred and separatorLast, carry state between the
 * row-making methods within one rebuild and are reset at its start.
 */
#include "ui/layout/arrange/sidebar/ArrangeSidebar.h"

#include "core/parameters/MultiDynamicAttachment.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/transforms/TransformOrder.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/base/OwnGestures.h"
#include "ui/components/controls/ScrollableLabel.h"
#include "ui/components/controls/SidebarCombo.h"

namespace Orvanta::UI::Layout
{
using namespace Core::Sequencer;

namespace
{
// These three heights must agree with the cuts in resized: an edge is 2 + 16, a control row 28 +
// 12, and a separator row 4 + 1 + 16. If one changes alone, getPreferredHeight no longer matches
// the layout.
constexpr int edgeHeight = 18;
constexpr int controlRowHeight = 40;
constexpr int separatorRowHeight = 21;

juce::String followModeTitle(ArrangeSidebar::FollowMode mode)
{
    switch (mode)
    {
        case ArrangeSidebar::FollowMode::ChordFollow:
            return "Chord Follow";
        case ArrangeSidebar::FollowMode::BassFollow:
            return "Bass Follow";
        case ArrangeSidebar::FollowMode::Divisi:
            return "Divisi";
    }
    return {};
}

// These ids get special treatment in createRowsOfTransform: their rows are left out, shown at once
// or held back, depending on whether the transform is global and the clip detached.
bool isTimingParameter(const juce::String& id)
{
    return id == "timingDensity" || id == "timingLength" || id == "timingRotateResolution"
           || id == "timingRotateIncrement";
}
} // namespace

void ArrangeSidebar::Separator::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xFFFFFFFF).withAlpha(0.07f));
}

ArrangeSidebar::ArrangeSidebar(Plugin::PluginAudioProcessor& processorToUse) : processor(processorToUse)
{
    // The map's keys are views of string literals, which live as long as the program. A key made
    // from a temporary string would dangle.
    parameterTooltips = {
        { "pattern", "Select a Motion pattern for selected clip(s)" },
        { "stepSize", "Select an Arpeggio timing resolution for the selected clip(s)" },
        { "noteDuration", "Select an Arpeggio note length for the selected clip(s)" },
        { "octaveRange", "Increase/decrease the pitch range of the selected clip(s)" },
        { "resolution", "Select an Expression resolution/speed for the selected clip(s)" },
        { "profile", " Select a Strum Sequence profile for the selected clip(s)" },
        { "phraseStyle", "Select an Expression play style for the selected clip(s)" },
        { "phraseMode", "Select an Expression play mode for the selected clip(s)" },
        { "melodyOctave", "Select an Expression octave for the selected clip(s)" },
        { "direction", "Select a Strummed Sequence direction for the selected clip(s)" },
        { "alternative", "Select a Strum Sequence variation for the selected clip(s)" },
        { "inversion", "Invert the notes of the selected clip(s) up/down" },
        { "transpose", " Transpose the notes of the selected clip(s) up or down" },
        { "range", " Transpose the notes of the selected clip(s) up or down" },
        { "density", "Increase/decrease note density of selected clip(s)" },
        { "timingDensity", "Increase/decrease note density of selected clip(s)" },
        { "timingLength", "Increase/decrease the note length of the selected clip(s)" },
        { "timingRotateResolution", "Increase/decrease the rotate resolution for the selected clip(s)" },
        { "timingRotateIncrement",
          "Rotate the notes of the selected clip(s) forwards or backwards in accordance with the Rotate Resolution" },
        { "mode", "Select a chord voicing preset for the selected clip(s)" },
    };
}

ArrangeSidebar::~ArrangeSidebar()
{
    // Cancelled first, so that no pending update is left to call back into an object that is being
    // destroyed.
    cancelPendingUpdate();
    removeItemComponents();
}

// Observations exist only while exactly one clip is selected, so each path first drops those of
// the previous selection. Every path ends in rebuild, so onContentChanged is called even if the
// new selection is empty or its single clip is not found.
void ArrangeSidebar::setSelectedClips(const std::set<std::uint32_t>& clipUids)
{
    selectedClips.clear();
    noteSequenceObservation.reset();

    if (clipUids.empty())
    {
        allChordSequences = false;
        selectionOnOneTrack = false;
        transformObservations.clear();
        rebuild();
        return;
    }

    auto* arrangement = processor.getMainArrangement();
    // Starts true and is and-ed with each clip found, so a single clip that is no chord, or has no
    // note sequence, turns it off for the whole selection.
    allChordSequences = true;

    // One track for all: every clip that is found must lie on the first one's track.
    selectionOnOneTrack = false;
    std::optional<Uid> firstTrack;

    for (const auto uid : clipUids)
    {
        if (arrangement == nullptr || arrangement->getClip(uid) == nullptr)
            continue;

        const auto trackUid = arrangement->getTrackUidOfClip(uid);

        if (!firstTrack)
        {
            // The flag is raised only here, once, so a later mismatch is final. Clips on tracks 3,
            // 5, 3 give true, then false, and the third clip leaves it false.
            firstTrack = trackUid;
            selectionOnOneTrack = true;
        }
        else if (trackUid != *firstTrack)
        {
            selectionOnOneTrack = false;
        }
    }

    if (clipUids.size() == 1)
    {
        transformObservations.clear();
        const auto clip = arrangement != nullptr ? arrangement->getClip(*clipUids.begin()) : nullptr;

        if (clip == nullptr)
        {
            rebuild();
            return;
        }

        // The set holds shared pointers, so a selected clip stays alive until the selection is
        // replaced.
        selectedClips.insert(clip);

        if (auto* sequence = clip->getNoteSequence())
        {
            allChordSequences = allChordSequences && sequence->isChord();
            noteSequenceObservation = std::make_unique<ScopedObserver<ArrangeSidebar, NoteSequence>>(*this, *sequence);
            observeTransforms(*sequence);
        }
        else
        {
            allChordSequences = false;
        }
    }
    else
    {
        // No observation is made for several clips; the observer callbacks further down serve a
        // single selected clip.
        transformObservations.clear();

        for (const auto uid : clipUids)
        {
            const auto clip = arrangement != nullptr ? arrangement->getClip(uid) : nullptr;

            if (clip == nullptr)
                continue;

            selectedClips.insert(clip);
            const auto* sequence = clip->getNoteSequence();
            allChordSequences = allChordSequences && sequence != nullptr && sequence->isChord();
        }
    }

    rebuild();
}

// Sums the fixed row heights without touching the components, so it holds before any layout. Two
// control rows and one separator give 36 + 2 * 40 + 21 = 137; no rows give 0, without the edges.
int ArrangeSidebar::getPreferredHeight() const
{
    if (items.empty())
        return 0;

    auto height = edgeHeight * 2;

    for (const auto& item : items)
        height += item.isSeparator ? separatorRowHeight : controlRowHeight;

    return height;
}

// Any selected clip will do to reach the project, as all come from the main arrangement. The
// result is null when nothing is selected or the transform no longer exists, and callers must
// check for that.
std::shared_ptr<Transform> ArrangeSidebar::findTransform(Uid uid) const
{
    if (selectedClips.empty())
        return {};

    return (*selectedClips.begin())->getArrangement().getProject().getTransform(uid).lock();
}

// Decides by type whether a transform gets rows, given which local follow transforms its sequence
// has. With divisi, voicing, pitch and inversion are hidden; with bass follow only, inversion
// stays. A uid that cannot be resolved counts as hidden, so it drops out of the list.
bool ArrangeSidebar::isTransformHidden(Uid uid, bool hasBassFollow, bool hasDivisi) const
{
    const auto transform = findTransform(uid);

    if (transform == nullptr)
        return true;

    switch (transform->getTypeIndex())
    {
        case TransformType::master:
        case TransformType::humanize:
        case TransformType::velocity:
            return true;
        case TransformType::voicing:
            return transform->isGlobal() || hasBassFollow || hasDivisi;
        case TransformType::pitch:
            return hasBassFollow || hasDivisi;
        case TransformType::inversion:
            return hasDivisi;
        default:
            return false;
    }
}

// Works on its own copy of the uids: filters it, then sorts it into the sidebar's order, leaving
// the sequence's chain as it is. The lookup in isTransformHidden goes through selectedClips, so
// these must be set before this is called.
std::vector<Uid> ArrangeSidebar::getDisplayedTransformUids(const NoteSequence& sequence) const
{
    auto uids = sequence.getAttachedTransformUids();

    // Global transforms do not count here: only a follow transform of the sequence's own hides the
    // others.
    const auto hasLocal = [&sequence](TransformType type)
    {
        const auto transform = sequence.getTransformOfType(type, TransformScope::nonGlobal).lock();
        return transform != nullptr;
    };
    const auto hasBassFollow = hasLocal(TransformType::bassFollow);
    const auto hasDivisi = hasLocal(TransformType::divisi);

    std::erase_if(uids, [&](Uid uid) { return isTransformHidden(uid, hasBassFollow, hasDivisi); });
    sortTransformUids(uids, compareTransforms(sequence.getProject(), getSidebarTransformOrder()));
    return uids;
}

// Replaces all transform observations at once. It has to run again whenever the attached list
// changes, or added transforms would go unheard.
void ArrangeSidebar::observeTransforms(NoteSequence& sequence)
{
    transformObservations.clear();

    for (const auto uid : sequence.getAttachedTransformUids())
        if (const auto transform = sequence.getProject().getTransform(uid).lock())
            transformObservations.push_back(
                std::make_unique<ScopedObserver<ArrangeSidebar, Transform>>(*this, *transform));
}

// Empty means that the clip offers no follow-mode selector: it has no notes sequence, is a chord
// or is detached. Otherwise the first local motion transform in the list decides, and a clip
// without one is in ChordFollow.
std::optional<ArrangeSidebar::FollowMode> ArrangeSidebar::getFollowMode(const Clip& clip) const
{
    const auto* sequence = clip.getNoteSequence();

    if (sequence == nullptr || sequence->isChord() || clip.isDetached())
        return {};

    for (const auto& transform : sequence->getAttachedTransformList())
    {
        if (transform == nullptr || transform->isGlobal() || !isMotionType(transform->getTypeIndex()))
            continue;

        if (transform->getTypeIndex() == TransformType::bassFollow)
            return FollowMode::BassFollow;
        if (transform->getTypeIndex() == TransformType::divisi)
            return FollowMode::Divisi;
        // A motion transform of any other type ends the search with no mode, even if a bass follow
        // or divisi comes later in the list.
        return {};
    }

    return FollowMode::ChordFollow;
}

// One clip without a mode, or with a different one, leaves the whole selection without a selector.
// Two BassFollow clips give BassFollow; BassFollow and Divisi give nothing, and so does an empty
// selection.
std::optional<ArrangeSidebar::FollowMode> ArrangeSidebar::getCommonFollowMode() const
{
    std::optional<FollowMode> common;

    for (const auto& clip : selectedClips)
    {
        const auto mode = getFollowMode(*clip);

        if (!mode || (common && *common != *mode))
            return {};

        common = mode;
    }

    return common;
}

void ArrangeSidebar::addRow(ComponentAndLabel row)
{
    // Listening to nested children too brings the events from inside a row to mouseEnter,
    // mouseExit and the wheel and pinch handlers of the sidebar.
    row.component->addMouseListener(this, true);
    addAndMakeVisible(*row.component);

    if (row.label)
    {
        (*row.label)->addMouseListener(this, true);
        addAndMakeVisible(**row.label);
    }

    items.push_back(std::move(row));
}

// Does not touch separatorLast; the caller sets it after the call, so that no second line follows
// directly.
void ArrangeSidebar::addSeparator()
{
    auto separator = std::make_shared<Separator>();
    addAndMakeVisible(*separator);
    items.push_back({ separator, std::nullopt, true });
}

void ArrangeSidebar::createFollowModeCombo(FollowMode mode)
{
    auto combo = std::make_shared<Components::SidebarCombo>(processor, followModeTitle(mode));
    combo->setTooltip("Select a Motion pattern for selected clip(s)");
    createControlForPatternAttachment(false, combo);
    addRow({ combo, std::nullopt, false });
}

// Only takes the controls out of the component tree. The items keep their shared pointers, which
// rebuild then moves to retiredItems.
void ArrangeSidebar::removeItemComponents()
{
    for (auto& item : items)
    {
        removeChildComponent(item.component.get());

        if (item.label)
            removeChildComponent(item.label->get());
    }
}

// Appends the rows of one transform, for both the single-clip and the several-clip path. It must
// be called in display order, as the deferred rows and separatorLast depend on what earlier calls
// left behind.
void ArrangeSidebar::createRowsOfTransform(
    const std::shared_ptr<Transform>& transform,
    const std::vector<std::shared_ptr<Core::Parameters::IAttachment>>& attachments, bool isLast, bool detached)
{
    const auto type = transform->getTypeIndex();

    // Comes before the shouldApply check, so the waiting timing rows find their place even when
    // the voicing transform itself gets no rows.
    if (type == TransformType::voicing && !deferred.empty())
    {
        if (!separatorLast)
        {
            addSeparator();
            separatorLast = true;
        }

        for (auto& row : deferred)
            addRow(std::move(row));

        deferred.clear();
    }

    if (!transform->shouldApply())
        return;

    const auto isStrumming = type == TransformType::strumming;
    const auto isGlobal = transform->getProperties().get(Transform::Keys::global, false);

    for (const auto& attachment : attachments)
    {
        if (attachment == nullptr)
            continue;

        const auto id = attachment->getParamData().id;

        // These two settings get no row, yet a change to either rebuilds the list in
        // onTransformPropertyChanged.
        if (id == Transform::Keys::bypass || id == Transform::Keys::detachedClip)
            continue;

        if (isTimingParameter(id))
        {
            // A global transform shows no timing rows. A detached clip keeps only timingLength,
            // placed at once; an attached clip gets all of them, held back in deferred.
            if (!isGlobal && (!detached || id == "timingLength"))
            {
                auto row = createControlForAttachment(attachment, false, transform);

                if (detached)
                {
                    items.push_back(std::move(row));
                }
                else
                {
                    // Shown later, at the place of the voicing rows: not children until then.
                    removeChildComponent(row.component.get());
                    if (row.label)
                        removeChildComponent(row.label->get());
                    deferred.push_back(std::move(row));
                }

                separatorLast = false;
            }
        }
        else
        {
            items.push_back(createControlForAttachment(attachment, isGlobal, transform));
            separatorLast = false;
        }

        // Sets the main selector apart from the settings below it: "profile" for strumming,
        // "pattern" for the other types.
        if (id == (isStrumming ? "profile" : "pattern") && !separatorLast)
        {
            addSeparator();
            separatorLast = true;
        }
    }

    // Octaves and inversion get no closing line, so the next transform's rows follow them
    // directly. The last transform gets none either, and separatorLast prevents a double line.
    if (type != TransformType::octaves && type != TransformType::inversion && !isLast && !separatorLast)
    {
        addSeparator();
        separatorLast = true;
    }
}

void ArrangeSidebar::createControlsForClip(const std::vector<Uid>& uids, bool detached)
{
    removeItemComponents();

    if (const auto mode = getCommonFollowMode())
    {
        createFollowModeCombo(*mode);
        addSeparator();
        separatorLast = true;
    }

    for (std::size_t i = 0; i < uids.size(); ++i)
    {
        const auto transform = findTransform(uids[i]);

        if (transform == nullptr)
            continue;

        // Copied into a vector of base pointers, so that createRowsOfTransform can take these and
        // the grouped attachments of several clips alike.
        std::vector<std::shared_ptr<Core::Parameters::IAttachment>> attachments;
        for (const auto& attachment : transform->getAttachments())
            attachments.push_back(attachment);

        createRowsOfTransform(transform, attachments, i + 1 == uids.size(), detached);
    }
}

// Adds nothing when the clip's track cannot be found in the main arrangement or is itself marked
// as detached.
void ArrangeSidebar::addReattachRow(const Clip& clip)
{
    auto& arrangement = clip.getArrangement();
    const auto trackUid = arrangement.getTrackUidOfClip(clip.getUid());
    auto* main = processor.getMainArrangement();
    const auto track = main != nullptr ? main->getTrack(trackUid) : nullptr;

    if (track == nullptr || track->getProperties().get(Track::Keys::detached, false))
        return;

    auto button = std::make_shared<juce::TextButton>("Re-attach");
    button->setWantsKeyboardFocus(false);
    button->setTooltip("Revert detached MIDI clip back to a Motion clip");
    // Captures uids and looks the clip up at the click, so a clip removed in the meantime is
    // simply not found. The project is captured by reference and must outlive the button.
    button->onClick =
        [&project = arrangement.getProject(), arrangementUid = arrangement.getUid(), clipUid = clip.getUid()]
    {
        if (const auto found = project.getClip(arrangementUid, clipUid))
            if (auto* sequence = found->getNoteSequence())
                sequence->detachClip(false, ActionContext::userEdit());
    };
    addRow({ button, std::nullopt, false });
}

// The order matters: old rows are retired and the shared row state reset before new rows are made,
// and layout and onContentChanged come last, when items is final. With no clips selected the list
// stays empty, but the listener is still told.
void ArrangeSidebar::rebuild()
{
    // The replaced rows may hold the button whose click led here: they are let go once the click is over.
    removeItemComponents();
    for (auto& item : items)
        retiredItems.push_back(std::move(item));
    items.clear();
    deferred.clear();
    separatorLast = false;

    // Several rebuilds may run before the message loop gets to the update; their rows pile up in
    // retiredItems and one callback frees them all.
    if (!retiredItems.empty())
        triggerAsyncUpdate();

    const auto n = selectedClips.size();

    if (n == 1)
    {
        const auto& clip = *selectedClips.begin();

        if (auto* sequence = clip->getNoteSequence())
        {
            const auto detached = clip->isDetached();
            createControlsForClip(getDisplayedTransformUids(*sequence), detached);

            if (detached)
                addReattachRow(*clip);
        }
    }
    else if (n >= 2)
    {
        if (allChordSequences && selectionOnOneTrack)
        {
            auto button = std::make_shared<juce::TextButton>("Auto Voice Leading");
            button->setWantsKeyboardFocus(false);
            // The safe pointer turns null when the sidebar is deleted, so a click on a button that
            // outlives it does nothing.
            button->onClick = [safeThis = juce::Component::SafePointer<ArrangeSidebar>(this)]
            {
                if (safeThis != nullptr)
                    safeThis->applyVoiceLeading();
            };
            addRow({ button, std::nullopt, false });
        }

        auto anyDetached = false;
        auto anyAttached = false;

        for (const auto& clip : selectedClips)
            if (clip->getNoteSequence() != nullptr)
                (clip->isDetached() ? anyDetached : anyAttached) = true;

        // A mix of attached and detached clips gets no setting rows, since the two kinds show
        // different timing rows. Past this check, anyDetached holds for every clip that has a
        // sequence.
        if (!(anyDetached && anyAttached))
        {
            // One position in the displayed chain: the first clip's transform there, and one
            // grouped attachment for each of its settings.
            struct Entry
            {
                Uid uid;
                std::vector<std::shared_ptr<Core::Parameters::MultiDynamicAttachment>> attachments;
            };

            std::vector<Entry> entries;
            auto consistent = true;
            auto isFirst = true;

            // The first clip with a sequence sets the pattern, and later clips are matched by
            // position and number of attachments, not by type. If the first has transforms with 3
            // and 5 attachments and the next has 3 and 4, the second position fails and no setting
            // rows are shown. The set is ordered by address, so which clip comes first is not
            // fixed.
            for (const auto& clip : selectedClips)
            {
                const auto* sequence = clip->getNoteSequence();

                if (sequence == nullptr)
                    continue;

                std::size_t index = 0;

                for (const auto uid : getDisplayedTransformUids(*sequence))
                {
                    const auto transform = sequence->getProject().getTransform(uid).lock();

                    // Skipped transforms take no position, as index counts only those that apply.
                    // One that is switched off in a single clip does not by itself shift the
                    // match.
                    if (transform == nullptr || !transform->shouldApply())
                        continue;

                    const auto& own = transform->getAttachments();

                    if (isFirst)
                    {
                        Entry entry { transform->getUid(), {} };
                        for (std::size_t k = 0; k < own.size(); ++k)
                            entry.attachments.push_back(
                                std::make_shared<Core::Parameters::MultiDynamicAttachment>(processor.getUndoManager()));
                        entries.push_back(std::move(entry));
                    }
                    else if (index >= entries.size() || own.size() != entries[index].attachments.size())
                    {
                        consistent = false;
                        break;
                    }

                    // Also runs for the first clip, whose entry has just been pushed and so lies
                    // at index.
                    for (std::size_t k = 0; k < own.size(); ++k)
                        entries[index].attachments[k]->addAttachment(own[k]);

                    ++index;
                }

                if (!consistent)
                    break;

                isFirst = false;
            }

            if (consistent)
            {
                if (const auto mode = getCommonFollowMode())
                {
                    createFollowModeCombo(*mode);
                    addSeparator();
                    separatorLast = true;
                }

                for (std::size_t i = 0; i < entries.size(); ++i)
                {
                    // Type, scope and shouldApply are read from the first clip's transform and
                    // stand for the whole group.
                    const auto transform = findTransform(entries[i].uid);

                    if (transform == nullptr)
                        continue;

                    std::vector<std::shared_ptr<Core::Parameters::IAttachment>> attachments(
                        entries[i].attachments.begin(), entries[i].attachments.end());
                    createRowsOfTransform(transform, attachments, i + 1 == entries.size(), anyDetached);
                }
            }
        }
    }

    // Rows still waiting here met no voicing transform, so they are let go unshown.
    deferred.clear();

    // Called by hand because JUCE calls it only when the size changes, and new rows need bounds
    // even at the same size.
    resized();
    repaint();

    if (onContentChanged)
        onContentChanged();
}

void ArrangeSidebar::handleAsyncUpdate()
{
    retiredItems.clear();
}

void ArrangeSidebar::onTransformsReapplied(NoteSequence&)
{
    if (onNoteSequenceReapplied)
        onNoteSequenceReapplied();
}

void ArrangeSidebar::onTransformListChanged(NoteSequence& sequence)
{
    // Renewed before the rebuild, as the list may have gained or lost transforms.
    observeTransforms(sequence);
    rebuild();
}

void ArrangeSidebar::onNoteSequencePropertyChanged(NoteSequence&, const std::string& key, const std::any&,
                                                   const std::optional<std::any>&)
{
    if (key == "detached")
        rebuild();
}

void ArrangeSidebar::onTransformPropertyChanged(Transform&, const std::string& key, const std::any&,
                                                const std::optional<std::any>&)
{
    // Only these two keys change which rows exist; other values leave the rows standing, so a
    // control is not replaced while it is being used.
    if (key == Transform::Keys::bypass || key == Transform::Keys::detachedClip)
        rebuild();
}

void ArrangeSidebar::resized()
{
    auto area = getLocalBounds();
    // Never takes more than is left, so in a sidebar that is too short the last rows shrink to
    // zero height instead of running past the bottom.
    const auto cut = [&area](int height) { return area.removeFromTop(std::min(height, area.getHeight())); };

    cut(2);
    cut(16);

    for (auto& item : items)
    {
        if (item.isSeparator)
        {
            cut(4);
            item.component->setBounds(cut(1));
            cut(16);
            continue;
        }

        // The content keeps 20 pixels free on each side. At a width of 240 it runs from 20 to 220;
        // with a label, the control takes the right 86 and the label the remaining 114.
        auto content = cut(28);
        content = content.withTrimmedLeft(std::min(20, content.getWidth()));
        content = content.withWidth(std::max(0, getWidth() - 40));

        if (item.label)
        {
            item.component->setBounds(content.removeFromRight(std::min(content.getWidth(), 86)));
            (*item.label)->setBounds(content);
        }
        else
        {
            item.component->setBounds(content);
        }

        cut(12);
    }

    if (!items.empty())
    {
        // Measured from the placed components, so it must follow the loop. A single control row
        // lies at 18 to 46, and the frame ends at 62.
        const auto top = items.front().component->getY();
        const auto bottom = items.back().component->getBottom() + 16;
        itemsFrame = { 0, top, getWidth(), std::max(0, bottom - top) };
    }
    else
    {
        itemsFrame = {};
    }

    cut(2);
}

void ArrangeSidebar::paint(juce::Graphics& g)
{
    if (items.empty())
        return;

    // A dark line and a faint light one directly below it close the list, at the frame's bottom
    // and one pixel further down.
    g.setColour(juce::Colour(0xFF000000).withAlpha(0.6f));
    g.fillRect(itemsFrame.getX(), itemsFrame.getBottom(), itemsFrame.getWidth(), 1);
    g.setColour(juce::Colour(0xFFFFFFFF).withAlpha(0.07f));
    g.fillRect(itemsFrame.getX(), itemsFrame.getBottom() + 1, itemsFrame.getWidth(), 1);
}

void ArrangeSidebar::mouseEnter(const juce::MouseEvent& event)
{
    // Events of all nested row parts arrive here; only a ScrollableLabel reacts, and the cast
    // gives null for the rest.
    if (auto* label = dynamic_cast<Components::ScrollableLabel*>(event.eventComponent))
        label->scrollLabelStart();
}

void ArrangeSidebar::mouseExit(const juce::MouseEvent& event)
{
    if (auto* label = dynamic_cast<Components::ScrollableLabel*>(event.eventComponent))
        label->scrollLabelStop();
}

void ArrangeSidebar::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    Utility::passOnOwnWheel(*this, event, wheel);
}

void ArrangeSidebar::mouseMagnify(const juce::MouseEvent& event, float scale)
{
    Utility::passOnOwnPinch(*this, event, scale);
}
} // namespace Orvanta::UI::Layout
