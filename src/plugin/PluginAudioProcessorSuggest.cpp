/*
 * Builds the Suggest panel's model from the processor's services, exchanges it for a fresh one
 * when the project is replaced, and carries parameter changes into it. The handlers look up
 * suggestModel each time they run, so they reach the new model after an exchange without being
 * registered again. The two arrangement getters give shared ownership or null. The voicing
 * keyswitch writes the parameter and leaves it to that parameter's handler to tell the model.
 */
#include "plugin/PluginAudioProcessor.h"

#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "plugin/parameters/ProcessorParameters.h"
#include "state/bind/Model.h"
#include "suggest/Model.h"

// The Suggest panel's model, and the parameters that drive it.

namespace Orvanta::Plugin
{
namespace Ids = ParameterIds;
using Suggest::Model;

namespace
{
constexpr int variationsPage = 1;
constexpr int noVoicing = static_cast<int>(Model::VariationVoicing::none);
} // namespace

std::unique_ptr<Model> PluginAudioProcessor::createSuggestModel()
{
    return std::make_unique<Model>(Model::Services {
        .project = *project,
        .chordSets = *chordSets,
        .livePlayback = *livePlayback,
        .browse = *browse,
        .parameters = *parameters,
        .clipSelection = clipSelection,
    });
}

/** The old model's arrangements went with the old project. The current chord is not kept. */
void PluginAudioProcessor::replaceSuggestModel()
{
    // Built while the old model still exists, because the panel's settings are copied from it
    // below. suggestModel must therefore not be null here.
    auto replacement = createSuggestModel();

    // These setters also serve as parameter handlers and take floats, so the flags go over as 1.0
    // or 0.0.
    replacement->setDiscoverFilter(static_cast<float>(suggestModel->getDiscoverFilter()));
    replacement->setLive(suggestModel->isLive() ? 1.0f : 0.0f);
    replacement->setMinimizeMovement(suggestModel->getMinimizeMovement() ? 1.0f : 0.0f);
    replacement->setSuggestParameterValue(suggestModel->getVariationVoicing());

    suggestModel = std::move(replacement);
    // Has to follow the move: before it, getSuggestArrangement would still return the old model's
    // arrangement, and the binding would observe that one.
    bindModel->observeTrack(getSuggestArrangement());
}

std::shared_ptr<Core::Sequencer::Arrangement> PluginAudioProcessor::getSuggestArrangement() const
{
    // The model gives out a weak handle, so the result can be null even when a model exists, and
    // callers have to check it.
    return suggestModel != nullptr ? suggestModel->getSuggestArrangement().lock() : nullptr;
}

std::shared_ptr<Core::Sequencer::Arrangement> PluginAudioProcessor::getVariationsArrangement() const
{
    return suggestModel != nullptr ? suggestModel->getVariationsArrangement().lock() : nullptr;
}

bool PluginAudioProcessor::isSuggestVariationsActive() const
{
    // The page is stored as a float and rounded before it is compared, so 0.9 counts as page 1.
    return parameters->isOn(Ids::suggestOpen)
           && juce::roundToInt(parameters->getValue(Ids::suggestPage)) == variationsPage && !isEditingChord();
}

/** The keyswitch of the chosen voicing takes it back to none. */
bool PluginAudioProcessor::chooseVoicingByKeyswitch(int keyIndex)
{
    if (!isSuggestVariationsActive())
        return false;

    // Keys count from 0 and voicings from 1: key 2 sets voicing 3, and the same key pressed while
    // 3 is set writes noVoicing instead.
    const auto voicing = keyIndex + 1;
    const auto isChosen = juce::roundToInt(parameters->getValue(Ids::suggestVoicing)) == voicing;
    parameters->setValue(Ids::suggestVoicing, static_cast<float>(isChosen ? noVoicing : voicing));
    return true;
}

void PluginAudioProcessor::createSuggestJumpTable(ProcessorParameters& own)
{
    // A handler may run before the first model exists, or while a restore replaces it under the state lock.
    const auto forward = [this](void (Model::*setter)(float))
    {
        return [this, setter](float value)
        {
            if (suggestModel != nullptr)
                std::invoke(setter, *suggestModel, value);
        };
    };

    suggestParamSet->setHandler(Ids::suggestDiscoverFilter, forward(&Model::setDiscoverFilter));
    suggestParamSet->setHandler(Ids::suggestLive, forward(&Model::setLive));
    suggestParamSet->setHandler(Ids::suggestMinimizeMovement, forward(&Model::setMinimizeMovement));

    own.setHandler(Ids::suggestVoicing,
                   [this](float value)
                   {
                       if (suggestModel != nullptr)
                           suggestModel->setSuggestParameterValue(juce::roundToInt(value));
                   });

    // Both offsets share one handler that drops the value and only asks the model for an update.
    for (const auto* id : { Ids::suggestOctaves, Ids::suggestSemitones })
        own.setHandler(id,
                       [this](float)
                       {
                           if (suggestModel != nullptr)
                               suggestModel->requestOffsetsUpdate();
                       });
}
} // namespace Orvanta::Plugin
