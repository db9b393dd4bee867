#pragma once

#include "ui/utility/MultiSelectedItem.h"

#include <memory>

namespace Orvanta::Core::Sequencer
{
class Clip;
}

namespace Orvanta::UI::Utility
{
/** The processor owns the one that all pages share. */
using ClipSelection = MultiSelectedItem<std::shared_ptr<Core::Sequencer::Clip>>;
} // namespace Orvanta::UI::Utility
