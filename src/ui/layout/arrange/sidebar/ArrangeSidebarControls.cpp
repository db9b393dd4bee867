/*
 * Builds the sidebar's rows, one for each parameter attachment: a combo for choices and ids, a
 * text slider for other kinds, and a label beside it unless the row selects a pattern. Pattern
 * rows get handlers that carry a copy of the selected clips. When one fires, the clips are reduced
 * to a single track of one arrangement, that target is handed to the motion pop-up, and the rows
 * are rebuilt once a motion has been chosen.
 */
#include "ui/layout/arrange/sidebar/ArrangeSidebar.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/transforms/motions/Divisi.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/parameters/GlobalParamSet.h"
#include "ui/components/controls/ScrollableLabel.h"
#include "ui/components/controls/SidebarCombo.h"
#include "ui/components/sliders/TextSlider.h"
#include "ui/layout/main/PopUpManager.h"
#include "ui/layout/popups/motions/MotionPopUpComponent.h"
#include "ui/style/Fonts.h"

namespace Orvanta::UI::Layout
{
using namespace Core::Sequencer;
using Core::Parameters::IAttachment;
using Core::Parameters::ParamData;

namespace
{
constexpr int largestDivisi = 20;
// Multiplied by the upper end of the slider's range, so a wider range takes a longer drag: an end
// of 4 gives 200, one of 20 gives 1000.
constexpr int dragPixelsPerDivisiStep = 50;

/** The clip list that a pattern selector acts on, or nothing when the clips do not share one track of one
    arrangement. */
struct PatternTarget
{
    Uid arrangementUid = 0;
    Uid trackUid = 0;
    std::vector<std::uint32_t> clipUids;
};

// Yields nothing for an empty range, or as soon as one clip lies elsewhere, so a caller never acts
// on part of a selection. The pointers in the range must not be null.
template <typename Clips>
std::optional<PatternTarget> findPatternTarget(const Clips& clips)
{
    if (clips.empty())
        return {};

    const auto& first = *clips.begin();
    auto& arrangement = first->getArrangement();
    PatternTarget target { arrangement.getUid(), arrangement.getTrackUidOfClip(first->getUid()), {} };

    for (const auto& clip : clips)
    {
        // Arrangements are compared by address, and first: the track lookup then asks the
        // arrangement only about clips of its own.
        if (&clip->getArrangement() != &arrangement || arrangement.getTrackUidOfClip(clip->getUid()) != target.trackUid)
            return {};

        target.clipUids.push_back(clip->getUid());
    }

    return target;
}
} // namespace

// Decides two things for a row that have to agree: whether the combo gets the pattern handlers,
// and whether the label is left out.
bool ArrangeSidebar::isPatternParameter(const ParamData& parameter)
{
    return parameter.id == "pattern" || parameter.id == "profile";
}

// The returned row always has a component, already added as a visible child. Its label stays unset
// for a pattern parameter, so code that lays out the row has to allow for that. The transform
// matters only to the divisi slider and may be null.
ArrangeSidebar::ComponentAndLabel
ArrangeSidebar::createControlForAttachment(const std::shared_ptr<IAttachment>& attachment, bool isGlobal,
                                           std::shared_ptr<Transform> transform)
{
    const auto& pd = attachment->getParamData();
    const auto hasTooltip = [&] { return parameterTooltips.contains(std::string_view(pd.id.toRawUTF8())); };
    const auto tooltipText = [&]
    {
        // The view borrows the id's characters from the attachment's data, so the lookup must
        // finish while the attachment is alive.
        const auto found = parameterTooltips.find(std::string_view(pd.id.toRawUTF8()));
        return found != parameterTooltips.end() ? found->second : juce::String();
    };

    ComponentAndLabel row;

    if (pd.kind == ParamData::Kind::Choice || pd.kind == ParamData::Kind::Id)
    {
        std::shared_ptr<Components::SidebarCombo> combo;

        if ((pd.id == "stepSize" || pd.id == "resolution") && isGlobal)
        {
            // The global motion's timing is a setting of the processor, not of the transform.
            const auto& globals = processor.getGlobalParamSet();
            // Entry 1 serves stepSize and entry 2 resolution. The combo is bound by that entry's
            // id through the parameter manager, and the attachment passed in serves only to
            // recognise the parameter.
            const auto& id = globals.getParamData(pd.id == "stepSize" ? 1 : 2).id;
            combo = std::make_shared<Components::SidebarCombo>(processor, processor.getParameterManager(), id);
        }
        else
        {
            combo = std::make_shared<Components::SidebarCombo>(processor, attachment);

            if (hasTooltip())
                combo->setTooltip(tooltipText());

            if (isPatternParameter(pd))
                createControlForPatternAttachment(isGlobal, combo);
        }

        row.component = combo;
    }
    else
    {
        auto slider = std::make_shared<Components::TextSlider>(attachment);

        if (hasTooltip())
            slider->setTooltip(tooltipText());

        // The slider keeps this handler, so the handler holds the attachment weakly and does not
        // prolong its life. Once the attachment is gone, a double-click does nothing.
        slider->onDoubleClick = [weakAttachment = std::weak_ptr<IAttachment>(attachment)]
        {
            if (const auto target = weakAttachment.lock())
                target->setValue(Core::Parameters::ParamValue { target->getParamData().defaultValue });
        };

        // With a divisi of 3 over chords of up to 5 notes the range is 1 to 5. With both at 0 it
        // is 1 to 2, and anything above 20 is cut to 20. The range is worked out once, as the row
        // is built.
        if (const auto* divisi = dynamic_cast<const Divisi*>(transform.get()); divisi != nullptr && pd.id == "divisi")
        {
            // A slider's ends must differ, so over chords of one note, or none yet, it reaches a second voice.
            const auto largest =
                juce::jlimit(2, largestDivisi, std::max(divisi->getDivisi(), divisi->getLargestChordSize()));
            slider->setRange(1.0, static_cast<double>(largest), 1.0);
            slider->setMouseDragSensitivity(largest * dragPixelsPerDivisiStep);
        }

        row.component = slider;
    }

    // True extends the listening to the control's own children, so mouse events on its inner parts
    // reach the sidebar too.
    row.component->addMouseListener(this, true);
    addAndMakeVisible(*row.component);

    if (!isPatternParameter(pd))
    {
        auto label = std::make_shared<Components::ScrollableLabel>(pd.name);
        label->setJustificationType(juce::Justification::centredLeft);
        label->setFont(Style::getMediumTypeface().withPointHeight(12.0f));
        label->setColour(juce::Label::textColourId, juce::Colour(0xFFFFFFFF).withAlpha(0.45f));
        label->addMouseListener(this, true);
        addAndMakeVisible(*label);
        row.label = label;

        // This tests the displayed name, not the id, and runs after the tooltip lookup, so its
        // text replaces one found there.
        if (pd.name == "Octaves")
            if (auto* slider = dynamic_cast<Components::TextSlider*>(row.component.get()))
                slider->setTooltip("Move the selected clip(s) up or down keyboard in octaves");
    }

    return row;
}

void ArrangeSidebar::createControlForPatternAttachment(bool isGlobal, std::shared_ptr<Components::SidebarCombo> combo)
{
    combo->setIsPatternSelector(true);

    // With nothing selected there is no clip to act on: the combo is marked as a pattern selector
    // but gets no handlers here.
    if (selectedClips.empty())
        return;

    // Each handler holds the sidebar weakly: stepping a motion rebuilds the rows, and the sidebar may be gone by the
    // time a pop-up that it opened completes.
    const auto clips = selectedClips;
    const auto safeThis = juce::Component::SafePointer<ArrangeSidebar>(this);

    if (auto* previous = combo->getPreviousButton())
        previous->onClick = [safeThis, clips, isGlobal]
        {
            if (safeThis != nullptr)
                safeThis->stepPattern(clips, isGlobal, -1);
        };

    if (auto* next = combo->getNextButton())
        next->onClick = [safeThis, clips, isGlobal]
        {
            if (safeThis != nullptr)
                safeThis->stepPattern(clips, isGlobal, 1);
        };

    combo->onMouseDown = [safeThis, clips, isGlobal](const juce::MouseEvent&)
    {
        if (safeThis != nullptr)
            safeThis->openPatternPopUp(clips, isGlobal);
    };
}

// Does nothing when the clips span several tracks or arrangements. A global motion needs the
// target as well, since its track and arrangement are taken from the clips.
void ArrangeSidebar::openPatternPopUp(const ClipSet& clips, bool isGlobal)
{
    const auto target = findPatternTarget(clips);
    auto* popUps = PopUpManager::of(processor);

    if (!target || popUps == nullptr)
        return;

    PopUpManager::Options options;
    options.forInstrument = 0;
    options.trackUid = static_cast<int>(target->trackUid);
    options.targetUid = static_cast<int>(target->arrangementUid);
    // An empty clip list leaves the track and arrangement alone to name the target of a global
    // motion.
    options.clipUids = isGlobal ? std::vector<std::uint32_t> {} : target->clipUids;
    options.engineUid = 0;
    options.insertSlot = -1;
    options.firstFlag = false;
    options.offersNewTracks = true;
    options.thirdFlag = false;
    options.onDone = [safeThis = juce::Component::SafePointer<ArrangeSidebar>(this)]
    {
        if (safeThis != nullptr)
            safeThis->rebuild();
    };
    popUps->showPopUp(PopUpManager::Motion, std::move(options));
}

// Steps through the motion pop-up's own selection without opening it, so the arrows work on the
// same list as the pop-up. Only the sign of direction counts: below zero goes back, anything else
// goes forward.
void ArrangeSidebar::stepPattern(const ClipSet& clips, bool isGlobal, int direction)
{
    const auto target = findPatternTarget(clips);
    auto* popUps = PopUpManager::of(processor);
    auto* motions =
        popUps != nullptr ? dynamic_cast<MotionPopUpComponent*>(popUps->getPopUp(PopUpManager::Motion)) : nullptr;

    if (!target || motions == nullptr)
        return;

    PopUpManager::Options options;
    options.forInstrument = 1;
    options.trackUid = static_cast<int>(target->trackUid);
    options.targetUid = static_cast<int>(target->arrangementUid);
    options.clipUids = isGlobal ? std::vector<std::uint32_t> {} : target->clipUids;
    options.engineUid = 0;
    options.insertSlot = -1;
    // The target has to be in place before the selection moves, as the select calls below name
    // neither clips nor track.
    motions->setOptions(std::move(options));

    // Taken before the step, because the step itself may delete the sidebar; afterwards this
    // pointer is the only valid way to tell.
    const juce::Component::SafePointer<ArrangeSidebar> safeThis(this);

    if (direction < 0)
        motions->selectPrevious(isGlobal, false, !isGlobal);
    else
        motions->selectNext(isGlobal, false, !isGlobal);

    if (safeThis != nullptr)
        rebuild();
}
} // namespace Orvanta::UI::Layout
