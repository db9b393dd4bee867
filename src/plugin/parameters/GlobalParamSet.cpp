/*
 * Builds the records of the global parameters for motion, humanize, keys lock and voice grouping.
 * The constructor adds them in a single list, then goes over the whole set to decide which of them
 * a host may automate. The humanize amount comes from a helper, since its record needs a label and
 * a text conversion of its own before it joins the list.
 */
#include "plugin/parameters/GlobalParamSet.h"

#include "core/parameters/ParameterIds.h"
#include "core/parameters/PropertyParameters.h"
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"
#include "core/sequencer/transforms/motions/library/LibraryMotion.h"
#include "core/sequencer/transforms/voicing/VoicingMode.h"

namespace Orvanta::Parameters
{
namespace
{
using namespace Core::Parameters;
using namespace Core::Sequencer;
namespace Ids = ParameterIds;

ParamData makeHumanizeAmount()
{
    auto record = makeFloatParameter(Ids::globalHumanizeAmount, "Global Humanize Amount", { 0.0f, 1.0f, 0.01f }, 1.0f);
    record.label = "%";
    // The value is a fraction and its text a percentage: 0.5 reads "50%". Truncation drops what is
    // left below a whole percent, so 0.756 would read "75%".
    record.valueToText = [](float value, int, const ParamData&)
    { return juce::String(truncateToInt(value * 100.0f)) + "%"; };
    return record;
}
} // namespace

GlobalParamSet::GlobalParamSet()
{
    const auto& stepSizes = Arpeggio::getStepSizeNames();
    // Order matters: the type's default below is the index 0, "Scale Notes Mapped", so a name put
    // in front would become the default.
    const juce::StringArray keysLockTypes { "Scale Notes Mapped", "Scale Notes Only", "Scale White Keys",
                                            "Chord Notes",        "Chord Extensions", "Chord Scales" };

    // A choice's default is an index into its names, so the enums cast here must keep the order of
    // the lists they go with.
    add({ makeBoolParameter(Ids::globalMotionPower, "Global Motion", false),
          makeChoiceParameter(Ids::globalMotionArpTiming, "Timing", stepSizes,
                              static_cast<int>(Arpeggio::StepSize::eighth)),
          makeChoiceParameter(Ids::globalMotionExpressionTiming, "Resolution", Expression::getSpeedNames(),
                              Expression::normalSpeed),
          makeBoolParameter(Ids::globalHumanizePower, "Global Humanize Power", false),
          makeChoiceParameter(Ids::globalHumanizeType, "Global Humanize Type", Humanize::getModeNames(),
                              static_cast<int>(Humanize::Mode::swing)),
          makeChoiceParameter(Ids::globalHumanizeTiming, "Global Humanize Timing", stepSizes,
                              static_cast<int>(Arpeggio::StepSize::quarterTriplet)),
          makeHumanizeAmount(), makeBoolParameter(Ids::globalKeysLockPower, "Global Keys Lock Power", false),
          makeChoiceParameter(Ids::globalKeysLockType, "Global Keys Lock Type", keysLockTypes, 0),
          makeBoolParameter(Ids::globalVoiceGroupingPower, "Global Voice Grouping Power", false),
          makeChoiceParameter(Ids::globalVoiceGroupingType, "Global Voice Grouping Type", Voicing::getModeNames(),
                              static_cast<int>(Voicing::Mode::dynamic)) });

    // Runs after the add, as it overwrites the flag on each record already in the set: only the
    // motion power ends up automatable.
    for (auto& record : params)
        record.isAutomatable = record.id == Ids::globalMotionPower;
}
} // namespace Orvanta::Parameters
