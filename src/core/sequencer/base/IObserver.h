#pragma once

namespace Orvanta::Core::Sequencer
{

/** Base of every subject's nested `Observer` interface. Derive from it publicly and not virtually. */
class IObserver
{
public:
    virtual ~IObserver() = default;
};

} // namespace Orvanta::Core::Sequencer
