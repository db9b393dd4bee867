#pragma once

#include "playback/parameters/ParamSet.h"
#include "plugin/parameters/GlobalParamSet.h"

#include <span>

class ParameterManager;

namespace Orvanta
{
class Preferences;
}

namespace Orvanta::Plugin
{
/** The processor's own fifty parameters, and the order in which all parameters are registered. The host sees only the
    bypass. Filled in while the processor is constructed, and read-only afterwards.

    @code
    own.setHandler(ParameterIds::power, [this](float value) { power = value > 0.5f; });
    registry.init(own.makeRegistrationList(preferences, global, playback), *this, StateIds::root);
    @endcode
*/
class ProcessorParameters final : public Core::Parameters::ParameterSet
{
public:
    using ParamData = Core::Parameters::ParamData;

    ProcessorParameters();

    /** Copies of all records, so give the sets their handlers first. The preference parameters, here and in the
        playback set, first take their defaults from the preferences; those that are missing there are added. */
    std::vector<ParamData> makeRegistrationList(Preferences& preferences, const Parameters::GlobalParamSet& global,
                                                Playback::ParamSet& playback, std::span<const ParamData> suggest = {},
                                                std::span<const ParamData> scaleFilters = {});

    /** The parameters whose defaults the user keeps in the preferences, under their ids: those of playback except the
        bind zone, then the settings. */
    static const juce::StringArray& getPreferenceParameterIds();

    static bool isPreferenceParameter(juce::StringRef id) { return getPreferenceParameterIds().contains(id); }

    /** Moves the values that a restored state holds for a former default to today's, where the former no longer
        shows what it did: a state saved before the Arrange page's split moved down starts it where it cuts the
        second motion track. Message thread, while a state is restored. */
    static void replaceFormerDefaults(ParameterManager& parameters);

private:
    void defineTransportParameters();
    void definePageParameters();
    void defineSuggestParameters();
    void defineDetectionParameters();
    void defineToolParameters();
    void defineSettings();
    void defineLayoutParameters();
};
} // namespace Orvanta::Plugin
