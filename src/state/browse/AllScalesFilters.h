#pragma once

#include "core/music_theory/Handles.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/WakingTimer.h"

#include <set>

namespace Orvanta::State
{
/** Narrows the list of all scales by notes, root, family and style.

    The filters are hidden parameters, and so are saved with the others. Once the owner has started the timer, a burst
    of changes leads to one new list; between bursts the timer sleeps. Message thread only, but for the parameter
    changes, which may come from any thread. */
class AllScalesFilters final : private ParameterManager::Listener, private Core::WakingTimer
{
public:
    using ScaleList = Core::MusicTheory::ScaleList;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void filteredScalesChanged(const ScaleList& scales) = 0;
    };

    enum class ParameterType
    {
        KeySelected,         ///< A switch for each pitch class: the scale must contain it.
        RootKey,             ///< One value: a selected pitch class, or noRoot.
        ParentScaleSelected, ///< A switch for each of ScalesData::getParentScales().
        ScaleStyleSelected   ///< A switch for each of ScalesData::getScaleStyles().
    };

    static constexpr int noRoot = -1;
    static constexpr int refreshIntervalMs = 40;

    explicit AllScalesFilters(ParameterManager& parameterManager)
        : WakingTimer(refreshIntervalMs), parameters(parameterManager)
    {
    }
    ~AllScalesFilters() override;

    /** From now on a change leads to a new list, this long after it. */
    void startTimer(int intervalMs);

    using WakingTimer::isAwake;

    void addListener(Listener* listener) { listeners.add(listener); }
    void removeListener(Listener* listener) { listeners.remove(listener); }

    static void appendParamData(std::vector<Core::Parameters::ParamData>& records);
    static int getParameterCount(ParameterType type);
    static juce::String getParameterId(ParameterType type, int index = 0);

    /** Starts following the parameters, which must be registered by now. */
    void addParameterListeners();

    /** Call this before the parameters are restored: their values arrive one by one, and would pass for clicks. */
    void removeParameterListeners();

    float getFilterValue(ParameterType type, int index = 0) const;

    /** A lone key becomes the root. Switching the root off among other keys leaves it selected, but no longer the root.
     */
    void setFilterValue(ParameterType type, int index, float value);

    bool isAnySelected(ParameterType type) const { return !getSelected(type).empty(); }
    std::set<int> getSelectedKeys() const { return getSelected(ParameterType::KeySelected); }
    void clearFilters();

    /** The list that the listeners were last given; empty before the first. */
    const ScaleList& getFilteredScales() const { return filteredScales; }

private:
    static Core::Parameters::ParamData createParamData(ParameterType type, int index);

    void parameterChanged(const juce::String& id, float value) override;
    void timerCallback() override;
    void markDirty();

    std::set<int> getSelected(ParameterType type) const;
    std::set<juce::String> getSelectedNames(ParameterType type, const std::set<juce::String>& allNames) const;
    int getRootKey() const;
    void setRootKey(int pitchClass);
    void updateRootKey(const juce::String& changedId);
    ScaleList computeFilteredScales() const;

    ParameterManager& parameters;
    std::atomic<bool> dirty { true };
    std::atomic<bool> started { false };
    juce::ListenerList<Listener> listeners;
    ScaleList filteredScales;

    JUCE_DECLARE_NON_COPYABLE(AllScalesFilters)
};
} // namespace Orvanta::State
