#pragma once

#include "core/parameters/ParamValue.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Orvanta::Core::Parameters
{

struct IdChoice
{
    IdValue id {};
    juce::String text;
};

/** The values that an `Id` parameter offers, in menu order. Immutable, and copies share their entries: a list can
    hold the whole pattern library, and every clip's transform has one.
*/
class IdChoices final
{
public:
    IdChoices() = default;

    /** Of several choices with one id, the first is kept. */
    explicit IdChoices(std::vector<IdChoice> choicesInOrder);

    /** Options numbered from 0 in the order given. */
    static IdChoices numbered(const juce::StringArray& texts);

    std::span<const IdChoice> getAll() const;
    std::optional<int> indexOf(const IdValue& id) const;

private:
    std::shared_ptr<const std::vector<IdChoice>> choices;
};

} // namespace Orvanta::Core::Parameters
